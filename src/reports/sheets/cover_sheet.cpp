/*
 * Builds the checklist of a cover sheet and moves its ticks between a job, the window's rows and
 * an ini file. BuildMaterialSection queries the material catalogue for what a branch offers,
 * PopulateMaterial clears the ticks and sets them from the job's pipe groups, outlets and lines,
 * and SaveMaterialChecks and LoadMaterialChecks store them by label. Rows are found by their text,
 * so the labels made here have to agree with the descriptions and kinds that the ticking looks
 * for. The last functions form the names and numbers that go with the sheet.
 */
#include "reports/sheets/cover_sheet.h"

#include <optional>

#include "core/context.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/customer_lookups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/outlet_description.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_settings.h"
#include "platform/db/connection.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/files.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

constexpr char kBlack[] = "Black";
constexpr char kGalvanized[] = "Galvanized";

// How a group is stored in the ini file: one section for black ticks, one for galvanized, and
// whether an ampersand in a label is doubled in the key.
struct GroupFile {
    const char* blkSection;
    const char* glvSection;
    bool doubledAmpersands;
};

// FileOf indexes this table by the enum's value, so the entries must stay in the order of
// MaterialGroup.
constexpr GroupFile kGroupFiles[] = {
    {"chkLineBlk", "chkLine", true},
    {"chkMainBlk", "chkMain", true},
    {"chkOutletBlk", "chkOutlet", false},
    {"chkFitBlk", "chkFit", false},
};

const GroupFile& FileOf(MaterialGroup group) {
    return kGroupFiles[static_cast<int>(group)];
}

// Saving and loading both go through this, so a pipe labelled "A&B" is written and found under
// "A&&B", while an outlet keeps "A&B".
QString KeyOf(MaterialGroup group, const MaterialRow& row) {
    return FileOf(group).doubledAmpersands ? QString(row.label).replace("&", "&&") : row.label;
}

Rows Query(const TModDB& db, const QString& sql, const Params& params = {}) {
    return db.Files().matl->Query(sql, params);
}

/// Pipe for lines or for mains: one row for each abbreviation, by the whole abbreviation.
std::vector<MaterialRow> PipeRows(const TModDB& db, const QString& filter, const QString& column, int branch) {
    std::vector<MaterialRow> rows;
    QStringList seen;
    // The filter and column are pasted into the statement as SQL, not bound as parameters, so they
    // must come from code or the catalogue and not from typed text.
    for (const Row& pipe : Query(db, "SELECT * FROM Pipe WHERE DropDown AND " + filter + " AND NOT Special AND Branch" +
                                         column + " ORDER BY SortOrder")) {
        const QString abbr = pipe.Trimmed("Abbr"), desc = pipe.Trimmed("Desc");
        const bool blk = db.Available().AbbrFinishAtBranch(abbr, kBlack, branch);
        const bool glv = db.Available().AbbrFinishAtBranch(abbr, kGalvanized, branch);
        // Abbreviations are noted as seen only once a row is made: one skipped for an empty
        // description can still get its row from a later pipe with the same abbreviation.
        // Otherwise the lowest SortOrder wins.
        if ((!blk && !glv) || desc.isEmpty() || seen.contains(abbr))
            continue;
        seen << abbr;
        rows.push_back({.label = desc, .abbr = abbr, .blkShown = blk, .glvShown = glv});
    }
    return rows;
}

// Either finish at the branch is enough to list the outlet, and its single box is the black one
// even when it is offered galvanized only. PopulateMaterial ticks that same box.
std::vector<MaterialRow> OutletRows(const TModDB& db, const QString& column, int branch) {
    std::vector<MaterialRow> rows;
    for (const Row& outlet : Query(db, "SELECT * FROM Outlets WHERE Branch" + column + " ORDER BY SortOrder")) {
        const QString abbr = outlet.Trimmed("Abbr");
        if (db.Available().AbbrFinishAtBranch(abbr, kBlack, branch) ||
            db.Available().AbbrFinishAtBranch(abbr, kGalvanized, branch))
            rows.push_back({.label = outlet.Get("Desc").ToText(), .abbr = abbr, .blkShown = true});
    }
    return rows;
}

