// Makes Qt's texts readable in a failed expectation, and matches parts of them.
#pragma once

#include <gmock/gmock.h>

#include <QDateTime>
#include <QString>

QT_BEGIN_NAMESPACE

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << testing::PrintToString(text.toStdString());
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << testing::PrintToString(bytes.toStdString());
}

inline void PrintTo(const QDateTime& time, std::ostream* out) {
    *out << time.toString(Qt::ISODateWithMs).toStdString();
}

inline std::ostream& operator<<(std::ostream& out, const QString& text) {
    return out << text.toStdString();
}

QT_END_NAMESPACE

namespace korvel {

/// `HasSubstr` for a `QString` or `QByteArray`.
MATCHER_P(HasText, part, "") {
    return arg.contains(part);
}

}  // namespace korvel
