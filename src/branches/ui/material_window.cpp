/*
 * Searches the material catalogue, shows and edits stock by branch, and sends items to an open
 * job. Changes to the search text, the branch or the availability boxes end in BuildSearchFilter,
 * which narrows table_, while ShowStockColumns rebuilds the stock columns to match. LoadItems
 * replaces table_ when it has gone stale and binds the grid to the new rows. The jobs come from
 * the window directory, and AddToJob posts the current item to the listing of the selected one.
 */
#include "branches/ui/material_window.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/requests/branch_choices.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/ui/branch_list.h"
#include "core/window_directory.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/search_words.h"
#include "data/open/databases.h"
#include "platform/system/progress.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/lookup_edit.h"
#include "platform/ui/theme.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

namespace Matl = cat::Matl;

constexpr int kSearchDelayMs = 200;
// Shared start of the stock columns' names, by which ShowStockColumns finds and removes them.
constexpr char kStockColumn[] = "colStock";

GridViewSpec ItemView() {
    std::vector<GridColumn> columns{
        {.field = Matl::Abbr, .width = 80},
        {.field = "Description", .width = 260},
        {.field = Matl::Size1, .width = 50},
        {.field = Matl::Size2, .width = 50},
        {.field = Matl::Size3, .width = 50},
        {.field = Matl::Size4, .width = 50},
        {.field = Matl::Finish, .width = 90},
        {.name = "colBranchListno", .field = Matl::ListNo, .caption = "List No", .width = 175},
        {.field = Matl::PartNo, .caption = "Part No", .width = 90}};
    // Besides blocking edits, this flag tells the double-click handler which cells add to the job.
    for (GridColumn& column : columns)
        column.readOnly = true;
    return {.name = kMaterialTableView, .columns = columns, .options = {.fitWidth = true, .incrementalSearch = true}};
}

}  // namespace

// The order matters: LayOut creates the controls that the later steps read, and ConnectGrid adds
// the level to which LoadItems binds the rows.
TfrmBranchAssign::TfrmBranchAssign(const TModDB& db)
    : ToolWindow("frmBranchAssign", "Branch Availability", WindowKind::Resizable),
      db_(db),
      context_(db.context),
      grid_(new Grid("grdBranchAssign", this)) {
    LayOut();
    ConnectGrid();
    cboBranchDisplay_->SetValue(context_.job.currentWarehouse);
    LoadItems();
    ListJobs(context_.flags.activeListingIndex);
    edtLocate_->setFocus();
}

void TfrmBranchAssign::LayOut() {
    edtLocate_ = NewEdit("edtLocate");
    edtLocate_->setPlaceholderText("Words of the description or finish, an abbreviation or a number");
    searchDelay_.setSingleShot(true);
    connect(&searchDelay_, &QTimer::timeout, this, [this] { RunGuarded([this] { BuildSearchFilter(); }); });
    // Each edit restarts the timer, so a word typed with less than 200 ms between keys is searched
    // for once, after the last key.
    OnEdited(edtLocate_, [this] { searchDelay_.start(kSearchDelayMs); });
    // Enter searches at once and moves to the grid, where + adds the found item.
    connect(edtLocate_, &QLineEdit::returnPressed, this, [this] {
        RunGuarded([this] { BuildSearchFilter(); });
        grid_->setFocus();
    });

    cboBranchDisplay_ = Narrow(8, Named("cboBranchDisplay", new LookupEdit(MakeBranchList({}))));
    cboBranchDisplay_->onChange = [this] {
        ShowStockColumns();
        BuildSearchFilter();
    };
    // This box and the next exclude each other, and with neither ticked the stock does not matter.
    chkAvailable_ = NewCheckBox("chkAvailable", "Show Only Available items", [this] {
        chkUnavailable_->setChecked(false);
        BuildSearchFilter();
    });
    chkUnavailable_ = NewCheckBox("chkUnavailable", "Show Only UnAvailable items", [this] {
        chkAvailable_->setChecked(false);
        BuildSearchFilter();
    });
    chkMultiple_ = NewCheckBox("chkMultiple", "Multiple Locations", [this] { ChooseLocations(); });
    chkEdit_ = NewCheckBox("chkEdit", "Allow editing");
    pnlAvailability_ = Panel("pnlAvailability", Across({"Display Location", cboBranchDisplay_, chkAvailable_,
                                                        chkUnavailable_, chkMultiple_, Spring(), chkEdit_}));
    cboJob_ = NewCombo("cboJob");
    cboJob_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Four digits without a leading zero allow 1 to 9999. The box can still be emptied, which
    // AddToJob treats as 1.
    edtQtyDefault_ = NewEdit("edtQtyDefault", {.maxLength = 4, .mask = "[1-9][0-9]*"});
    edtQtyDefault_->setText("1");
    chkLoose_ = NewCheckBox("chkLoose", "Loose item");
    pnlJob_ = Panel("pnlJob", Across({"Job", cboJob_, "Qty", edtQtyDefault_, chkLoose_,
                                      NewButton("btnAddToJob", " + Add to Job", [this] { AddToJob(); })}));
    SetBody(Stack({Across({"Search", Grow(edtLocate_)}), pnlAvailability_, Grow(grid_),
                   ButtonRow({pnlJob_}, {NewAnswerButton("btnExit", "Exit", Answer::Cancel)})}));
    SetHelpPage("Branches.htm");
    resize(QSize(1000, 560) * CurrentTheme().scale);
}

