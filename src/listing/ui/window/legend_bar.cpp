/*
 * Builds the legend strip and keeps it in step with the colours and options in the context. One
 * table drives it: the constructor makes a swatch and caption for each entry, and ArrangeLegend
 * later walks the same table by index to redraw them. Clicks leave through the two callbacks,
 * which the owner sets after construction. The marks at the far end start hidden, and the Show
 * methods switch them.
 */
#include "listing/ui/window/legend_bar.h"

#include <QLabel>
#include <QLayout>
#include <QPainter>

#include "core/colors.h"
#include "core/context.h"
#include "core/report_options.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_watch.h"
#include "platform/ui/layouts.h"
#include "platform/ui/theme.h"

namespace korvel {
namespace {

// Holds a pointer to a member and not a colour, so the entry stays valid when the user changes the
// legend. The same pointer tells the click handler which colours are meant.
struct RowKind {
    const char* name;
    const char* caption;
    CellColors LegendColors::*colors;
};

// The order is that on the strip, and ArrangeLegend relies on it: samples_[i] belongs to entry i.
constexpr RowKind kRowKinds[] = {
    {"imgLoose", "Loose", &LegendColors::looseRow},
    {"imgMadeon", "Made on", &LegendColors::madeonRow},
    {"imgWeld", "Weld", &LegendColors::weldRow},
    {"imgCombined", "Combined", &LegendColors::addFitToID},
    {"imgProblem", "Problem", &LegendColors::badCell},
    {"imgSizeEndopProblem", "Size/EndOp\nproblem", &LegendColors::otherBadCell},
    {"imgOutletProblem", "Outlet\nproblem", &LegendColors::badOutlets},
    {"imgOutletClose", "Outlet\ntoo close", &LegendColors::badOutletsClose},
    {"imgBranchProblem", "Branch\nproblem", &LegendColors::badBranch},
    {"imgLabor", "Labor", &LegendColors::laborRow},
    {"imgNote", "Note", &LegendColors::note},
};

/// Looks like a row's expand button, with the text colour as its plus sign.
QPixmap DrawLegendSwatch(const CellColors& colors, qreal pixelRatio) {
    constexpr int kSide = 19;
    // Allocated in device pixels but painted in logical ones: at a ratio of 2 the pixmap is 38
    // pixels wide, and the drawing below still counts to 19.
    QPixmap swatch(QSize(kSide, kSide) * pixelRatio);
    swatch.setDevicePixelRatio(pixelRatio);
    // What the next rectangle leaves uncovered, one pixel on each side, remains as the black
    // border.
    swatch.fill(Qt::black);
    QPainter painter(&swatch);
    painter.fillRect(1, 1, kSide - 2, kSide - 2, ColorFromStored(colors.background));
    // The lighter square that follows is one pixel smaller on each side, which leaves this one
    // visible as the button's frame.
    painter.fillRect(4, 4, 11, 11, Qt::gray);
    painter.fillRect(5, 5, 9, 9, QColor(212, 208, 200));
    // Both bars are five long and cross at (9, 9), the middle of the 0 to 18 range. Changing kSide
    // alone would put the sign off centre.
    painter.fillRect(7, 9, 5, 1, ColorFromStored(colors.text));
    painter.fillRect(9, 7, 1, 5, ColorFromStored(colors.text));
    return swatch;
}

/// A mark keeps its room while it is hidden, so that nothing jumps as rows are saved.
QLabel* NewMark(const char* name, const QString& text, const QColor& color) {
    QLabel* mark = NewLabel(name, text);
    SetColors(*mark, color, Qt::black);
    mark->setContentsMargins(4, 0, 4, 0);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setRetainSizeWhenHidden(true);
    mark->setSizePolicy(policy);
    mark->hide();
    return mark;
}

}  // namespace

LegendBar::LegendBar(const Context& context)
    : context_(context),
      saving_{NewMark("lblSavePG", "Group", {168, 168, 255}), NewMark("lblSaveLine", "Line", {232, 221, 149}),
              NewMark("lblSaveWeld", "Weld", {177, 213, 151})},
      lblCalc_(NewMark("lblCalc", "Calc", Qt::red)),
      imgWeldCalc_(NewMark("imgWeldCalc", "Calc welds", {243, 235, 75})) {
    setObjectName("pnlLegend");
    LayoutItems items;
    for (const RowKind& kind : kRowKinds) {
        QLabel* swatch = NewLabel(kind.name);
        // Capturing the entry by reference is sound because the table has static storage. The
        // press is only answered with true; the click acts on release, with the button and
        // modifier keys of that moment.
        WatchEvents(swatch, [this, &kind](QEvent& event) {
            if (event.type() != QEvent::MouseButtonRelease || !onClick)
                return event.type() == QEvent::MouseButtonPress;
            const auto& click = static_cast<QMouseEvent&>(event);
            onClick(kind.colors, click.button(), click.modifiers());
            return true;
        });
        QLabel* caption = NewLabel("", kind.caption);
        ScaleFont(*caption, 0.85);
        caption->setContentsMargins(0, 0, 8, 0);
        QLayout* pair = Across({swatch, caption});
        pair->setSpacing(4);
        // The panel is kept beside the swatch so that a sample can be hidden together with its
        // caption.
        samples_.push_back({swatch, Panel("", pair)});
        items.emplace_back(samples_.back().withCaption);
    }
    items.insert(items.end(), {Spring(), imgWeldCalc_, lblCalc_, saving_[0], saving_[1], saving_[2]});
    Fill(*this, Across(items));

    imgWeldCalc_->setCursor(Qt::PointingHandCursor);
    // The callback is looked up at the click, so it may be set after construction, but it must be
    // set before ShowOutletsPending first shows this mark.
    OnMouseDown(imgWeldCalc_, [this] { onWeldCalc(); });
    // The swatches are empty labels until this first drawing.
    ArrangeLegend();
}

void LegendBar::ArrangeLegend() {
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        const auto colors = kRowKinds[i].colors;
        // Applies the entry's member pointer to the current legend, so a changed colour or pixel
        // ratio shows with the next call.
        samples_[i].swatch->setPixmap(DrawLegendSwatch(context_.colors.legend.*colors, devicePixelRatioF()));
        const bool adjustable = context_.colors.allowLegendColors;
        samples_[i].swatch->setToolTip(
            adjustable ? "Right Click to adjust color (Shift Right Click to adjust Text color)" : "");
        samples_[i].swatch->setCursor(adjustable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // This sample alone depends on an option: it is hidden while non-critical outlets are
        // forced.
        if (colors == &LegendColors::badOutletsClose)
            samples_[i].withCaption->setHidden(context_.report.forceNonCriticalOutlets);
    }
}

void LegendBar::ShowSaving(GridLevel level, bool shown) {
    saving_.at(static_cast<std::size_t>(level))->setVisible(shown);
}

void LegendBar::ShowCalculating(bool shown) {
    lblCalc_->setVisible(shown);
}

void LegendBar::ShowOutletsPending(bool shown) {
    imgWeldCalc_->setVisible(shown);
}

}  // namespace korvel
