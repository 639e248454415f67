// The work table's rows as lines of the quote, or, for what has no list number, as entries of the list of
// special-priced items that the user prices by hand.
#pragma once

#include <QStringList>

#include "platform/db/row.h"

namespace korvel {

class QuoteDocument;
class TModDB;

struct QuoteLineRules {
    int branch = 0;     ///< Whose part names the items have.
    QString laborCode;  ///< "NP" for national pricing.
    bool entryOrder = false;
};

/// What the quote could not name.
struct QuoteNotes {
    QStringList specialItems;  ///< Entries of "SpecialPricedItems.txt", each of its lines.
    int specialCount = 0;
    QStringList missingParts;  ///< Lines of "Error.txt".
};

void AddQuoteLines(const TModDB& db, const Rows& items, const QuoteLineRules& rules, QuoteDocument& document,
                   QuoteNotes& notes);

/// `C` without leading zeros after the first "=" of the part name; "M=" in front of one without "=".
QString InsertLaborCode(const QString& partName, const QString& laborCode);

/// The head of the list of special-priced items.
QStringList SpecialItemsHead(const QString& jobFileName, const QString& projectName, const QString& scrapText,
                             bool scrapShown);

}  // namespace korvel
