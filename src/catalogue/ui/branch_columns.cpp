/*
 * Gives a grid one column, or a pair, for each fabrication branch and decides which of them show.
 * Make rebuilds the branch list, the grid columns and the display box together, so it must run
 * before the other methods have branches to work on. After that, both the display box and the
 * marked locations end in Show, which sets the visibility of one branch's columns and reports how
 * many appear. The same passes keep currentBranch_, which names a warehouse only when a single
 * location is shown and which TargetBranch prefers to the focused cell.
 */
#include "catalogue/ui/branch_columns.h"

#include "core/context.h"
#include "core/requests/branch_choices.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "platform/system/progress.h"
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
        // The grid name counts the branches kept, while the field uses the branch's own FabID, so
        // the two numbers can differ. With the prefixes "Branch" and "colPipeBranch", branches
        // with FabID 1 and 7 and a satellite between them give the field Branch1 in colPipeBranch1
        // and Branch7 in colPipeBranch2.
        const QString number = QString::number(static_cast<int>(branches.size()) + 1);
        const QString fabId = QString::number(branch.Get("FabID").ToInt());
        branches.push_back(
            {branch.Trimmed("Warehouse"), branch.Trimmed("Name"), style.prefix + fabId, style.namePrefix + number});
        if (style.partner) {
            branches.back().partnerField = style.partner->prefix + fabId;
            branches.back().partnerColumn = style.partner->namePrefix + number;
        }
    }
    return branches;
}

/// "2567" and "25A" do, "NNA" and "0X" do not.
bool BeginsWithNumber(const QString& warehouse) {
    // Only the leading digits are converted: "25A" gives 25 and "007B" gives 7, which both pass.
    // No digits, zeros alone, or a run too long for an int convert to 0 and fail.
    qsizetype digits = 0;
    while (digits < warehouse.size() && warehouse[digits].isDigit())
        ++digits;
    return warehouse.left(digits).toInt() > 0;
}

QString ListEntry(const BranchColumn& branch) {
    // The code is padded or cut to exactly four characters, because ShowLocation reads it back
    // from the first four: "25A" is listed as "25A", a blank, then " : " and the name.
    return branch.warehouse.leftJustified(4, ' ', true) + " : " + branch.name;
}

}  // namespace

