// The material printout of the whole large catalogue, every other item priced, to the text file and the PDF.
#include <sqlite3.h>

#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "kit/benchmark.h"
#include "kit/large_catalogue.h"
#include "kit/shop.h"
#include "platform/report/outputs.h"
#include "platform/system/paths.h"
#include "platform/system/text_file.h"
#include "reports/sheets/material_printout.h"
#include "reports/ui/material_print_window.h"

namespace korvel {
namespace {

// Counts the items from 1 and prices the even ones by their number: the second costs 0.02, the
// fourth 0.04, and the third has no entry. Part numbers are trimmed before they serve as keys.
PricedBook EveryOtherPriced(Connection& matl) {
    PricedBook book{"C:\\Books\\", "Large.prb"};
    int item = 0;
    for (const Row& row : matl.Query("SELECT PartNo FROM Matl"))
        if (++item % 2 == 0)
            book.prices.insert(row.Get("PartNo").ToText().trimmed(), item / 100.0);
    return book;
}

void PrintCatalogue(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop, trial.Size(kLargeCatalogueItems));
    MaterialPrintChoices choices;
    choices.price = true;
    const PricedBook book = EveryOtherPriced(*shop.db.Files().matl);
    // The text file and the PDF are made from the same lines, so these are built once per run.
    trial.Measure([&] {
        const QStringList lines = MaterialPrintoutLines(shop.db, choices, book);
        WriteLines(shop.folder.Path("MatlPrintout.TXT"), lines);
        WritePdf(ComposeReport(MaterialPdfDefinition(lines)), shop.folder.Path("MatlPrintout.PDF"));
    });
}

/// Plain SQLite reading every row of the catalogue's material.
void ReadCatalogue(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop, trial.Size(kLargeCatalogueItems));
    const QByteArray path = LocalPath(MaterialFilePath(shop.context)).toUtf8();
    // Opening and closing the file is part of each run.
    trial.Measure([&] {
        sqlite3* file = nullptr;
        sqlite3_open_v2(path, &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(file, "SELECT * FROM Matl", -1, &read, nullptr);
        qint64 bytes = 0;
        while (sqlite3_step(read) == SQLITE_ROW) {
            // Asking for a value's length makes SQLite produce it, and turns numbers into text, so
            // each cell costs some work.
            for (int column = 0; column < sqlite3_column_count(read); ++column)
                bytes += sqlite3_column_bytes(read, column);
        }
        sqlite3_finalize(read);
        sqlite3_close(file);
        // Also catches a failed open or prepare: stepping then gives no row, and the total stays
        // zero.
        if (bytes == 0)
            throw std::runtime_error("The catalogue is empty.");
    });
}

const Benchmark kMaterialPrintout{"material-printout", {.ratio = 10, .growth = 12}, PrintCatalogue, ReadCatalogue};

}  // namespace
}  // namespace korvel
