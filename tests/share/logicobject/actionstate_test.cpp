// The action states on the action articles of a monster and of the player character.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "item_articles.h"
#include "share/logicobject/article/action/flyweight/container.h"
#include "share/logicobject/article/action/flyweight/provider.h"
#include "share/logicobject/article/action/state/container.h"
#include "share/logicobject/article/action/state/states.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/creature/monster/provider.h"
#include "share/logicobject/support/direction/provider.h"
#include "share/logicobject/support/map/flyweight/container.h"
#include "skill_sheets.h"

namespace {

using Framework::Article::IAction;
using Framework::Article::ISkill;
using Packet::ActionRecord;
using Packet::ActionType;

// Tests the action states mostly through the action articles of a monster and the inherited player
// character. Each test puts an ActionRecord into an action with SetAction, then asks CanChangeTo,
// MoveStep or Update for a given time. SetUp gives the monster's map a grid with one blocked cell,
// which the movement tests walk or are pushed against.
class ActionStateTest : public ItemArticleTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so its life encloses that of the
        // grid.
        ItemArticleTest::SetUp();
        auto grid = std::make_unique<Framework::Support::Map::Stock>();
        // The grid is filed under the monster's own map index, so a lookup for the monster's map
        // finds it.
        grid->wIndex = monster.GetMapIndex();
        grid->nWidth = 64;
        grid->nHeight = 64;
        // Cells are stored row by row, so the index is x + width * y: here 10 + 64 * 8 = 522.
        grid->byGrid[10 + 64 * 8] = 1; // cell (10, 8) is blocked
        // The local stock dies at the end of SetUp, so the container has to keep a copy of its
        // own.
        grids->Insert(*grid);
    }
    void TearDown() override
    {
        // The grids go before the base teardown. As a plain member they would live until the
        // fixture's destructor, which runs after it.
        grids.reset();
        ItemArticleTest::TearDown();
    }

    // Sets only time and type; argument, position and the type's own fields keep what a new record
    // holds.
    static ActionRecord Record(ActionType type, std::uint32_t time)
    {
        ActionRecord record;
        record.SetTime(time);
        record.SetType(type);
        return record;
    }
    // The end time sits at a different offset for different types, so the caller passes the offset
    // that belongs to the type.
    static ActionRecord Timed(ActionType type, std::uint32_t time, std::uint32_t end, std::uint32_t endAt)
    {
        ActionRecord record = Record(type, time);
        // Written straight into the record's bytes, after the type is set.
        Packet::PutU32(record.byData + endAt, end);
        return record;
    }
    // Attaches the creature to its action before handing the action out. The answer can depend on
    // that creature: the same push record moves a monster and the player in different directions.
    IAction& ActionOf(const Framework::ICreature& creature)
    {
        IAction::IManager* article = creature.GetArticleOf<IAction::IManager>();
        EXPECT_NE(article, nullptr);
        // The article is reached through a const creature, but SetCreature wants a mutable
        // pointer, hence the cast.
        article->GetAction()->SetCreature(const_cast<Framework::ICreature*>(&creature));
        return *article->GetAction();
    }

    Framework::Article::Action::State::Container states;
    // Gives the push test the unit vectors from which it works out its expected positions.
    Framework::Support::Direction::Provider directions;
    // Held by pointer so that TearDown can destroy it at a chosen moment.
    std::unique_ptr<Framework::Support::Map::Flyweight::Container> grids =
        std::make_unique<Framework::Support::Map::Flyweight::Container>();
    Framework::Creature::Monster::Provider monster;
    // Provides the skill rows and the skill factory of the two skill tests.
    SkillServices services;
};

TEST_F(ActionStateTest, TheContainerHoldsAStateForEveryTypeButMoveToAndAir)
{
    // Types 0 to 20 are valid and 21 names none. Leaving out 3 and 16 gives 21 - 2 = 19 states,
    // the count the next test expects.
    for (int type = 0; type < 22; ++type) {
        const bool has = type < 21 && type != 3 && type != 16;
        EXPECT_EQ(states.Find(static_cast<ActionType>(type)) != nullptr, has) << type;
    }
    for (ActionType type : {ActionType::ENTER, ActionType::DEAD, ActionType::LEAVE})
        EXPECT_FALSE(states.Find(type)->IsInPlay());
    EXPECT_TRUE(states.Find(ActionType::SKILL)->IsInPlay());
}

