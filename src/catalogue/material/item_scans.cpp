/*
 * Runs the material window's imports, scans and follow-up updates against the catalogue database.
 * The scans walk a query, collect findings in a TextReport and leave it to Finish to show or
 * delete the file. The key import writes through the window's dataset, while the other updates go
 * straight to the tables by SQL. Whatever changes a table notes it, so that its copies are read
 * again; the import, the range sizes and the Ft In flag also run as catalogue commands, but the
 * two pipe updates open no transaction of their own.
 */
#include "catalogue/material/item_scans.h"

#include <QHash>

#include "catalogue/material/catalogue_command.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "core/report_options.h"
#include "core/sizes.h"
#include "core/text_editor.h"
#include "data/catalogue/catalogue.h"
#include "platform/db/data_set.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/text_file.h"
#include "schema/catalogue.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

namespace Matl = cat::Matl;
namespace Abbr = cat::Abbr;

/// A report of findings: a title, an empty line and one line each. A blank line that parts two kinds of finding is
/// written, but it is no finding.
struct TextReport {
    QString path;
    QString title;
    QStringList lines;
    // Kept apart from the number of lines, which is larger once Separate has added its blank.
    int count = 0;

    void Add(const QString& finding) {
        lines << finding;
        ++count;
    }
    void Separate() { lines << ""; }

    /// With findings: written, announced and opened. Without: deleted, and `none` is said.
    int Finish(const Context& context, const QString& none, const QString& noneCaption, const QString& found,
               const QString& foundCaption) const {
        // Decided by the count, so a lone separator makes no report. Deleting also removes the
        // file that an earlier run left under this path.
        if (count == 0) {
            DeleteFile(path);
            ShowInfo(context.prompts, none, noneCaption);
            return 0;
        }
        WriteLines(path, QStringList{title, ""} + lines);
        ShowInfo(context.prompts,
                 "There were " + QString::number(count) + " " + found + " found.\r\nThe report will be displayed next.",
                 foundCaption);
        ShowWrittenText(context, path);
        return count;
    }
};

TextReport NewReport(const TModDB& db, const QString& file, const QString& title) {
    return {db.context.folders.userDataFolder + file, title};
}

QString SizeText(const TModDB& db, const Row& item) {
    return ItemDescriptionShort(item.Get(Matl::Size1), item.Get(Matl::Size2), item.Get(Matl::Size3),
                                item.Get(Matl::Size4), db.context.report.fracOver1);
}

/// The abbreviation as a fixed field of eight characters.
QString AbbrField(const QString& abbr) {
    return FixedWidthField(abbr, 8);
}

}  // namespace

// Indexes the items by part number first, so each key row costs one lookup instead of a search
// through the grid.
BrennicKeyImport ImportBrennicKeys(const TModDB& db, DataSet& items, MaterialMarks& marks) {
    Connection keys(LocalPath(db.context.folders.dataFolder + "BrenKey.mdb"), OpenMode::ReadOnly);
    BrennicKeyImport counts;
    // The first item of the window's order under each Merrow number.
    QHash<QString, RowId> firstOf;
    for (int position = 0; position < items.RecordCount(); ++position) {
        const QString partNo = items.RowAt(position).Get(Matl::PartNo).ToText();
        // The test keeps the earliest item, since a second insert under the same number would
        // replace it.
        if (!firstOf.contains(partNo))
            firstOf.insert(partNo, items.IdAt(position));
    }
    const DataSet::Quiet quiet(items);
    // The names go to items all over the grid; the user stays on the item they were on.
    const RowId current = items.IsEmpty() ? RowId() : items.CurrentId();
    // The whole key file is taken, or none of it.
    RunCatalogueCommand(db, marks, [&] {
        for (const Row& key : keys.Query("SELECT PartNo, BrennicPartName FROM KeyInfo")) {
            if (key.Trimmed("BrennicPartName").isEmpty())
                continue;
            // Counted before the part number is looked at, so `named` less `included` is the
            // number of names that found no place.
            ++counts.named;
            // A key without a part number would otherwise name the item filed under "0".
            if (key.Get("PartNo").IsNull())
                continue;
            // Both sides are compared as text: part number 1234 becomes "1234" and does not find
            // an item filed as "01234". Two keys with one number reach the same item; the later
            // name stays and both are counted.
            const auto found = firstOf.find(QString::number(VarToIntParsed(key.Get("PartNo"))));
            if (found == firstOf.end())
                continue;
            items.GoTo(found.value());
            items.Edit();
            items.Set(Matl::BrennicPartName, key.Get("BrennicPartName"));
            items.Post();
            ++counts.included;
        }
        // Without a single hit no table was touched, so nothing is marked for reading again.
        if (counts.included > 0) {
            marks.matlChanged = marks.reopenMatlDB = true;
            db.Tables().NoteChanged(ColumnName(Matl::kTable));
        }
    });
    if (!items.IsEmpty())
        items.GoTo(current);
    return counts;
}

