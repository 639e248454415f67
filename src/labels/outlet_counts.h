// How many outlets a job has welded, by the size of the pipe: the welding lines are scheduled by these.
#pragma once

#include <array>

namespace korvel {

class Connection;
class Row;
class TModDB;

enum class OutletGroup {
    Small,   ///< Below 2 1/2 inches.
    Middle,  ///< Up to 4.
    Large,
};
OutletGroup OutletGroupOf(const Row& pipe);

/// By `OutletGroup`. A slip-on flange counts as an outlet.
using OutletCounts = std::array<int, 3>;
OutletCounts CountOutletPieces(const TModDB& db, Connection& job);

}  // namespace korvel
