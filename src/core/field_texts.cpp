/*
 * Turns codes, dates and values into the form in which fields hold them.
 */
#include "core/field_texts.h"

#include "tessellib/dates.h"
#include "tessellib/values.h"

namespace korvel {

QString NextLetterCode(const QString& code) {
    QString next = code.trimmed();
    // Works from the right like a carry: "AZ" turns Z into A, then A into B, and gives "BA".
    for (qsizetype place = next.size() - 1; place >= 0; --place) {
        if (next[place] != 'Z') {
            next[place] = QChar(next[place].unicode() + 1);
            return next;
        }
        next[place] = 'A';
    }
    // Reached when no letter could take the carry: "ZZ" has become "AA" and gives "AAA".
    return 'A' + next;
}

Value VarToRoundedDate(const Value& date) {
    if (date.IsNull())
        return date;
    const QDate day = DateOf(date.ToDate());
    // Qt counts Monday as 1 and Sunday as 7, so a Wednesday moves 7 - 3 = 4 days ahead and a
    // Sunday stays.
    return day.isValid() ? DateTimeOf(day.addDays(Qt::Sunday - day.dayOfWeek())) : date;
}

QString VarFirst8(const Value& value) {
    return VarToStrTrim(value).left(8);
}

QString VarDotToUnderscore(const Value& value) {
    return VarToStrTrim(value).replace('.', '_');
}

}  // namespace korvel
