/*
 * Divides the square world into a row-major grid of square sectors and converts between positions,
 * sector numbers and bounds. IsOutside builds on SectorRect, so a number past the grid is reported
 * and then tested against the last sector.
 */
#include "share/logicobject/support/sector/provider.h"

#include "module/system/runtime.h"
#include "module/system/util/util.h"

namespace Framework::Support::Sector {

namespace {

// The far edge of the world.
constexpr std::uint32_t kWorld = ISector::kSide * ISector::kSectors;

} // namespace

std::uint16_t Provider::SectorOf(const Position& position) const
{
    return static_cast<std::uint16_t>((position.wY / kSide) * kSectors + position.wX / kSide);
}

ISector::Rect Provider::SectorRect(std::uint32_t index) const
{
    if (index >= kSectors * kSectors) {
        System::DebugOutput(Util::Format("Sector Overflow - Secter Index : %d\n", static_cast<int>(index)).c_str());
        index = kSectors * kSectors - 1;
    }
    const std::uint32_t column = index % kSectors;
    const std::uint32_t row = index / kSectors;
    return Rect{column * kSide, row * kSide, (column + 1) * kSide, (row + 1) * kSide};
}

bool Provider::IsOutside(std::uint32_t index, const Position& position) const
{
    const Rect rect = SectorRect(index);
    // The bounds grow by kMargin only on sides that face another sector, so a position just across
    // such a border still counts as inside. An edge at 0 stays, since subtracting from it would
    // wrap the unsigned value.
    const std::uint32_t x0 = rect.dwX0 > 0 ? rect.dwX0 - kMargin : 0;
    const std::uint32_t y0 = rect.dwY0 > 0 ? rect.dwY0 - kMargin : 0;
    const std::uint32_t x1 = rect.dwX1 < kWorld ? rect.dwX1 + kMargin : kWorld;
    const std::uint32_t y1 = rect.dwY1 < kWorld ? rect.dwY1 + kMargin : kWorld;
    return position.wX < x0 || position.wX >= x1 || position.wY < y0 || position.wY >= y1;
}

} // namespace Framework::Support::Sector
