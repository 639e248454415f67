/*
 * Times plain SQLite as it steps through the Matl table in ListNo order and fetches each value.
 * The catalogue is grown, the file opened and the query prepared off the clock, so the figure
 * holds only the reading.
 */
#include "kit/catalogue_floor.h"

#include <sqlite3.h>

#include <stdexcept>

#include "data/open/databases.h"
#include "kit/benchmark.h"
#include "kit/large_catalogue.h"
#include "kit/shop.h"
#include "platform/system/paths.h"

namespace korvel {

void ReadCatalogueFloor(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop, trial.Size(kLargeCatalogueItems));
    sqlite3* file = nullptr;
    sqlite3_open_v2(LocalPath(shop.db.Files().matl->Path()).toUtf8(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(file, "SELECT * FROM Matl ORDER BY ListNo", -1, &query, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(file));
    const int columns = sqlite3_column_count(query);
    trial.Measure([&] {
        while (sqlite3_step(query) == SQLITE_ROW) {
            for (int column = 0; column < columns; ++column) {
                if (sqlite3_column_type(query, column) == SQLITE_TEXT)
                    sqlite3_column_text(query, column);
                else
                    sqlite3_column_double(query, column);
            }
        }
        // Rewinds the query, so that the next repeat begins at the first row with the same
        // prepared statement.
        sqlite3_reset(query);
    });
    // The statement goes first, since sqlite3_close refuses while one is still open.
    sqlite3_finalize(query);
    sqlite3_close(file);
}

}  // namespace korvel
