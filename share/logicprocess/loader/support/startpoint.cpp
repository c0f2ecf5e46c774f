#include "share/logicprocess/loader/support/loaders.h"

#include <cstdint>

#include "share/logicobject/support/startpoint/iflyweight.h"
#include "share/logicprocess/loader/rows.h"

namespace Framework::Loader::Support {

void StartPoint::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Support::StartPoint::IFlyweight;
    LoadRows<IFlyweight>("StartPoint", reader, Rows::Keyed,
                         [](const auto& table, std::uint32_t row, IFlyweight::Stock& stock) {
                             stock.wIndex = Cut<std::uint16_t>(table, row, 0);
                             stock.wValue[0] = Cut<std::uint16_t>(table, row, 1);
                             stock.wValue[1] = Cut<std::uint16_t>(table, row, 2);
                         });
}

} // namespace Framework::Loader::Support
