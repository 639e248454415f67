// Finding the first piece of a list that is short enough, without walking the list.
#pragma once

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <vector>

namespace korvel {

class FirstFit {
public:
    explicit FirstFit(std::size_t count) : leaves_(std::bit_ceil(count)), shortest_(2 * leaves_, kGone) {}

    void Set(std::size_t place, double inches) {
        std::size_t node = leaves_ + place;
        shortest_[node] = inches;
        while ((node /= 2) > 0)
            shortest_[node] = std::min(shortest_[2 * node], shortest_[2 * node + 1]);
    }
    void Remove(std::size_t place) { Set(place, kGone); }

    std::optional<std::size_t> FirstUpTo(double inches) const {
        if (!(shortest_[1] <= inches))
            return std::nullopt;
        std::size_t node = 1;
        while (node < leaves_)
            node = shortest_[2 * node] <= inches ? 2 * node : 2 * node + 1;
        return node - leaves_;
    }

private:
    static constexpr double kGone = std::numeric_limits<double>::infinity();

    std::size_t leaves_;
    std::vector<double> shortest_;  ///< A binary tree: each node holds the shortest piece beneath it.
};

}  // namespace korvel
