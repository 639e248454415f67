// Upgrading the listing defaults, the sorting choices, the spreadsheet map and the customers' own tables.
#include "core/context.h"
#include "core/folders.h"
#include "core/messages.h"
#include "data/open/working_copy.h"
#include "data/record_copy.h"
#include "data/upgrade/rebuild.h"
#include "data/upgrade/upgrades.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "schema/sorting.h"
#include "schema/xls.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

/// Until this version nipples were sorted like lines.
constexpr int kFirstNippleOrdering = 15612;

// In these tables the user's rows replace the template's. Other tables that the template has keep
// its rows.
constexpr const char* kTranslationTables[] = {"Abbr",  "EndOp",  "FitTypeEndOp", "Hanger",      "MiscMatl",
                                              "Orien", "Outlet", "PipeAbbr",     "SuffixBranch"};

/// A default that the user never had, or left empty, stays the template's.
void CarryDefaults(Connection& old, Connection& fresh) {
    const auto mine = old.QueryFirst("SELECT * FROM System");
    auto defaults = fresh.QueryFirst("SELECT * FROM System");
    if (!defaults)
        throw DatabaseError("The template holds no defaults: " + fresh.Path());
    // A file without a defaults row leaves the template's as they are.
    if (!mine)
        return;
    // The user's values are laid over a second copy, while `defaults` keeps the template's. A
    // value that is null after the copy is then simply not taken over: where the user has null and
    // the template 5, the 5 stays.
    Row converted = *defaults;
    CopyColumns(*mine, converted);
    for (const ColumnInfo& column : converted.Columns()->Columns()) {
        // Copying the version would put the old file's number back into the new one, and copying
        // the key could make the update below miss its row.
        if (ColumnName(column.name) != "Version" && !column.isKey && !converted.IsNull(column.name))
            defaults->Set(column.name, converted.Get(column.name));
    }
    fresh.Update("System", *defaults);
}

// Goes by the template's entries, so a choice whose name the template lacks is dropped, and an
// entry that the user never had keeps the template's setting.
void CarryOrdering(Connection& old, Connection& fresh, int oldVersion) {
    using namespace sorting::Ordering;
    const Rows chosen = old.ReadTable(kTable);
    // Sorted by name, an entry with "Line" comes before its twin with "Nipple". If the old file
    // has a choice for the nipples as well, it is therefore written after the one borrowed from
    // the lines, and wins.
    Rows entries = fresh.Query("SELECT * FROM Ordering ORDER BY RegistryName");
    if (!old.HasColumn(kTable, RegistryName))
        return;
    const auto chosenByName = ExactIndex(chosen, RegistryName);
    const auto entriesByName = ExactIndex(entries, RegistryName);
    // `target` is taken by value: the change goes to the database, while `entries`, into which
    // `entriesByName` points, stays as it was read.
    const auto carry = [&](const Row& source, Row target) {
        CopyLeadingColumns(source, target, {Checked, Top});
        fresh.Update(kTable, target);
    };
    for (const Row& entry : entries) {
        QString name = entry.Trimmed(RegistryName);
        const Row* choice = chosenByName.value(name);
        if (!choice)
            continue;
        carry(*choice, entry);
        // Coming from version 15000, the choice for a name such as "LineSize" is also given to
        // "NippleSize", if the template has that entry. From 15612 on, each name gets just its own
        // choice.
        if (oldVersion >= kFirstNippleOrdering || !name.contains("Line"))
            continue;
        if (const Row* nipples = entriesByName.value(name.replace("Line", "Nipple")))
            carry(*choice, *nipples);
    }
}

// Sizes are matched by their trimmed text, and only the check mark is carried. An old file without
// the table or the column leaves the template's marks.
void CarrySizeBreaks(Connection& old, Connection& fresh) {
    using namespace sorting::SizeNewPages;
    if (!old.HasTable(kTable) || !old.HasColumn(kTable, SizeBreak))
        return;
    const Rows chosen = old.ReadTable(kTable);
    const auto chosenBySize = ExactIndex(chosen, SizeBreak);
    for (Row& size : fresh.ReadTable(kTable)) {
        if (const Row* choice = chosenBySize.value(size.Trimmed(SizeBreak))) {
            CopyLeadingColumns(*choice, size, {Checked});
            fresh.Update(kTable, size);
        }
    }
}

