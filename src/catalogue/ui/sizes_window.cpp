/*
 * Shows the rows of `Sizes` in a grid under one filter at a time and keeps the catalogue items in
 * step with them. Menu, key, mouse and filter commands go through `Run`, which first posts the row
 * being typed. A typed edit is queued in `pendingCarries_` and drained by `CarryEdits` once the
 * grid has finished with it. Typed edits and rule-made codes meet in `StoreAndCarry`, which stores
 * the row and updates its items in one catalogue command. While `hold_` is on, codes are stored
 * but only noted in `heldChanges_`, until `ReleaseHeld` lets the material window catch up.
 */
#include "catalogue/ui/sizes_window.h"

#include <QTimer>

#include "catalogue/material/catalogue_command.h"
#include "catalogue/material/code_changes.h"
#include "catalogue/material/row_commands.h"
#include "catalogue/material/size_shift.h"
#include "catalogue/material/text_field.h"
#include "catalogue/ui/material_views.h"
#include "catalogue/ui/material_window.h"
#include "core/context.h"
#include "core/sizes.h"
#include "core/sort_order.h"
#include "core/ui/cell_styles.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "data/table_edits.h"
#include "platform/system/error.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "platform/ui/menus.h"
#include "platform/ui/placement.h"
#include "schema/catalogue.h"
#include "tessellib/message_boxes.h"
#include "tessellib/pipe_sizes.h"

