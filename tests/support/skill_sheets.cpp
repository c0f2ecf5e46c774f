/*
 * Builds a skill row directly in memory, giving every level the same cast, combo range and
 * cooldown.
 */
#include "skill_sheets.h"

SkillServices::Row::Stock SkillServices::MakeRow(std::uint16_t index, std::uint32_t type, std::uint32_t levelCount,
                                                 std::uint32_t cast, std::uint8_t first, std::uint8_t last,
                                                 std::uint32_t cool, const std::vector<std::uint32_t>& ticks)
{
    Row::Stock stock;
    stock.wIndex = index;
    stock.dwType = type;
    stock.dwClassMask = Row::ClassBit(0) | Row::ClassBit(1) | Row::ClassBit(2) | Row::ClassBit(3);
    // The smaller of 22 and Row::kStyles; each slot then holds its own index as style code.
    stock.vStyles.SetSize(22 < Row::kStyles ? 22 : Row::kStyles);
    for (std::uint32_t s = 0; s < stock.vStyles.GetCount(); ++s)
        stock.vStyles[s] = static_cast<Framework::Article::IStyle::Code>(s);
    stock.vLevels.SetSize(levelCount);
    for (std::uint32_t l = 0; l < levelCount; ++l) {
        auto& level = stock.vLevels[l];
        level.stCast.dwTimeTick = cast;
        level.byStartCombo = first;
        level.byEndCombo = last;
        level.dwCoolTick = cool;
    }
    // Ticks {300, 200} set steps 0 and 1 and leave later steps as they were; entries from
    // Row::kCombos on are ignored.
    for (std::uint32_t n = 0; n < ticks.size() && n < Row::kCombos; ++n)
        stock.aCombos[n].stTiming.dwTimeTick = ticks[n];
    return stock;
}
