/*
 * Draws the focused pipe with its outlets in a small frameless window and decides when that window
 * is seen. RefreshSketch is the way in: it finds or creates the sketch belonging to a listing's
 * grid, hides the sketches of other listings and passes on the current line. The window stores
 * that line and repaints, and the drawing functions work down from the pipe bar to the outlets and
 * a legend. The shapes counted while drawing the outlets decide which legend entries appear, so
 * the outlets must be drawn first.
 */
#include "listing/ui/aids/weld_sketch_window.h"

#include <QPainter>
#include <QSizeGrip>
#include <QToolButton>
#include <QWindow>
#include <set>

#include "core/context.h"
#include "core/preferences.h"
#include "listing/aids/weld_sketch.h"
#include "listing/ui/window/listing.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/placement.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"

namespace korvel {

namespace {

constexpr int r = kSketchSymbolSize;
// Serves as a lookup key too: both the search within a grid and the search over all top-level
// windows go by this name.
constexpr char kSketchName[] = "frmWeldSketch";

// Up and Down are outlines standing on or hanging from the pipe. The others are discs: Towards is
// empty, Away has a dot and TowardsAndAway a cross. The last is never in the symbol table; it
// arises when the two meet at one place.
enum class Shape { None, Up, Down, Towards, Away, TowardsAndAway };

// How one orientation is drawn. The lean moves the outline's far edge sideways, in pixels.
struct Symbol {
    const char* orien = "";
    Shape shape = Shape::None;
    int lean = 0;
    int top = 0;  ///< From the pipe's centre line.
    bool textsBelow = false;
};

// Up symbols start a full symbol height above the centre line and end on the pipe, Down symbols
// begin at it, and discs start half a height above so that they sit centred on it.
constexpr Symbol kSymbols[] = {
    {"1", Shape::Up, 0, -r - 1, false},   {"1.5", Shape::Up, 3, -r - 1, false},  {"2", Shape::Towards, 0, -r / 2, true},
    {"2.5", Shape::Down, 3, 0, true},     {"3", Shape::Down, 0, 0, true},        {"3.5", Shape::Down, -3, 0, true},
    {"4", Shape::Away, 0, -r / 2, false}, {"4.5", Shape::Up, -3, -r - 1, false},
};

// An orientation not in the table repeats the shape and lean of the outlet before it. For the
// first outlet that is Shape::None, so no symbol is drawn, though its texts still are.
Symbol SymbolOf(const QString& orien, const Symbol& previous) {
    for (const Symbol& symbol : kSymbols) {
        if (orien == symbol.orien)
            return symbol;
    }
    return {.shape = previous.shape, .lean = previous.lean};
}

// Qt places text by its baseline; adding the ascent lets callers give the top edge instead.
void Write(QPainter& painter, int x, int top, const QString& text) {
    painter.drawText(x, top + painter.fontMetrics().ascent(), text);
}

/// Near either end of the pipe an outlet's texts would stand partly outside the sketch.
void WriteInside(QPainter& painter, int x, int top, const QString& text, int width) {
    // In a sketch 560 wide, a text 20 wide asked for at 550 moves to 540. A text wider than the
    // sketch starts at 0, losing its end rather than its beginning.
    Write(painter, std::max(0, std::min(x, width - painter.fontMetrics().horizontalAdvance(text))), top, text);
}

void DrawSymbol(QPainter& painter, Shape shape, int lean, int x, int y) {
    if (shape == Shape::None)
        return;
    if (shape == Shape::Up || shape == Shape::Down) {
        const int base = shape == Shape::Up ? y + r : y + 2;
        const int tip = shape == Shape::Up ? y : y + 2 + r;
        // Three sides only: the edge towards the pipe stays open.
        painter.drawPolyline(QPolygon({{x, base}, {x + lean, tip}, {x + r + lean, tip}, {x + r, base}}));
        return;
    }
    const QRectF disc(QPointF(x - 2, y - 2), QPointF(x + r + 2, y + r + 2));
    // The brush and pen set for the disc must not carry over to the texts and symbols drawn after
    // it.
    painter.save();
    painter.setBrush(Qt::white);
    // The white filling covers the pipe bar and whatever was drawn beneath, so a combined symbol
    // replaces the single one already there.
    painter.drawEllipse(disc);
    painter.setBrush(Qt::black);
    painter.setPen(QPen(Qt::black, 2));
    const QRectF inner = disc.adjusted(3, 3, -3, -3);
    if (shape == Shape::Away) {
        painter.drawEllipse(disc.center(), 1.5, 1.5);
    } else if (shape == Shape::TowardsAndAway) {
        painter.drawLine(inner.topLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomLeft());
    }
    painter.restore();
}

/// Returns how often each shape is to be seen.
std::map<Shape, int> DrawOutlets(QPainter& painter, const SketchedPipe& pipe, QSize size) {
    const int mid = size.height() / 2;
    const std::vector<int> positions = OutletPositions(pipe, size.width());
    std::map<Shape, int> counts;
    std::set<Shape> atThisPlace;
    Symbol symbol;
    for (std::size_t j = 0; j < positions.size(); ++j) {
        const SketchedOutlet& outlet = pipe.outlets[j];
        // Only neighbours are compared, so outlets with the same running dimension have to follow
        // each other in the list.
        if (j > 0 && outlet.running != pipe.outlets[j - 1].running)
            atThisPlace.clear();
        symbol = SymbolOf(outlet.orien, symbol);
        Shape shape = symbol.shape;
        atThisPlace.insert(shape);
        const Shape opposite = shape == Shape::Towards ? Shape::Away : Shape::Towards;
        if ((shape == Shape::Towards || shape == Shape::Away) && atThisPlace.contains(opposite)) {
            // Takes back the count of the symbol about to be covered. A Towards followed by an
            // Away at the same place ends as Towards 0, Away 0 and TowardsAndAway 1, and the
            // legend shows just the last.
            --counts[opposite];
            shape = Shape::TowardsAndAway;
        }
        ++counts[shape];
        const int x = positions[j];
        DrawSymbol(painter, shape, symbol.lean, x, mid + symbol.top);
        const int left = x + 1;
        // Moves the text left by two pixels per character, and the size below by three, to centre
        // them roughly: a size of four characters starts 12 pixels further left. The outlet text
        // stands nearer the pipe than the size, above or below it.
        WriteInside(painter, left - 2 * outlet.outlet.size(), mid + (symbol.textsBelow ? 13 : -29), outlet.outlet,
                    size.width());
        WriteInside(painter, left - 3 * outlet.size.size(), mid + (symbol.textsBelow ? 27 : -42), outlet.size,
                    size.width());
    }
    return counts;
}

void DrawSketch(QPainter& painter, const SketchedPipe& pipe, QSize size) {
    const int mid = size.height() / 2;
    painter.fillRect(QRect({}, size), Qt::white);
    painter.setPen(Qt::black);
    Write(painter, kSketchMargin, 0, "Weld Sketch");
    if (pipe.inches <= 0.01)
        return Write(painter, kSketchMargin + 20, mid, "No Pipe");
    painter.fillRect(kSketchMargin, mid - 2, size.width() - 2 * kSketchMargin, 5, Qt::black);
    // Not const, because the legend looks shapes up with operator[], which adds a zero for a shape
    // that never occurred.
    std::map<Shape, int> counts = DrawOutlets(painter, pipe, size);
    const std::tuple<Shape, int, const char*> legend[] = {
        {Shape::Towards, 10, "Towards"}, {Shape::Away, 90, "Away"}, {Shape::TowardsAndAway, 150, "Towards & Away"}};
    for (const auto& [shape, left, caption] : legend) {
        if (counts[shape] <= 0)
            continue;
        DrawSymbol(painter, shape, 0, kSketchMargin + left, size.height() - 13);
        Write(painter, kSketchMargin + left + r + 5, size.height() - 16, caption);
    }
}

/// It never takes the keyboard from the listing, and goes when that listing's grid does.
class TfrmWeldSketch final : public QWidget {
public:
    // Being a child of the grid ties the window's life to it, while the Tool flag still makes it a
    // top-level window, which HideSketchesBut depends on.
    explicit TfrmWeldSketch(Listing& listing)
        : QWidget(&listing.grid, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
          settings_(listing.context.settings) {
        setObjectName(kSketchName);
        setAttribute(Qt::WA_ShowWithoutActivating);
        SetColors(*this, CurrentTheme().title, Qt::white);
        auto* btnClose = Named("btnClose", new QToolButton);
        btnClose->setIcon(Icon("close"));
        btnClose->setAutoRaise(true);
        SetColors(*btnClose, CurrentTheme().title, Qt::white);
        btnClose->setFixedSize(16, 16);
        btnClose->setFocusPolicy(Qt::NoFocus);
        // Closing switches the option off instead of just hiding the window, or the next refresh
        // would bring it back.
        OnClick(btnClose, [&listing] { ToggleWeldSketch(listing); });
        QLabel* lblJob = NewLabel("lblJob", ExtractNamePart(listing.opening.jobPath));
        for (QLabel* label : {lblJob, lblLabel_, lblLength_}) {
            SetColors(*label, {}, Qt::white);
            label->setIndent(kSketchMargin);
        }
        imgSketch_->setToolTip("This sketch attempts to display a simplification of  the outlet data");
        Fill(*this,
             Stack({Across({lblJob, Spring(), btnClose}), Grow(imgSketch_),
                    Across({lblLabel_, Spring(), lblLength_, new QSizeGrip(this)})}),
             2);
        layout()->setSpacing(0);
        setMinimumSize(400, 150);
        // With a minimum of 150 the height can hardly change, so only the width is worth
        // remembering.
        setMaximumHeight(161);
        resize(std::min(settings_.ReadInteger("WeldSketch", "Width", 560), screen()->geometry().width()), 161);
        move(listing.window.geometry().center().x() - width() / 2, listing.window.y());
        // Must follow the resize and the move, since it corrects the place they produce.
        KeepFormOnMonitor(*this);
    }

    void ShowLine(SketchedPipe pipe) {
        pipe_ = std::move(pipe);
        lblLabel_->setText(pipe_.label);
        lblLength_->setText(pipe_.length);
        update();
    }

private:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), CurrentTheme().title);
        // The clip is given in window coordinates and so comes before the translation, after which
        // (0, 0) is the sketch's top left corner.
        painter.setClipRect(imgSketch_->geometry());
        painter.translate(imgSketch_->pos());
        painter.setRenderHint(QPainter::Antialiasing);
        QFont bold = font();
        bold.setBold(true);
        bold.setPixelSize(11);
        painter.setFont(bold);
        DrawSketch(painter, pipe_, imgSketch_->size());
    }
    // The window has no title bar, so pressing the mouse on it starts the move.
    void mousePressEvent(QMouseEvent*) override { windowHandle()->startSystemMove(); }
    void hideEvent(QHideEvent*) override { settings_.WriteInteger("WeldSketch", "Width", width()); }

