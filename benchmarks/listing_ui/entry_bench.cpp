// Entering into a large job, from the key until the row is saved, checked and painted.
#include <QApplication>
#include <QKeyEvent>

#include "kit/benchmark.h"
#include "kit/large_catalogue.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "listing/job/job_session.h"
#include "listing/ui/grid/entry_grid.h"
#include "listing/ui/window/listing_window.h"
#include "schema/job.h"

namespace korvel {
namespace {

/// A listing with the focus on the first line of the job's middle group.
struct OpenLargeJob {
    explicit OpenLargeJob(const Trial& trial) {
        UseLargeCatalogue(shop, trial.Size(kLargeCatalogueItems));
        const QString path = CopyLargeJob(shop, trial);
        // The window works on the copy itself, as both paths are the same.
        window.emplace(shop.db, OpenListing{.jobPath = path, .workingPath = path}).Present();
        Idle();
        const DataSet& groups = Job().groups;
        Entry().setFocus();
        // With 100 groups this is row 50, far from either end of the job.
        Entry().MoveToPipeGroupLines(groups.RowAt(groups.RecordCount() / 2)[PipeGroup::ID]);
        Idle();
    }
    // The window is closed here, while the shop and its databases still exist.
    ~OpenLargeJob() { window->CloseUnannounced(); }

    JobSession& Job() { return window->Opened()->job; }
    EntryGrid& Entry() { return window->Opened()->grid; }

    void Idle() {
        shop.Drain();
        QApplication::processEvents();
        // The second call handles what the first one has posted, such as a paint that follows from
        // a change.
        QApplication::processEvents();
    }
    void Press(int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeypadModifier, text);
        // The key goes straight to the widget with the focus, not through the event queue, so it
        // has been handled when sendEvent returns.
        QApplication::sendEvent(window->focusWidget(), &press);
        Idle();
    }

    // Declared before the window, so it is destroyed after it.
    Shop shop;
    std::optional<TfrmListing> window;
};

void EditCell(Trial& trial) {
    OpenLargeJob listing(trial);
    int inches = 0;
    trial.Measure(
        [&] {
            listing.Press(Qt::Key_Enter, "\r");
            const DataSet& lines = listing.Job().lines;
            // The edit must be over and the row must hold the digit typed in the preparation.
            if (lines.IsEditing() || lines[Line::sInch] != QString::number(inches))
                throw std::runtime_error("The length is not saved.");
        },
        [&] {
            // Runs 1 to 9 and round again, so each value is a single key and differs from the
            // last: 0 gives 1, 9 gives 1. Typing it is preparation; only the Enter that saves it
            // is measured.
            inches = inches % 9 + 1;
            listing.Entry().Focus().MoveToColumn("colLsInch");
            listing.Press(Qt::Key_0 + inches, QString::number(inches));
        });
}

void AddLineAtEnd(Trial& trial) {
    OpenLargeJob listing(trial);
    JobSession& job = listing.Job();
    int before = 0;
    trial.Measure(
        [&] {
            listing.Press(Qt::Key_Plus, "+");
            if (job.lines.RecordCount() != before + 1)
                throw std::runtime_error("No line was added.");
        },
        [&] {
            // Counted again before each run, because the line added by the last one stays in the
            // job.
            before = job.lines.RecordCount();
            // The plus key is pressed from the last line of the current group, so the cursor is
            // put back there each time.
            job.lines.GoTo(job.LinesOf(job.groups[PipeGroup::ID]).back());
            listing.Idle();
        });
}

const Benchmark kCellEdit{"cell-edit", {.ratio = 0.3, .growth = 2}, EditCell, LargeJobFloor};
const Benchmark kAddLine{"add-line", {.ratio = 0.5, .growth = 3}, AddLineAtEnd, LargeJobFloor};

}  // namespace
}  // namespace korvel