namespace korvel {
namespace {

namespace Sizes = cat::Sizes;

constexpr char kAllCaption[] = "Set PN by rules for all displayed sizes";

// The text is trimmed for display only; the stored value is trimmed separately, by `TrimSizeRow`
// after an edit.
GridColumn SizeColumn(const char* name, ColumnName field, const QString& caption, int width) {
    return {.name = name,
            .field = field,
            .caption = caption,
            .width = width,
            .displayText = [field](const Row& row, const QString&) { return row.Trimmed(field); }};
}

GridViewSpec SizesView(bool editable) {
    GridColumn code = SizeColumn("colSizesPN", Sizes::PN, "PN", 70);
    code.rules.upperCase = true;
    // A row without a code keeps the error style even while it has the focus, because the blank
    // test comes before the highlight.
    code.style = [](const GridCell& cell) -> std::optional<CellStyle> {
        if (cell.row.Trimmed(Sizes::PN).isEmpty())
            return kErrorCellStyle;
        return FocusedRowHighlight(cell);
    };
    // Header sorting is off, so the rows stay in the query's order, and dragging is on for the
    // drop handler that `Connect` sets. `SortOrder` and `ID` are read-only because the row
    // commands find and place rows by them.
    return {.name = kSizesView,
            .columns = {SizeColumn("colSizesSize1", Sizes::Size1, "Size1", 60),
                        SizeColumn("colSizesSize2", Sizes::Size2, "Size2", 60),
                        SizeColumn("colSizesSize3", Sizes::Size3, "Size3", 60),
                        SizeColumn("colSizesSize4", Sizes::Size4, "Size4", 60),
                        code,
                        {.name = "colSizesSortOrder",
                         .field = Sizes::SortOrder,
                         .caption = "SortOrder",
                         .width = 70,
                         .readOnly = true},
                        {.name = "colSizesID", .field = Sizes::ID, .caption = "ID", .width = 60, .readOnly = true}},
            .options = {.editable = editable, .fitWidth = true, .headerSort = false, .draggable = true}};
}

}  // namespace

// The first query asks only for rows without an ID, so that the grid can be bound to the table's
// columns before `ChooseFilter` loads the real rows.
TfrmSizes::TfrmSizes(TfrmMatl& material)
    : CatalogueEditor(material.Db(), "frmSizes", "Sizes", {.design = {470, 560}, .kept = false}),
      material_(material),
      rows_(*material.Db().Files().matl, "SELECT * FROM Sizes WHERE ID IS NULL"),
      grid_(new Grid("grdSizes", this)) {
    SetHelpPage("Material.htm");
    // Runs for a row that is posted through `rows_`. A statement sent straight to the table passes
    // it by, which is why `EditSize1` sets the metric size itself.
    rows_.beforePost = [this](Row& size) {
        CompleteSizeRow(size, context_.fractionMode);
        return true;
    };
    GridView& view = grid_->AddLevel(SizesView(!rows_.Database().IsReadOnly()));
    view.Bind(&rows_);
    grid_->setToolTip("Double click to set in Material, Right click for menu");
    Connect(view);
    grid_->exited = [this] { RunGuarded([this] { grid_->Post(); }); };
    LayOut();
}

void TfrmSizes::LayOut() {
    LayoutItems bar;
    // The buttons are kept in the order of `SizeFilters()`, and `ChooseFilter` finds one by the
    // number of its `SizeFilter` value. The two orders must stay the same, or the wrong button is
    // checked.
    for (const SizeFilterSpec& spec : SizeFilters()) {
        QRadioButton* button = NewRadio(
            spec.name, spec.caption, [this, filter = spec.filter] { Run([this, filter] { ChooseFilter(filter); }); });
        filters_.push_back(button);
        bar.push_back(button);
    }
    bar.push_back(Spring());
    bar.push_back(VersionLabel());
    lblPNcodes_ = NewLabel("lblPNcodes");
    lblPNcodes_->setWordWrap(true);
    const auto hasRows = [this] { return !rows_.IsEmpty(); };
    // clang-format off
    NewContextMenu(grid_, "PopupMenuSizes", {
        {"mnuPopUpSizesEdit", "Edit Size1", [this] { Run([this] { EditSize1(); }); }, {}, hasRows},
        {"mnuPopUpSizesInsertAfter", "Insert After", [this] { Run([this] { InsertAfter(); }); }},
        {"mnuPopUpSizesAdd", "Add to End", [this] { Run([this] { AddToEnd(); }); }},
        {"mnuPopUpSizesDelete", "Delete", [this] { Run([this] { DeleteCurrent(); }); }, {}, hasRows},
        {},
        {"mnuPopUpSizesShiftallPN", "Shift all PN until an open number", [this] { Run([this] { ShiftAllPN(); }); },
         {}, hasRows},
        {"mnuPopUpSizesSort", "Sort this table by PN", [this] { Run([this] { SortByPN(); }); }},
        {"mnuPopUpSizesSetPNbyrules", "Set PN by rules for current size",
         [this] { Run([this] { SetCurrentPNByRules(); }); }, {}, hasRows},
        {.name = "mnuPopUpSizesSetPNbyrulesforall",
         .caption = QString(kAllCaption) + " (Hold required to activate)",
         .run = [this] { Run([this] { SetAllPNByRules(); }); },
         .enabled = [this] { return hold_; },
         .captionNow = [this] {
             return hold_ ? QString(kAllCaption) : QString(kAllCaption) + " (Hold required to activate)";
         }},
        {},
        {"mnuPopUpSizesReplace", "Replace Material value", [this] { Run([this] { ReplaceMaterialValue(); }); },
         {}, hasRows},
        {.name = "mnuPopUpSizesHoldofmaterialtablesynch",
         .caption = "Hold of material table synchronization temporarily",
         .run = [this] { Run([this] { ToggleHold(); }); },
         .checked = [this] { return hold_; }}});
    // clang-format on
    SetBody(Stack({Across(bar), Grow(grid_), lblPNcodes_}), 4);
}

void TfrmSizes::Connect(GridView& view) {
    // The ID is taken now, as the current row may be another one by the time the timer fires. The
    // flag tells a code from a size, because only codes can be held.
    view.events.edited = [this](const GridColumn& column) {
        // The grid finishes with the edit first; then the row is stored, trimmed and carried.
        pendingCarries_.push_back({CurrentId(), column.field == Sizes::PN});
        // Two edits before the first timeout start two timers: the first call of `CarryEdits`
        // drains both entries, the second finds the queue empty.
        QTimer::singleShot(0, this, [this] { CarryEdits(); });
    };
    view.events.doubleClick = [this](const GridClick& click) {
        if (click.hit.area == GridHit::Area::Cell)
            Run([this] { ReplaceMaterialValue(); });
    };
    view.events.keyDown = [this](const GridKey& key) {
        // While a cell is being edited the key is left to its editor; the same test below lets a
        // plus sign be typed into a cell.
        if (key.key != Qt::Key_F5 || key.editing)
            return false;
        Run([this] { SetCurrentPNByRules(); });
        return true;
    };
    view.events.keyPress = [this](const GridKey& key) {
        if (key.character != '+' || key.editing)
            return false;
        Run([this] { InsertAfter(); });
        return true;
    };
    view.events.dragOver = [this](const GridDrag& drag, const GridHit& hit) {
        return drag.source == grid_ && hit.row && !drag.rows.empty() && drag.rows.front() != hit.row.id;
    };
    view.events.drop = [this](const GridDrag& drag, const GridHit& hit) {
        // The same conditions as in `dragOver`: the row must come from this grid and land on a row
        // other than itself.
        if (drag.source != grid_ || drag.rows.empty() || !hit.row || drag.rows.front() == hit.row.id)
            return;
        // Capturing by reference is enough here, because `Run` calls the command before it
        // returns.
        Run([&] {
            DropSizeRow(rows_, drag.rows.front(), hit.row.id);
            db_.Tables().NoteChanged(ColumnName(Sizes::kTable));
        });
    };
}

void TfrmSizes::CarryEdits() {
    while (!pendingCarries_.empty()) {
        const auto [id, code] = pendingCarries_.front();
        // The entry leaves the queue before it is worked on, so a failing edit is not tried again.
        // Each entry has its own guard, and the edits behind it still get their turn.
        pendingCarries_.pop_front();
        RunGuarded([&] {
            bool trimmed = false;
            StoreAndCarry(id, code, [&] {
                // A refused post returns false, which makes `StoreAndCarry` stop without touching
                // the items.
                if (!grid_->Post())
                    return false;
                trimmed = TrimSizeRow(rows_);
                return true;
            });
            // Settled only after the command has ended, and only if trimming altered the row that
            // the grid shows.
            if (trimmed)
                grid_->Settle();
        });
    }
}

// The command is skipped when the row being typed can't be posted, so it does not work on a
// half-entered row. The grid is settled in either case.
void TfrmSizes::Run(const std::function<void()>& command) {
    grid_->setFocus();
    if (grid_->Post())
        RunGuarded(command);
    grid_->Settle();
}

// Zero stands for "no row"; callers test for it before they use the ID.
int TfrmSizes::CurrentId() const {
    return rows_.IsEmpty() ? 0 : rows_.Current()[Sizes::ID];
}

// Finds the row again by its ID, not by its position, since the commands that call this may have
// added, removed or reordered rows.
void TfrmSizes::Reopen() {
    const int id = CurrentId();
    rows_.Reopen(SizeFilterQuery(filter_));
    if (id != 0)
        rows_.Locate(Sizes::ID, id);
}

void TfrmSizes::ChooseFilter(SizeFilter filter) {
    filter_ = filter;
    // Keeps a later `FormShow` from putting the filter back to `All`.
    chosen_ = true;
    filters_[static_cast<int>(filter)]->setChecked(true);
    lblPNcodes_->setText(SizeFilterLabel(filter));
    rows_.Reopen(SizeFilterQuery(filter));
}

void TfrmSizes::StoreAndCarry(int sizeId, bool code, const std::function<bool()>& store) {
    // A hold delays codes only. With the hold on, an edit of Size1 is still carried, while an edit
    // of PN is not; with it off, both are.
    const bool carry = sizeId != 0 && !(code && hold_);
    bool stored = false;
    try {
        stored = RunCatalogueCommand(db_, material_.Marks(), [&] {
            if (!store())
                return false;
            if (carry)
                SizeChanged(db_, sizeId, material_.Marks());
            return true;
        });
    } catch (...) {
        // The row goes back to what is stored, so that no later store takes it without its carry.
        if (rows_.IsEditing())
            rows_.Cancel();
        throw;
    }
    if (!stored || sizeId == 0)
        return;
    // The material window is told after the command has returned, not inside it, so it does not
    // act on a change that may still fail.
    if (carry) {
        material_.SizeCarried(sizeId);
        return;
    }
    // Reached only by a held code: a row was stored, its ID is not zero, and nothing was carried.
    // `ReleaseHeld` acts on this flag.
    heldChanges_ = true;
    material_.Marks().sizesChanged = true;
}

void TfrmSizes::SetCurrentPNByRules() {
    const int id = CurrentId();
    // An empty result means there is no code to store, so neither a command nor a notice to the
    // material window follows.
    if (SetPNByRules(rows_).isEmpty())
        return;
    StoreAndCarry(id, true, [&] {
        rows_.Post();
        db_.Tables().NoteChanged(ColumnName(Sizes::kTable));
        return true;
    });
}

void TfrmSizes::SetAllPNByRules() {
    // Needs the hold, so that each row takes the held branch of `StoreAndCarry` and the items are
    // brought up to date once, on release, instead of once per row.
    if (!hold_)
        return;
    const WaitCursor wait;
    const int id = CurrentId();
    const Grid::Freeze freeze(*grid_);
    grid_->setEnabled(false);
    // Rows done before a failure have already set `heldChanges_`, though their codes are undone.
    // Restoring the earlier value keeps older held codes waiting and forgets the undone ones.
    const bool held = heldChanges_;
    try {
        // One command: a failure at any row leaves every code as it was.
        RunCatalogueCommand(db_, material_.Marks(), [&] {
            // `SetCurrentPNByRules` is called directly, not through `Run`, so an error at one row
            // leaves the loop and reaches the outer command.
            for (int position = 0; position < rows_.RecordCount(); ++position) {
                rows_.MoveTo(position);
                SetCurrentPNByRules();
            }
        });
    } catch (...) {
        heldChanges_ = held;
        grid_->setEnabled(true);
        throw;
    }
    grid_->setEnabled(true);
    rows_.Locate(Sizes::ID, id);
}

void TfrmSizes::ShiftAllPN() {
    if (rows_.IsEmpty())
        return;
    const WaitCursor wait;
    // The IDs are gathered in the order shown, because the shift works along the displayed rows
    // from the current one.
    std::vector<int> shown;
    for (int position = 0; position < rows_.RecordCount(); ++position)
        shown.push_back(rows_.RowAt(position)[Sizes::ID]);
    const int start = CurrentId();
    if (ShiftSizeCodes(db_, shown, start, material_.Marks()) == ShiftOutcome::NotNumeric) {
        ShowInfo(context_.prompts, kOnlyNumericCodes, "Problem");
        return;
    }
    Reopen();
    material_.SizesShifted();
}

void TfrmSizes::SortByPN() {
    const WaitCursor wait;
    // Only the rows under the filter's condition are sorted, not the whole table.
    SortSizesByPN(db_, SpecOf(filter_).where, material_.Marks());
    Reopen();
}

void TfrmSizes::AddToEnd() {
    grid_->Focus().MoveToFirstColumn();
    AddRecordKeys(db_, rows_, Sizes::kTable, SpecOf(filter_).keys);
    // The grid has to stand on the new row first, as `EditSize1` works on whichever row is
    // current.
    grid_->Settle();
    EditSize1();
    // The first size was asked for; the second is typed next.
    grid_->Settle();
    grid_->Focus().MoveToFirstColumn();
    grid_->Focus().MoveByColumns(1);
}

void TfrmSizes::InsertAfter() {
    grid_->Focus().MoveToFirstColumn();
    InsertRecordAfterKeys(db_, rows_, Sizes::kTable, SpecOf(filter_).keys);
    grid_->Settle();
    EditSize1();
}

void TfrmSizes::EditSize1() {
    const int id = CurrentId();
    if (id == 0)
        return;
    // The size, its metric twin (as a save of the row sets it) and the items made from it are one command.
    const auto carry = [&](const AbbrEditOutcome& stored) {
        // Written inside the edit's own command and past `rows_`, so `Reopen` is needed afterwards
        // to show the new values.
        db_.Files().matl->Execute("UPDATE Sizes SET MetSize1 = ? WHERE ID = ?",
                                  {VarInchSizeToMetric(Value(stored.newValue), context_.fractionMode), id});
        SizeChanged(db_, id, material_.Marks());
    };
    const AbbrEditOutcome edit =
        EditTextField(db_, context_.prompts, {Sizes::kTable, id, "Size 1", "Size1"}, material_.Marks(), carry);
    if (edit.newValue.isEmpty())
        return;
    Reopen();
    material_.SizeCarried(id);
}

void TfrmSizes::DeleteCurrent() {
    if (rows_.IsEmpty())
        return;
    const Row& row = rows_.Current();
    const QString sizes =
        PipeDescription(row.Get(Sizes::Size1), row.Get(Sizes::Size2), row.Get(Sizes::Size3), row.Get(Sizes::Size4));
    if (MessageBoxTop(context_.prompts, "Are you sure you want to remove \"" + sizes + "\" from the table?",
                      "Confirmation", Buttons::YesNo) != Answer::Yes)
        return;
    const Grid::Freeze freeze(*grid_);
    const int sortOrder = MoveSortOrder(rows_, Sizes::kTable, SortMove::Delete);
    db_.Tables().NoteChanged(ColumnName(Sizes::kTable));
    Reopen();
    // The cursor goes to the row that now has the returned sort order. If none of the shown rows
    // has it, the last one is taken; an empty list is left alone.
    if (!rows_.Locate(Sizes::SortOrder, sortOrder) && !rows_.IsEmpty())
        rows_.Last();
}

void TfrmSizes::ReplaceMaterialValue() {
    if (rows_.IsEmpty())
        return;
    const WaitCursor wait;
    material_.TakeSize(rows_.Current());
}

void TfrmSizes::ToggleHold() {
    hold_ = !hold_;
    // Switching the hold on changes nothing yet; switching it off brings the held codes to the
    // items.
    if (!hold_)
        ReleaseHeld();
}

void TfrmSizes::ReleaseHeld() {
    if (!heldChanges_)
        return;
    heldChanges_ = false;
    material_.SyncHeldSizes();
}

void TfrmSizes::FormShow() {
    CatalogueEditor::FormShow();
    if (!chosen_)
        ChooseFilter(SizeFilter::All);
    grid_->setFocus();
}

void TfrmSizes::FormActivate() {
    MarkHeader(*grid_, true);
    grid_->Refresh();
}

void TfrmSizes::FormDeactivate() {
    CatalogueEditor::FormDeactivate();
    MarkHeader(*grid_, false);
}

// Carried at once, not later: the material window carries the items' new numbers into the shop data as it closes.
void TfrmSizes::PostPendingEdits() {
    RunGuarded([this] { grid_->Post(); });
    // Drains the queue without waiting for the timer, which later finds nothing left to do.
    CarryEdits();
}

void TfrmSizes::FormClose() {
    CatalogueEditor::FormClose();
    // Released even with the hold still on, so that held codes do not stay behind when the window
    // closes.
    RunGuarded([this] { ReleaseHeld(); });
}

}  // namespace korvel