std::vector<MaterialRow> FittingRows(const TModDB& db, const QString& column, bool generic) {
    std::vector<MaterialRow> rows;
    // Generic fittings come straight from the list of kinds, with both boxes shown and no test of
    // what the branch stocks.
    if (generic) {
        for (const Row& kind : Query(db, "SELECT * FROM TKkinds WHERE Branch" + column + " ORDER BY SortOrder"))
            rows.push_back({.label = kind.Trimmed("Kind"), .blkShown = true, .glvShown = true});
        return rows;
    }
    QStringList seen;
    for (const Row& group : Query(db, "SELECT * FROM GroupTypes ORDER BY SortOrder")) {
        if (group.Trimmed("Other") != "MadeOn")
            continue;
        // Ordering by kind puts the items of one kind next to each other, which the grouping loop
        // below depends on.
        const Rows items = Query(db,
                                 "SELECT Kind, Finish FROM Matl WHERE PNGroupName=? AND Branch" + column +
                                     " ORDER BY PNGroupName, Kind, Finish",
                                 {group.Trimmed("PN")});
        // The inner loop moves the index past a run of equal kinds, and at least one step, since
        // the kind is taken from the current item. Cast Iron in Black, Cast Iron in Galvanized and
        // Ductile Iron in Black make two rows, the first with both boxes.
        for (std::size_t i = 0; i < items.size();) {
            const QString kind = items[i].Trimmed("Kind");
            MaterialRow row{.label = kind};
            for (; i < items.size() && items[i].Trimmed("Kind") == kind; ++i) {
                row.blkShown |= items[i].Trimmed("Finish") == kBlack;
                row.glvShown |= items[i].Trimmed("Finish") == kGalvanized;
            }
            // A kind that an earlier group offered already has its row.
            if ((row.blkShown || row.glvShown) && !seen.contains(kind))
                rows.push_back(row);
            seen << kind;
        }
    }
    return rows;
}

// Ticks all rows that match by label or by abbreviation, and does nothing when none does. What is
// not black goes to the galvanized box.
void Tick(std::vector<MaterialRow>& rows, const QString& label, bool black, const QString& abbr = {}) {
    for (MaterialRow& row : rows) {
        // An empty abbreviation is left out of the comparison; otherwise it would match every row
        // that has none, as the fittings rows do.
        if (row.label != label && (abbr.isEmpty() || row.abbr != abbr))
            continue;
        (black ? row.blk : row.glv) = true;
    }
}

/// The fittings row that a screwed fitting ticks, empty for a screwed kind that has none; nothing for any other line.
std::optional<QString> FittingLabel(const TModDB& db, const Row& line) {
    const QString listNo = line.Trimmed(Line::ListNo);
    const ListNumbers numbers = db.ListNos();
    if (!numbers.IsScrewedGroupListNo(listNo))
        return std::nullopt;
    const struct {
        bool (ListNumbers::*test)(const QString&) const;
        const char* label;
    } kinds[] = {
        {&ListNumbers::IsCastIronListNo, "Cast Iron"},           {&ListNumbers::IsDuctileListNo, "Ductile Iron"},
        {&ListNumbers::IsImportCastListNo, "Import Cast"},       {&ListNumbers::IsMalleableListNo, "Malleable"},
        {&ListNumbers::IsImportMalleableListNo, "Import M. I."}, {&ListNumbers::IsForgedSteelListNo, "Forged"},
        {&ListNumbers::IsAARListNo, "300# Malleable"},           {&ListNumbers::IsStainlessListNo, "Stainless"},
    };
    // The first test that holds decides, so the order of the table matters for a number that
    // passes more than one.
    for (const auto& kind : kinds) {
        if (!(numbers.*kind.test)(listNo))
            continue;
        // A malleable number is split further by the line's description: one containing "IMP" in
        // capitals belongs to the imported row.
        if (kind.test == &ListNumbers::IsMalleableListNo && line.Trimmed(Line::Desc).contains("IMP"))
            return "Imp Malleable";
        return kind.label;
    }
    return QString();
}

}  // namespace

QString CaptionOf(MaterialGroup group) {
    static const char* const kCaptions[] = {"Pipe Type Lines", "Pipe Type Mains", "Weld Outlets", "Fittings"};
    return kCaptions[static_cast<int>(group)];
}

MaterialSection BuildMaterialSection(const TModDB& db, const QString& warehouse, bool genericFittings) {
    const int branch = db.Branches().BranchSortOrder(warehouse);
    // Completes column names such as "Branch1". Only the columns fall back to the first branch;
    // the availability tests still get the branch as it was looked up.
    QString column = "1";
    try {
        column = db.Branches().BranchColumnOf(branch);
    } catch (const std::exception&) {
        // A branch beyond the list reads the first branch's columns.
    }
    MaterialSection section;
    // The two filters test different columns, so a pipe can be listed under both lines and mains.
    section.Of(MaterialGroup::Lines) = PipeRows(db, "NOT Main", column, branch);
    section.Of(MaterialGroup::Mains) = PipeRows(db, "MainCoverSheet", column, branch);
    section.Of(MaterialGroup::Outlets) = OutletRows(db, column, branch);
    section.Of(MaterialGroup::Fittings) = FittingRows(db, column, genericFittings);
    return section;
}

void SaveMaterialChecks(const QString& path, const MaterialSection& section) {
    // Starting from no file keeps out the keys of rows that an earlier section had and this one
    // does not.
    DeleteFile(path);
    IniFile file(path);
    for (MaterialGroup group : kMaterialGroups) {
        for (const MaterialRow& row : section.Of(group)) {
            // The label is the key, so a row without one cannot be stored.
            if (row.label.isEmpty())
                continue;
            file.WriteBool(FileOf(group).blkSection, KeyOf(group, row), row.blk);
            file.WriteBool(FileOf(group).glvSection, KeyOf(group, row), row.glv);
        }
    }
    // At most one of the three is true; with no choice made, all three are written as false.
    file.WriteBool("chkHangers", "Hanger Assemblies", section.hangers == HangerChoice::Yes);
    file.WriteBool("chkHangers", "HangersNo", section.hangers == HangerChoice::No);
    file.WriteBool("chkHangers", "HangersNA", section.hangers == HangerChoice::NotApplicable);
    file.Save();
}

