#pragma once
// A cell of the path grid, as a key.

#include <cstdint>
#include <tuple>

namespace Framework::Navigator::PathFind {

// Ordered by x, then y.
struct MapNode {
    std::uint16_t x = 0;
    std::uint16_t y = 0;

    bool operator<(const MapNode& other) const { return std::tie(x, y) < std::tie(other.x, other.y); }
};

} // namespace Framework::Navigator::PathFind
