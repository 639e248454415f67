// Opening the bin-location grid on the large catalogue with its thirty branches and scrolling it from top to
// bottom.
#include <QApplication>
#include <QScrollBar>

#include "catalogue/ui/shop_grid_bins.h"
#include "core/roles.h"
#include "kit/benchmark.h"
#include "kit/catalogue_floor.h"
#include "kit/large_catalogue.h"
#include "kit/shop.h"
#include "platform/system/error.h"

namespace korvel {
namespace {

constexpr int kScrollSteps = 40;

void OpenAndScroll(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop, trial.Size(kLargeCatalogueItems));
    shop.context.roles.adminMode = true;
    trial.Measure([&] {
        BinGridEditor window(shop.db);
        window.resize(1280, 720);
        window.show();
        QApplication::processEvents();
        Grid& grid = window.TableGrid();
        QScrollBar& bar = *grid.verticalScrollBar();
        for (int step = 1; step <= kScrollSteps; ++step) {
            bar.setValue(bar.maximum() * step / kScrollSteps);
            grid.viewport()->repaint();
        }
        if (window.Rows().RecordCount() < trial.Size(kLargeCatalogueItems) / 2 ||
            window.Columns().Branches().size() < kLargeCatalogueBranches - 2)
            throw Error("The window did not list the catalogue's stock at every branch.");
        window.hide();
    });
}

const Benchmark kBinGrid{"bin-grid", {.ratio = 3}, OpenAndScroll, ReadCatalogueFloor};

}  // namespace
}  // namespace korvel
