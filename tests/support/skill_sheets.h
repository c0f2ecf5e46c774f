#pragma once
// Skills for tests: a writer of skill files (the four-section sheet the skill loader reads, every
// cell written) and the skill services a test needs, with a small row builder for the tests that
// do not go through a file.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "item_tables.h"
#include "share/logicobject/article/skill/flyweight/container.h"
#include "share/logicobject/article/skill/observer/list.h"
#include "share/logicobject/article/skill/provider.h"
#include "share/logicobject/article/skill/state/factory.h"
#include "share/logicobject/article/skill/usefacade/provider.h"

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

// The skill table, the memento, state and instance pools, the observer list and the use facade.
struct SkillServices {
    using Row = Framework::Article::ISkill::IFlyweight;

    // A row of an index and type flags for the class mask of classes 0 to 3 and styles 0 to 19:
    // levels 0 to levelCount - 1, level L casting cast ms, running combo steps first to last,
    // cooling cool ms; combo step n lasts ticks[n].
    static Row::Stock MakeRow(std::uint16_t index, std::uint32_t type, std::uint32_t levelCount, std::uint32_t cast,
                              std::uint8_t first, std::uint8_t last, std::uint32_t cool,
                              const std::vector<std::uint32_t>& ticks);

    Framework::Article::Skill::Flyweight::Container rows;
    Framework::Article::Skill::Memento::Factory mementos;
    Framework::Article::Skill::State::Factory states;
    Framework::Article::Skill::CreateFacade::Provider skills;
    Framework::Article::Skill::Observer::List observers;
    Framework::Article::Skill::UseFacade::Provider use;
};
