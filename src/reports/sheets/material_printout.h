// The catalogue's tables for checking and for customers: the materials, with prices from a price book if wanted,
// the abbreviations and the small tables, as a fixed-font text file, a PDF or a workbook.
#pragma once

#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/options/option_table.h"

namespace korvel {

class TModDB;

/// What the user chose; remembered in the settings' "MatlPrintSettings".
struct MaterialPrintChoices {
    enum class Order { ListNo, Abbr, Merrow, Brennic };

    bool material = true;
    bool orderByListNo = true;
    bool orderByAbbr = false;
    bool orderByMerrow = false;
    bool orderByBrennic = false;
    QString categories;  ///< "07,55", or empty for all.
    bool description = true;
    bool categoryColumn = false;
    bool groupColumn = false;
    bool kindColumn = false;
    bool typeColumn = false;
    bool finishColumn = true;
    bool merrowColumn = true;
    bool brennicColumn = false;
    bool listNoColumn = false;
    bool price = false;

    bool abbreviations = false;
    bool abbrByDisplayed = true;
    bool abbrByAbbr = false;
    bool abbrDescription = true;
    bool abbrGroup = true;
    bool abbrKind = true;
    bool abbrType = true;

    bool categoryTable = false;
    bool groupTable = false;
    bool kindTable = false;
    bool typeTable = false;
    bool finishTable = false;
    QString linesPerPage = "60";  ///< "0" for no pages.
    bool remember = true;

    Order MaterialOrder() const;
};

OptionTable MaterialPrintTable(MaterialPrintChoices& choices);

/// The prices of a price book, by part number.
struct PricedBook {
    QString folder;
    QString fileName;
    QHash<QString, double> prices;
    bool includeUnpriced = true;
};

/// Reads the book's `Parts`. Throws `Error`.
PricedBook ReadPricedBook(const QString& folder, const QString& fileName);

/// "07, 55" as the category numbers that it lists.
QStringList CategoryEntries(const QString& text);
/// The picker's choice added to "Limit to Categories:"; "00" empties it.
QString AddCategory(const QString& text, const QString& picked);

using PrintStatus = std::function<void(const QString&)>;

/// The text file's lines, form feeds included. Throws `Error` when the catalogue cannot be read.
QStringList MaterialPrintoutLines(const TModDB& db, const MaterialPrintChoices& choices,
                                  const std::optional<PricedBook>& book, const PrintStatus& status = {});

/// The material table alone, as the workbook's rows: headings first, an empty row between groups.
std::vector<QStringList> MaterialSheetRows(const TModDB& db, const MaterialPrintChoices& choices,
                                           const std::optional<PricedBook>& book, const PrintStatus& status = {});

}  // namespace korvel
