/*
 * Loads the combo table, turning each data row into one record of eight byte values taken from
 * columns 0 to 7.
 */
#include "share/logicprocess/loader/support/loaders.h"

#include <cstdint>

#include "share/logicobject/support/combo/iflyweight.h"
#include "share/logicprocess/loader/rows.h"

namespace Framework::Loader::Support {

void Combo::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Support::Combo::IFlyweight;
    const auto fill = [](const Framework::Support::ITable& table, std::uint32_t row, IFlyweight::Stock& stock) {
        for (std::uint32_t column = 0; column < 8; ++column)
            stock.byValue[column] = Cut<std::uint8_t>(table, row, column);
    };
    // Rows::All also converts a row whose column 0 is empty.
    LoadRows<IFlyweight>("Combo", reader, Rows::All, fill);
}

} // namespace Framework::Loader::Support
