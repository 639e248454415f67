// A line's BundlingInfo: which bundle each of its pieces ships in. "3:B1|2:B2`late" is three in B1 and two in B2.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

struct BundlingEntry {
    int count = 0;
    QString tag;
    QString extra;  ///< What follows the backtick.
};

/// Reads a list either entry by entry or piece by piece.
class BundlingTags {
public:
    explicit BundlingTags(QString list) : list_(std::move(list)) {}

    /// Nothing at the end of the list.
    std::optional<BundlingEntry> ReadBundlingEntry();

    /// The tag of the next piece. It is empty at the end of the list, and from an entry without pieces on.
    QString NextBundlingTag();
    /// The extra text that goes with that tag.
    const QString& BundlingInfoExtra() const { return current_.extra; }

private:
    QString list_;
    qsizetype position_ = 0;
    BundlingEntry current_;
    int taken_ = 0;
    bool ended_ = false;
};

}  // namespace korvel