    Settings& settings_;
    // Only reserves the space and carries the tooltip; the window's own paintEvent draws in its
    // area.
    QWidget* imgSketch_ = Named("imgSketch", new QWidget);
    QLabel* lblLabel_ = NewLabel("lblLabel");
    QLabel* lblLength_ = NewLabel("lblLength");
    SketchedPipe pipe_;
};

/// Only one sketch is seen at a time. Returns where the one that was seen stood.
std::optional<QRect> HideSketchesBut(const QWidget* kept) {
    std::optional<QRect> place;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Sketches of other listings are found too, as each is a top-level window under the same
        // name. A null kept hides them all.
        if (window != kept && window->objectName() == kSketchName && window->isVisible()) {
            place = window->geometry();
            window->hide();
        }
    }
    return place;
}

}  // namespace

void RefreshSketch(Listing& listing) {
    if (!listing.context.preferences.showWeldSketch || listing.grid.FocusedLevel() == GridLevel::PipeGroup ||
        !listing.job.lines[Line::Welds]) {
        HideSketchesBut(nullptr);
        return;
    }
    auto* sketch = static_cast<TfrmWeldSketch*>(listing.grid.findChild<QWidget*>(kSketchName));
    if (!sketch)
        sketch = new TfrmWeldSketch(listing);
    // Takes over the place of another listing's sketch, so that the drawing seems to stay put when
    // the user changes listings.
    if (const auto place = HideSketchesBut(sketch))
        sketch->setGeometry(*place);
    sketch->ShowLine(SketchOfCurrentLine(listing.job));
    if (!sketch->isVisible()) {
        sketch->show();
        // Hands activation back to the listing after the sketch appears, so typing goes on there.
        listing.window.activateWindow();
    }
}

// Flips the stored preference through a reference; RefreshSketch reads it again and shows or hides
// accordingly.
void ToggleWeldSketch(Listing& listing) {
    bool& shown = listing.context.preferences.showWeldSketch;
    shown = !shown;
    RefreshSketch(listing);
}

}  // namespace korvel
