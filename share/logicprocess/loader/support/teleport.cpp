/*
 * Loads the "Teleport" table, whose rows vary in length: the fill lambda reads the destination
 * count from column 2, sizes the unit array to it and then reads that many groups of five columns.
 */
#include "share/logicprocess/loader/support/loaders.h"

#include <cstdint>

#include "share/logicobject/support/teleport/iflyweight.h"
#include "share/logicprocess/loader/rows.h"

namespace Framework::Loader::Support {

void Teleport::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Support::Teleport::IFlyweight;
    const auto fill = [](const Framework::Support::ITable& table, std::uint32_t row, IFlyweight::Stock& stock) {
        stock.wIndex = Cut<std::uint16_t>(table, row, 0);
        stock.wTitle = Cut<std::uint16_t>(table, row, 1);
        stock.byUnitCount = CountOf<std::uint8_t>(table, row, 2, IFlyweight::Stock::kUnits, __FILE__, __LINE__);
        // Uses the count already limited to kUnits, and must come before the loop, which indexes
        // the array.
        stock.stUnit.SetSize(stock.byUnitCount);
        for (std::uint32_t u = 0; u < stock.byUnitCount; ++u) {
            IFlyweight::Stock::Unit& unit = stock.stUnit[u];
            // Destination 0 takes columns 3 to 7 and destination 1 columns 8 to 12; the eighth
            // would end at column 42.
            const std::uint32_t first = 3 + 5 * u;
            unit.wDestination = Cut<std::uint16_t>(table, row, first);
            unit.wLocation = Cut<std::uint16_t>(table, row, first + 1);
            unit.wText = Cut<std::uint16_t>(table, row, first + 2);
            unit.dwCost = Cut<std::uint32_t>(table, row, first + 3);
            unit.wLevel = Cut<std::uint16_t>(table, row, first + 4);
        }
    };
    LoadRows<IFlyweight>("Teleport", reader, Rows::Keyed, fill);
}

} // namespace Framework::Loader::Support
