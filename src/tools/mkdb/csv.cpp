/*
 * Cuts CSV text into records with a single view that only moves forward: ParseCsv steps over
 * commas and line ends, and TakeField consumes what lies between them.
 */
#include "tools/mkdb/csv.h"

#include "platform/system/error.h"

namespace korvel {
namespace {

/// Takes one field from the front of `rest`, and leaves what ends it.
Value TakeField(QStringView& rest) {
    QString field;
    const bool quoted = rest.startsWith('"');
    // Each pass takes one quoted stretch, and a quote straight after it stands for a quote in the
    // text: "a""b" gives a, then the quote, then b.
    while (rest.startsWith('"')) {
        const qsizetype closing = rest.indexOf('"', 1);
        if (closing < 0)
            throw Error("a quote is never closed");
        field += rest.mid(1, closing - 1);
        rest = rest.mid(closing + 1);
        if (rest.startsWith('"'))
            field += '"';
    }
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != ',' && rest[end] != '\n' && rest[end] != '\r')
        ++end;
    field += rest.left(end);
    rest = rest.mid(end);
    return quoted || !field.isEmpty() ? Value(field) : Value();
}

}  // namespace

std::vector<CsvRecord> ParseCsv(const QString& text) {
    std::vector<CsvRecord> records;
    QStringView rest = text;
    while (!rest.isEmpty()) {
        // A line end of two characters is passed one at a time, like a blank line.
        if (rest.startsWith('\n') || rest.startsWith('\r')) {
            rest = rest.mid(1);
            continue;
        }
        CsvRecord& record = records.emplace_back(CsvRecord{TakeField(rest)});
        while (rest.startsWith(',')) {
            rest = rest.mid(1);
            record.push_back(TakeField(rest));
        }
    }
    return records;
}

}  // namespace korvel
