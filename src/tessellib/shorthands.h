// Short names for things that the language already does.
#pragma once

#include <QString>
#include <algorithm>
#include <span>
#include <sstream>

namespace korvel {

inline QString IfThenStr(bool condition, const QString& yes, const QString& no) {
    return condition ? yes : no;
}
constexpr int IfThenInt(bool condition, int yes, int no) {
    return condition ? yes : no;
}
constexpr float IfThenFloat(bool condition, float yes, float no) {
    return condition ? yes : no;
}
constexpr bool IfThenBool(bool condition, bool yes, bool no) {
    return condition ? yes : no;
}

/// Sorts the elements from index `low` to index `high`, both included.
inline void QuickSortInts(std::span<int> numbers, int low, int high) {
    if (low < high)
        std::ranges::sort(numbers.subspan(low, high - low + 1));
}

inline std::stringstream StringStreamOf(const QString& text) {
    return std::stringstream(text.toStdString());
}

}  // namespace korvel
