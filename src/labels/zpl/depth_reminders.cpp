/*
 * Decides when a threaded or grooved piece is due a reminder to check the dies: each public method
 * tests the piece's end operations, then advances a counter that the constructor has primed.
 */
#include "labels/zpl/depth_reminders.h"

#include "core/options/report_settings.h"
#include "core/report_options.h"
#include "platform/db/row.h"
#include "schema/job.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// An interval of zero or less never brings a reminder.
bool CountToReminder(int& count, int interval) {
    if (interval <= 0 || ++count < interval)
        return false;
    count = 0;
    return true;
}

std::size_t DieOf(const QString& size) {
    if (TextToFloatParsed(size) <= 1.1)
        return 0;
    return size == "1.2" ? 1 : size == "1.5" ? 2 : 3;
}

bool IsGrooved(const QString& endOp) {
    return endOp == "G" || endOp == "X" || endOp == "GX";
}

}  // namespace

DepthReminders::DepthReminders(const ReportOptions& options)
    : threadInterval_(DepthCheckEvery(options.showThreadDepthCnt)),
      grooveInterval_(DepthCheckEvery(options.showGrooveDepthCnt)),
      grooved_(grooveInterval_ - 1) {
    // One short of the interval: with 5 the count starts at 4, so pieces 1, 6 and 11 bring a
    // reminder.
    threaded_.fill(threadInterval_ - 1);
}

bool DepthReminders::ThreadDepthDue(const Row& piece) {
    // A piece threaded at both ends counts once, against the die for its size.
    return (piece.Trimmed(Line::EndOp1) == "T" || piece.Trimmed(Line::EndOp2) == "T") &&
           CountToReminder(threaded_[DieOf(piece.Trimmed(Line::SizeP))], threadInterval_);
}

bool DepthReminders::CountGroovedPiece(const Row& piece) {
    return (IsGrooved(piece.Trimmed(Line::EndOp1)) || IsGrooved(piece.Trimmed(Line::EndOp2))) &&
           CountToReminder(grooved_, grooveInterval_);
}

}  // namespace korvel
