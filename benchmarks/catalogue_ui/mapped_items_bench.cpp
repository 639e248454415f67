// Opening Mapped Items on the large catalogue with its thirty branches, mapping one item and closing the window.
#include <QApplication>

#include "catalogue/ui/mapped_items_window.h"
#include "core/roles.h"
#include "data/open/databases.h"
#include "kit/benchmark.h"
#include "kit/catalogue_floor.h"
#include "kit/large_catalogue.h"
#include "kit/shop.h"
#include "platform/system/error.h"

namespace korvel {
namespace {

// Opens the Mapped Items window on the large catalogue, pastes one list number into the column of
// the last branch and closes the window, all within the measured time. The database is then read
// to see that the mapping was stored, and the table is emptied between runs so that exactly one
// match is expected.
void OpenMapAndClose(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop, trial.Size(kLargeCatalogueItems));
    shop.context.roles.adminMode = true;
    Connection& file = *shop.db.Files().matl;
    // OFFSET 7 takes the eighth list number in order, trimmed so that it can be compared with the
    // stored value.
    const QString mapped = file.Scalar("SELECT ListNo FROM Matl ORDER BY ListNo LIMIT 1 OFFSET 7").ToText().trimmed();
    trial.Measure(
        [&] {
            MappedItemsWindow window(shop.db);
            window.resize(1280, 720);
            window.show();
            QApplication::processEvents();
            // The reference points into the window's own column list. It stays usable after
            // close(), because the window is a local that lives until the lambda ends.
            const BranchColumn& last = window.Columns().Branches().back();
            window.ItemGrid().Focus().MoveToColumn(last.column);
            window.PasteIntoCell(mapped);
            window.close();
            QApplication::processEvents();
            if (window.Items().RecordCount() < trial.Size(kLargeCatalogueItems) / 2 ||
                file.Scalar("SELECT COUNT(*) FROM MappedListno WHERE " + last.field + " = ?", {mapped}).ToInt() != 1)
                throw Error("The window did not list the catalogue or store the mapping.");
        },
        [&] { file.Execute("DELETE FROM MappedListno"); });
}

const Benchmark kMappedItems{"mapped-items", {.ratio = 3, .growth = 12}, OpenMapAndClose, ReadCatalogueFloor};

}  // namespace
}  // namespace korvel
