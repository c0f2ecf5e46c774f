#pragma once
// The world in sectors: 32 × 32 sectors of 2048 × 2048 units, numbered row × 32 + column (0 to
// 1023). Positions are unsigned 16-bit world units.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::Support {

class ISector : public Framework::Common::Single<ISector> {
public:
    struct Position {
        std::uint16_t wX = 0;
        std::uint16_t wY = 0;
    };
    // A sector's bounds in units: x0 <= x < x1, y0 <= y < y1 (the far bounds of the last column
    // and row are 65536).
    struct Rect {
        std::uint32_t dwX0 = 0;
        std::uint32_t dwY0 = 0;
        std::uint32_t dwX1 = 0;
        std::uint32_t dwY1 = 0;
    };

    // The side of a sector and the number of sectors along each side of the world.
    static constexpr std::uint32_t kSide = 2048;
    static constexpr std::uint32_t kSectors = 32;

    virtual ~ISector() = default;
    // The sector holding the position: (y / 2048) × 32 + x / 2048.
    virtual std::uint16_t SectorOf(const Position& position) const = 0;
    // The sector's bounds; an index of 1024 or more is reported and taken as 1023.
    virtual Rect SectorRect(std::uint32_t index) const = 0;
    // True when the position lies outside the sector's bounds widened by the margin on every side
    // that is not the edge of the world.
    virtual bool IsOutside(std::uint32_t index, const Position& position) const = 0;
};

namespace Sector {

// The sector of an encoded position through the sector table; 0 while there is no table.
inline std::uint16_t GetSectorIndex(const ISector::Position& position)
{
    const ISector* sectors = ISector::GetInstance();
    return sectors != nullptr ? sectors->SectorOf(position) : 0;
}

} // namespace Sector

} // namespace Framework::Support
