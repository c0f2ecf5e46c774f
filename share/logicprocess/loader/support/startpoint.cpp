/*
 * Loads the "StartPoint" table: LoadRows passes the data rows to the fill lambda, which cuts
 * columns 0 to 2 to 16 bits, the first as the index and the other two as a pair of values.
 */
#include "share/logicprocess/loader/support/loaders.h"

#include <cstdint>

#include "share/logicobject/support/startpoint/iflyweight.h"
#include "share/logicprocess/loader/rows.h"

namespace Framework::Loader::Support {

void StartPoint::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Support::StartPoint::IFlyweight;
    const auto fill = [](const Framework::Support::ITable& table, std::uint32_t row, IFlyweight::Stock& stock) {
        stock.wIndex = Cut<std::uint16_t>(table, row, 0);
        stock.wValue[0] = Cut<std::uint16_t>(table, row, 1);
        stock.wValue[1] = Cut<std::uint16_t>(table, row, 2);
    };
    LoadRows<IFlyweight>("StartPoint", reader, Rows::Keyed, fill);
}

} // namespace Framework::Loader::Support