int SetRangeSizes(const TModDB& db, const Row& item, const QString& rangeSizes, MaterialMarks& marks) {
    Connection& file = *db.Files().matl;
    // Trimmed only to decide whether there is a name. A name of mere blanks counts as none, or all
    // items with such a name would change together; the condition below uses the name as stored.
    const QString name = item.Trimmed(Matl::BrennicPartName);
    return RunCatalogueCommand(db, marks, [&] {
        const int changed = name.isEmpty() ? file.Execute("UPDATE Matl SET RangeSizes = ? WHERE ID = ?",
                                                          {rangeSizes, item.Get(Matl::ID)})
                                           : file.Execute("UPDATE Matl SET RangeSizes = ? WHERE BrennicPartName = ?",
                                                          {rangeSizes, item.Get(Matl::BrennicPartName)});
        db.Tables().NoteChanged(ColumnName(Matl::kTable));
        marks.matlChanged = true;
        return changed;
    });
}

// Sorting by list number puts equal numbers next to each other, so each item needs comparing only
// with the one before. Three items with one number give two findings, as the first is not
// reported.
int ScanForDuplicates(const TModDB& db) {
    const Context& context = db.context;
    TextReport report =
        NewReport(db, "Duplicates.txt", "Scan for Duplicate " + context.program.appTitle + " data results");
    {
        // The inner block ends this notice before Finish brings up its message.
        const ProgressScope notice(context.progress, "Scanning");
        // An empty start value would report a first item whose list number is empty.
        QString previous = "xx";
        for (const Row& item : db.Files().matl->Query(
                 "SELECT Abbr, Size1, Size2, Size3, Size4, Finish, ListNo FROM Matl ORDER BY ListNo, ID")) {
            const QString abbr = item.Trimmed(Matl::Abbr);
            context.progress.SetStatus("Checking: " + abbr + ": " + SizeText(db, item), 1);
            const QString listNo = item.Get(Matl::ListNo).ToText();
            if (listNo == previous) {
                report.Add("Found duplicated: " + abbr + ": " + SizeText(db, item) + " " + item.Trimmed(Matl::Finish));
                context.progress.SetStatus(QString::number(report.count) + " found.", 2);
            }
            previous = listNo;
        }
    }
    return report.Finish(context, "There were no duplicates found in this file.", "FILE IS GOOD", "duplicates",
                         "DUPLICATE REPORT");
}

int ReportAbbrsEndingInI(const TModDB& db) {
    const Context& context = db.context;
    TextReport report =
        NewReport(db, "EndingInI.txt", "Scan for Abbr Ending with I " + context.program.appTitle + " data results");
    {
        const ProgressScope notice(context.progress, "Scanning");
        for (const Row& abbr : db.Files().matl->Query("SELECT Abbr FROM Abbr ORDER BY ListNo, ID")) {
            const QString text = abbr.Trimmed(Abbr::Abbr);
            context.progress.SetStatus("Checking: " + text, 1);
            // Trailing blanks are gone by now, and case counts: "PI " is reported, "Pi" is not.
            if (text.endsWith('I'))
                report.Add("Found Abbr: " + text);
        }
    }
    return report.Finish(context, "There were no Abbrs found in this file that ended with an I.", "COMPLETED", "Abbrs",
                         "ABBR REPORT");
}

