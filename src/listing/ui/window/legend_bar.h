// The strip below the grid: what each colour means, and the marks that show saving and calculating.
#pragma once

#include <QWidget>

#include "listing/job/job_view.h"

class QLabel;

namespace korvel {

struct CellColors;
struct Context;
struct LegendColors;

class LegendBar : public QWidget {
public:
    explicit LegendBar(const Context& context);

    /// Follows the legend's colours and the options.
    void ArrangeLegend();
    void ShowSaving(GridLevel level, bool shown);
    void ShowCalculating(bool shown);
    void ShowOutletsPending(bool shown);

    /// The user wants the waiting running dimensions now.
    std::function<void()> onWeldCalc;
    std::function<void(CellColors LegendColors::*, Qt::MouseButton, Qt::KeyboardModifiers)> onClick;

private:
    struct Sample {
        QLabel* swatch;
        QWidget* withCaption;
    };

    const Context& context_;
    std::vector<Sample> samples_;
    std::array<QLabel*, 3> saving_;
    QLabel* lblCalc_;
    QLabel* imgWeldCalc_;
};

}  // namespace korvel
