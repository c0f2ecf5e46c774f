#pragma once
// A writer of skill files for tests and fuzz seeds: the four-section sheet the skill loader reads,
// every cell written, and two standard skills.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "item_sheets.h"

// One skill file. MaxLevel is the number of levels less 1, MaxStyleCode the number of styles;
// combo n carries index n, the skill's action type word and the time tick of comboTicks (0 beyond
// it); level L's option j and requirement k stand in rows b + j and b + k with their indices.
struct SkillSheet {
    struct Level {
        int sp = 0;
        int pcLevel = 0;
        std::vector<std::pair<std::string, int>> options;
        std::vector<std::pair<int, int>> needs;
        int cast = 0;
        int cool = 0;
        int firstCombo = 0;
        int lastCombo = 0;
        int hp = 0;
        int mp = 0;
        int itemCode = 0;
        int itemCount = 0;
    };

    // The first level row and the rows per level.
    static constexpr std::uint32_t kFirstLevelRow = 184;
    static constexpr std::uint32_t kRowsPerLevel = 6;

    int index = 1;
    std::string name = "Skill";
    std::string type = "ACTION";
    std::string pcClass = "SWD";
    std::string target = "1";
    std::string action = "ACTION";
    std::vector<std::string> styles{"FREE"};
    std::vector<int> comboTicks;
    std::vector<Level> levels{Level{}};

    // The sheet, to be changed further before its Text.
    SheetGrid Grid() const;
    std::string Text() const { return Grid().Text(); }
};

namespace SkillSheets {
// Skill 7 "Whirl", an ACTION-CAST skill of class SWD for the sword and the shield-sword styles:
// levels 0 to 2; level 1 casts 500 ms, runs combo steps 2 to 3 (300 and 200 ms), cools 1000 ms,
// costs 10 HP, 20 MP and one item 201; level 2 asks level 1 of skill 9 and character level 20.
SkillSheet CastSkill();
// Skill 9 "Toughness", a PASSIVE skill of class ARC, levels 0 to 1: level 1 adds 30 to HP_MAX_ADD
// and 5 to STAT_STR_ADD.
SkillSheet PassiveSkill();
} // namespace SkillSheets
