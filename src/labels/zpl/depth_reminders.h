// The count of threaded and grooved pieces, by which the shop is reminded to check its dies.
#pragma once

#include <array>

namespace korvel {

class Row;
struct ReportOptions;

/// The labels window keeps one for its life. The first piece of a kind brings a reminder, then every Nth.
class DepthReminders {
public:
    explicit DepthReminders(const ReportOptions& options);

    /// Both count the piece, and answer whether a reminder follows it.
    bool ThreadDepthDue(const Row& piece);
    bool CountGroovedPiece(const Row& piece);

private:
    int threadInterval_;
    int grooveInterval_;
    std::array<int, 4> threaded_;  ///< Each size of die wears on its own.
    int grooved_;
};

}  // namespace korvel
