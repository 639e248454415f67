// The tally options of the labels window: which tally sheets print, each on a new page or not, and where to.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;

namespace korvel {

class LabelJob;
struct LabelChoices;
struct SchedulerReach;

/// Writes each of the user's changes straight into the choices: a job's, or the defaults of new jobs, for which every
/// box can be chosen.
class TallyPanel : public QWidget {
public:
    explicit TallyPanel(LabelJob& job);
    explicit TallyPanel(LabelChoices& defaults);

    std::function<void()> onChanged;
    /// The cut lists go out as the tallies do, so the output choice stays open for them.
    std::function<bool()> cutListsWanted = [] { return false; };

    void ShowChoices();
    /// A box is enabled only while the job has such pieces, and its "New Page" box only while it is checked.
    void Enable();

private:
    struct Binding {
        QAbstractButton* button;
        std::function<bool&(LabelChoices&)> value;
        std::function<bool()> enabled;
        bool checkedValue = true;
    };

    QAbstractButton* Check(const char* name, const QString& caption, std::function<bool&(LabelChoices&)> value,
                           std::function<bool()> enabled);
    QAbstractButton* Radio(const char* name, const QString& caption, std::function<bool&(LabelChoices&)> value,
                           bool checkedValue, std::function<bool()> enabled);

    TallyPanel(LabelChoices& choices, const LabelJob* job, const SchedulerReach& scheduler);
    bool Usable(int kind) const;

    LabelChoices& choices_;
    const LabelJob* job_;
    std::vector<Binding> bindings_;
    QAbstractButton* weight_ = nullptr;
    QLabel* lblTalliesOptimized_;
};

}  // namespace korvel
