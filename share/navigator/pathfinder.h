#pragma once
// The path finder: way points around blocked cells of the path grid, and how far a straight move
// gets before it crosses one.

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/common/vector.h"

namespace Framework::Navigator {

// A position on the ground plane in grid units; its cell is (trunc(x), trunc(y)).
struct PosFloat {
    float x = 0.0f;
    float y = 0.0f;
};

// A position together with its cell; the caller fills the cell (normally the truncated position).
struct PosCell {
    std::uint16_t cellX = 0;
    std::uint16_t cellY = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// A path: at most 256 way points and their count.
using Path = Framework::Common::Vector<256, PosFloat>;

class IPathFinder : public Framework::Common::Single<IPathFinder> {
public:
    virtual ~IPathFinder() = default;
    // Fills out with from, the way points between and to, and answers true; answers false with out
    // empty when the start or goal cell is blocked or no path of at most 129 cells is found within
    // the search's step limit. A successful path holds at least two points.
    virtual bool FindPath(const PosFloat& from, const PosFloat& to, Path& out) = 0;
    // Moves straight from `from` toward `to`: false with out = to when no blocked cell is crossed,
    // true with out = the point where the move stops (out = from when from's cell is blocked).
    // Mode 1 lets the cells of from and to count as movable whatever the grid holds.
    virtual bool MoveStep(const PosCell& from, const PosCell& to, PosCell& out, std::uint8_t mode) = 0;
};

} // namespace Framework::Navigator