// Only the controls are made here; the grid gets no branch columns until Make is called. The grid
// and the database are kept by reference and must outlive this object.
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
    const QString partnerPrefix = style_.partner ? style_.partner->namePrefix : prefix;
    // Only a prefix followed by the column's number: "colBinLocListNo" is an item column.
    const auto numbered = [](const QString& name, const QString& start) {
        bool number = false;
        // The comma expression converts the rest of the name for its success flag alone.
        // "colPipeBranch12" leaves "12" and matches, while a name that is just the prefix leaves
        // an empty text and does not.
        return name.startsWith(start) && (name.mid(start.size()).toInt(&number), number);
    };
    // The old columns go first, since the new ones take the same names. Without a partner both
    // prefixes are equal and the second test merely repeats the first.
    view.RemoveColumns([&](const GridColumn& column) {
        return numbered(column.name, prefix) || numbered(column.name, partnerPrefix);
    });
    branches_ = FabricationBranches(db_, style_);
    cboBranchDisplay_->clear();
    cboBranchDisplay_->addItem("All");
    // The handler is looked up when a cell is edited, not when the columns are made, so a window
    // may set it after Make. The columns hold a pointer to this object through it.
    const auto onEdit = [this] {
        if (edited)
            edited();
    };
    for (const BranchColumn& branch : branches_) {
        // The loop variable refers into the vector, so its distance from the start is the branch's
        // index: the first of 12 branches reports 1 of 12, the last 12 of 12.
        if (style_.making)
            style_.making(static_cast<int>(&branch - branches_.data()) + 1, static_cast<int>(branches_.size()));
        if (style_.tellsDisplay)
            db_.context.progress.SetStatus(branch.warehouse, 2);
        GridColumn own{.name = branch.column,
                       .field = ColumnName(branch.field),
                       .caption = style_.caption ? style_.caption(branch.warehouse) : branch.warehouse,
                       .width = style_.width,
                       .minWidth = style_.width,
                       .wholeCaption = style_.wholeCaptions,
                       .band = 1,
                       .headerStyle = {},
                       .rules = style_.rules,
                       .list = style_.list,
                       .lookup = style_.lookup,
                       .dropsDownAtOnce = style_.dropsDownAtOnce,
                       .style = style_.style,
                       .displayText = style_.displayText,
                       .validate = style_.validate,
                       .edited = onEdit};
        std::vector<GridColumn> columns{own};
        if (style_.partner) {
            const PartnerColumn& partner = *style_.partner;
            // The partner starts as a copy, so it shares the branch column's list, text rules,
            // validation, display text and edit handler, and replaces only what is set below. Its
            // caption function is called without a test, so a style with a partner must supply
            // one. A partner width of 0 takes the style's width, for instance 40.
            GridColumn other = own;
            other.name = branch.partnerColumn;
            other.field = ColumnName(branch.partnerField);
            other.caption = partner.caption(branch.warehouse);
            other.width = other.minWidth = partner.width > 0 ? partner.width : style_.width;
            other.headerStyle = partner.headerStyle;
            other.style = partner.style;
            columns.insert(partner.before ? columns.begin() : columns.end(), other);
        }
        for (GridColumn& column : columns) {
            // The name is copied before the column is moved away, because it is needed to find the
            // column again in the view.
            const QString name = column.name;
            view.AddColumn(std::move(column));
            view.Column(name).align = style_.headerAlign & Qt::AlignHorizontal_Mask;
        }
        cboBranchDisplay_->addItem(ListEntry(branch));
    }
    cboBranchDisplay_->setCurrentIndex(0);
    // New columns show all the branches, as the display box says, even when several locations were marked.
    if (chkMultLoc_->isChecked()) {
        chkMultLoc_->setChecked(false);
        lblDisplay_->show();
        cboBranchDisplay_->show();
    }
    // Sets the visibility of the new columns and clears the current branch, so a choice made
    // before the rebuild does not linger.
    ShowLocation("All");
}

bool BranchColumns::Outdated() const {
    return FabricationBranches(db_, style_).size() != branches_.size();
}

LayoutItem BranchColumns::Controls() const {
    return Across({chkMultLoc_, lblDisplay_, cboBranchDisplay_});
}

// The pointer refers into branches_ and is valid until the next Make. The test for an empty
// partner name keeps a focused column without a name from matching a branch that has no partner.
const BranchColumn* BranchColumns::FocusedBranch() const {
    const GridColumn* focused = grid_.Focus().Column();
    if (!focused)
        return nullptr;
    for (const BranchColumn& branch : branches_)
        if (branch.column == focused->name ||
            (!branch.partnerColumn.isEmpty() && branch.partnerColumn == focused->name))
            return &branch;
    return nullptr;
}

QString BranchColumns::FocusedField() const {
    const BranchColumn* branch = FocusedBranch();
    if (!branch)
        return {};
    // The focused column needs no null test here, since FocusedBranch has already found a branch
    // by its name.
    return grid_.Focus().Column()->name == branch->column ? branch->field : branch->partnerField;
}

const BranchColumn* BranchColumns::TargetBranch() const {
    // A single shown location wins over the focused cell, so a command works on it even when the
    // focus is on an item column.
    if (!currentBranch_.isEmpty()) {
        for (const BranchColumn& branch : branches_)
            if (branch.warehouse == currentBranch_)
                return &branch;
    }
    if (const BranchColumn* focused = FocusedBranch())
        return focused;
    db_.context.prompts.Tell(kPickCell, "Problem");
    return nullptr;
}

