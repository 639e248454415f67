// Condenses the error log into one line for a support report.
#pragma once

#include <QString>

namespace korvel {

struct CondensedLog {
    QString text;           ///< Each line once, then " *** " and the call stack.
    QString crashLogLine3;  ///< The error's own message.
    QString crashLogStack;  ///< Where it happened: the condensed lines from their first "(" on.
};

/// Throws `FileError`.
CondensedLog ReadExceptionLogText(const QString& path);

/// Markers are found without regard to case.
QString TextBeforeMarker(const QString& text, const QString& marker);
/// Removes everything from each marker to the next ")".
QString CutMarkedSpans(QString text, const QString& marker);
/// Without the register dump and the stack entries that point into libraries.
QString StripLibraryEntries(const QString& text);
/// All of the text when it has no "(".
QString TextFromParenthesis(const QString& text);

}  // namespace korvel