void TfrmBranchAssign::ConnectGrid() {
    GridView& view = grid_->AddLevel(ItemView());
    // Stock columns are not marked readOnly, so a double click there is left to cell editing.
    view.events.doubleClick = [this](const GridClick& click) {
        if (click.hit.row && click.hit.column && click.hit.column->readOnly)
            AddToJob();
    };
    // Returning true marks + as used up, so that it does not also go into the grid's incremental
    // search.
    view.events.keyPress = [this](const GridKey& key) {
        if (key.character == '+')
            AddToJob();
        return key.character == '+';
    };
}

void TfrmBranchAssign::LoadItems() {
    const ProgressScope notice(context_.progress, "Loading data");
    // Remembers the item by list number, since its position may differ in the new table. On the
    // first call there is no table and the value is empty.
    const Value current = table_ ? table_->Items().Get(Matl::ListNo) : Value();
    // Changes have to be published while the old table still exists, as the next assignment
    // destroys it.
    if (table_)
        table_->PublishChanges();
    table_ = std::make_unique<MaterialTable>(db_);
    table_->Items().Locate(Matl::ListNo, current);
    cboBranchDisplay_->List().SetRows(db_.Branches().All());
    // Zero means that the shown name matches no branch, for instance when the job has no
    // warehouse. The first branch in sort order then takes its place.
    if (ShownBranch() == 0)
        cboBranchDisplay_->SetValue(db_.Branches().WarehouseOfSortOrder(1));
    const auto& catalogue = db_.Files().matl;
    // Showing the box is what grants editing: ShowStockColumns accepts edits only while it is both
    // ticked and visible.
    chkEdit_->setVisible((context_.roles.adminMode || context_.roles.managerMode) && catalogue &&
                         !catalogue->IsReadOnly());
    ShowStockColumns();
    // A new table starts without the filter that the controls still show, so it is applied again.
    if (!edtLocate_->text().isEmpty() || chkAvailable_->isChecked() || chkUnavailable_->isChecked())
        BuildSearchFilter();
    grid_->Level().Bind(&table_->Items());
}

int TfrmBranchAssign::ShownBranch() const {
    return db_.Branches().BranchSortOrder(cboBranchDisplay_->GetValue().ToText());
}

// Starts afresh by removing every stock column, so it can be called after any change. Pick mode
// leaves them out altogether.
void TfrmBranchAssign::ShowStockColumns() {
    GridView& view = grid_->Level();
    view.RemoveColumns([](const GridColumn& column) { return column.name.startsWith(kStockColumn); });
    if (pickMode_)
        return;
    for (const Row& branch : db_.Branches().All()) {
        const int index = branch[cat::Branches::SortOrder];
        // The shown branch gets a column in any case. With branch 2 shown and 1 and 3 selected,
        // ticking Multiple Locations gives columns for all three, otherwise just for 2.
        if (index != ShownBranch() && !(chkMultiple_->isChecked() && branch[cat::Branches::Selected]))
            continue;
        // A satellite shows the stock of the shop that supplies it.
        const bool ownStock = !branch[cat::Branches::Satellite];
        // The handlers outlive this loop and so copy index and ownStock. The edit box is consulted
        // at the time of editing, so ticking it needs no rebuilding of columns.
        view.AddColumn({.name = kStockColumn + branch[cat::Branches::Warehouse],
                        .field = db_.Available().StockColumn(index),
                        .caption = branch[cat::Branches::Warehouse],
                        .canEdit = [=, this](const Row&) { return ownStock && IsCheckedAndShown(chkEdit_); },
                        .edited = [=, this] { table_->SaveAvailability(index); }});
    }
}