// The states sit in a keyed table of block 20: the 19 states and one more fit the block, a 21st
// takes a pair from the heap, and a state installed over another replaces it in place.
TEST_F(ActionStateTest, TheStatesSitInAKeyedTableOfTwenty)
{
    using Framework::Article::Action::State::Stand;
    EXPECT_EQ(states.Count(), 19u);
    EXPECT_EQ(states.Capacity(), 20u);
    // MOVETO and AIR are the two types without a state, so both installs add an entry: 19 + 2 =
    // 21, one more than the block holds.
    states.Install(ActionType::MOVETO, new Stand);
    states.Install(ActionType::AIR, new Stand);
    EXPECT_EQ(states.Count(), 21u);
    EXPECT_EQ(states.Capacity(), 20u) << "a block size, not a limit";
    EXPECT_NE(states.Find(ActionType::AIR), nullptr);
    // The pointer is kept to show that Find answers the new state while the count stays at 21.
    auto* replacing = new Stand;
    states.Install(ActionType::MOVE, replacing);
    EXPECT_EQ(states.Find(ActionType::MOVE), replacing);
    EXPECT_EQ(states.Count(), 21u);
    states.Install(ActionType::MAX, new Stand);
    EXPECT_EQ(states.Count(), 21u) << "no place for a byte that names no type";
    EXPECT_EQ(states.Find(ActionType::MAX), nullptr);
}

TEST_F(ActionStateTest, AnEnterRecordFallsBackToStandOneMillisecondAfterItsEnd)
{
    IAction& action = ActionOf(monster);
    // Runs from 100 to 1000; the end itself still belongs to the action.
    ActionRecord enter = Timed(ActionType::ENTER, 100, 1000, ActionRecord::kTimedEndAt);
    enter.SetArgument(7);
    enter.SetPosition({640, 1280, 0x0305});
    ASSERT_TRUE(action.SetAction(enter));
    std::uint32_t end = 0;
    EXPECT_TRUE(states.Find(ActionType::ENTER)->GetEndTime(enter, end));
    EXPECT_EQ(end, 1000u);
    // At 1000 the record is still running, so STAND is refused; 1001 is the first time it is
    // accepted.
    EXPECT_FALSE(action.CanChangeTo(Record(ActionType::STAND, 1000)));
    EXPECT_TRUE(action.CanChangeTo(Record(ActionType::STAND, 1001)));
    // Update follows the same boundary as CanChangeTo: nothing happens at 1000, and at 1001 the
    // action turns itself into STAND.
    action.Update(1000);
    EXPECT_EQ(action.GetType(), ActionType::ENTER);
    action.Update(1001);
    const ActionRecord& stand = action.GetActionRecord();
    EXPECT_EQ(stand.GetType(), ActionType::STAND);
    EXPECT_EQ(stand.GetTime(), 1001u) << "the fall-back time, not the end time";
    // The fall-back record takes over the argument, position and direction of the record it
    // replaces, so the creature stays where it entered.
    EXPECT_EQ(stand.GetArgument(), 7);
    EXPECT_EQ(stand.GetPosition().wX, 640);
    EXPECT_EQ(stand.GetPosition().wY, 1280);
    EXPECT_EQ(stand.GetPosition().wDirection, 0x0305);

    // Shifting a timed record moves its end with it.
    ActionRecord attack = Timed(ActionType::ATTACK, 100, 400, ActionRecord::kAttackEndAt);
    // The start goes from 100 to 50 and the end from 400 to 350, so the length stays 300. The
    // result is the signed move, -50.
    EXPECT_EQ(action.ShiftTime(attack, 50), -50);
    EXPECT_EQ(attack.GetTime(), 50u);
    EXPECT_EQ(attack.U32<ActionRecord::kAttackEndAt>(), 350u);
}

