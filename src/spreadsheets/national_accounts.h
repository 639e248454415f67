// The customers of the ordering system that a workbook names as national accounts, marked in `CustOptions`.
#pragma once

#include <QString>

namespace korvel {

class TModDB;

struct NationalAccountSheet {
    QString workbook;
    QString worksheet;
    int startRow = 1;  ///< From 1, as the user counts.
    QString idColumn;  ///< Letters.
};

struct NationalAccountCounts {
    int added = 0;
    int changed = 0;
    int skipped = 0;
};

/// Reads the customer IDs down the column until more than five cells in a row are empty: a known customer becomes
/// a national account, an unknown one is added as one. One transaction; the report "Import.txt" is written before
/// it commits, and shown.
NationalAccountCounts ImportNationalAccounts(const TModDB& db, const NationalAccountSheet& sheet);

}  // namespace korvel
