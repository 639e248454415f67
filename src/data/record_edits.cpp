/*
 * Makes small changes to the file list and to the sketch legend, each of which quietly does
 * nothing when its conditions are not met. The functions share no state but the databases that
 * they reach through the TModDB.
 */
#include "data/record_edits.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/found_row.h"
#include "data/open/databases.h"
#include "platform/db/errors.h"
#include "schema/catalogue.h"
#include "schema/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {

void SetFileDesc(const TModDB& db, const QString& jobId, const QString& description) {
    // Jobs received into the inbox are listed without an ID: a job that has none is none of them.
    if (jobId.trimmed().isEmpty())
        return;
    Connection& fileList = *db.Files().files;
    auto job = fileList.QueryFirst("SELECT * FROM File WHERE JobID = ?", {jobId});
    // A job that is not in the list is passed over. A description that is already there gives way
    // only when the preference makes it the project name.
    if (job && (job->Trimmed(files::File::Desc).isEmpty() || db.context.preferences.fileDescIsProjectName)) {
        job->Set(files::File::Desc, description);
        fileList.Update(files::File::kTable, *job);
    }
}

void RequestFilesRebuild(const TModDB& db) {
    try {
        // The message below promises a rebuild, so it must appear only once a row was really
        // changed. A closed file list, an update that touches no row and a database error all end
        // in silence.
        if (!db.Files().files || db.Files().files->Execute("UPDATE System SET Version = 0") == 0)
            return;
    } catch (const DatabaseError&) {
        return;
    }
    ShowInfo(db.context.prompts,
             "The next time you do a " + db.context.program.appTitle +
                 " install/update, the File/Customer database will be rebuilt (your data will be retained).",
             "Rebuild ready");
}

void AppendSketchImage(const TModDB& db, const QString& abbr, const std::function<bool(const QString&)>& canLoad) {
    // The legend is searched and filled by the normalized abbreviation, so spellings that
    // normalize alike share one entry.
    const QString own = db.Abbrs().NormalizeAbbr(abbr, db.context.job.currentBranchIndex);
    const Row* family = db.Abbrs().AbbrRow(own);
    const QString image = TrimmedOf(family, cat::Abbr::Image);
    // The use of `family` below rests on this return: a picture's name can only have come from a
    // row that was found.
    if (image.isEmpty())
        return;
    Connection& legend = *db.Files().sketches;
    // The picture is tried last, and only for a family that the legend still lacks.
    if (!legend.QueryFirst("SELECT ID FROM Images WHERE Abbr = ?", {own}) && canLoad(image))
        legend.Execute("INSERT INTO Images (Abbr, Descr, Image) VALUES (?, ?, ?)",
                       {own, family->Get(cat::Abbr::Desc), family->Get(cat::Abbr::Image)});
}

}  // namespace korvel
