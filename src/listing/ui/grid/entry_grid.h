// The grid that a job is entered in: pipe groups, their lines and the lines' outlets.
#pragma once

#include "listing/ui/grid/entry_host.h"
#include "platform/ui/grid/grid.h"

namespace korvel {

/// Every key does all of its work, saving and checking included, before the next is read, so the speed of typing
/// changes nothing. Lists are filled as they open, and so never need reloading.
/// It is the job's `JobView` while it lives, and must be destroyed before the job.
class EntryGrid final : public Grid, public JobView {
public:
    EntryGrid(JobSession& job, EntryHost host, QWidget* parent = nullptr);
    ~EntryGrid() override;

    JobSession& Job() const { return job_; }
    const EntryHost& Host() const { return host_; }

    /// For the window to place: the four keypad labels; and "Bull", "Combine", the number of sizes, the cut length
    /// and the short-piece warning. Both keep themselves up to date.
    QWidget& KeypadHints() const;
    QWidget& LineInfo() const;

    /// Shows the columns, captions and colours that the options, `Marks().metric` and `Marks().lengthsCC` call for.
    /// Call `CommitEdit` before changing those two.
    void ApplyOptions();
    void SortNormally();
    void ExpandAllGroups();
    void CollapseAll();

    /// Call it before a command: stores and saves what is typed. False when the cell refuses that.
    bool CommitEdit();
    /// The idle work: saves and checks what waits, and brings the hints and the line information up to date.
    void FinishEntry();

    /// These commit first.
    void AddGroupRow(Placement placement);
    void AddLineRow(Placement placement, bool invertNextLabel = false);
    void AddOutletRow(Placement placement);
    void DeleteFocusedRows();
    /// Opens the focused row, or the given pipe group, and focuses its first detail.
    void MoveToPipeGroupLines(int pipeId = 0);
    /// Focuses the row that the focused one stands under, and folds it.
    void MoveToParent();
    /// Gives the current line this label, and lets the user type the rest.
    void EditLabelFrom(const QString& prefix);
    /// The `ID`s in the order they were selected; none unless the focus is on a line.
    std::vector<int> SelectedLineIds();

    GridLevel FocusedLevel() const override;
    void FocusCurrent(GridLevel level) override;
    void FocusNewRow(GridLevel level) override;
    void ClearSelection() override { Selection().Clear(); }
    void SaveViewState() override;
    void RestoreViewState() override;
    void StartFastEntryTimer() override;
    void ShowOutletsPending(bool shown) override;
    void ShowCalculating(bool shown) override;
    void RequestSketchRefresh() override;
    void ShowSaving(GridLevel level, bool shown) override;
    void EnableEntryControls(bool enabled) override;

private:
    void OnRowFocused();
    void FollowFocusedRow();
    void JumpToDescription();
    LineEntry NextLine(Placement placement) const;

    struct Parts;
    JobSession& job_;
    EntryHost host_;
    std::unique_ptr<Parts> parts_;
};

}  // namespace korvel
