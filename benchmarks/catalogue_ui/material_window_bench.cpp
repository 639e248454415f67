// Opening the material window on the large catalogue and scrolling its items from top to bottom.
#include "catalogue/ui/material_window.h"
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
        TfrmMatl window(shop.db);
        ShowAndScrollThrough(window, 1014, 720, window.GridOf(MatlGrid::Matl));
        if (window.RowsOf(MatlGrid::Matl).RecordCount() < trial.Size(kLargeCatalogueItems) / 2)
            throw Error("The window did not list the catalogue.");
        window.hide();
    });
}

const Benchmark kOpen{"material-window", {.ratio = 3}, OpenAndScroll, ReadCatalogueFloor};

}  // namespace
}  // namespace korvel
