#include "core/job_file_names.h"

#include <QRegularExpression>
#include <algorithm>

namespace korvel {
namespace {

constexpr int kExtensionLength = 3;

}  // namespace

bool IsBareFileName(const QString& name) {
    // Jobs travel between installations on shares, where a Windows machine can hold none of these.
    static const QRegularExpression kForbidden(R"([/\\:*?"<>|])");
    return !name.contains(kForbidden) && !HasControlCharacter(name);
}

bool HasControlCharacter(const QString& name) {
    return std::ranges::any_of(name, [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool HasExtraPeriod(const QString& name) {
    const qsizetype point = name.indexOf('.');
    return point >= 0 && name.size() - point - 1 != kExtensionLength;
}

}  // namespace korvel
