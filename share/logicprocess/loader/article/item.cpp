/*
 * Converts the item sheet into item records, one per row with a filled first cell. Load passes
 * each row through four readers, each with its own range of columns: common fields, wear bytes,
 * options, then combat values. No reader uses what another has stored, so they are tied together
 * by column numbers alone, and a column moved in the sheet must be moved here too. Columns 19, 20
 * and 27 are not read.
 */
#include <cstdint>
#include <cstring>

#include "framework/common/check.h"
#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicprocess/loader/article/loaders.h"
#include "share/logicprocess/loader/optioncode.h"
#include "share/logicprocess/loader/rows.h"

namespace Framework::Loader::Article {

namespace {

using Framework::Article::Item::STOCK;
using Framework::Support::ITable;

// The class mask from its text of binary digits, the first digit the highest bit: every '-' is
// dropped, then each character's value above '0' is OR-ed in and the mask doubled before the next.
std::uint32_t ClassMask(const char* text)
{
    // For "10-11" the mask goes 1, 2, 5, 11. An empty text gives 0, and with more than 32 digits
    // the first ones are shifted out at the top.
    std::uint32_t mask = 0;
    bool first = true;
    for (const char* at = text; *at != '\0'; ++at) {
        if (*at == '-')
            continue;
        if (!first)
            mask <<= 1;
        mask |= static_cast<std::uint32_t>(*at - '0');
        first = false;
    }
    return mask;
}

// Appends an element to a vector of its record.
template <typename Vector, typename Element>
void Append(Vector& vector, const Element& element)
{
    const std::uint32_t count = vector.GetCount();
    // Keeps the write inside the vector's fixed room; an element that finds it full is left out
    // without a report.
    if (count < Vector::Capacity()) {
        vector[count] = element;
        vector.SetSize(count + 1);
    }
}

// Columns 28 to 41: one byte each.
void ReadWearBytes(const ITable& table, std::uint32_t row, STOCK::Wear& wear)
{
    wear.byGrade = Cut<std::uint8_t>(table, row, 28);
    // Cut as a signed byte, like the size damage rates below, so it can be negative; the other
    // bytes here run from 0 to 255.
    wear.chSpeed = Cut<std::int8_t>(table, row, 29);
    wear.byCritical = Cut<std::uint8_t>(table, row, 30);
    wear.byValue31 = Cut<std::uint8_t>(table, row, 31);
    wear.byValue32 = Cut<std::uint8_t>(table, row, 32);
    // Sockets come from columns 33 to 36 and the size damage rates from 37 to 41.
    for (std::uint32_t i = 0; i < 4; ++i)
        wear.bySockets[i] = Cut<std::uint8_t>(table, row, 33 + i);
    for (std::uint32_t i = 0; i < 5; ++i)
        wear.chSizeDamageRate[i] = Cut<std::int8_t>(table, row, 37 + i);
}

// Columns 42 to 59: the fixed options (code, value) and the ranges of random options
// (lowest, highest level); pairs whose code or lowest level is 0 are passed over.
void ReadOptions(const ITable& table, std::uint32_t row, STOCK::Wear& wear)
{
    // Each pair takes two columns: k = 0 reads 42 and 43, k = 5 reads 52 and 53. Skipped pairs
    // leave no gap, so an option's place in the vector need not match its place in the sheet.
    for (std::uint32_t k = 0; k < 6; ++k) {
        const auto code = Cut<std::uint16_t>(table, row, 42 + 2 * k);
        const std::int32_t value = table.GetInt(row, 43 + 2 * k);
        if (code == 0)
            continue;
        // The report does not stop the pair, which is still appended with its code as read.
        if (code >= Framework::Loader::Option::kTotals)
            REPORT_CHECK();
        Append(wear.stStatic, STOCK::Wear::StaticOption{code, value});
    }
    // Pairs start at columns 54, 56 and 58. A range such as 5 to 3 is reported and still stored as
    // given.
    for (std::uint32_t k = 0; k < 3; ++k) {
        const auto lowest = Cut<std::uint16_t>(table, row, 54 + 2 * k);
        const auto highest = Cut<std::uint16_t>(table, row, 55 + 2 * k);
        if (lowest > highest)
            Framework::Common::ReportCheck(__FILE__, Item::kLineDynamicRange);
        if (lowest != 0)
            Append(wear.stDynamic, STOCK::Wear::DynamicOption{lowest, highest});
    }
}

// Columns 60 to 74.
void ReadCombat(const ITable& table, std::uint32_t row, STOCK::Wear& wear)
{
    // These cells are stored as read; unlike the random option ranges, the lowest and highest
    // values are not compared.
    wear.byUpgrade = Cut<std::uint8_t>(table, row, 60);
    wear.wPhysicalMin = Cut<std::uint16_t>(table, row, 61);
    wear.wPhysicalMax = Cut<std::uint16_t>(table, row, 62);
    wear.wMagicalMin = Cut<std::uint16_t>(table, row, 63);
    wear.wMagicalMax = Cut<std::uint16_t>(table, row, 64);
    wear.wDefenceMin = Cut<std::uint16_t>(table, row, 65);
    wear.wDefenceMax = Cut<std::uint16_t>(table, row, 66);
    wear.byBlocking = Cut<std::uint8_t>(table, row, 67);
    wear.byValue68 = Cut<std::uint8_t>(table, row, 68);
    wear.wRequiredStr = Cut<std::uint16_t>(table, row, 69);
    wear.wRequiredDex = Cut<std::uint16_t>(table, row, 70);
    wear.wRequiredSpr = Cut<std::uint16_t>(table, row, 71);
    wear.dwValue72 = Cut<std::uint32_t>(table, row, 72);
    wear.wValue73 = Cut<std::uint16_t>(table, row, 73);
    wear.wValue74 = Cut<std::uint16_t>(table, row, 74);
}

// Columns 0 to 26.
void ReadCommon(const ITable& table, std::uint32_t row, Framework::Article::Item::Stock& stock)
{
    STOCK& common = stock.stStock;
    stock.wIndex = Cut<std::uint16_t>(table, row, 0);
    table.GetString(row, 1, common.strName);
    common.dwNameColour = Cut<std::uint32_t>(table, row, 2);
    // Kept signed and in a local because the kind is used three times: as itself, as the upper
    // part of the type, and for the wear flag.
    const std::int32_t kind = table.GetInt(row, 3);
    common.dwKind = static_cast<std::uint32_t>(kind);
    // The kind sits above the low 8 bits and column 4 fills them: kind 2 with 5 gives 2 * 256 + 5
    // = 517. Column 4 has to stay below 256, or it would run into the kind's bits.
    common.dwType = static_cast<std::uint32_t>(kind) << 8 | Cut<std::uint32_t>(table, row, 4);
    common.dwStoneEffect = Cut<std::uint32_t>(table, row, 5);
    common.dwSound = Cut<std::uint32_t>(table, row, 6);
    common.dwClassMask = ClassMask(table.Cell(row, 7));
    common.dwValue8 = Cut<std::uint32_t>(table, row, 8);
    common.wValue = Cut<std::uint16_t>(table, row, 9);
    common.wValue10 = Cut<std::uint16_t>(table, row, 10);
    common.wRequiredLevel = Cut<std::uint16_t>(table, row, 11);
    common.dwPrice = Cut<std::uint32_t>(table, row, 12);
    common.byWidth = Cut<std::uint8_t>(table, row, 13);
    common.byHeight = Cut<std::uint8_t>(table, row, 14);
    common.byMaxStackCount = Cut<std::uint8_t>(table, row, 15);
    common.bStack = table.GetBool(row, 16) ? 1 : 0;
    common.byValue17 = Cut<std::uint8_t>(table, row, 17);
    common.byValue18 = Cut<std::uint8_t>(table, row, 18);
    // Three durability values, from columns 21 to 23.
    for (std::uint32_t i = 0; i < 3; ++i)
        common.wDurabilityMax[i] = Cut<std::uint16_t>(table, row, 21 + i);
    common.dwValue24 = Cut<std::uint32_t>(table, row, 24);
    common.dwValue25 = Cut<std::uint32_t>(table, row, 25);
    common.dwValue26 = Cut<std::uint32_t>(table, row, 26);
    // Kinds 0, 1 and 3 give 0 and any other number gives 1, so a new kind counts as wear unless it
    // is added here.
    stock.bWear = kind != 0 && kind != 1 && kind != 3 ? 1 : 0;
}

} // namespace

void Item::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Article::Item::IFlyweight;
    // The wear part is filled for every loaded row, even where ReadCommon sets bWear to 0, so
    // filled wear fields do not show that an item is worn.
    const auto fill = [](const ITable& table, std::uint32_t row, IFlyweight::Stock& stock) {
        ReadCommon(table, row, stock);
        ReadWearBytes(table, row, stock.stStock.stWear);
        ReadOptions(table, row, stock.stStock.stWear);
        ReadCombat(table, row, stock.stStock.stWear);
    };
    LoadRows<IFlyweight>("Item", reader, Rows::Keyed, fill);
}

} // namespace Framework::Loader::Article
