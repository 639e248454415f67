// The group "Quote Tracking": when a quote was received and listed, and by whom.
#pragma once

#include "platform/ui/bound_editors.h"
#include "platform/ui/layouts.h"

namespace korvel {

class Clock;
class MomentEdit;

/// Edits a job's JobOther row. Its window must put `Box` into a layout.
class QuotePanel {
public:
    QuotePanel(const Clock& clock, DataSet& jobOther, Action send, Action chooseFolder);

    QWidget* Box() const { return box_; }
    void SetAvailable(bool available);
    /// Stores a date or time that is still being typed.
    bool Commit();

private:
    struct Step;
    LayoutItems NewStepRow(const Step& step);

    const Clock& clock_;
    DataSet& other_;
    BoundEditors editors_{&other_};
    std::vector<MomentEdit*> moments_;
    QPushButton* btnSendVelmost_;
    QLabel* lblVelmostNotAvail_;
    QWidget* box_;
};

}  // namespace korvel
