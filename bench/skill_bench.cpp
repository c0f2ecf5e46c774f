// Speed of the action and skill updates: the position of a Move record that walks ten cells on a
// loaded 512 x 512 map grid against the ten cell tests it makes, and the update of a skill tree of
// 100 skills as the game tick makes it (every 100 ms, each skill used again every 3 s).

#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "cast_skill.h"
#include "compare.h"
#include "share/logicobject/article/action/manager.h"
#include "share/logicobject/article/action/state/container.h"
#include "share/logicobject/article/skill/flyweight/container.h"
#include "share/logicobject/article/skill/manager.h"
#include "share/logicobject/article/skill/provider.h"
#include "share/logicobject/article/skill/state/factory.h"
#include "share/logicobject/creature/monster/provider.h"
#include "share/logicobject/support/direction/provider.h"
#include "share/logicobject/support/map/flyweight/container.h"

namespace {

using Packet::ActionRecord;

void BM_MoveTenCellsAgainstTenCellTests(benchmark::State& state)
{
    Framework::Article::Action::State::Container states;
    Framework::Support::Direction::Provider directions;
    Framework::Support::Map::Flyweight::Container grids;
    Framework::Creature::Monster::Provider monster;
    auto grid = std::make_unique<Framework::Support::Map::Stock>();
    grid->wIndex = monster.GetMapIndex();
    grid->nWidth = Framework::Support::Map::Stock::kSide;
    grid->nHeight = Framework::Support::Map::Stock::kSide;
    for (std::uint32_t cell = 0; cell < 512u * 512u; cell += 7)
        grid->byGrid[cell] = (cell / 7) % 5 == 0 && cell % 512 < 100 ? 1 : 0; // blocked cells west of x 100
    grids.Insert(*grid);

    Framework::Article::Action::Manager article;
    Framework::Article::IAction& action = *article.GetAction();
    action.SetCreature(&monster);
    ActionRecord move;
    move.SetType(Packet::ActionType::MOVE);
    move.SetPosition(Packet::EncodePosition(300.5f, 300.5f, 0.0f));
    move.SetU16<ActionRecord::kMoveSpeedAt>(128); // one cell a second
    action.SetAction(move);

    // The walk from y 300.5 along -y tests the cells at y 299 down to 290.
    CompareSides(
        state, 1000, "move",
        [&] { benchmark::DoNotOptimize(action.MoveStep(10000)); },
        "cells",
        [&] {
            bool all = true;
            for (std::uint16_t y = 299; y >= 290; --y)
                all = action.IsMovableCell(300, y) && all;
            benchmark::DoNotOptimize(all);
        });
}
BENCHMARK(BM_MoveTenCellsAgainstTenCellTests);

void BM_SkillTreeUpdateAll100(benchmark::State& state)
{
    using Framework::Article::ISkill;
    Framework::Article::Skill::Flyweight::Container rows;
    Framework::Article::Skill::Memento::Factory mementos;
    Framework::Article::Skill::State::Factory skillStates;
    Framework::Article::Skill::CreateFacade::Provider skills;
    const auto stock = MakeCastSkillStock();
    Framework::Article::Skill::Tree::Provider tree;
    for (std::uint16_t index = 1; index <= 100; ++index) {
        stock->wIndex = index;
        rows.Insert(*stock);
        tree.Add(skills.Create(ISkill::Word(index, 1)));
    }
    std::uint32_t time = 0;
    for (auto _ : state) {
        time += 100;
        if (time % 3000 == 0) {
            for (ISkill* skill = tree.First(); skill != nullptr; skill = tree.Next())
                skill->Use(time, nullptr);
        }
        tree.UpdateAll(time);
    }
    tree.Clear();
}
BENCHMARK(BM_SkillTreeUpdateAll100);

} // namespace
