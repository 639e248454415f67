#include "catalogue/ui/branch_columns.h"

#include "core/context.h"
#include "core/requests/branch_choices.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "platform/system/prompts.h"
#include "platform/ui/controls.h"

namespace korvel {
namespace {

/// The branches that are no satellites, in branch order: test branches only for administrators and managers,
/// as the data module lists them, so that every column is one that the tables hold.
std::vector<BranchColumn> FabricationBranches(const TModDB& db, const BranchColumnStyle& style) {
    std::vector<BranchColumn> branches;
    for (const Row& branch : db.Tables().Table("Branches")) {
        if (branch.Get("Satellite").ToBool())
            continue;
        const QString number = QString::number(static_cast<int>(branches.size()) + 1);
        branches.push_back({branch.Trimmed("Warehouse"), branch.Trimmed("Name"),
                            style.prefix + QString::number(branch.Get("FabID").ToInt()), style.namePrefix + number});
    }
    return branches;
}

/// "2567" and "25A" do, "NNA" and "0X" do not.
bool BeginsWithNumber(const QString& warehouse) {
    qsizetype digits = 0;
    while (digits < warehouse.size() && warehouse[digits].isDigit())
        ++digits;
    return warehouse.left(digits).toInt() > 0;
}

QString ListEntry(const BranchColumn& branch) {
    return branch.warehouse.leftJustified(4, ' ', true) + " : " + branch.name;
}

}  // namespace

BranchColumns::BranchColumns(const TModDB& db, Grid& grid, BranchColumnStyle style)
    : db_(db),
      grid_(grid),
      style_(std::move(style)),
      lblDisplay_(NewLabel("lblBranchDisplay", "Display Location")),
      cboBranchDisplay_(NewCombo("cboBranchDisplay", {}, [this] { ApplyChoice(); })),
      chkMultLoc_(NewCheckBox("chkMultLoc", "Multiple Locations", [this] { MultipleLocations(); })) {
    cboBranchDisplay_->setMaxVisibleItems(30);
    cboBranchDisplay_->setMinimumContentsLength(16);
}

void BranchColumns::Make() {
    GridView& view = grid_.Level();
    const QString prefix = style_.namePrefix;
    view.RemoveColumns([&prefix](const GridColumn& column) { return column.name.startsWith(prefix); });
    branches_ = FabricationBranches(db_, style_);
    cboBranchDisplay_->clear();
    cboBranchDisplay_->addItem("All");
    for (const BranchColumn& branch : branches_) {
        if (style_.making)
            style_.making(static_cast<int>(&branch - branches_.data()) + 1, static_cast<int>(branches_.size()));
        view.AddColumn({.name = branch.column,
                        .field = ColumnName(branch.field),
                        .caption = branch.warehouse,
                        .width = style_.width,
                        .minWidth = style_.width,
                        .band = 1,
                        .headerStyle = {},
                        .rules = style_.rules,
                        .list = style_.list,
                        .lookup = style_.lookup,
                        .dropsDownAtOnce = style_.dropsDownAtOnce,
                        .style = style_.style,
                        .displayText = style_.displayText,
                        .edited = [this] {
                            if (edited)
                                edited();
                        }});
        view.Column(branch.column).align = style_.headerAlign & Qt::AlignHorizontal_Mask;
        cboBranchDisplay_->addItem(ListEntry(branch));
    }
    cboBranchDisplay_->setCurrentIndex(0);
    chkMultLoc_->setChecked(false);
    ShowLocation("All");
}

bool BranchColumns::Outdated() const {
    return FabricationBranches(db_, style_).size() != branches_.size();
}

LayoutItem BranchColumns::Controls() const {
    return Across({chkMultLoc_, lblDisplay_, cboBranchDisplay_});
}

const BranchColumn* BranchColumns::FocusedBranch() const {
    const GridColumn* focused = grid_.Focus().Column();
    if (!focused)
        return nullptr;
    for (const BranchColumn& branch : branches_)
        if (branch.column == focused->name)
            return &branch;
    return nullptr;
}

const BranchColumn* BranchColumns::TargetBranch() const {
    if (!currentBranch_.isEmpty()) {
        for (const BranchColumn& branch : branches_)
            if (branch.warehouse == currentBranch_)
                return &branch;
    }
    if (const BranchColumn* focused = FocusedBranch())
        return focused;
    db_.context.prompts.Tell("Be sure to right click on a cell for the location you wish to set.", "Problem");
    return nullptr;
}

std::vector<const BranchColumn*> BranchColumns::ShownBranches() const {
    std::vector<const BranchColumn*> shown;
    for (const BranchColumn& branch : branches_)
        if (grid_.Level().Column(branch.column).visible)
            shown.push_back(&branch);
    return shown;
}

void BranchColumns::ShowLocation(const QString& choice) {
    const QString code = choice.left(4).trimmed();
    currentBranch_.clear();
    GridView& view = grid_.Level();
    for (const BranchColumn& branch : branches_) {
        const bool shown =
            code == "All" ? !style_.allNumbered || BeginsWithNumber(branch.warehouse) : branch.warehouse == code;
        view.Column(branch.column).visible = shown;
        if (shown && code != "All")
            currentBranch_ = code;
    }
    grid_.Refresh();
}

void BranchColumns::ApplyChoice() {
    ShowLocation(cboBranchDisplay_->currentText());
    grid_.setFocus();
}

/// The locations marked in the shared branch table are shown; one alone becomes the current branch.
void BranchColumns::MultipleLocations() {
    const bool multiple = chkMultLoc_->isChecked();
    lblDisplay_->setVisible(!multiple);
    cboBranchDisplay_->setVisible(!multiple);
    if (!multiple)
        return ApplyChoice();
    if (db_.context.windows.Offers<SelectLocations>())
        db_.context.windows.Open(SelectLocations{.fabricationOnly = style_.fabricationLocations});
    int selected = 0;
    currentBranch_.clear();
    GridView& view = grid_.Level();
    for (const BranchColumn& branch : branches_) {
        const Row* row = db_.Tables().Find("Branches", "Warehouse", branch.warehouse);
        const bool shown = row && row->Get("Selected").ToBool();
        view.Column(branch.column).visible = shown;
        if (shown) {
            ++selected;
            currentBranch_ = branch.warehouse;
        }
    }
    if (selected != 1)
        currentBranch_.clear();
    if (selected == 0) {
        chkMultLoc_->setChecked(false);
        lblDisplay_->show();
        cboBranchDisplay_->show();
        return ApplyChoice();
    }
    grid_.Refresh();
}

}  // namespace korvel
