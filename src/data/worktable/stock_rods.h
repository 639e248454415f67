// Which stock rod each piece of hanger rod is cut from. The tally's counts depend on this very way of packing.
#pragma once

#include <vector>

namespace korvel {

struct StockRodPlan {
    std::vector<int> rodOfPiece;  ///< From 1.
    int rods = 0;
};

/// Takes the pieces in turn, and fills what is left of a rod with the longest that still fits.
/// `inches` is in descending order. A piece longer than the stock gets a rod of its own.
StockRodPlan PackStockRods(const std::vector<double>& inches, double stockInches);

}  // namespace korvel