// Checks in both directions: first each family of the Pipe group against the pipe table, then the
// pipes against the abbreviations gathered on the way. The second pass therefore depends on the
// first having run to its end.
int ReportPipeSynchronization(const TModDB& db) {
    const Context& context = db.context;
    Connection& file = *db.Files().matl;
    TextReport report =
        NewReport(db, "PipeCheck.txt", "Scan for Pipe matching in " + context.program.appTitle + " results");
    {
        const ProgressScope notice(context.progress, "Scanning");
        const Rows pipes = file.Query("SELECT Abbr, [Desc] FROM Abbr WHERE GroupName = 'Pipe' ORDER BY Abbr, ID");
        QStringList pipeAbbrs;
        for (const Row& abbr : pipes) {
            const QString text = abbr.Get(Abbr::Abbr).ToText();
            pipeAbbrs << text;
            const QString desc = abbr.Get(Abbr::Desc).ToText();
            context.progress.SetStatus("Checking: " + text + ": " + desc, 1);
            const Rows pipe = file.Query("SELECT [Desc] FROM Pipe WHERE Abbr = ? ORDER BY ID", {text});
            // Where several pipes share the abbreviation, the one with the lowest ID is compared.
            if (pipe.empty())
                report.Add(AbbrField(text) + " not found in Pipe Table: " + desc);
            else if (pipe.front().Get(cat::Pipe::Desc).ToText() != desc)
                report.Add(AbbrField(text) + " has Description of: " + desc +
                           " which is different from Pipe table: " + pipe.front().Get(cat::Pipe::Desc).ToText());
        }
        // Written even if the first pass found nothing, but it does not count as a finding.
        report.Separate();
        // For an empty Special, NOT Special is null and would drop the row; the second test brings
        // it in. Pipes marked Special need no family and are passed over.
        for (const Row& pipe : file.Query("SELECT Abbr, [Desc] FROM Pipe WHERE NOT Special OR Special IS NULL "
                                          "ORDER BY SortOrder, ID")) {
            if (pipeAbbrs.contains(pipe.Get(cat::Pipe::Abbr).ToText()))
                continue;
            report.Add(AbbrField(pipe.Get(cat::Pipe::Abbr).ToText()) +
                       " in Pipe table but not found in Abbr Table: " + pipe.Get(cat::Pipe::Desc).ToText());
        }
    }
    return report.Finish(context, "There were no problems found in these files.", "MATCH IS GOOD", "situations",
                         "PIPE SYNCH REPORT");
}

void PropagateFtInchFlag(const TModDB& db, int abbrId, int size, MaterialMarks& marks) {
    Connection& file = *db.Files().matl;
    // Any size other than 1 means the second column. A column name cannot be a bound parameter, so
    // it is put into the SQL from these two fixed texts.
    const QString column = size == 1 ? "FtInchEqualSize1" : "FtInchEqualSize2";
    // The flag is read from the stored family row, so an edit must be posted before this is
    // called.
    const Rows abbr = file.Query(QString("SELECT Abbr, %1 FROM Abbr WHERE ID = ?").arg(column), {abbrId});
    if (abbr.empty())
        return;
    RunCatalogueCommand(db, marks, [&] {
        // The items are found by the abbreviation's text, not by a link to the family's ID.
        file.Execute(QString("UPDATE Matl SET %1 = ? WHERE Abbr = ?").arg(column),
                     {abbr.front().Get(ColumnName(column)).ToBool(), abbr.front().Get(Abbr::Abbr)});
        db.Tables().NoteChanged(ColumnName(Matl::kTable));
    });
}

DescSync SynchPipeDescription(const TModDB& db, const Row& abbr) {
    // Families of other groups have no pipe to follow them, so they answer Same and not Missing.
    if (abbr.Trimmed(Abbr::GroupName) != "Pipe")
        return DescSync::Same;
    Connection& file = *db.Files().matl;
    const QString text = abbr.Get(Abbr::Abbr).ToText();
    const Rows pipe = file.Query("SELECT ID, [Desc] FROM Pipe WHERE Abbr = ? ORDER BY ID", {text});
    if (pipe.empty())
        return DescSync::Missing;
    const QString desc = abbr.Get(Abbr::Desc).ToText().trimmed();
    // Only the family's text is trimmed: a pipe holding "Elbow " against "Elbow" differs and is
    // rewritten without the blank.
    if (pipe.front().Get(cat::Pipe::Desc).ToText() == desc)
        return DescSync::Same;
    file.Execute("UPDATE Pipe SET [Desc] = ? WHERE ID = ?", {desc, pipe.front().Get("ID")});
    db.Tables().NoteChanged(ColumnName(cat::Pipe::kTable));
    return DescSync::Updated;
}

// Unlike the description, this goes to every pipe with the abbreviation and does not ask for the
// group. The number of rows updated serves as the test for whether a pipe exists.
bool SynchPipeSch80(const TModDB& db, const Row& abbr) {
    Connection& file = *db.Files().matl;
    const int changed = file.Execute("UPDATE Pipe SET Sch80 = ? WHERE Abbr = ?",
                                     {abbr.Get(Abbr::Sch80).ToBool(), abbr.Get(Abbr::Abbr)});
    if (changed > 0)
        db.Tables().NoteChanged(ColumnName(cat::Pipe::kTable));
    return changed > 0;
}

}  // namespace korvel