TEST_F(ActionStateTest, AMoveWalksCellByCellForAtMostThirtySeconds)
{
    IAction& action = ActionOf(monster);
    ActionRecord move = Record(ActionType::MOVE, 0);
    move.SetPosition(Packet::EncodePosition(10.5f, 10.5f, 1.0f)); // direction 0 walks along -y
    // Speeds are in 1/128 of a unit per second, so 128 is 1.0 and the 64 used further down is 0.5.
    move.SetU16<ActionRecord::kMoveSpeedAt>(128);                 // one unit a second
    ASSERT_TRUE(action.SetAction(move));
    // MoveStep works from the record's start and keeps no progress between calls, so the times can
    // be asked in any order. One second at one unit a second leads from y 10.5 to 9.5.
    EXPECT_EQ(action.MoveStep(1000).wY, Packet::EncodeCoordinate(9.5f));
    EXPECT_EQ(action.MoveStep(1000).wDirection, 0) << "a step taken turns the direction to 0";
    // 2.5 s: steps of 1, 1 and 0.5; the second one's cell (10, 8) is blocked.
    EXPECT_EQ(action.MoveStep(2500).wY, Packet::EncodeCoordinate(9.5f));
    EXPECT_EQ(action.MoveStep(2500).wX, Packet::EncodeCoordinate(10.5f));

    // Column 20 has no blocked cell, so from here on only speed and time limit the walk.
    move.SetPosition(Packet::EncodePosition(20.5f, 30.5f, 1.0f));
    move.SetU16<ActionRecord::kMoveSpeedAt>(64); // half a unit a second
    ASSERT_TRUE(action.SetAction(move));
    // 2.5 s at half a unit a second is 1.25 units: 30.5 - 1.25 = 29.25.
    EXPECT_EQ(action.MoveStep(2500).wY, Packet::EncodeCoordinate(29.25f)) << "steps of 1 and 0.25";
    EXPECT_EQ(action.MoveStep(29999).wY, Packet::EncodeCoordinate(30.5f - 0.5f * 29.999f)) << "still walks";
    // Past the limit the walk is dropped altogether instead of stopping at its furthest point: the
    // answer is the record's own position and direction.
    const Packet::WirePosition still = action.MoveStep(30000);
    EXPECT_EQ(still.wY, Packet::EncodeCoordinate(30.5f)) << "30000 ms comes out above 30 s";
    EXPECT_EQ(still.wDirection, move.GetPosition().wDirection);
    EXPECT_EQ(action.MoveStep(0).wY, Packet::EncodeCoordinate(30.5f));
}

TEST_F(ActionStateTest, APushedMonsterTurnsFromItsDirectionAndThePlayerDoesNot)
{
    // Lasts from 0 to 1000 and covers 4 * 128 = 512, which is 4 units, so at 500 the creature has
    // moved 2 units.
    ActionRecord guard = Timed(ActionType::GUARDING, 0, 1000, ActionRecord::kPushEndAt);
    guard.SetPosition(Packet::EncodePosition(30.0f, 30.0f, 0.0f));
    guard.SetU8<ActionRecord::kPushKindAt>(0);
    guard.SetU16<ActionRecord::kPushDistanceAt>(4 * 128);
    // The position 2 units from the start along a direction, which is half of the guard's 4 units.
    const auto pushed = [&](std::uint8_t direction) {
        const Platform::Vector3& v = *directions.Vector(direction);
        return Packet::EncodePosition(30.0f + v.x * 2.0f, 30.0f + v.y * 2.0f, 0.0f);
    };
    IAction& wolf = ActionOf(monster);
    ASSERT_TRUE(wolf.SetAction(guard));
    // For a monster, kind 0 adds 92 to the direction; the player below moves along direction 0
    // itself.
    const Packet::WirePosition half = wolf.MoveStep(500);
    EXPECT_EQ(half.wX, pushed(92).wX);
    EXPECT_EQ(half.wY, pushed(92).wY);
    IAction& player = ActionOf(*pc);
    ASSERT_TRUE(player.SetAction(guard));
    EXPECT_EQ(player.MoveStep(500).wY, pushed(0).wY);
    EXPECT_EQ(player.MoveStep(0).wY, guard.GetPosition().wY) << "not after the record's time";

    // A DEFEAT of kind 1 turns by 163; the record is refused a blocked cell.
    ActionRecord defeat = Timed(ActionType::DEFEAT, 0, 1000, ActionRecord::kDefeatEndAt);
    defeat.SetPosition(Packet::EncodePosition(10.5f, 9.5f, 0.0f));
    defeat.SetU8<ActionRecord::kPushKindAt>(1);
    defeat.SetU16<ActionRecord::kDefeatDistanceAt>(2 * 128);
    // Directions are bytes and wrap at 256: 93 + 163 = 256, which is 0.
    defeat.SetU8<ActionRecord::kDirectionAt>(static_cast<std::uint8_t>(256 - 163)); // turns to 0: along -y
    ASSERT_TRUE(wolf.SetAction(defeat));
    // Half of the 2 units would lead from y 9.5 to 8.5, into the blocked cell, so the monster
    // stays at its start.
    EXPECT_EQ(wolf.MoveStep(500).wY, defeat.GetPosition().wY) << "cell (10, 8) is blocked";
    wolf.Update(1001);
    EXPECT_EQ(wolf.GetType(), ActionType::STAND);
}

