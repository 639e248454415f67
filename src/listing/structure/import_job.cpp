/*
 * Reads whole job files and appends their groups, lines and outlets to the open job under new IDs.
 * ImportJobs takes the files one by one: ReadJob loads a file into a Clipping, and Append writes
 * it inside a Restructure command of its own. Groups go in before lines, because each line has to
 * be pointed at the new ID of its group.
 */
#include "listing/structure/import_job.h"

#include "core/context.h"
#include "data/record_copy.h"
#include "listing/job/job_session.h"
#include "listing/job/synch/resynch.h"
#include "listing/structure/clipping.h"
#include "listing/structure/placement.h"
#include "listing/structure/restructure.h"
#include "platform/system/error.h"
#include "platform/system/progress.h"
#include "platform/system/shown_paths.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

/// A line whose group is gone is no part of its job, and must not turn up in a group of ours.
Clipping ReadJob(const QString& path) {
    Connection source(path, OpenMode::ReadOnly);
    Clipping all{.groups = source.Query("SELECT * FROM PipeGroup ORDER BY SortOrder, ID"),
                 .lines = source.Query("SELECT * FROM Line ORDER BY SortOrder, ID"),
                 .outlets = source.Query("SELECT * FROM Outlets ORDER BY LineID, SortOrder, ID")};
    const RowIndex groups(all.groups, {PipeGroup::ID});
    // Append looks up the group of each line with `at`, which would throw for a line whose group
    // is not in the file.
    std::erase_if(all.lines, [&](const Row& line) { return !groups.First({line.Get(Line::PipeID)}); });
    return all;
}

ImportedJob Append(JobSession& job, const Clipping& source) {
    ImportedJob imported;
    std::map<int, int> newPipeIds;
    // Source groups arrive sorted and are numbered on from the job's highest place. If that is 7,
    // groups stored at 3 and 10 become 8 and 9.
    for (int place = NextSortOrder(job.groups); const Row& original : source.groups) {
        const int pipeId = AppendUnchecked(job, job.groups, [&](Row& group) {
            CopyColumns(original, group);
            group.Set(PipeGroup::OldID, original[PipeGroup::ID]);
            group.Set(PipeGroup::SortOrder, place++);
        });
        // The map is still empty only for the first group, so this has to be tested before the new
        // ID is entered below.
        if (newPipeIds.empty())
            imported.firstPipeId = pipeId;
        newPipeIds[original[PipeGroup::ID]] = pipeId;
    }
    int place = NextSortOrder(job.lines);
    PasteLines(job, source, [&](Row& line) {
        line.Set(Line::PipeID, newPipeIds.at(line[Line::PipeID]));
        line.Set(Line::SortOrder, place++);
    });
    // Looks in the first imported group only; when that one has no lines, firstLineId stays 0 even
    // if later groups have some.
    if (const std::vector<int> lineIds = LineIdsOf(job, imported.firstPipeId); !lineIds.empty())
        imported.firstLineId = lineIds.front();
    StampInStep(job, false);
    return imported;
}

}  // namespace

ImportedJob ImportJobs(JobSession& job, const QString& folder, const QStringList& fileNames) {
    Progress& progress = job.context.progress;
    const ProgressScope notice(progress, "Importing");
    progress.SetStatus("Job file importing . .");
    ImportedJob last;
    for (const QString& name : fileNames) {
        progress.SetStatus("Data import . .");
        progress.SetStatus("Adding job: " + name, 2);
        try {
            // The folder and the name are joined as they are, so `folder` has to end with a
            // separator. Reading comes before the command, so a file that fails to open or read
            // has not touched the job.
            const Clipping source = ReadJob(folder + name);
            if (source.groups.empty())
                continue;
            ImportedJob imported;
            Restructure(job, "Importing", "mnuOptionsImportJobClick", [&] { imported = Append(job, source); });
            // Reached only when the command has returned, so a file that fails leaves the result
            // of the one before it.
            last = imported;
        } catch (const Error& error) {
            ShowInfo(job.context.prompts,
                     "Unable to add file:\r\n" + ShownPath(folder + name) + "\r\n\r\n" + MessageOf(error),
                     "Possible File Corruption");
        }
    }
    return last;
}

}  // namespace korvel
