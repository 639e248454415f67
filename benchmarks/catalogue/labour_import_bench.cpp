// Importing a labour workbook of 20,000 rows for two warehouses into the large catalogue's labour prices.
#include "catalogue/shop/labour_import.h"
#include "core/roles.h"
#include "core/xls_mod.h"
#include "data/open/databases.h"
#include "kit/benchmark.h"
#include "kit/large_catalogue.h"
#include "kit/scratch_folder.h"
#include "kit/shop.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/safe_replace.h"

namespace korvel {
namespace {

// Times ImportLabourCosts on a generated workbook, with the reading of the same rows from a CSV
// file as the floor. SheetRows makes the rows for both from the labour items of the large
// catalogue, so the shop must have that catalogue in use first. The import writes to the
// catalogue's database, and the check counts the prices in LaborCost there.
constexpr int kRows = 20000;

/// Key, description, cost and sell of each row: the first half for 2567, the second for 2610.
QList<QStringList> SheetRows(Shop& shop, int rows) {
    QStringList names;
    // Only names starting with M= are taken, and mid(2) drops those two characters; the rest
    // becomes the end of the key.
    for (const Row& item : shop.db.Files().matl->Query(
             "SELECT DISTINCT BrennicPartName FROM Matl WHERE PNGroupName = '20' AND BrennicPartName LIKE 'M=%'"))
        names << item.Trimmed("BrennicPartName").mid(2);
    // Also guards the modulo below against an empty list.
    if (names.isEmpty())
        throw Error("The large catalogue has no labour items.");
    QList<QStringList> sheet;
    // Of 20,000 rows, row 9999 is the last for 2567 and row 10000 the first for 2610; names are
    // reused in turn. Cost runs from 1 to 10.75 and sell from 2 to 16.5, so neither is ever zero:
    // row 41 has 1.25 and 7.5.
    for (int row = 0; row < rows; ++row)
        sheet.push_back({"XX" + QString(row < rows / 2 ? "2567" : "2610") + names[row % names.size()], "Labour",
                         QString::number(1 + row % 40 * 0.25), QString::number(2 + row % 30 * 0.5)});
    return sheet;
}

void WriteSheet(TXLSmod& xls, const QString& path, const QList<QStringList>& rows) {
    xls.NewWorkbook(path);
    xls.SetCellValue(0, 0, kXLSText, QString("Key"));
    // Row 0 of the sheet holds the heading, so the data starts one lower. Key and description are
    // stored as text, cost and sell as numbers turned back from their strings.
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < 4; ++column)
            xls.SetCellValue(row + 1, column, column < 2 ? kXLSText : kXLSNumber,
                             column < 2 ? Value(rows[row][column]) : Value(rows[row][column].toDouble()));
    xls.SaveWorkbook();
    xls.CloseWorkbooks();
}

void ImportLabour(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop, trial.Size(kLargeCatalogueItems));
    shop.context.roles.adminMode = true;
    const QString path = shop.folder.Path("Labor.xls");
    WriteSheet(shop.context.xls, path, SheetRows(shop, trial.Size(kRows)));
    Connection& file = *shop.db.Files().matl;
    trial.Measure([&] {
        // Every row must be counted as imported, and at least one price must have arrived in the
        // table. Nothing is reset between runs, so a later run imports over the prices of an
        // earlier one.
        if (ImportLabourCosts(shop.db, {.workbook = path}).rows != trial.Size(kRows) ||
            file.Scalar("SELECT COUNT(*) FROM LaborCost WHERE Cost1 > 0").ToInt() == 0)
            throw Error("The import did not store the workbook's prices.");
    });
}

void ReadCsv(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop, trial.Size(kLargeCatalogueItems));
    QString text;
    for (const QStringList& row : SheetRows(shop, trial.Size(kRows)))
        text += row.join(',') + "\r\n";
    const QString path = shop.folder.Path("Labor.csv");
    WriteFileBytes(path, text.toLatin1());
    double total = 0;
    trial.Measure([&] {
        const QString read = QString::fromLatin1(ReadFileBytes(path));
        // The lines and fields are views into the string read above, which must outlive them.
        for (const QStringView line : QStringView(read).split(u"\r\n", Qt::SkipEmptyParts)) {
            const QList<QStringView> fields = line.split(u',');
            total += fields[0].size() + fields[2].toDouble() + fields[3].toDouble();
        }
    });
    // Using the total keeps the compiler from dropping the parsing. It cannot be zero once a row
    // was read, since each key has a length.
    if (total == 0)
        std::abort();
}

const Benchmark kLabourImport{"labour-import", {.ratio = 10, .growth = 12}, ImportLabour, ReadCsv};

}  // namespace
}  // namespace korvel
