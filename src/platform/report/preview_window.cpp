/*
 * Shows a report in a modal window, its pages stacked on one tall widget inside a scroll area. The
 * scroll bar's value is the only record of the current page: the buttons and the zoom set it, and
 * the page label is worked out from it. The document is held by reference throughout, so it must
 * last until ShowPreview returns.
 */
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "platform/report/outputs.h"
#include "platform/report/page_painter.h"
#include "platform/ui/controls.h"
#include "platform/ui/tool_window.h"

namespace korvel {
namespace {

constexpr int kGap = 16;
constexpr double kScreenDpi = 96;

/// The pages, one under the other. Only those in sight are painted.
class Sheets : public QWidget {
public:
    explicit Sheets(const ReportDocument& document) : document_(document) {}

    int Count() const { return static_cast<int>(document_.pages.size()); }
    int Pitch() const { return Paper().height() + kGap; }

    // At 75% an inch is 72 dots, so a letter page is 612 by 792 and the pitch 808; three pages
    // make a widget of 644 by 2440, with a gap below the last.
    void SetZoom(int percent) {
        dotsPerInch_ = kScreenDpi * percent / 100;
        setFixedSize(Paper().width() + 2 * kGap, Count() * Pitch() + kGap);
        update();
    }

private:
    QSize Paper() const { return (document_.paper * dotsPerInch_).toSize(); }

    void paintEvent(QPaintEvent* event) override {
        // A gap counts with the page below it, so the gap under the last page would give an index
        // past the end; the minimum cuts that off.
        const int last = std::min(event->rect().bottom() / Pitch(), Count() - 1);
        for (int page = event->rect().top() / Pitch(); page <= last; ++page) {
            QPainter painter(this);
            painter.translate(kGap, kGap + page * Pitch());
            painter.setClipRect(QRect({}, Paper()));
            painter.fillRect(QRect({}, Paper()), Qt::white);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            PaintPage(painter, document_.pages[page], dotsPerInch_);
        }
    }

    const ReportDocument& document_;
    double dotsPerInch_ = kScreenDpi;
};

class PreviewWindow : public ToolWindow {
public:
    PreviewWindow(const ReportDocument& document, const QString& caption, QWidget* parent, int zoomPercent)
        : ToolWindow("frmPreview", caption, WindowKind::Resizable, parent), sheets_(new Sheets(document)) {
        desk_->setWidget(sheets_);
        desk_->setAlignment(Qt::AlignHCenter);
        desk_->viewport()->setPalette(QPalette(Qt::gray, Qt::gray));
        desk_->viewport()->setAutoFillBackground(true);
        cboZoom_->setCurrentText(QString::number(zoomPercent) + "%");
        connect(Bar(), &QScrollBar::valueChanged, this, [this] { ShowPageNumber(); });
        QPushButton* print = NewButton("btnPrint", "&Print", [this, &document] { PrintWithDialog(document, this); });
        print->setEnabled(HasPrinter());
        SetBody(Stack({Grow(desk_), ButtonRow({NewButton("btnPrevious", "P&revious", [this] { Turn(-1); }),
                                               NewButton("btnNext", "&Next", [this] { Turn(1); }), cboZoom_, lblPage_},
                                              {print, NewAnswerButton("btnClose", "&Close", Answer::Ok)})}));
        ApplyZoom();
        resize(QSize(900, 960).boundedTo(screen()->availableSize() * 0.9));
    }

private:
    QScrollBar* Bar() const { return desk_->verticalScrollBar(); }

    /// The last page may be too short to reach the top of the window.
    int Page() const {
        // With three pages at 75% in a view 880 high, the value stops at 1560, and 1560 / 808
        // gives index 1 although the third page is wholly in sight. When everything fits, value
        // and maximum are both 0, which means the first page.
        const bool atEnd = Bar()->value() > 0 && Bar()->value() == Bar()->maximum();
        return atEnd ? sheets_->Count() - 1 : Bar()->value() / sheets_->Pitch();
    }

    void Turn(int pages) { Bar()->setValue((Page() + pages) * sheets_->Pitch()); }
    void ShowPageNumber() { lblPage_->setText(QString("Page %1 of %2").arg(Page() + 1).arg(sheets_->Count())); }

    void ApplyZoom() {
        // Read before the pitch changes: index 2 lies at 1616 at 75%, but at 2144 at 100%.
        const int page = Page();
        sheets_->SetZoom(cboZoom_->currentText().chopped(1).toInt());
        Bar()->setValue(page * sheets_->Pitch());
        // Called directly, because a scroll bar whose value stays the same sends no signal.
        ShowPageNumber();
    }

    Sheets* sheets_;
    QScrollArea* desk_ = Named("pnlPages", new QScrollArea);
    QLabel* lblPage_ = NewLabel("lblPage");
    // ApplyZoom drops the last character and reads the rest, so an entry must be a whole number
    // and one sign.
    QComboBox* cboZoom_ = NewCombo("cboZoom", {"50%", "75%", "100%", "150%", "200%"}, [this] { ApplyZoom(); });
};

}  // namespace

void ShowPreview(const ReportDocument& document, const QString& caption, QWidget* parent, QSize* size,
                 int zoomPercent) {
    PreviewWindow window(document, caption, parent, zoomPercent);
    if (size)
        window.resize(*size);
    window.ShowModal();
    if (size)
        *size = window.size();
}

}  // namespace korvel
