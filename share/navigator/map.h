#pragma once
// The path grid: one cell per ground cell, each with its movable flag.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/navigator/pathfind/mapnode.h"

namespace Framework::Navigator {

class IMap : public Framework::Common::Single<IMap> {
public:
    // One cell: a word the grid keeps for its filler and never reads, and the movable byte (1
    // movable, 0 blocked).
    struct Cell {
        std::uint32_t word = 0;
        std::uint8_t movable = 0;
    };
    // The grid's size in cells; neither side exceeds kMaxSide.
    struct Size {
        std::uint16_t width = 0;
        std::uint16_t height = 0;
    };
    static constexpr std::uint16_t kMaxSide = 512;

    virtual ~IMap() = default;
    // Records the size (each side taken as at most kMaxSide) and makes every cell inside it
    // movable.
    virtual void Initialize(const Size& size) = 0;
    // The size last given to Initialize.
    virtual Size GetSize() const = 0;
    // Stores the whole cell when it lies inside the size; otherwise does nothing.
    virtual void SetCell(const PathFind::MapNode& node, const Cell& cell) = 0;
    // The cell when it lies inside the size, otherwise cell (0, 0).
    virtual Cell GetCell(const PathFind::MapNode& node) const = 0;
};

} // namespace Framework::Navigator
