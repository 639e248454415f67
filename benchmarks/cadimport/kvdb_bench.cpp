// Filling, checking and exporting the link file between the CAD program's parts catalogue and ours.
#include <sqlite3.h>

#include <optional>
#include <stdexcept>

#include "cadimport/translations/kvdb_links.h"
#include "core/folders.h"
#include "data/open/databases.h"
#include "kit/benchmark.h"
#include "kit/kvdb_files.h"
#include "kit/large_catalogue.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

namespace korvel {
namespace {

// Times the whole life of the link file: filling it from the parts catalogue, flagging bad
// entries, rebuilding links and exporting a reduced copy. RunAll works through Connection and the
// link functions, while ReadBothFloor reads both source catalogues with bare SQLite calls. Both
// set up the same two catalogues at the same size. The link file itself is made anew between runs,
// so each fill begins with a fresh file.
constexpr int kItems = 30'000;

/// As many parts as the catalogue has items, two sizes of each code, with a few rows of their lookups.
void FillPartsCatalogue(const QString& path, int items) {
    // This call creates the file and its tables, so it comes before the connection. Its eight
    // sizes match the range 1 to 8 used for the detail rows.
    MakePartsCatalogue(path, {"1", "2", "1¼", "1½", "2½", "3", "4", "6"});
    Connection parts(path);
    Transaction whole(parts);
    for (int item = 0; item < items; ++item) {
        // Two consecutive items share a code: items 6 and 7 are code 3 in sizes 7 and 8, items 8
        // and 9 are code 4 in sizes 1 and 2. The tblItem row is written only for the even item, so
        // once for each code.
        const int code = item / 2;
        if (item % 2 == 0)
            parts.Execute("INSERT INTO tblItem VALUES (?, ?, ?, 0, 0)",
                          {code, QString("Part %1").arg(code), code % 3 ? 1 : 7});
        parts.Execute("INSERT INTO tblItemDetail VALUES (?, ?)", {code, 1 + item % 8});
    }
    whole.Commit();
}

void RunAll(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop, trial.Size(kItems));
    const QString folder = shop.context.folders.dataFolder;
    FillPartsCatalogue(folder + kPartsFileName, trial.Size(kItems));
    MakeFolder(folder + "KVDB_Web\\");
    Connection parts(folder + kPartsFileName, OpenMode::ReadOnly);
    // Empty until the second lambda has run, yet the measured one dereferences it at once, so the
    // second must run before each measurement.
    std::optional<Connection> kvdb;
    Connection& matl = *shop.db.Files().matl;
    trial.Measure(
        [&] {
            // The order matters: the flagging, the rebuilding and the export work on what this
            // call puts into the link file.
            UpdateFromParts(*kvdb, parts, true);
            FlagMissingMatl(shop.db, matl, *kvdb);
            FlagBadListNo(shop.db, *kvdb);
            FlagBadItemCode(*kvdb, parts);
            VerifyAndRebuildLinks(shop.db, *kvdb);
            if (!ExportReducedKvdb(shop.db, matl, *kvdb, parts, folder + "KVDB_Web\\"))
                throw std::runtime_error("The export was refused.");
        },
        [&] {
            // Closes the old connection before its file is made again; the new one is opened only
            // when that file is complete.
            kvdb.reset();
            MakeKvdbFile(folder + kKvdbFileName);
            kvdb.emplace(folder + kKvdbFileName);
        });
}

/// Plain SQLite reading every row of both catalogues.
void ReadBothFloor(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop, trial.Size(kItems));
    const QString partsPath = shop.context.folders.dataFolder + kPartsFileName;
    FillPartsCatalogue(partsPath, trial.Size(kItems));
    const auto readAll = [](const QString& path, const char* sql) {
        sqlite3* file = nullptr;
        // NOMUTEX drops SQLite's own locking on the connection, which is fine while a single
        // thread uses it, as here.
        sqlite3_open_v2(LocalPath(path).toUtf8(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(file, sql, -1, &query, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(file));
        const int columns = sqlite3_column_count(query);
        // Asking for each column as text makes SQLite decode and convert the value; stepping alone
        // would leave much of that work undone.
        while (sqlite3_step(query) == SQLITE_ROW)
            for (int column = 0; column < columns; ++column)
                sqlite3_column_text(query, column);
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // one.
        sqlite3_finalize(query);
        sqlite3_close(file);
    };
    trial.Measure([&] {
        readAll(shop.db.Files().matl->Path(), "SELECT * FROM Matl ORDER BY ListNo");
        readAll(partsPath,
                "SELECT * FROM tblItemDetail d LEFT JOIN tblItem i ON d.ItemCode = i.ItemCode"
                " ORDER BY d.ItemCode, d.ItemSize");
    });
}

}  // namespace

// A const at namespace scope has internal linkage, so the name stays private to this source even
// outside the unnamed namespace.
const Benchmark kKvdbPopulate{"kvdb-populate", {.ratio = 10, .growth = 12}, RunAll, ReadBothFloor};

}  // namespace korvel
