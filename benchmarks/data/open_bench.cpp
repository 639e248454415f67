// An everyday start on the large catalogue, against plain SQLite reading its tables.
#include <sqlite3.h>

#include "data/mod_db.h"
#include "data/open/open_databases.h"
#include "kit/benchmark.h"
#include "kit/installation.h"
#include "kit/large_catalogue.h"
#include "platform/db/connection.h"

namespace korvel {
namespace {

void Open(Trial& trial) {
    Installation shop;
    GrowCatalogue(shop.folder.Path("Matl.mdb"), trial.Size(kLargeCatalogueItems));
    const TModDB db(shop.context);
    const auto start = [&] {
        if (!OpenDatabases(db) || !OpenSketchImages(db) || !OpenSorting(db))
            throw std::runtime_error("The databases do not open.");
    };
    // One opening and closing off the clock, so that work needed only at the first start on the
    // new files stays out of the figures.
    start();
    CloseDatabases(db);
    // Closing is the `prepare` step, so each repeat opens everything anew and the closing is not
    // timed.
    trial.Measure(start, [&] { CloseDatabases(db); });
}

void ReadEveryValue(sqlite3* file, const QString& table) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(file, ("SELECT * FROM " + QuoteName(table)).toUtf8(), -1, &query, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(file));
    const int columns = sqlite3_column_count(query);
    while (sqlite3_step(query) == SQLITE_ROW) {
        for (int column = 0; column < columns; ++column) {
            // Text is fetched as text and other values as doubles, so that SQLite is not made to
            // turn numbers into text. Nulls have nothing to fetch.
            if (const int type = sqlite3_column_type(query, column); type == SQLITE_TEXT)
                sqlite3_column_text(query, column);
            else if (type != SQLITE_NULL)
                sqlite3_column_double(query, column);
        }
    }
    // The statement must be finalised before ReadPlainly closes the file, because sqlite3_close
    // refuses while one is still open.
    sqlite3_finalize(query);
}

void ReadPlainly(Trial& trial) {
    Installation shop;
    GrowCatalogue(shop.folder.Path("Matl.mdb"), trial.Size(kLargeCatalogueItems));
    const QStringList tables = Connection(shop.folder.Path("Matl.mdb")).Tables();
    trial.Measure([&] {
        sqlite3* file = nullptr;
        // Opened within the measured work, as the trial it is compared with also pays for opening
        // its files.
        sqlite3_open_v2(shop.folder.Local("Matl.mdb").toUtf8(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        for (const QString& table : tables)
            ReadEveryValue(file, table);
        sqlite3_close(file);
    });
}

// Growth has no limit here, so it is printed but cannot count as a miss.
const Benchmark kOpen{"open-databases", {.ratio = 4, .peakMb = 200}, Open, ReadPlainly};

}  // namespace
}  // namespace korvel
