// The columns of a grid that stand for the fabrication branches, one for each branch of the data module's
// fabrication list, with the "Display Location" box and the "Multiple Locations" view that choose which of them
// show, and the column that a command for "the current branch" works on.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <optional>

#include "platform/ui/grid/grid.h"
#include "platform/ui/layouts.h"

namespace korvel {

class TModDB;

/// What a command for one branch says when neither a location is chosen nor a branch column focused.
inline constexpr char kPickCell[] = "Be sure to right click on a cell for the location you wish to set.";

/// A second column that each branch keeps beside its own: the alternate bin, the plant cost.
struct PartnerColumn {
    QString prefix;      ///< "BinAltLoc"
    QString namePrefix;  ///< "colBinAltLoc"
    std::function<QString(const QString& warehouse)> caption;
    bool before = false;  ///< Stands left of the branch's own column.
    int width = 0;        ///< The branch column's, when 0.
    CellStyle headerStyle = {};
    StyleRule style = {};
};

struct BranchColumnStyle {
    QString prefix;      ///< "Branch" gives the columns Branch1, Branch7 ... by the branches' `FabID`.
    QString namePrefix;  ///< "colPipeBranch" names the grid columns colPipeBranch1, colPipeBranch2 ...
    int width = 40;      ///< Room for a warehouse code.
    /// No column is narrower than its caption, however many branches share the grid's width.
    bool wholeCaptions = false;
    Qt::Alignment headerAlign = Qt::AlignHCenter | Qt::AlignBottom;
    LookupListPtr list = {};
    LookupOptions lookup = {};
    bool dropsDownAtOnce = false;
    TextRules rules = {};
    /// Checks what is typed into a branch cell, in the columns made for a branch added later as well.
    std::function<bool(QString& text)> validate = {};
    StyleRule style = {};  ///< Reads only what is in memory: it runs for every painted cell.
    std::function<QString(const Row&, const QString& text)> displayText = {};
    /// "Multiple Locations" offers only the fabrication branches, which are the ones with columns.
    bool fabricationLocations = true;
    /// "All" shows only the branches whose warehouse code begins with a number above 0.
    bool allNumbered = false;
    /// So does "Multiple Locations", of the marked branches.
    bool markedNumbered = false;
    /// While the columns are made, for each one (from 1) of the count.
    std::function<void(int column, int count)> making = {};
    /// The branch column's caption, when it is more than the warehouse code.
    std::function<QString(const QString& warehouse)> caption = {};
    std::optional<PartnerColumn> partner = {};
    /// Whether the columns of a kind may show at all (the partner's, or the branch's own).
    std::function<bool(bool partner)> kindShown = {};
    /// "Multiple Locations" keeps a current branch when exactly one column shows, not one branch.
    bool countColumns = false;
    /// The first status line tells which locations the columns show, and the second each warehouse as its
    /// columns are made.
    bool tellsDisplay = false;
};

/// One fabrication branch with its column.
struct BranchColumn {
    QString warehouse;
    QString name;
    QString field;   ///< The prefix and the `FabID`.
    QString column;  ///< The grid column's name.
    QString partnerField = {};
    QString partnerColumn = {};
};

class BranchColumns {
public:
    BranchColumns(const TModDB& db, Grid& grid, BranchColumnStyle style);

    /// Makes the columns for the branches as the data module now lists them, and shows them all.
    void Make();
    /// The fabrication branches changed since the columns were made.
    bool Outdated() const;
    const std::vector<BranchColumn>& Branches() const { return branches_; }

    /// The label, the box and the check box, for the window's panel.
    LayoutItem Controls() const;
    /// The warehouse that a "current branch" command works on; empty while several or all are shown.
    const QString& CurrentBranch() const { return currentBranch_; }
    /// The branch of the focused column (its own or its partner), or null.
    const BranchColumn* FocusedBranch() const;
    /// The field of the focused branch or partner column; empty on any other column.
    QString FocusedField() const;
    /// The current branch, else the focused column's; else the user is told to click one, and it gives null.
    const BranchColumn* TargetBranch() const;
    /// The branches whose columns are shown.
    std::vector<const BranchColumn*> ShownBranches() const;

    /// The "Multiple Locations" view is on.
    bool Multiple() const { return chkMultLoc_->isChecked(); }
    /// "All", or a warehouse code: the columns of that branch alone.
    void ShowLocation(const QString& choice);
    /// Replaces the style's `kindShown`, for a window whose choice of kinds is made after the columns.
    void SetKindShown(std::function<bool(bool partner)> shown) { style_.kindShown = std::move(shown); }
    /// Shows the columns again after a kind was allowed or hidden: the marked locations, or the display choice.
    void Reapply();
    /// The display box's text: "All", or a code with its name.
    QString Choice() const { return cboBranchDisplay_->currentText(); }
    QComboBox* DisplayBox() const { return cboBranchDisplay_; }

    /// After a branch cell was edited.
    std::function<void()> edited;

private:
    void ApplyChoice();
    void MultipleLocations();
    void ShowMarked();
    /// Shows or hides a branch's columns, each as its kind allows; answers how many show.
    int Show(const BranchColumn& branch, bool shown);

    const TModDB& db_;
    Grid& grid_;
    BranchColumnStyle style_;
    std::vector<BranchColumn> branches_;
    QString currentBranch_;
    QLabel* lblDisplay_;
    QComboBox* cboBranchDisplay_;
    QCheckBox* chkMultLoc_;
};

}  // namespace korvel
