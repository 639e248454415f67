// The groups of pipe sizes that the user's marked size breaks make.
#pragma once

#include <QStringList>
#include <vector>

namespace korvel {

class TModDB;
class Value;

struct SizeGroups {
    std::vector<float> starts = {0};  ///< The smallest size of each group.
    QStringList captions;             ///< One for each group; none when no break is marked.

    int Count() const { return static_cast<int>(starts.size()) - 1; }
    /// The group of a size, for a line's SizeGroup.
    int IsSizeBreak(const Value& size) const;
};

/// Make them once for a pass over a job.
SizeGroups SizeBreakCaption(const TModDB& db);

}  // namespace korvel
