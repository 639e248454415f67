// Checking that every item of the large catalogue has its rows in the shop data.
#include "catalogue/material/list_no_carry.h"
#include "data/open/databases.h"
#include "kit/benchmark.h"
#include "kit/catalogue_floor.h"
#include "kit/large_catalogue.h"
#include "kit/shop.h"
#include "platform/system/error.h"

namespace korvel {
namespace {

void CheckInclusion(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop, trial.Size(kLargeCatalogueItems));
    MaterialMarks filed;
    MarkListNosAsFiled(shop.db, filed);
    trial.Measure([&] {
        MaterialMarks marks;
        CheckInclusionInTables(shop.db, marks);
    });
}

const Benchmark kInclusion{"inclusion-check", {.ratio = 5, .growth = 12}, CheckInclusion, ReadCatalogueFloor};

}  // namespace
}  // namespace korvel
