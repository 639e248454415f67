// Everything that the line check asks the catalogue about an item, for the lines of a very large job.
#include "data/catalogue/catalogue.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/nipple_lookups.h"
#include "kit/benchmark.h"
#include "kit/large_catalogue.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "platform/system/error.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

// This does not go through Trial::Size, so the full size and the tenth check equally many lines
// and differ only in the catalogue.
constexpr int kLines = 5000;
constexpr int kMissEvery = 10;
constexpr int kBranch = 1;

// From all over the catalogue and in no order, which is harder on the processor's caches than any real job.
std::vector<ItemKey> MixedLines(const Rows& items) {
    constexpr std::size_t kStride = 7919;
    std::vector<ItemKey> lines;
    for (int line = 0; line < kLines; ++line) {
        // With 10000 items, the first lines take items 0, 7919 and 5838. The list of items must
        // not be empty, as its size is the divisor.
        lines.push_back(ItemKey::Of(items[line * kStride % items.size()]));
        if (line % kMissEvery == 0)
            lines.back().size1 = "77";
    }
    return lines;
}

// Counts how many of eight lookups fail, from 0 to 8. Adding the results, unlike joining them with
// ||, makes every lookup run even after one has failed.
int Problems(const TModDB& db, const ItemKey& item, double inches) {
    const MaterialMatch match = db.Materials();
    const NippleRequest nipple{.abbr = item.abbr,
                               .finish = item.finish,
                               .size = item.size1,
                               .inches = inches,
                               .pipeCode = "PD4021",
                               .branch = kBranch,
                               .endOp = "TT"};
    return !match.FindMatlAbbrSize1(item) + !match.FindMatlAbbrSize2(item, false) + !match.FindMatlAbbrSize3(item) +
           !match.FindMatlAssembly(item, kBranch) + !match.FindMatlAbbrSize4(item) + !match.FindMatlItem(item) +
           !match.FinishesInMatl(item) + !db.Nipples().FindMatlForLine(nipple).Found();
}

void MatchLines(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop, trial.Size(kLargeCatalogueItems));
    const std::vector<ItemKey> lines = MixedLines(shop.db.Tables().Table(cat::Matl::kTable));
    trial.Measure([&] {
        int problems = 0;
        for (int line = 0; line < kLines; ++line)
            problems += Problems(shop.db, lines[line], line % 13 * 0.5);
        if (problems < kLines / kMissEvery)
            throw Error("The lines with a wrong size were not noticed.");
    });
}

// As the number of lines is fixed, a catalogue ten times larger may at most double the time.
const Benchmark kMatch{"catalogue-match", {.ratio = 3, .growth = 2}, MatchLines, LargeJobFloor};

}  // namespace
}  // namespace korvel
