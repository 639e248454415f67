// The header's group "Job Log": who listed and checked the job, and when.
#pragma once

#include "mainwindow/header/job_log_rules.h"
#include "platform/ui/bound_editors.h"
#include "platform/ui/layouts.h"

namespace korvel {

class MomentEdit;

/// Its window must put `Box` into a layout.
class JobLogPanel {
public:
    JobLogPanel(HeaderJob& job, Action send);

    QWidget* Box() const { return box_; }
    /// The group has just been opened.
    void Enter();
    void ShowSent();
    void FocusEnd(HeaderField field);
    /// Stores a time that is still being typed. False when it was refused.
    bool Commit();

private:
    /// Listing or checking, with its two sets of times.
    struct Work {
        const TimeSpan& first;
        const TimeSpan& second;
        ColumnName hours;
        QString hoursCaption;
        MomentEdit* start = nullptr;
        MomentEdit* end = nullptr;
        QCheckBox* secondSet = nullptr;
        QLabel* total = nullptr;

        const TimeSpan& Shown() const { return secondSet->isChecked() ? second : first; }
    };
    struct WorkNames {
        const char *start, *end, *secondSet, *secondSetCaption, *total;
    };

    void MakeEditors(Work& work, const WorkNames& names);
    void ShowSet(Work& work, bool second);
    void TimeAccepted();
    void ShowRezUreTimes();
    QLineEdit* Noted(QLineEdit* edit);

    HeaderJob& job_;
    BoundEditors editors_;
    Work listing_{kTimeSpans[0], kTimeSpans[1], JobOther::RezUre_ListTime, "Listing time: "};
    Work checking_{kTimeSpans[2], kTimeSpans[3], JobOther::RezUre_CheckTime, "Check time: "};
    MomentEdit* received_;
    QLabel* lblRezUreNumber_;
    QPushButton* btnSendRezUre_;
    QWidget* box_;
};

}  // namespace korvel
