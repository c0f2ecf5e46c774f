#pragma once
// The sector division of the world.

#include <cstdint>

#include "share/logicobject/support/isector.h"

namespace Framework::Support::Sector {

class Provider final : public ISector {
public:
    // The widening of a sector's bounds for IsOutside, in units.
    static constexpr std::uint32_t kMargin = 819;

    // Registers the instance.
    Provider() { Register(this); }
    // Clears the instance.
    ~Provider() override { Unregister(); }

    std::uint16_t SectorOf(const Position& position) const override;
    Rect SectorRect(std::uint32_t index) const override;
    bool IsOutside(std::uint32_t index, const Position& position) const override;
};

} // namespace Framework::Support::Sector
