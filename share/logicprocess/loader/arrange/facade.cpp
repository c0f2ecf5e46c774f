/*
 * Fills the warp table from its sheet. The lambda in Load maps five columns to one record,
 * LoadRows applies it to the rows, and the facade offers the loader under its index.
 */
#include "share/logicprocess/loader/arrange/facade.h"

#include <cstdint>

#include "share/logicobject/arrange/warp/iflyweight.h"
#include "share/logicprocess/loader/rows.h"

namespace Framework::Loader::Arrange {

void Warp::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Arrange::Warp::IFlyweight;
    const auto fill = [](const Framework::Support::ITable& table, std::uint32_t row, IFlyweight::Stock& stock) {
        // Cut takes the width of the target field, while column 4 is signed and read at full
        // width.
        stock.wIndex = Cut<std::uint16_t>(table, row, 0);
        stock.wLocation = Cut<std::uint16_t>(table, row, 1);
        stock.wWidth = Cut<std::uint16_t>(table, row, 2);
        stock.wHeight = Cut<std::uint16_t>(table, row, 3);
        stock.nValue = table.GetInt(row, 4);
    };
    LoadRows<IFlyweight>("Warp_Arrange", reader, Rows::Keyed, fill);
}

Facade::Provider::Provider()
{
    m_Loaders.Set(Index::Warp, new Warp);
    Register(this);
}

} // namespace Framework::Loader::Arrange
