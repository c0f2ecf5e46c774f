#include "share/logicprocess/loader/support/loaders.h"

#include <cstdint>
#include <cstring>

#include "framework/common/check.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicobject/support/itemupgrade/iflyweight.h"
#include "share/logicprocess/loader/rows.h"

namespace Framework::Loader::Support {

namespace {

struct ItemClass {
    const char* name;
    std::uint32_t code;
};

// The item class names of the upgrade table, compared exactly.
constexpr ItemClass kItemClasses[] = {
    {"SHORT_SWORD", 1024}, {"SWORD", 1025},     {"LONG_SWORD", 1026}, {"GREAT_SWORD", 1027}, {"SPEAR", 1028},
    {"POLEARM", 1029},     {"MACE", 1030},      {"GREAT_MACE", 1031}, {"AX", 1032},          {"GREAT_AX", 1033},
    {"BOW", 1034},         {"CROSS_BOW", 1035}, {"STAFF", 1036},      {"WAND", 1037},        {"SHIELD", 1038},
    {"TWIN_SWORD", 1041},  {"HELMET", 1280},    {"COAT", 1281},       {"PANTS", 1282},       {"BOOTS", 1283},
    {"GLOVES", 1284},
};

// The code of the class name; an unknown name is reported and gives 0.
std::uint32_t ItemClassCode(const char* name)
{
    for (const ItemClass& itemClass : kItemClasses) {
        if (std::strcmp(itemClass.name, name) == 0)
            return itemClass.code;
    }
    System::DebugOutput(
        Util::Format("Item Upgrade Table에 아이템코드 명이 적절하지 않습니다...\n코드명 : %s\n", name).c_str());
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
