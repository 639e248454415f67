/*
 * Assigns pieces to stock rods by filling one rod completely before starting the next, with the
 * uncut pieces held longest first.
 */
#include "data/worktable/stock_rods.h"

#include <map>

namespace korvel {

StockRodPlan PackStockRods(const std::vector<double>& inches, double stockInches) {
    constexpr double kSlack = 0.001;  // So that a piece of exactly the remaining length fits.
    std::multimap<double, std::size_t, std::greater<>> uncut;
    for (std::size_t piece = 0; piece < inches.size(); ++piece)
        uncut.emplace_hint(uncut.end(), inches[piece], piece);

    StockRodPlan plan{.rodOfPiece = std::vector<int>(inches.size())};
    while (!uncut.empty()) {
        ++plan.rods;
        double free = std::max(stockInches, uncut.begin()->first) + kSlack;
        // Finds the longest piece not above what is left: from 120 inches, pieces of 70, 60 and 50
        // give 70 and 50, then 60.
        for (auto next = uncut.begin(); next != uncut.end(); next = uncut.lower_bound(free)) {
            free -= next->first;
            plan.rodOfPiece[next->second] = plan.rods;
            uncut.erase(next);
        }
    }
    return plan;
}

}  // namespace korvel
