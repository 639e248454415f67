// The last line of a shipping address: "Grand Rapids, MI 49503".
#pragma once

#include <functional>
#include <optional>

#include "platform/db/value.h"

namespace korvel {

struct AddressLine {
    QString city;
    QString state;
    QString zip;

    bool operator==(const AddressLine&) const = default;
};

using ZipLookup = std::function<std::optional<QString>(const QString& city, const QString& state)>;

/// Nothing when the line is something else, such as a street. A state may be spelt out before a postal code;
/// a line without one counts only when `zipOf` knows the city.
std::optional<AddressLine> ParseAddressLine(const Value& line, const ZipLookup& zipOf);

}  // namespace korvel
