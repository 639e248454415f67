// A file's attributes as a bit mask.
#pragma once

#include "platform/system/files.h"

namespace korvel {

inline constexpr unsigned kReadOnlyAttribute = 0x01;
inline constexpr unsigned kFolderAttribute = 0x10;

/// All bits of `mask` are set. A missing path has none.
inline bool HasAttr(const QString& path, unsigned mask) {
    const FileFacts facts = FactsOfFile(path).value_or(FileFacts());
    const unsigned attributes = (facts.readOnly ? kReadOnlyAttribute : 0) | (facts.isFolder ? kFolderAttribute : 0);
    return (attributes & mask) == mask;
}

}  // namespace korvel
