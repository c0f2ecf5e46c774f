#pragma once
// The A* search over the path grid.

#include "share/navigator/pathfind/mapnode.h"

namespace Framework::Navigator::PathFind {

class AStarSearch {
public:
    // A search node: its cell and its cost. Ordered by cost (lower first), then by cell.
    struct Node {
        MapNode cell;
        float f = 0.0f;

        bool operator<(const Node& other) const
        {
            if (f != other.f)
                return f < other.f;
            return cell < other.cell;
        }
    };
};

} // namespace Framework::Navigator::PathFind