void LoadMaterialChecks(const QString& path, MaterialSection& section) {
    // Without a file the section is left exactly as it was passed in.
    if (!FileExists(path))
        return;
    const IniFile file(path);
    for (MaterialGroup group : kMaterialGroups) {
        for (MaterialRow& row : section.Of(group)) {
            row.blk = file.ReadBool(FileOf(group).blkSection, KeyOf(group, row));
            row.glv = file.ReadBool(FileOf(group).glvSection, KeyOf(group, row));
        }
    }
}

// Clears all ticks first, so marks made by hand or loaded from a file do not survive. The hanger
// choice is not cleared.
void PopulateMaterial(const TModDB& db, Connection& job, MaterialSection& section) {
    Progress& progress = db.context.progress;
    progress.SetStatus("Clearing");
    for (MaterialGroup group : kMaterialGroups) {
        for (MaterialRow& row : section.Of(group))
            row.blk = row.glv = false;
    }
    progress.SetStatus("Pipe");
    for (const Row& pipe : job.Query("SELECT PipeCode, PipeCode_Cust, Finish FROM PipeGroup")) {
        // The customer's name for the pipe, or the pipe itself: the rows show the catalogue's description.
        const QString desc = db.Customers().CustPipeShowDesc(pipe.Trimmed(PipeGroup::PipeCode_Cust));
        const QString abbr = pipe.Trimmed(PipeGroup::PipeCode);
        const bool black = pipe.Trimmed(PipeGroup::Finish) == kBlack;
        // A pipe group is offered to both lists, and ticks whichever has a row for it. The
        // abbreviation finds the row when the customer's description differs from the catalogue's.
        Tick(section.Of(MaterialGroup::Lines), desc, black, abbr);
        Tick(section.Of(MaterialGroup::Mains), desc, black, abbr);
    }
    progress.SetStatus("Outlets");
    for (const Row& outlet : job.Query("SELECT Outlet, Size, SizeP, Finish FROM Outlets")) {
        // A weld outlet has one box, whatever finish the job uses it in.
        Tick(section.Of(MaterialGroup::Outlets),
             GetWeldOutletDesc(db, {.outlet = outlet.Trimmed("Outlet"),
                                    .sizeP = outlet.Trimmed("SizeP"),
                                    .size = outlet.Trimmed("Size"),
                                    .finish = outlet.Trimmed("Finish")}),
             true);
    }
    progress.SetStatus("Fittings");
    // Whether a line that is not a screwed fitting was met, and whether one of those had a hanger
    // and an assembly together.
    bool counted = false, assemblies = false;
    for (const Row& line : job.Query("SELECT * FROM Line WHERE Abbr<>?", {db.Material().noFittingAbbr})) {
        // A screwed fitting tells nothing about the hangers, whether or not its kind has a row.
        if (const std::optional<QString> label = FittingLabel(db, line)) {
            if (!label->isEmpty())
                Tick(section.Of(MaterialGroup::Fittings), *label, line.Trimmed(Line::Finish) == kBlack);
            continue;
        }
        counted = true;
        assemblies |= line[Line::Hanger] && line[Line::Assembly];
    }
    // One line with both gives Yes; other lines without it give NotApplicable. A job with only
    // screwed fittings, or no lines, keeps the earlier choice, and No is not set here.
    if (counted)
        section.hangers = assemblies ? HangerChoice::Yes : HangerChoice::NotApplicable;
}

QString CoverSheetFileName(const QString& project, const QString& area, const QString& company,
                           const QString& contact) {
    // "Tower" and "East" give "Tower_East", and "Tower" alone stays without the underscore. An
    // area without a project is ignored.
    if (!project.trimmed().isEmpty())
        return project.trimmed() + (area.trimmed().isEmpty() ? "" : "_") + area.trimmed();
    return company.trimmed().isEmpty() ? contact : company;
}

QString WithHybridPrefix(const QString& number, bool lubrizol) {
    const QString prefix = lubrizol ? "HL" : "HS";
    // A number that has the wanted prefix, in capitals or not, is returned unchanged.
    if (number.left(2).toUpper() == prefix)
        return number;
    QString rest = number;
    // Two letters are tried before the single H: "HL12" becomes "HS12", where removing only the H
    // would give "HSL12". "H12" and "12" become "HS12" too.
    if (rest.startsWith("HL") || rest.startsWith("HS"))
        rest.remove(0, 2);
    else if (rest.startsWith(u'H'))
        rest.remove(0, 1);
    return prefix + rest;
}

QString CleanPdfName(const QString& name) {
    const QString trimmed = name.trimmed();
    // Two dots in a row send even an otherwise valid name through SafeFileName.
    return IsValidName(trimmed) && !trimmed.contains("..") ? trimmed : SafeFileName(trimmed);
}

}  // namespace korvel
