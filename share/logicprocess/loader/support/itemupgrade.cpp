/*
 * Loads the "ItemUpgrade" table. LoadRows runs the fill lambda on the data rows, and the lambda
 * turns one row's cells into one Stock record. Column 0 holds a class name instead of a number, so
 * ItemClassCode resolves it against kTypeNames while the row is being converted.
 */
#include "share/logicprocess/loader/support/loaders.h"

#include <cstdint>
#include <cstring>

#include "framework/common/check.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicobject/support/itemupgrade/iflyweight.h"
#include "share/logicprocess/loader/rows.h"

namespace Framework::Loader::Support {

namespace {

// The code of the class name; an unknown name is reported and gives 0.
std::uint32_t ItemClassCode(const char* name)
{
    // A linear search with an exact, case-sensitive match; the first entry with the name wins.
    for (const Framework::Article::Item::TypeName& type : Framework::Article::Item::kTypeNames) {
        if (std::strcmp(type.name, name) == 0)
            return type.code;
    }
    System::DebugOutput(
        Util::Format("Item Upgrade Table에 아이템코드 명이 적절하지 않습니다...\n코드명 : %s\n", name).c_str());
    // The report does not drop the row: its other columns are still converted and stored beside
    // class code 0.
    Framework::Common::ReportCheck(__FILE__, ItemUpgrade::kLineUnknownClass);
    return 0;
}

} // namespace

void ItemUpgrade::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Support::ItemUpgrade::IFlyweight;
    const auto fill = [](const Framework::Support::ITable& table, std::uint32_t row, IFlyweight::Stock& stock) {
        stock.dwClass = ItemClassCode(table.Cell(row, 0));
        stock.wValue = Cut<std::uint16_t>(table, row, 1);
        stock.wMaterial = Cut<std::uint16_t>(table, row, 2);
        stock.nValue = table.GetInt(row, 3);
        stock.byValue[0] = Cut<std::uint8_t>(table, row, 4);
        stock.byValue[1] = Cut<std::uint8_t>(table, row, 5);
    };
    LoadRows<IFlyweight>("ItemUpgrade", reader, Rows::Keyed, fill);
}

} // namespace Framework::Loader::Support
