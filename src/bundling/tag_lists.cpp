/*
 * Edits and checks bundle tags as plain text. A list is a run of entries, each a count, ":", the
 * tag, a backquote, the initials and "|", so those separators must stay out of the texts.
 */
#include "bundling/tag_lists.h"

#include "core/label_texts.h"

namespace korvel {
namespace {

constexpr QChar kTagEnd = u'`';
constexpr QChar kEntryEnd = u'|';

}  // namespace

QString AddTagToList(const QString& list, const QString& tag, const QString& initials) {
    const QString tail = ':' + tag + kTagEnd + initials + kEntryEnd;
    // The count starts after the "|" before it, or at the start of the list.
    for (qsizetype at = list.indexOf(tail); at >= 0; at = list.indexOf(tail, at + 1)) {
        // In "2:`|1:BDL3`JS|" the tail is found at 5 and the "|" at 3, so the count is the "1" at
        // 4; with no "|" before it, -1 + 1 gives the list's start.
        const qsizetype start = list.lastIndexOf(kEntryEnd, at) + 1;
        bool whole = false;
        const int count = list.mid(start, at - start).toInt(&whole);
        if (whole)
            return list.left(start) + QString::number(count + 1) + list.mid(at);
    }
    return list + "1" + tail;
}

bool TagTextAllowed(const QString& tag) {
    return InitialsTextAllowed(tag) && !tag.contains(u':');
}

bool InitialsTextAllowed(const QString& initials) {
    return !initials.contains(kTagEnd) && !initials.contains(kEntryEnd);
}

QString TagUp(const QString& tag) {
    return NextLabel(tag.trimmed().toUpper());
}

QString TagDown(const QString& tag) {
    return PreviousLabel(tag.trimmed().toUpper());
}

int LeadingWholeNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    while (end < trimmed.size() && trimmed[end].isDigit())
        ++end;
    // "12A" gives 12 and "-5" gives 0; digits too large for an int also give 0, as toInt fails.
    return end == 0 ? 0 : trimmed.left(end).toInt();
}

}  // namespace korvel
