/*
 * Fills one SheetGrid with a whole skill: index values at the top, combo steps with the style
 * codes beside them, then a block of rows for each level. The row and column numbers here and in
 * the header fix the layout, so the title arrays, the loop bounds and the cell positions must
 * change together. Cells that are not set stay "0".
 */
#include "skill_sheet.h"

namespace {

// Title i goes to row 1 + i, so the order here is the row order: "Description" is entry 12 and
// lands in row 13, which is kDescriptionRow.
constexpr const char* kIndexTitles[] = {
    "Index",  "MaxLevel",  "MaxStyleCode", "Name",      "Distance",     "TypeFlag",    "PCClassFlag",
    "Target", "IconIndex", "IconPosX",     "IconPosY",  "IconTabIndex", "Description", "ActionType",
    "ReadyActionStyle",  "ReadyActionIndex",  "ReadyActionTimeTick",  "ReadyEffectID",  "ReadySceneID",
    "ReadyEffectTime",   "ChargeActionStyle", "ChargeActionIndex",    "ChargeActionTimeTick",
    "ChargeEffectID",    "ChargeSceneID",     "ChargeEffectTime",
};
constexpr const char* kComboTitles[] = {
    "ComboIndex", "ActionType", "Style", "ActionIndex", "TimeTick", "EffectID", "SceneID",
    "EffectTime", "ResultCode", "Arg1",  "Arg2",        "Arg3",     "Arg4",     "Arg5",
    "Arg6",       "Arg7",       "ResultEffectID", "ResultSceneID", "ResultEffectTime",
};
constexpr const char* kLevelTitles[] = {
    "LevelIndex", "SPCostLevelUp", "PCLevel",    "MaxOption",  "OptionIndex",      "OptionCode",       "OptionValue",
    "MaxRequire", "ReqIndex",      "Index",      "Level",      "CastTick",         "CoolTick",         "StartComboIndex",
    "EndComboIndex", "ResourceHP", "ResourceMP", "ResourceItemCode", "ResourceItemCount",
};

// 19 combo titles and the two style code columns.
constexpr std::uint32_t kSkillColumns = 21;
constexpr std::uint32_t kComboTitleRow = 30;
// Combo rows run from 31 to 180, which keeps them above the level titles in row 183.
constexpr std::uint32_t kCombos = 150;

} // namespace

SheetGrid SkillSheet::Grid() const
{
    const auto levelRows = static_cast<std::uint32_t>(levels.size()) * kRowsPerLevel;
    SheetGrid grid(kFirstLevelRow + levelRows, kSkillColumns);
    for (std::uint32_t i = 0; i < 26; ++i)
        grid.Set(1 + i, 0, kIndexTitles[i]);
    // The level count is made signed before 1 is taken off, so an empty list gives -1 and does not
    // wrap.
    grid.Set(1, 1, index)
        .Set(2, 1, static_cast<long long>(levels.size()) - 1)
        .Set(3, 1, static_cast<long long>(styles.size()))
        .Set(4, 1, name)
        .Set(6, 1, type)
        .Set(7, 1, pcClass)
        .Set(8, 1, target)
        .Set(kDescriptionRow, 1, name + " text")
        .Set(14, 1, action);
    for (std::uint32_t c = 0; c < 19; ++c)
        grid.Set(kComboTitleRow, c, kComboTitles[c]);
    grid.Set(kComboTitleRow, 19, "StyleCodeIndex").Set(kComboTitleRow, 20, "StyleCode");
    // All 150 combo rows get an index and the action, however few ticks there are; ticks past the
    // 150th are not written.
    for (std::uint32_t n = 0; n < kCombos; ++n) {
        grid.Set(kComboTitleRow + 1 + n, 0, n).Set(kComboTitleRow + 1 + n, 1, action);
        if (n < comboTicks.size())
            grid.Set(kComboTitleRow + 1 + n, 4, comboTicks[n]);
    }
    // Styles share the rows of the combos but use columns 19 and 20, so neither overwrites the
    // other.
    for (std::uint32_t n = 0; n < styles.size(); ++n)
        grid.Set(kComboTitleRow + 1 + n, 19, n).Set(kComboTitleRow + 1 + n, 20, styles[n]);
    for (std::uint32_t c = 0; c < 19; ++c)
        grid.Set(kFirstLevelRow - 1, c, kLevelTitles[c]);
    for (std::uint32_t l = 0; l < levels.size(); ++l) {
        const Level& level = levels[l];
        // Level 2 starts at row 184 + 6 * 2 = 196. Single values stand in this first row only.
        const std::uint32_t b = kFirstLevelRow + kRowsPerLevel * l;
        grid.Set(b, 0, l)
            .Set(b, 1, level.sp)
            .Set(b, 2, level.pcLevel)
            .Set(b, 3, static_cast<long long>(level.options.size()))
            .Set(b, 7, static_cast<long long>(level.needs.size()))
            .Set(b, 11, level.cast)
            .Set(b, 12, level.cool)
            .Set(b, 13, level.firstCombo)
            .Set(b, 14, level.lastCombo)
            .Set(b, 15, level.hp)
            .Set(b, 16, level.mp)
            .Set(b, 17, level.itemCode)
            .Set(b, 18, level.itemCount);
        // Options and needs run down side by side from the level's first row. Each list has room
        // for six entries: a seventh would land in the next level's rows, or throw
        // std::out_of_range on the last level.
        for (std::uint32_t j = 0; j < level.options.size(); ++j)
            grid.Set(b + j, 4, j).Set(b + j, 5, level.options[j].first).Set(b + j, 6, level.options[j].second);
        for (std::uint32_t k = 0; k < level.needs.size(); ++k)
            grid.Set(b + k, 8, k).Set(b + k, 9, level.needs[k].first).Set(b + k, 10, level.needs[k].second);
    }
    return grid;
}
