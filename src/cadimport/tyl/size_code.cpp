/*
 * Turns a nominal size into its code, by a fixed table first and by cutting zeros otherwise, and
 * tells metric sizes by their whole part.
 */
#include "cadimport/tyl/size_code.h"

namespace korvel {
namespace {

constexpr int kLargestInchSize = 24;

constexpr std::pair<const char*, const char*> kFractions[] = {
    {"0.25", ".2"},  {"0.3", ".38"}, {"0.375", ".38"}, {"0.5", ".5"},     {"0.562", ".5"},
    {"0.625", ".6"}, {"0.75", ".7"}, {"0.8", ".88"},   {"0.875", "0.88"}, {"1.25", "1.2"},
};

}  // namespace

bool IsMetricSize(const QString& size) {
    // "24.5" still counts as inches, and a text that is no number reads as 0.
    return size.section('.', 0, 0).toInt() > kLargestInchSize;
}

QString TylSizeCode(const QString& size) {
    // The table goes first, since cutting zeros would turn "0.75" into ".75" instead of ".7".
    for (const auto& [given, code] : kFractions)
        if (size == given)
            return code;
    QString code = size;
    if (code.endsWith(".0"))
        code.chop(2);
    while (code.startsWith('0'))
        code.remove(0, 1);
    while (code.contains('.') && code.endsWith('0'))
        code.chop(1);
    if (code.endsWith('.'))
        code.chop(1);
    return code;
}

}  // namespace korvel