std::vector<const BranchColumn*> BranchColumns::ShownBranches() const {
    std::vector<const BranchColumn*> shown;
    for (const BranchColumn& branch : branches_)
        if (grid_.Level().Column(branch.column).visible ||
            (!branch.partnerColumn.isEmpty() && grid_.Level().Column(branch.partnerColumn).visible))
            shown.push_back(&branch);
    return shown;
}

// Accepts a full entry of the display box or a bare code: "2567 : Main" and "2567" both give
// "2567", and "All" stays "All". A code that no branch has hides all the branch columns.
void BranchColumns::ShowLocation(const QString& choice) {
    const QString code = choice.left(4).trimmed();
    if (style_.tellsDisplay)
        db_.context.progress.SetStatus(code == "All" ? "Displaying All locations" : "Displaying Selected location");
    currentBranch_.clear();
    for (const BranchColumn& branch : branches_) {
        const bool shown =
            code == "All" ? !style_.allNumbered || BeginsWithNumber(branch.warehouse) : branch.warehouse == code;
        // The branch becomes current only if one of its columns really shows; kindShown can hold
        // back both, and a command should not then work on a branch out of sight.
        if (Show(branch, shown) > 0 && code != "All")
            currentBranch_ = code;
    }
    grid_.Refresh();
}

// Without a kindShown function both kinds are allowed. The result is 0, 1 or 2: a branch with a
// partner gives 2 when both kinds may show and 1 when one of them is held back.
int BranchColumns::Show(const BranchColumn& branch, bool shown) {
    GridView& view = grid_.Level();
    const auto allowed = [this](bool partner) { return !style_.kindShown || style_.kindShown(partner); };
    view.Column(branch.column).visible = shown && allowed(false);
    int count = view.Column(branch.column).visible ? 1 : 0;
    if (!branch.partnerColumn.isEmpty()) {
        view.Column(branch.partnerColumn).visible = shown && allowed(true);
        count += view.Column(branch.partnerColumn).visible ? 1 : 0;
    }
    return count;
}

// Goes straight to ShowMarked and not through MultipleLocations, which would open the location
// window again.
void BranchColumns::Reapply() {
    if (Multiple())
        ShowMarked();
    else
        ShowLocation(cboBranchDisplay_->currentText());
}

// Besides showing the choice, this hands the focus back to the grid, which Reapply does not do in
// the display view.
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
    // Where no window for choosing locations is offered, the marks already in the branch table are
    // used as they stand.
    if (db_.context.windows.Offers<SelectLocations>())
        db_.context.windows.Open(SelectLocations{.fabricationOnly = style_.fabricationLocations});
    ShowMarked();
}

/// The current branch is the code of the one location shown, never a column's caption.
void BranchColumns::ShowMarked() {
    int selected = 0;
    if (style_.tellsDisplay)
        db_.context.progress.SetStatus("Displaying Multiple locations");
    currentBranch_.clear();
    for (const BranchColumn& branch : branches_) {
        const Row* row = db_.Tables().Find("Branches", "Warehouse", branch.warehouse);
        const bool numbered = !style_.markedNumbered || BeginsWithNumber(branch.warehouse);
        const int shown = Show(branch, row && row->Get("Selected").ToBool() && numbered);
        if (shown > 0) {
            // For one marked branch with its own and its partner column showing, countColumns adds
            // 2, so the branch is not kept as current; without it the branch adds 1 and is kept.
            selected += style_.countColumns ? shown : 1;
            currentBranch_ = branch.warehouse;
        }
    }
    // The loop leaves the last shown branch in currentBranch_, which is right only when the count
    // is exactly 1.
    if (selected != 1)
        currentBranch_.clear();
    if (style_.tellsDisplay)
        db_.context.progress.SetStatus("Ready");
    // With no marked branch to show, the grid would be left without branch columns, so the view
    // returns to the display box and its choice.
    if (selected == 0) {
        chkMultLoc_->setChecked(false);
        lblDisplay_->show();
        cboBranchDisplay_->show();
        return ApplyChoice();
    }
    grid_.Refresh();
}

}  // namespace korvel
