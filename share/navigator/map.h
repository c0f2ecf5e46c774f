#pragma once
// The path grid: one cell per map cell, free and passable or not.

#include <cstdint>
#include <vector>

#include "framework/common/singleton.h"

namespace Framework::Navigator {

class IMap : public Framework::Common::Single<IMap> {
public:
    virtual ~IMap() = default;
    // Records the size and makes every cell free and passable.
    virtual void SetSize(std::uint16_t width, std::uint16_t height) = 0;
    virtual std::uint16_t GetWidth() const = 0;
    virtual std::uint16_t GetHeight() const = 0;
    // True when the cell lies on the grid and is free and passable.
    virtual bool IsPassable(std::uint16_t x, std::uint16_t y) const = 0;
};

} // namespace Framework::Navigator