void TfrmBranchAssign::BuildSearchFilter() {
    using enum MaterialFilter::Stock;
    // A search still waiting for the timer would only repeat this one.
    searchDelay_.stop();
    const auto stock = IsCheckedAndShown(chkAvailable_)     ? Available
                       : IsCheckedAndShown(chkUnavailable_) ? Unavailable
                                                            : All;
    // The message is shown here, so that LoadItems and Open still carry out the steps that follow
    // the search.
    try {
        table_->Filter({edtLocate_->text(), stock, ShownBranch()});
    } catch (const SearchTooLongError& error) {
        context_.prompts.Tell(MessageOf(error), "Search");
    }
}

void TfrmBranchAssign::ChooseLocations() {
    // The marks are chosen before the columns are rebuilt from them. Unticking needs no window.
    if (chkMultiple_->isChecked())
        context_.windows.Open(SelectLocations{.fabricationOnly = true});
    ShowStockColumns();
}

// Can be called repeatedly on the same window. Reloading and filtering come before GoToNearest,
// because either could move the cursor away from the item sought. A quantity of zero or less keeps
// the one already entered.
void TfrmBranchAssign::Open(const OpenMaterialTable& request) {
    pickMode_ = request.pickMode;
    pnlAvailability_->setVisible(!pickMode_);
    grid_->Level().options.draggable = request.dragToListing;
    if (!request.warehouse.isEmpty())
        cboBranchDisplay_->SetValue(request.warehouse);
    edtLocate_->setText(request.search);
    if (request.qty > 0)
        edtQtyDefault_->setText(QString::number(request.qty));
    if (request.onlyAvailable) {
        chkAvailable_->setChecked(true);
        chkUnavailable_->setChecked(false);
    }
    if (table_->IsStale())
        LoadItems();
    ShowStockColumns();
    BuildSearchFilter();
    table_->GoToNearest({request.abbr, request.size1, request.size2, request.size3, request.size4, request.finish});
    ListJobs(request.listingIndex);
    if (request.listingIndex >= 0)
        SetCaption("Material table");
}

// Fills cboJob_ in the order of jobs_, so that a position in one is valid in the other, as
// AddToJob requires. If nothing offers the list of jobs, the list is empty and the panel is
// hidden.
void TfrmBranchAssign::ListJobs(int listingIndex) {
    lastActiveListing_ = context_.flags.activeListingIndex;
    jobs_ = context_.windows.Offers<ListOpenJobs>() ? context_.windows.Open(ListOpenJobs{}) : ListOpenJobs::Result();
    cboJob_->clear();
    for (const ListOpenJobs::Job& job : jobs_)
        cboJob_->addItem(job.fileName, job.index);
    // findData gives -1 for a job that is no longer open, and the first one is chosen instead.
    cboJob_->setCurrentIndex(std::max(0, cboJob_->findData(listingIndex)));
    pnlJob_->setVisible(!jobs_.empty());
}

void TfrmBranchAssign::FormActivate() {
    if (table_->IsStale())
        LoadItems();
    // Items go to the job that the user last worked in, unless another was picked here since.
    const int active = context_.flags.activeListingIndex;
    // If job 2 was active and the user picked 5 here, 5 stays while 2 remains active; once 3
    // becomes active, 3 is chosen.
    ListJobs(active != lastActiveListing_ ? active : cboJob_->currentData().toInt());
}

void TfrmBranchAssign::AddToJob() {
    // The + key and a double click work even while the job panel is hidden, so the empty cases are
    // caught here.
    if (jobs_.empty() || table_->Items().IsEmpty())
        return;
    jobs_.at(cboJob_->currentIndex())
        .listing.Post(
            ListingMessage::AddLineFromMaterialTable,
            {std::max(1, edtQtyDefault_->text().toInt()), chkLoose_->isChecked(), table_->Items()[Matl::ListNo]});
}

}  // namespace korvel
