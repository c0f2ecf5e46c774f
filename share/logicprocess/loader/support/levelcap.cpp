/*
 * Loads the "LevelCap" table: LoadRows applies the fill lambda to the data rows, which converts
 * nine columns into a Stock and packs the last three into one colour value.
 */
#include "share/logicprocess/loader/support/loaders.h"

#include <cstdint>

#include "share/logicobject/support/levelcap/iflyweight.h"
#include "share/logicprocess/loader/rows.h"

namespace Framework::Loader::Support {

void LevelCap::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Support::LevelCap::IFlyweight;
    const auto fill = [](const Framework::Support::ITable& table, std::uint32_t row, IFlyweight::Stock& stock) {
        stock.wIndex = Cut<std::uint16_t>(table, row, 0);
        stock.nLow = table.GetInt(row, 1);
        stock.nHigh = table.GetInt(row, 2);
        stock.byValue = Cut<std::uint8_t>(table, row, 3);
        stock.byFlag[0] = table.GetBool(row, 4) ? 1 : 0;
        stock.byFlag[1] = table.GetBool(row, 5) ? 1 : 0;
        const std::uint32_t red = Cut<std::uint8_t>(table, row, 6);
        const std::uint32_t green = Cut<std::uint8_t>(table, row, 7);
        const std::uint32_t blue = Cut<std::uint8_t>(table, row, 8);
        // Alpha is fixed at 255. Each channel was cut to a byte, so the sums cannot carry into a
        // neighbour: 255, 128, 0 gives 0xFFFF8000.
        stock.dwColour = 0xFF000000u + (red << 16) + (green << 8) + blue;
    };
    LoadRows<IFlyweight>("LevelCap", reader, Rows::Keyed, fill);
}

} // namespace Framework::Loader::Support