TEST_F(ActionStateTest, AnAttackIsCutOnlyPastItsCancelRatio)
{
    namespace Action = Framework::Article::Action;
    Action::Flyweight::Container table;
    auto row = std::make_unique<Action::Flyweight::Provider>();
    row->Init(Action::Header{{1, 4}, {}});
    Action::IFlyweight::Action entry;
    // The three key parts match the argument, type and step of the attack record below: 3, ATTACK
    // and 2.
    entry.stKey = {3, static_cast<std::int32_t>(ActionType::ATTACK), 2};
    entry.fCancelRatio = 0.5f;
    row->AddAction(entry);
    // The unique_ptr gives the row up here, so from now on the table's pointer is the one that
    // counts.
    table.Insert(row.release());
    // The same pair as in the row's header, which ties this monster's action to the row.
    monster.GetArticleOf<IAction::IManager>()->SetUp({1, 4});
    IAction& action = *monster.GetArticleOf<IAction::IManager>()->GetAction();

    ActionRecord attack = Timed(ActionType::ATTACK, 1000, 2000, ActionRecord::kAttackEndAt);
    attack.SetArgument(3);
    attack.SetU8<ActionRecord::kAttackStepAt>(2);
    ASSERT_TRUE(action.SetAction(attack));
    // Offers a record that lasts 1000 from the given time. The end is written at the attack's
    // offset whatever the type.
    const auto offered = [&](ActionType type, std::uint32_t time) {
        return action.CanChangeTo(Timed(type, time, time + 1000, ActionRecord::kAttackEndAt));
    };
    // The attack runs from 1000 to 2000, so 1600 is (1600 - 1000) / 1000 = 0.6 of the way.
    EXPECT_TRUE(offered(ActionType::ATTACK, 1600)) << "60 % is past 0.5";
    EXPECT_FALSE(offered(ActionType::ATTACK, 1500)) << "exactly 50 % is not";
    EXPECT_TRUE(offered(ActionType::SKILL, 1600));
    // The cancel ratio does not open the attack to STAND: 90 % is refused and only the end frees
    // it.
    EXPECT_FALSE(offered(ActionType::STAND, 1900));
    EXPECT_TRUE(offered(ActionType::STAND, 2001)) << "after the end";
    // A DEFEAT interrupts after a single millisecond, long before the ratio is reached.
    EXPECT_TRUE(offered(ActionType::DEFEAT, 1001));
    // Without an entry there is no ratio to pass, so even 90 % does not allow a cut.
    attack.SetU8<ActionRecord::kAttackStepAt>(5);
    ASSERT_TRUE(action.SetAction(attack));
    EXPECT_FALSE(offered(ActionType::ATTACK, 1900)) << "no entry for the step";
}

TEST_F(ActionStateTest, WhatEachStateAccepts)
{
    IAction& action = ActionOf(monster);
    // Dead accepts only LEAVE; FLY, HOMING, TRAP and TIMER accept nothing; guards follow their rule.
    ASSERT_TRUE(action.SetAction(Record(ActionType::DEAD, 100)));
    for (int type = 0; type < 21; ++type) {
        if (type == 3 || type == 16)
            continue;
        // Type 9 is LEAVE. Every offer carries an end at byte 13, whatever its type.
        EXPECT_EQ(action.CanChangeTo(Timed(static_cast<ActionType>(type), 200, 300, 13)), type == 9) << type;
    }
    for (ActionType fixed : {ActionType::FLY, ActionType::HOMING, ActionType::TRAP, ActionType::TIMER}) {
        // SetAction does not ask CanChangeTo: it succeeds here although the action before it
        // refuses this type.
        ASSERT_TRUE(action.SetAction(Record(fixed, 100)));
        EXPECT_FALSE(action.CanChangeTo(Record(ActionType::STAND, 5000)));
        EXPECT_FALSE(action.CanChangeTo(Record(ActionType::DEAD, 5000)));
    }
    ASSERT_TRUE(action.SetAction(Timed(ActionType::BLOCKING, 100, 500, ActionRecord::kPushEndAt)));
    // A DEFEAT must be later than the start of the block, so 100 is refused and 101 accepted,
    // while DEAD is taken at 100 too. STAND has to wait until the end at 500 has passed.
    EXPECT_FALSE(action.CanChangeTo(Timed(ActionType::DEFEAT, 100, 900, ActionRecord::kDefeatEndAt)));
    EXPECT_TRUE(action.CanChangeTo(Timed(ActionType::DEFEAT, 101, 900, ActionRecord::kDefeatEndAt)));
    EXPECT_TRUE(action.CanChangeTo(Record(ActionType::DEAD, 100)));
    EXPECT_FALSE(action.CanChangeTo(Record(ActionType::STAND, 500)));
    EXPECT_TRUE(action.CanChangeTo(Record(ActionType::STAND, 501)));
    ASSERT_TRUE(action.SetAction(Record(ActionType::OPENMARKET, 100)));
    // CLOSEMARKET is accepted at the very time the market opened; STAND is not.
    EXPECT_TRUE(action.CanChangeTo(Record(ActionType::CLOSEMARKET, 100)));
    EXPECT_FALSE(action.CanChangeTo(Record(ActionType::STAND, 100)));
}

