#include "core/bundling_tags.h"

#include "tessellib/values.h"

namespace korvel {

std::optional<BundlingEntry> BundlingTags::ReadBundlingEntry() {
    if (position_ >= list_.size())
        return std::nullopt;
    const qsizetype bar = list_.indexOf('|', position_);
    const QString entry = list_.mid(position_, bar < 0 ? -1 : bar - position_);
    position_ += entry.size() + 1;

    const QString tag = entry.section(':', 1);
    return BundlingEntry{TextToIntParsed(entry.section(':', 0, 0)), tag.section('`', 0, 0), tag.section('`', 1)};
}

QString BundlingTags::NextBundlingTag() {
    if (!ended_ && taken_ >= current_.count) {
        current_ = ReadBundlingEntry().value_or(BundlingEntry());
        taken_ = 0;
        ended_ = current_.count <= 0;
    }
    if (ended_)
        return {};
    ++taken_;
    return current_.tag;
}

}  // namespace korvel
