/*
 * Loads the "Location" table: LoadRows calls the fill lambda for the data rows, and the lambda
 * maps columns 0 to 5 by fixed position onto the fields of one Stock.
 */
#include "share/logicprocess/loader/support/loaders.h"

#include <cstdint>

#include "share/logicobject/support/location/iflyweight.h"
#include "share/logicprocess/loader/rows.h"

namespace Framework::Loader::Support {

void Location::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Support::Location::IFlyweight;
    // The column numbers are the table's layout, so a column inserted in the table shifts every
    // later number here.
    const auto fill = [](const Framework::Support::ITable& table, std::uint32_t row, IFlyweight::Stock& stock) {
        stock.wIndex = Cut<std::uint16_t>(table, row, 0);
        stock.strName = table.Cell(row, 1);
        stock.wMap = Cut<std::uint16_t>(table, row, 2);
        stock.wX = Cut<std::uint16_t>(table, row, 3);
        stock.wY = Cut<std::uint16_t>(table, row, 4);
        stock.wValue = Cut<std::uint16_t>(table, row, 5);
    };
    LoadRows<IFlyweight>("Location", reader, Rows::Keyed, fill);
}

} // namespace Framework::Loader::Support
