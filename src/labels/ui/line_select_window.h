// "Select labels to print": ticking the lines of a reprint.
#pragma once

#include "labels/line_selection.h"
#include "platform/ui/tool_window.h"

class QCheckBox;

namespace korvel {

class Grid;
class LabelJob;

class TfrmLineSelect : public ToolWindow {
public:
    /// Starts with the kinds that are chosen for the job's labels.
    TfrmLineSelect(const TModDB& db, const LabelJob& job);
    ~TfrmLineSelect() override;

    LabelKinds Kinds() const;
    const LineSelection& Selection() const { return selection_; }

protected:
    void CloseRequested() override { Finish(Answer::Ok); }
    bool CanClose() override;

private:
    QLayout* NewKindBoxes(const LabelJob& job);
    void LoadJobData();

    LineSelection selection_;
    Grid* grid_;
    std::vector<std::pair<QCheckBox*, bool LabelKinds::*>> kindBoxes_;
};

}  // namespace korvel