// The map is a single row: the first of the user's is written into the first of the template's.
void CarryColumnMap(Connection& old, Connection& fresh) {
    using namespace xlsmap::FieldData;
    const Rows mine = old.ReadTable(kTable);
    Rows maps = fresh.ReadTable(kTable);
    if (mine.empty())
        return;
    // A template without a row gets a blank one, in the table and in `maps`, so that the one
    // update below serves both cases.
    if (maps.empty())
        fresh.Insert(kTable, maps.emplace_back(fresh.NewRow(kTable)));
    // The order matters: a file that lacks `SpreadSheet` brings the columns up to
    // `BranchCodeColumn`, and those from `SpreadSheet` on stay the template's.
    CopyLeadingColumns(mine.front(), maps.front(),
                       {DateToday, DateTodayColumn, JobNumber, JobNumberColumn, CompanyName, CompanyNameColumn,
                        ProjectName, ProjectNameColumn, JobSource, JobSourceColumn, BranchCode, BranchCodeColumn,
                        SpreadSheet, TopSearchRow, XLSColors, WorkSheet});
    fresh.Update(kTable, maps.front());
}

void CarryTranslations(Connection& old, Connection& fresh) {
    for (const char* table : kTranslationTables) {
        // A table that the old file lacks keeps the template's rows, but one that it has without
        // rows empties the template's.
        if (old.HasTable(table))
            ReplaceRecords(old, fresh, table);
    }
}

}  // namespace

bool UpdateListingDefaults(const Context& context) {
    const WorkingCopy copy(context, "ListDef");
    // Without a template the rebuild would only copy the file from itself, so this counts as
    // success.
    if (!FileExists(copy.templatePath))
        return true;
    const QString& folder = context.folders.userDataFolder;
    // The old rows are read from the first backup. Both are kept even after success, since this
    // calls `RebuildFromTemplate` directly and deletes nothing.
    const Rebuild rebuild{copy.path,
                          copy.templatePath,
                          {folder + "ListDefOLD.mdb", folder + "ListDefSAVE.mdb"},
                          [&](Connection& old, Connection& fresh) {
                              context.progress.SetStatus("Gathering data");
                              CarryDefaults(old, fresh);
                          }};
    context.splash.Send(SplashMessage::Hide);
    context.progress.Show("Updating Defaults");
    context.progress.SetStatus("copying defaults");
    try {
        RebuildFromTemplate(context, rebuild);
    } catch (const Error&) {
        // Failed copies end here too, so the user is asked to send the files in whatever the cause
        // was.
        context.progress.SetStatus("Problem with Defaults update");
        TellToCallSupport(context, rebuild, "Listing defaults");
        return false;
    }
    context.progress.SetStatus("Update complete");
    return true;
}

bool UpdateSortingDatabase(const Context& context, int oldVersion) {
    const WorkingCopy copy(context, "Sorting");
    if (!FileExists(copy.templatePath))
        return true;
    const Rebuild rebuild{copy.path,
                          copy.templatePath,
                          {context.folders.userDataFolder + "SortingOLD.mdb"},
                          [&](Connection& old, Connection& fresh) {
                              CarryOrdering(old, fresh, oldVersion);
                              CarrySizeBreaks(old, fresh);
                          }};
    try {
        RebuildFromTemplate(context, rebuild);
        // `FailedCopy` is an `Error`, so its handler has to come first. It is also what the
        // rebuild throws when the file is open, hence the hint about another application. Other
        // failures go to support.
        return true;
    } catch (const FailedCopy& failure) {
        ShowInfo(context.prompts,
                 MessageOf(failure) + "\r\nBe sure you do not have the Sorting.mdb open by another application.",
                 "PROBLEM UPDATING SORTING.MDB");
    } catch (const Error&) {
        TellToCallSupport(context, rebuild, "Ordering");
    }
    return false;
}

void UpdateXLSDatabase(const Context& context, const QString& folder) {
    const Folders& folders = context.folders;
    // The file may lie in whichever folder the caller names, but its template comes from the data
    // folder and its backup goes to the user's.
    const Rebuild rebuild{folder + "KorvelXLS.mdb",
                          folders.dataFolder + "KorvelXLSInit.mdb",
                          {folders.userDataFolder + "KorvelXLS.OLD"},
                          CarryColumnMap};
    RebuildStructure(context, rebuild, "KorvelXLS update", "KorvelXLS");
}

void UpdateAbbrAlt(const Context& context, const QString& path) {
    // The last three letters of the path are replaced, so it must end in an extension of that
    // length: "Shop.mdb" is backed up as "Shop.OLD" beside it.
    const Rebuild rebuild{path,
                          context.folders.dataFolder + "AbbrAltInit.mdb",
                          {path.chopped(3) + "OLD"},
                          [](Connection& old, Connection& fresh) { ReplaceRecords(old, fresh, "Abbr"); }};
    RebuildStructure(context, rebuild, "AbbrAlt_ structure", "AbbrAlt");
}

bool UpdateTranslationDatabase(const Context& context, const QString& path, const QString& master) {
    // `master` takes the place of the template, so if it is missing the file is rebuilt from
    // itself.
    const Rebuild rebuild{path, master, {ChangeFileExt(path, ".OLD")}, CarryTranslations};
    return RebuildStructure(context, rebuild, "Updating HTJ file", "HTJ");
}

}  // namespace korvel
