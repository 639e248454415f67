// Opening the material window on the large catalogue and scrolling its items from top to bottom.
#include <QApplication>
#include <QScrollBar>

#include "catalogue/ui/material_window.h"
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
        TfrmMatl window(shop.db);
        window.resize(1014, 720);
        window.show();
        QApplication::processEvents();
        Grid& items = window.GridOf(MatlGrid::Matl);
        QScrollBar& bar = *items.verticalScrollBar();
        for (int step = 1; step <= kScrollSteps; ++step) {
            bar.setValue(bar.maximum() * step / kScrollSteps);
            items.viewport()->repaint();
        }
        if (window.RowsOf(MatlGrid::Matl).RecordCount() < trial.Size(kLargeCatalogueItems) / 2)
            throw Error("The window did not list the catalogue.");
        window.hide();
    });
}

const Benchmark kOpen{"material-window", {.ratio = 3}, OpenAndScroll, ReadCatalogueFloor};

}  // namespace
}  // namespace korvel
