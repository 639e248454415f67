// Reads a composed report back, as a person reads the page.
#pragma once

#include <QStringList>
#include <map>

#include "kit/printers.h"
#include "platform/report/document.h"
#include "platform/system/error.h"

namespace korvel {

/// From top to bottom; the texts of one line are trimmed and joined by "|" in the order printed.
inline QStringList LinesOf(const ReportPage& page) {
    std::map<int, QStringList> texts;
    for (const TextMark& mark : page.Texts()) {
        if (!mark.text.trimmed().isEmpty())
            texts[qRound(mark.y * 1000)] << mark.text.trimmed();
    }
    QStringList lines;
    for (const auto& [y, line] : texts)
        lines << line.join('|');
    return lines;
}

/// The first text that holds these words; throws, and so fails the test, when there is none.
inline TextMark Printed(const ReportPage& page, const QString& words) {
    for (const TextMark& mark : page.Texts()) {
        if (mark.text.contains(words))
            return mark;
    }
    throw Error("Not printed: " + words);
}

}  // namespace korvel
