/*
 * Opens the windows in which weld outlets, pipes and ten-key kinds are edited with a column for
 * each branch. A request reaches the handler that ProvideBranchTables registers, which builds an
 * editor; the editor's constructor has Describe turn the chosen table into fixed columns, titles
 * and menu commands for the base class. The branch columns come separately, from columns_, in the
 * style that StyleOf picks. The menu commands write a whole branch column with one SQL statement,
 * work out pipe availability, or change the current row through the data set, and the rows are
 * then read again.
 */
#include "catalogue/ui/branch_tables.h"

#include "core/context.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/db/connection.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

namespace korvel {
namespace {

constexpr char kSetTrue[] = "Set Current Branch as True for all entries";
constexpr char kSetFalse[] = "Set Current Branch as False for all entries";
constexpr char kFromItems[] = "Set Availability based on Matl table for all data";

// The cell shows its text trimmed, but the stored value keeps its blanks: only the display goes
// through this function.
GridColumn Text(ColumnName field, const QString& caption, bool upper = false) {
    return {.field = field,
            .caption = caption,
            .rules = {.upperCase = upper},
            .displayText = [](const Row&, const QString& text) { return text.trimmed(); }};
}

// SortOrder and ID are loaded though hidden, because code here finds rows by ID:
// SetKindForAllBranches returns to its row with it, and CheckOutletAbbrs moves to the first bad
// outlet.
std::vector<CodeTableColumn> Keys() {
    return {{{.field = "SortOrder", .visible = false, .readOnly = true}},
            {{.field = "ID", .visible = false, .readOnly = true}}};
}

/// The families that weld outlets may name: those of the two outlet groups of the material settings.
Rows OfferedOutletAbbrs(const TModDB& db) {
    Connection& file = *db.Files().matl;
    const Rows system = file.Query("SELECT * FROM System");
    // A System table without rows counts as two blank groups, which leads to the fixed pair of
    // groups below.
    const QString first = system.empty() ? QString() : system.front().Trimmed("DefaultOutletGroup1");
    const QString second = system.empty() ? QString() : system.front().Trimmed("DefaultOutletGroup2");
    if (first.isEmpty() && second.isEmpty())
        return file.Query(
            "SELECT * FROM Abbr WHERE (GroupName = 'Weld Fitting' OR GroupName = 'Fab Labor') ORDER BY Abbr");
    if (second.isEmpty())
        return file.Query("SELECT * FROM Abbr WHERE GroupName = ? ORDER BY Abbr", {first});
    return file.Query("SELECT * FROM Abbr WHERE (GroupName = ? OR GroupName = ?) ORDER BY Abbr", {first, second});
}

GridColumn OutletFamily(ColumnName field, const QString& caption, const LookupListPtr& list) {
    return {.field = field,
            .caption = caption,
            .list = list,
            .lookup = {.visibleRows = 20, .upperCase = true, .postAtOnce = true}};
}

// The list of families is read once, while the window is being built, and the four family columns
// share it. CheckOutletAbbrs reads the families afresh, so it judges by the settings at closing
// time and not by this list.
CodeTable WeldOutlets(const TModDB& db) {
    const LookupListPtr families = MakeLookupList("Abbr", {{"Abbr"}, {"Desc", "Description"}}, OfferedOutletAbbrs(db));
    GridColumn desc = Text("Desc", "Description");
    desc.width = 170;
    desc.minWidth = 150;
    std::vector<CodeTableColumn> columns{{Text("WeldOutlet", "Code", true), true, true},
                                         {desc, true, true},
                                         {OutletFamily("Abbr", "Abbr", families), true, true},
                                         {Text("ReportAbbr", "Report Abbr"), true, true},
                                         {Text("TenKey", "Ten Key"), true, true},
                                         {OutletFamily("Labor", "Labor", families), true, true},
                                         {OutletFamily("PlasTacLabor", "Plas Tac Labor", families), true, true},
                                         {OutletFamily("TypicalLabor", "Typical Labor", families), true, true},
                                         {Text("Group", "Group", true), true, true},
                                         {{.field = "SOFallowed", .caption = "SOF OK"}, true, true}};
    for (CodeTableColumn& key : Keys())
        columns.push_back(key);
    return {.name = "frmWeldOutlet",
            .caption = "Weld Outlet Selection",
            .title = "Weld Outlets",
            .table = "Outlets",
            .key = "WeldOutlet",
            .columns = std::move(columns),
            .order = "SortOrder, ID",
            .size = {.section = "WeldOutletSettings", .design = {1100, 500}}};
}

// Both pipe windows edit the table Pipe and differ in their branch columns, titles and commands.
// The commands keep the pointer self for later; nothing here may call through it, because the
// editor is still being constructed.
CodeTable Pipes(const TModDB& db, BranchTable which, BranchTableEditor* self) {
    const bool secondary = which == BranchTable::PipeSecondary;
    GridColumn code = Text("Abbr", "Code");
    code.readOnly = true;
    code.width = 76;
    std::vector<CodeTableColumn> columns{{code}};
    for (CodeTableColumn& key : Keys())
        columns.push_back(key);
    MenuItems commands;
    // The whole-branch commands need a branch to work on, either the one whose column has the
    // focus or the one chosen as current. The test runs when the menu asks for it, so it follows
    // the focus.
    const auto targets = [self] {
        return self->Columns().FocusedBranch() || !self->Columns().CurrentBranch().isEmpty();
    };
    // A secondary column holds a pipe code and not a yes or no, so there is no "True" to offer for
    // it.
    if (!secondary)
        commands.push_back(
            {"mnuSetTrue", kSetTrue, [self] { self->Run([self] { self->SetCurrentBranch(true); }); }, targets});
    commands.push_back({"mnuSetFalse", kSetFalse,
                        [self, secondary] {
                            // One menu entry does two things: on the availability window it writes
                            // False, on the secondary window it empties the column to Null.
                            self->Run([self, secondary] {
                                if (secondary)
                                    self->ClearCurrentBranch();
                                else
                                    self->SetCurrentBranch(false);
                            });
                        },
                        targets});
    // No branch condition goes with this entry, since the availability is worked out without a
    // branch picked in the grid.
    commands.push_back(
        {"mnuSetFromItems", kFromItems, [self] { self->Run([self] { self->SetAvailabilityFromItems(); }); }});
    // The administrator test comes first in the title below, so a user without that mode reads
    // "Branch Availability" on both pipe windows; the caption is the same for everybody.
    const bool admin = db.context.roles.adminMode;
    return {.name = secondary ? "frmPipeSecondary" : "frmPipeBranch",
            .caption = "Pipe Branch Assignments",
            .title = !admin      ? "Branch Availability"
                     : secondary ? "Pipe Branch Secondary code"
                                 : "Pipe Branch Availability",
            .table = "Pipe",
            .key = "Abbr",
            .columns = std::move(columns),
            .draggable = false,
            .commands = {},
            .size = {.section = "PipeBranchSettings", .design = {900, 500}},
            .moreCommands = std::move(commands)};
}

CodeTable TenKeyKinds(const TModDB& db, BranchTableEditor* self) {
    GridColumn kind = Text("Kind", "TK Kind");
    kind.readOnly = true;
    std::vector<CodeTableColumn> columns{{kind}};
    for (CodeTableColumn& key : Keys())
        columns.push_back(key);
    const auto targets = [self] {
        return self->Columns().FocusedBranch() || !self->Columns().CurrentBranch().isEmpty();
    };
    // Managers get the full title here as well, while the pipe windows give theirs to
    // administrators alone.
    const bool inCharge = db.context.roles.adminMode || db.context.roles.managerMode;
    return {.name = "frmTKkind",
            .caption = "Ten Key Kind Assignments",
            .title = inCharge ? "Ten Key Kind Branch Availability" : "Branch Availability",
            .table = "TKkinds",
            .key = "Kind",
            .columns = std::move(columns),
            .draggable = false,
            .commands = {},
            .size = {.section = "TKkindSettings", .design = {900, 500}},
            .showVersion = false,
            .moreCommands = {
                {"mnuSetTrue", kSetTrue, [self] { self->Run([self] { self->SetCurrentBranch(true); }); }, targets},
                {"mnuSetKindForAll", "Set current Kind as True for all Branches",
                 [self] { self->Run([self] { self->SetKindForAllBranches(); }); }, targets}}};
}

// Runs while the base class of the editor is being initialised, before columns_ exists. The
// pointer self may therefore be stored in commands, but not used until the constructor has
// finished.
CodeTable Describe(const TModDB& db, BranchTable which, BranchTableEditor* self) {
    switch (which) {
        case BranchTable::WeldOutlets: return WeldOutlets(db);
        case BranchTable::PipeAvailability:
        case BranchTable::PipeSecondary: return Pipes(db, which, self);
        case BranchTable::TenKeyKinds: return TenKeyKinds(db, self);
    }
    // Reached only by a value outside the enumeration; every named table returns from the switch.
    return WeldOutlets(db);
}

// Picks the field prefix that tells the branch columns of one table from another set in the same
// table: Pipe carries both "Branch" and "Secondary" columns. PipeSecondary leaves the switch for
// the longer description below, whose list offers the pipes themselves as replacement codes.
BranchColumnStyle StyleOf(const TModDB& db, BranchTable which) {
    switch (which) {
        case BranchTable::WeldOutlets: return {.prefix = "Branch", .namePrefix = "colWeldOutletBranch"};
        case BranchTable::PipeAvailability: return {.prefix = "Branch", .namePrefix = "colPipeBranch"};
        case BranchTable::TenKeyKinds: return {.prefix = "Branch", .namePrefix = "colTKkindBranch"};
        case BranchTable::PipeSecondary: break;
    }
    return {.prefix = "Secondary",
            .namePrefix = "colPipeSecondary",
            .width = 60,
            .headerAlign = Qt::AlignLeft | Qt::AlignBottom,
            .list = MakeLookupList("Abbr", {{"Abbr"}, {"Desc"}}, db.Tables().Table("Pipe")),
            .lookup = {.visibleRows = 20, .postAtOnce = true},
            .dropsDownAtOnce = true};
}

}  // namespace

// The base class receives its description first, then columns_ is built on the grid that the base
// class has made. This order is fixed by the language, so StyleOf and the grid are ready for
// columns_ but columns_ is not ready for Describe.
BranchTableEditor::BranchTableEditor(const TModDB& db, BranchTable which)
    : CodeTableEditor(db, Describe(db, which, this)), which_(which), columns_(db, TableGrid(), StyleOf(db, which)) {
    // Only the ten-key kinds leave the listings' lookups as they were.
    const bool lookups = which != BranchTable::TenKeyKinds;
    columns_.edited = [this, lookups] { MarkEdited(lookups); };
    columns_.Make();
    QLabel* use =
        NewLabel("lblUse", which == BranchTable::PipeSecondary
                               ? " Branch Secondary code assignment used in Listing screen to break up PipeGroups"
                               : QString());
    SetTopBar(Across({use, Spring(), columns_.Controls()}));
    if (which == BranchTable::WeldOutlets)
        Rows().beforePost = [](Row& pending) {
            // The group is trimmed in the pending row, so blanks typed around it are not stored.
            pending.Set("Group", pending.Trimmed("Group"));
            return true;
        };
}

void BranchTableEditor::FormActivate() {
    CodeTableEditor::FormActivate();
    // The branches may have changed while another window was in front. The columns are made again
    // before the rows are read, so that the new rows meet the new columns.
    if (columns_.Outdated()) {
        const WaitCursor wait;
        const ProgressScope notice(context_.progress, "Loading new data . .");
        columns_.Make();
        Rows().Requery();
    }
}

void BranchTableEditor::CloseRequested() {
    if (which_ != BranchTable::WeldOutlets || CheckOutletAbbrs())
        CodeTableEditor::CloseRequested();
}

// The three steps after the catch run on success and on failure alike. If Execute throws, Commit
// is not reached, and the user sees the error text before the rows are read again.
void BranchTableEditor::RunStatement(const QString& sql) {
    Connection& file = Rows().Database();
    try {
        Transaction transaction(file);
        file.Execute(sql);
        transaction.Commit();
    } catch (const std::exception& error) {
        context_.prompts.Tell(QString::fromUtf8(error.what()), "Problem");
    }
    // The table is noted as changed before the catalogue is refreshed, and the grid is read last.
    db_.Tables().NoteChanged(ColumnName(Table().table));
    RefreshCatalogue(db_);
    Rows().Requery();
}

// Has no WHERE clause, so it changes every row of the table, including rows that the grid may not
// show. Without a target branch it does nothing.
void BranchTableEditor::SetCurrentBranch(bool value) {
    const BranchColumn* branch = columns_.TargetBranch();
    if (!branch)
        return;
    // Table and column names cannot be bound as SQL parameters, so they are joined into the text
    // through QuoteName.
    RunStatement("UPDATE " + QuoteName(Table().table) + " SET " + QuoteName(branch->field) +
                 (value ? " = True" : " = False"));
    // The statement bypasses the grid, so the edited callback set in the constructor is not what
    // reports this change. The false matches the value that callback passes for ten-key kinds.
    if (which_ == BranchTable::TenKeyKinds)
        MarkEdited(false);
}

/// A secondary code names a pipe; without one the pipe has no replacement at that branch.
void BranchTableEditor::ClearCurrentBranch() {
    const BranchColumn* branch = columns_.TargetBranch();
    if (branch)
        RunStatement("UPDATE Pipe SET " + QuoteName(branch->field) + " = Null");
}

void BranchTableEditor::SetAvailabilityFromItems() {
    const WaitCursor wait;
    SetPipeBranchAvailability(db_);
    Rows().Requery();
}

// Works on the current row only and leaves the other kinds alone.
void BranchTableEditor::SetKindForAllBranches() {
    if (Rows().IsEmpty())
        return;
    // The ID is taken before the post, because ReopenOn needs it to come back to the same kind.
    const int id = Rows().Get("ID").ToInt();
    Row& row = Rows().Edit();
    for (const BranchColumn& branch : columns_.Branches()) {
        // The old value is tested before it is overwritten. With branches True, False, True the
        // window is marked edited once, for the second; with all of them True already, it is not
        // marked at all.
        if (!row.Get(ColumnName(branch.field)).ToBool())
            MarkEdited(false);
        Rows().Set(ColumnName(branch.field), true);
    }
    Rows().Post();
    ReopenOn(Rows(), id);
}

bool BranchTableEditor::CheckOutletAbbrs() {
    // A cell still being edited is posted first, so that its family is checked too.
    RunGuarded([this] { TableGrid().Post(); });
    // The type needs its namespace here, because inside the class the plain name Rows finds the
    // member function.
    const korvel::Rows offered = OfferedOutletAbbrs(db_);
    const auto isOffered = [&offered](const QString& abbr) {
        // The comparison is exact, including upper and lower case; only the blanks around the
        // offered name are dropped.
        return std::ranges::any_of(offered, [&abbr](const Row& row) { return row.Trimmed("Abbr") == abbr; });
    };
    // Zero stands for no problem so far. Each bad outlet gets its own message, but only the first
    // ID is kept: if rows 9 and 12 are bad, two messages appear, the grid goes to 9 and the result
    // is false. Outlets with a blank Abbr pass.
    int problem = 0;
    for (int position = 0; position < Rows().RecordCount(); ++position) {
        const Row& row = Rows().RowAt(position);
        const QString abbr = row.Trimmed("Abbr");
        if (abbr.isEmpty() || isOffered(abbr))
            continue;
        context_.prompts.Tell("Can not find Abbr of " + abbr + " for Code: " + row.Trimmed("WeldOutlet"), "Problem");
        if (problem == 0)
            problem = row.Get("ID").ToInt();
    }
    if (problem != 0)
        Rows().Locate("ID", problem);
    return problem == 0;
}

// The handler keeps a reference to db, which must outlive it. The map sits behind a shared pointer
// because its unique pointers would make the handler impossible to copy.
void ProvideBranchTables(const TModDB& db) {
    // A fresh window each time, so that its columns are those of the branches as they are now.
    const auto windows = std::make_shared<std::map<BranchTable, std::unique_ptr<BranchTableEditor>>>();
    db.context.windows.Provide<EditBranchTable>([&db, windows](const EditBranchTable& request) {
        const WaitCursor wait;
        // The first request for a table creates an empty entry. As this is a reference into the
        // map, the new window assigned below is stored there.
        std::unique_ptr<BranchTableEditor>& window = (*windows)[request.table];
        // If the window already open for this table does not close, it stays and no second one is
        // built.
        if (!CloseAndFree(window))
            return;
        window = std::make_unique<BranchTableEditor>(db, request.table);
        window->Present();
    });
}

}  // namespace korvel
