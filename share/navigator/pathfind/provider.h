#pragma once
// The path finder on the path grid (the IMap instance): a straight line first, an A* search with
// line-of-sight pruning when it is blocked.

#include <cstdint>
#include <vector>

#include "share/navigator/pathfind/astarsearch.h"
#include "share/navigator/pathfind/mapnode.h"
#include "share/navigator/pathfinder.h"

namespace Framework::Navigator::PathFind {

class Provider final : public IPathFinder {
public:
    // Steps a search may take before it gives up.
    static constexpr std::uint32_t kStepLimit = 2000;

    Provider();
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    bool FindPath(const PosFloat& from, const PosFloat& to, Path& out) override;
    bool MoveStep(const PosCell& from, const PosCell& to, PosCell& out, std::uint8_t mode) override;

private:
    bool Search(const MapNode& start, const MapNode& goal);
    void Prune();
    // Whether a move may enter the cell: mode 1's start and end cells always, otherwise a movable
    // byte of exactly 1 (any non-zero one with anyMovable).
    bool Passes(const MapNode& cell, bool anyMovable = false) const;
    bool Walk(bool alongX, const PosCell& from, const PosCell& to, PosCell& hit) const;

    std::vector<PosFloat> m_WayPoints; // the found path's way points, in path order
    AStarSearch m_Search;
    std::uint8_t m_byMode = 0;
    MapNode m_StartCell;
    MapNode m_EndCell;
};

} // namespace Framework::Navigator::PathFind
