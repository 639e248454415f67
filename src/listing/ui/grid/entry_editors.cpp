/*
 * Connects each column's editor to the entry rules and fills its drop-down list when it opens.
 * While the user types, the column's handlers mark the editor as open; a finished edit goes
 * through ValidateCell and CellEdited, and then RunDeferredWork. Lists are built anew at each
 * opening, because most choices depend on the focused row, and closing one ends in
 * EntryGrid::FinishEntry. InstallEntryEditors hooks all this up once, after the grid has its
 * levels.
 */
#include "listing/ui/grid/entry_editors.h"

#include "data/catalogue/catalogue.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/mod_db.h"
#include "listing/checks/deferred_work.h"
#include "listing/entry/entry_lists.h"
#include "listing/entry/entry_terms.h"
#include "listing/job/changes.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/ui/grid/entry_columns.h"
#include "listing/ui/grid/entry_grid.h"
#include "schema/catalogue.h"
#include "schema/job.h"

namespace korvel {
namespace {

using enum EntryList;

constexpr int kListRows = 20;

LookupList Plain(const QStringList& items) {
    return *MakeLookupList(items);
}

// The first column given supplies the list's key field, so `columns` must not be empty.
template <class SomeRows>
LookupList Listed(const SomeRows& rows, std::vector<LookupColumn> columns) {
    LookupList list(columns.front().field, columns);
    list.SetRows(rows);
    return list;
}

// The description is looked up under the field name of the Abbr table for whatever rows are given,
// so this suits only rows that have a field of that name.
template <class SomeRows>
LookupList Described(const SomeRows& rows, LookupColumn key, const char* caption = "Description") {
    return Listed(rows, {key, {cat::Abbr::Desc, caption}});
}

// Sorts pointers to the rows, which leaves the catalogue's own table in its order.
LookupList AbbrList(const Catalogue& tables) {
    PickRows rows;
    for (const Row& row : tables.Table(cat::Abbr::kTable))
        rows.push_back(&row);
    std::ranges::sort(rows, [](const Row* a, const Row* b) {
        return CompareValues(a->Get(cat::Abbr::Abbr), b->Get(cat::Abbr::Abbr)) < 0;
    });
    return Described(rows, {cat::Abbr::Abbr});
}

LookupList OrientationList(const JobSession& job, bool ofLine) {
    const Rows& rows = job.db.Tables().Table(ofLine ? LineOrienTable(job) : cat::Orientation::kTable);
    return Described(rows, {cat::Orientation::Orien},
                     ofLine ? "Description (for a Left to Right flow)" : "Description");
}

/// What the column offers on the focused row.
LookupList Offer(const JobSession& job, const EntryColumn& column) {
    const Catalogue& tables = job.db.Tables();
    const bool metric = job.Marks().metric;
    const bool ofGroup = std::holds_alternative<GroupColumn>(column.kind);
    const Row& line = job.lines.Current();
    // A group column goes by its group. Line and outlet columns both go by the current line, so an
    // outlet's choices follow the finish of the pipe it sits on.
    const QString pipe = ofGroup ? job.groups[PipeGroup::PipeCode] : line[Line::PipeCode];
    const QString finish = ofGroup ? job.groups[PipeGroup::Finish] : line[Line::PipeFinish];
    switch (column.list) {
        case PipeFinishes: return Listed(PipeFinishChoices(job.db), {{cat::Finishes::Finish}});
        case Pipes: return Described(SetPipeDropDown(job, finish), {cat::Pipe::Abbr});
        case CustomerPipes:
            return Listed(SetPipeDropDownCust(job, finish),
                          {{cat::Pipe::PipeCode_Cust, "Abbr"}, {cat::Pipe::Desc_CustShow, "Description"}});
        case EndOps: return Described(LoadEndOpList(job, pipe), {cat::EndOps::EndOp});
        case Colors: return Plain(ColorChoices(job.db));
        case WeldOutlets: return Described(LoadWeldOutletList(job), {cat::Outlets::WeldOutlet, "Outlet"});
        case GroupOutletSizes: return Plain(GroupOutletSizeChoices(job.db, false));
        case TenKeyKinds: return Listed(TenKeyKindChoices(job), {{cat::TKkinds::Kind}});
        case TenKeyOutlets: return Listed(tables.Table(cat::TKoutlets::kTable), {{cat::TKoutlets::Outlet}});
        case PipeSizes: return Plain(LoadPipeSizesForAbbr(job, pipe, finish, metric));
        case Abbrs: return AbbrList(tables);
        case Orientations: return OrientationList(job, std::holds_alternative<LineColumn>(column.kind));
        case Finishes: return Listed(tables.Table(cat::Finishes::kTable), {{cat::Finishes::Finish}});
        // The second character of the line's end preparation selects the types: "AB" gives "B".
        // With fewer than two characters the key is empty.
        case TakeoutTypes:
            return Listed(LoadTakeoutTypes(job.db, line[Line::EndOp].mid(1, 1)), {{cat::TakeoutTypes::TakeoutType}});
        case TakeoutSizes:
            return Listed(TakeoutSizeChoices(job.db),
                          {{metric ? cat::TakeoutSizes::MetSize : cat::TakeoutSizes::Size}});
        case OutletSizes:
            return Plain(LoadBranchSizes(job, {job.outlets[Outlets::Outlet], line[Line::SizeP], finish, metric}));
        default: return Plain({});
    }
}

// Opening is more than a display step, since it can alter the line. For take-out types the old
// value is replaced by kNoTakeout at once and only a choice sets a new one. An empty list of pipe
// sizes marks the whole line as changed, so that it is looked at again.
void OpenList(JobSession& job, const EntryColumn& column, LookupList& list) {
    job.Entry().editorOpen = true;
    list = Offer(job, column);
    if (column.list == TakeoutTypes) {
        // Leaving the list without a choice is how a take-out is removed.
        job.lines.Set(Line::TakeoutType, kNoTakeout);
        MarkLineChanged(job, LineColumn::TakeoutType);
    } else if (column.list == PipeSizes && list.Count() == 0) {
        // The line may still name a pipe that its group no longer has.
        job.lines.Edit();
        MarkLineChanged(job, LineColumn::Whole);
    }
}

void InstallList(EntryGrid& grid, const EntryColumn& entry, GridColumn& column) {
    const auto is = [&](CellKind kind) { return entry.kind == kind; };
    // An empty list is put in place first because initPopup assigns through this pointer.
    column.list = MakeLookupList(QStringList());
    // The take-out size list offers the usual sizes only; another typed size is the lister's, and the line check
    // judges it, where the list would put the nearest size in its place without a word.
    column.lookup = {.visibleRows = kListRows,
                     .freeText = is(LineColumn::Abbr) || is(LineColumn::Orien) || is(GroupColumn::Color) ||
                                 is(LineColumn::TakeoutSize),
                     .filtering = entry.list != Orientations};
    // `entry` lies in a static table, but `column` belongs to the grid: it must stay at its
    // address for as long as the handlers may run, so columns must not be moved after this.
    column.initPopup = [&grid, &entry, &column] { OpenList(grid.Job(), entry, *column.list); };
    // The pipe's description, which follows the colour, is only to be read.
    column.closeUp = [&grid, step = is(GroupColumn::Color) ? 2 : 1](bool taken) {
        if (taken)
            grid.Focus().MoveByColumns(step);
        // Runs without a choice as well, because OpenList may already have changed the line, and
        // that change still has to be worked off.
        grid.FinishEntry();
    };
}

void InstallRules(EntryGrid& grid, CellKind kind, GridColumn& column) {
    JobSession& job = grid.Job();
    // Typing sets the flag and `edited` clears it before the deferred work starts. CommitEdit and
    // FinishEntry likewise bring it up to date first.
    column.changed = [&job] { job.Entry().editorOpen = true; };
    column.validate = [&job, kind](QString& text) {
        return std::visit([&](auto cell) { return ValidateCell(job, cell, text); }, kind);
    };
    // Saved here and now, while the row that was typed in is still the current one.
    column.edited = [&job, kind] {
        job.Entry().editorOpen = false;
        std::visit([&](auto cell) { CellEdited(job, cell); }, kind);
        RunDeferredWork(job);
    };
    if (kind == CellKind(LineColumn::Desc)) {
        column.canEdit = IsExtraItem;
    } else if (kind == CellKind(OutletColumn::Comment)) {
        column.canEdit = [&job](const Row& outlet) { return CanEnterToEnd(job, outlet[Outlets::Comment]); };
        // The hint reads the column's field when it is asked, so it follows ShowEntryColumns when
        // that puts another field in the column. Where no dimension can be entered, it gives the
        // comment itself.
        column.hint = [&column](const Row& outlet) {
            return column.canEdit(outlet) ? "Enter inches or Ft-In \"to end\" dimension in Outlet Comments"
                                          : outlet.Trimmed(column.field);
        };
    } else if (kind == CellKind(LineColumn::Orien)) {
        // The mark for an unknown orientation is cleared as editing begins, so the user does not
        // have to delete it before typing.
        column.initEdit = [&job] {
            if (job.lines[Line::Orien] == kUnknownOrien)
                ClearCell(job, LineColumn::Orien);
        };
    }
}

}  // namespace

// Each column gets the rules, including those without a list; the lists come on top.
void InstallEntryEditors(EntryGrid& grid) {
    for (int level = 0; level < grid.LevelCount(); ++level) {
        for (const EntryColumn& entry : EntryColumns(level)) {
            GridColumn& column = grid.Level(level).Column(entry.name);
            InstallRules(grid, entry.kind, column);
            if (entry.list != None)
                InstallList(grid, entry, column);
        }
    }
}

}  // namespace korvel
