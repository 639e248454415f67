/*
 * Adds each piece's quantity to a running count and marks the piece that brings the count up to
 * the interval. The counts start out full, so the first matching piece already reaches it. Grooves
 * share one count.
 */
#include "reports/fab/depth_checks.h"

#include "platform/db/row.h"
#include "schema/job.h"

namespace korvel {
namespace {

bool HasEnd(const Row& piece, std::initializer_list<const char*> ends) {
    for (const QString& end : {piece.Trimmed(Line::EndOp1), piece.Trimmed(Line::EndOp2)}) {
        for (const char* wanted : ends) {
            if (end == wanted)
                return true;
        }
    }
    return false;
}

}  // namespace

// With an interval of 10, a first row of 25 leaves 24, then 14, then 4: inspected and due. A next
// row of 6 makes 10, is inspected and leaves 0.
DepthCheck DepthChecks::Count(int& count, bool& first, int every, int qty) const {
    DepthCheck check;
    count += qty;
    if (every <= 0 || count < every)
        return check;
    check.inspect = showsMarks_;
    // The first piece is checked, and the counting starts again from it.
    count = std::exchange(first, false) ? qty - 1 : count - every;
    while (count >= every) {
        count -= every;
        check.due = true;
    }
    return check;
}

DepthCheck DepthChecks::CountThread(const Row& line) {
    if (!HasEnd(line, {"T"}))
        return {};
    const QString size = line.Trimmed(Line::SizeP);
    // Text that is no number reads as 0 and lands in the first class.
    const int sizeClass = size.toDouble() <= 1.1 ? 0 : size == "1.2" ? 1 : size == "1.5" ? 2 : 3;
    if (sizeClass > 0 && threadEvery_ <= 0)
        return {};
    return Count(threadCounts_[sizeClass], threadFirst_[sizeClass], threadEvery_, line[Line::Qty]);
}

DepthCheck DepthChecks::CountGroove(const Row& piece) {
    if (!HasEnd(piece, {"G", "X"}) || grooveEvery_ <= 0)
        return {};
    return Count(grooveCount_, grooveFirst_, grooveEvery_, piece[Line::Qty]);
}

}  // namespace korvel
