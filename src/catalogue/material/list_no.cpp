/*
 * Builds list numbers and family prefixes by bringing each classification code to a fixed width
 * and joining the fields with hyphens.
 */
#include "catalogue/material/list_no.h"

#include "platform/db/row.h"
#include "schema/catalogue.h"

namespace korvel {

QString ListNoField(const QString& code, int width) {
    const QString trimmed = code.trimmed();
    // At width 4, "12345" gives "2345"; at width 2, "7" gives "07" and an empty code "00".
    if (trimmed.size() >= width)
        return trimmed.right(width);
    return QString(width - trimmed.size(), '0') + trimmed;
}

// Codes 1, 23, 4, 5, 6 and 78 give "01-023-4-05-6-0078".
QString ComposeListNo(const Row& item) {
    return QStringList{
        ListNoField(item.Trimmed(cat::Matl::PNGroupName), 2), ListNoField(item.Trimmed(cat::Matl::PNKind), 3),
        ListNoField(item.Trimmed(cat::Matl::PNType), 1),      ListNoField(item.Trimmed(cat::Matl::PNAbbr), 2),
        ListNoField(item.Trimmed(cat::Matl::PNFinish), 1),    ListNoField(item.Trimmed(cat::Matl::PNSize), 4)}
        .join('-');
}

QString ComposeAbbrListNo(const Row& abbr) {
    return QStringList{ListNoField(abbr.Trimmed(cat::Abbr::PNGroupName), 2),
                       ListNoField(abbr.Trimmed(cat::Abbr::PNKind), 3), ListNoField(abbr.Trimmed(cat::Abbr::PNType), 1),
                       ListNoField(abbr.Trimmed(cat::Abbr::PN), 2)}
        .join('-');
}

QString PadTypedCode(const QString& typed, int width) {
    // Measured before trimming: at width 3, " 7" becomes "007", but " 7 " already fills the width
    // and keeps its blanks.
    if (typed.size() >= width)
        return typed;
    return ListNoField(typed, width);
}

}  // namespace korvel
