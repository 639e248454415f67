/*
 * Finds an item's entry in a pick list by building a description text from its sizes and
 * comparing, and splits an entry back into sizes.
 */
#include "cadimport/translations/stj_sizes.h"

#include "core/sizes.h"
#include "platform/db/value.h"

namespace korvel {
namespace {

QString Described(const StjSizes& sizes, int count) {
    Value parts[4];
    for (int i = 0; i < count; ++i)
        parts[i] = sizes[i];
    return PipeDescription(parts[0], parts[1], parts[2], parts[3]);
}

}  // namespace

int StjSizeEntry(const QStringList& entries, const StjSizes& sizes) {
    int count = 4;
    while (count > 0 && sizes[count - 1].trimmed().isEmpty())
        --count;
    const QString whole = Described(sizes, count);
    if (const int exact = entries.indexOf(whole); exact >= 0)
        return exact;
    // Case no longer matters from here on. Each miss drops the last size and any empty ones before
    // it: "2", "", "1" is tried whole and then as "2" alone.
    for (; count > 0; --count) {
        const QString text = Described(sizes, count);
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].startsWith(text, Qt::CaseInsensitive))
                return i;
        while (count > 1 && sizes[count - 2].trimmed().isEmpty())
            --count;
    }
    return -1;
}

StjSizes StjSplitSizes(const QString& entry, const QString& size4) {
    const QStringList parts = entry.split('x');
    StjSizes sizes;
    // Missing parts become empty, and anything after the fourth is ignored.
    for (int i = 0; i < 4; ++i)
        sizes[i] = parts.value(i).trimmed();
    if (sizes[3].isEmpty() && size4.trimmed().compare("BULL", Qt::CaseInsensitive) == 0)
        sizes[3] = size4.trimmed();
    return sizes;
}

}  // namespace korvel
