// Opening the bin-location grid on the large catalogue with its thirty branches and scrolling it from top to
// bottom.
#include "catalogue/ui/shop_grid_bins.h"
#include "kit/benchmark.h"
#include "kit/catalogue_floor.h"
#include "kit/large_catalogue.h"
#include "kit/scrolling.h"
#include "kit/shop.h"
#include "platform/system/error.h"

namespace korvel {
namespace {

void OpenAndScroll(Trial& trial) {
    Shop shop;
    UseLargeCatalogueAsAdmin(shop, trial.Size(kLargeCatalogueItems));
    trial.Measure([&] {
        BinGridEditor window(shop.db);
        ShowAndScrollThrough(window, 1280, 720, window.TableGrid());
        if (window.Rows().RecordCount() < trial.Size(kLargeCatalogueItems) / 2 ||
            window.Columns().Branches().size() < kLargeCatalogueBranches - 2)
            throw Error("The window did not list the catalogue's stock at every branch.");
        window.hide();
    });
}

const Benchmark kBinGrid{"bin-grid", {.ratio = 3}, OpenAndScroll, ReadCatalogueFloor};

}  // namespace
}  // namespace korvel
