/*
 * Lets the user edit the note of the focused line in a dialog, and shows a line's note in a
 * floating box when the mouse rests on its label cell. The hover part is an event filter on the
 * grid that uses a timer and never holds an event back. The dialog reads and writes through the
 * job, the box only reads the grid's record.
 */
#include "listing/ui/aids/note_windows.h"

#include <QGroupBox>
#include <QPlainTextEdit>

#include "core/context.h"
#include "core/listing_options.h"
#include "listing/aids/line_notes.h"
#include "listing/job/place.h"
#include "listing/ui/window/listing.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_watch.h"
#include "platform/ui/small_dialog.h"
#include "schema/job.h"

namespace korvel {

namespace {

class NoteHover final : public QObject {
public:
    // The grid is the parent and so deletes this object, which needs no other owner.
    explicit NoteHover(Listing& listing) : QObject(&listing.grid), listing_(listing), grid_(listing.grid) {
        MemoNotes_->setReadOnly(true);
        MemoNotes_->setFocusPolicy(Qt::NoFocus);
        grbNotes_->setParent(&grid_);
        grbNotes_->setAutoFillBackground(true);
        // Lets mouse events through to the grid, so that the box cannot take the pointer away from
        // the cell it describes.
        grbNotes_->setAttribute(Qt::WA_TransparentForMouseEvents);
        grbNotes_->resize(360, 150);
        grbNotes_->hide();
        timer_.setSingleShot(true);
        timer_.callOnTimeout([this] { ShowNote(); });
        grid_.viewport()->setMouseTracking(true);
        // Mouse events arrive at the viewport but keys at the grid itself, so both are watched.
        grid_.viewport()->installEventFilter(this);
        grid_.installEventFilter(this);
    }

private:
    static constexpr int kRestMs = 1000;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        const bool moved = type == QEvent::MouseMove && watched == grid_.viewport();
        if (moved || type == QEvent::Leave || type == QEvent::KeyPress || type == QEvent::MouseButtonPress ||
            type == QEvent::Wheel) {
            grbNotes_->hide();
            timer_.stop();
        }
        if (moved && listing_.context.listing.hoverShowNote) {
            point_ = static_cast<QMouseEvent*>(event)->position().toPoint();
            // Each move starts the wait afresh: moves at 0 and 400 ms bring the note up at 1400
            // ms.
            timer_.start(kRestMs);
        }
        return false;
    }

    void ShowNote() {
        // The cell is looked up only now, since the rows may have shifted during the wait.
        const GridHit hit = grid_.Layout().HitTest(point_);
        if (hit.area != GridHit::Area::Cell || hit.column->name != "colLLabel" || grid_.Editor().IsOpen())
            return;
        const Row* line = grid_.Record(hit.row);
        if (!line || (*line)[Line::Note].isEmpty())
            return;
        // A group box takes a single "&" as the mark of a shortcut key, so it is doubled to be
        // shown.
        grbNotes_->setTitle(LineCaption(*line).replace("&", "&&"));
        MemoNotes_->setPlainText((*line)[Line::Note]);
        // Keeps the box inside the grid: at a height of 600 its top is at most 600 - 150 - 8 =
        // 442, and in a very low grid it is 0.
        grbNotes_->move(point_.x() + 23, std::max(0, std::min(point_.y(), grid_.height() - grbNotes_->height() - 8)));
        grbNotes_->show();
        grbNotes_->raise();
    }

    Listing& listing_;
    Grid& grid_;
    QPlainTextEdit* MemoNotes_ = NewMemo("MemoNotes");
    QGroupBox* grbNotes_ = Group("Notes", MemoNotes_, "grbNotes");
    QTimer timer_;
    QPoint point_;
};

}  // namespace

void EditNote(Listing& listing) {
    JobSession& job = listing.job;
    if (listing.grid.FocusedLevel() != GridLevel::Line) {
        listing.context.prompts.Tell("Notes can only be applied to Line items (Loose, MadeOn, Weld)",
                                     "Not on correct area");
        return;
    }
    LogPlace(job, "  mnuPopupNoteClick, SaveViewState: ");
    SmallDialog dialog("frmNote", "Note for: " + LineCaption(job.lines.Current()), WindowKind::Resizable);
    QPlainTextEdit* memo = NewMemo("MemoNote");
    memo->setPlainText(job.lines[Line::Note]);
    memo->moveCursor(QTextCursor::End);
    // Read back from the memo, which changes the line ends; the stored text with its "\r\n" would
    // differ even if nobody had typed.
    const QString before = memo->toPlainText();
    // Room for 8 to 28 lines and one spare: a note of 3 lines gets 9, one of 40 gets 29.
    memo->setMinimumSize(460, (std::clamp(memo->blockCount(), 8, 28) + 1) * memo->fontMetrics().lineSpacing());
    dialog.SetContent(Stack({"A note can be attached to this item and it will be flagged as purple.", Grow(memo)}),
                      {"Done", ""}, {NewButton("btnClear", "Clear", [memo] { memo->clear(); })});
    // However the window is closed, what was typed is kept.
    dialog.ShowModal();
    // A cleared memo counts as a change and stores an empty note.
    if (memo->toPlainText() != before)
        SetLineNote(job, memo->toPlainText().replace("\n", "\r\n"));
}

void ShowNotesOnHover(Listing& listing) {
    // Call once for each grid, as every call adds another watcher with its own box.
    new NoteHover(listing);
}

}  // namespace korvel
