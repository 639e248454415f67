// What the rules may ask of the window that shows a job. A job without a window has this one, which does nothing.
#pragma once

namespace korvel {

enum class GridLevel { PipeGroup, Line, Outlets };

class JobView {
public:
    virtual ~JobView() = default;

    virtual GridLevel FocusedLevel() const { return GridLevel::Line; }
    /// Puts the focus on the current row of a level, expanding its parents.
    virtual void FocusCurrent(GridLevel) {}
    /// The same for a row just added, in the column that is filled in first, and with nothing selected.
    virtual void FocusNewRow(GridLevel level) { FocusCurrent(level); }
    /// After a command that was asked for the selected lines, so that the next one does not act on them unasked.
    virtual void ClearSelection() {}
    /// Running dimensions wait to be calculated; are being calculated; have been.
    virtual void ShowOutletsPending(bool /*shown*/) {}
    virtual void ShowCalculating(bool /*shown*/) {}
    virtual void RequestSketchRefresh() {}
    virtual void SaveViewState() {}
    virtual void RestoreViewState() {}
    virtual void ShowSaving(GridLevel, bool /*shown*/) {}
    /// Every change puts off the delayed weld checks a little longer.
    virtual void StartFastEntryTimer() {}
    virtual void EnableEntryControls(bool /*enabled*/) {}
};

}  // namespace korvel
