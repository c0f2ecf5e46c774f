#pragma once
// Skills for tests: the skill file writer and two standard skills (skill_sheet_writer.h) and the
// skill services a test needs, with a small row builder for the tests that do not go through a file.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "item_tables.h"
#include "skill_sheet_writer.h"
#include "share/logicobject/article/skill/flyweight/container.h"
#include "share/logicobject/article/skill/observer/list.h"
#include "share/logicobject/article/skill/provider.h"
#include "share/logicobject/article/skill/state/factory.h"
#include "share/logicobject/article/skill/usefacade/provider.h"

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