TEST_F(ActionStateTest, ASkillActionLastsWhileThePlayersSkillIsBusy)
{
    // Row 7 casts for 500, so a skill used at 1000 would be casting until 1500.
    services.rows.Insert(SkillServices::MakeRow(7, ISkill::IFlyweight::TYPE_CAST, 2, 500, 0, 0, 1000, {300}));
    ISkill* skill = services.skills.Create(ISkill::Word(7, 1));
    // The record names its skill only by index, so the skill has to be in the player's tree for
    // the state to see how busy it is.
    ASSERT_TRUE(Of<ISkill::IManager>().GetTree()->Add(skill));
    ASSERT_TRUE(skill->Use(1000, nullptr));
    IAction& action = ActionOf(*pc);
    ActionRecord record;
    ActionRecord::InitSkill(record, 1000, 0);
    record.SetU16<ActionRecord::kSkillIndexAt>(7);
    ASSERT_TRUE(action.SetAction(record));
    EXPECT_FALSE(action.CanChangeTo(Timed(ActionType::ATTACK, 1100, 2000, ActionRecord::kAttackEndAt))) << "casting";
    // Another SKILL, DEAD and DEFEAT get through during the cast; ATTACK does not.
    EXPECT_TRUE(action.CanChangeTo(Record(ActionType::SKILL, 1100)));
    EXPECT_TRUE(action.CanChangeTo(Record(ActionType::DEAD, 1100)));
    EXPECT_TRUE(action.CanChangeTo(Timed(ActionType::DEFEAT, 1100, 2000, ActionRecord::kDefeatEndAt)));
    action.Update(1100);
    EXPECT_EQ(action.GetType(), ActionType::SKILL);
    // Cancelling at 1200 leaves the skill cooling, which does not count as busy. The action
    // therefore ends at 1300, before the cast would have run out at 1500.
    skill->Cancel(1200);
    EXPECT_TRUE(action.CanChangeTo(Timed(ActionType::ATTACK, 1300, 2000, ActionRecord::kAttackEndAt))) << "cooling";
    action.Update(1300);
    EXPECT_EQ(action.GetType(), ActionType::STAND);
}

TEST_F(ActionStateTest, AnotherCreaturesSkillActionLastsItsStage)
{
    services.rows.Insert(SkillServices::MakeRow(7, ISkill::IFlyweight::TYPE_CAST, 2, 500, 0, 0, 1000, {300}));
    // The monster is given no skill here, so the length has to come from the record's index, level
    // and stage together with the skill row.
    IAction& action = ActionOf(monster);
    const auto skillRecord = [](std::uint16_t index, std::uint32_t stage) {
        ActionRecord record;
        ActionRecord::InitSkill(record, 1000, 0);
        record.SetU16<ActionRecord::kSkillIndexAt>(index);
        record.SetU8<ActionRecord::kSkillLevelAt>(1);
        record.SetU32<ActionRecord::kSkillStageAt>(stage);
        return record;
    };
    ASSERT_TRUE(action.SetAction(skillRecord(7, ISkill::CAST)));
    // The cast runs from 1000 to 1500 and is over at 1500 itself, without the extra millisecond
    // that a timed record such as ENTER takes.
    action.Update(1499);
    EXPECT_EQ(action.GetType(), ActionType::SKILL) << "the cast lasts 500";
    action.Update(1500);
    EXPECT_EQ(action.GetType(), ActionType::STAND);
    // Records outside the skill table are done at once.
    for (const ActionRecord& done : {skillRecord(8, ISkill::CAST), skillRecord(7, 6), skillRecord(7, ISkill::COOLING)}) {
        // The three records miss in different ways: an index without a row, a stage number outside
        // the cast, and the cooling stage, which holds no action.
        ASSERT_TRUE(action.SetAction(done));
        action.Update(1001);
        EXPECT_EQ(action.GetType(), ActionType::STAND);
    }
}

} // namespace
