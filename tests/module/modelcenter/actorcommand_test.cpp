// Actor commands, the command builder's waits and catch-ups, and the queue discipline that plays
// them: the newest action replaces the queue, timed commands last their record's span, doll events
// end what they should, and an actor with nothing to do stands in place.

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "actor_doubles.h"
#include "module/modelcenter/model2/actor/command/builder.h"
#include "module/modelcenter/model2/actor/command/commands.h"
#include "module/modelcenter/model2/actor/command/queue.h"
#include "module/system/util/util.h"
#include "set_clock.h"

namespace ActorCommandTests {

namespace Model2 = Framework::ModelCenter::Model2;
namespace Actor = Framework::ModelCenter::Model2::Actor;
using ActorDoubles::FakeActor;
using ActorDoubles::FakeInfo;
using ActorDoubles::MakeRecord;
using ActorDoubles::ScriptedCreature;
using Packet::ActionRecord;
using Packet::ActionType;
using testing::ElementsAre;
using testing::IsEmpty;
namespace Command = Actor::Command;
using Actor::ICommand;

// SetUp puts the server clock here, and the records are dated from it, so a record time of kNow +
// 1000 reads as an action one second early and kNow - 200 as one that is 200 ms late.
constexpr std::uint32_t kNow = 100000;

// One line per command: its name, and for a wait its end relative to now, for a walk its ends and
// speed, for a jump its target.
std::vector<std::string> Describe(const ICommand::List& list)
{
    // Indexed by the number GetType() returns, so the order has to follow the command type values
    // 0 to 16. A type added in the middle would shift the names after it; a number outside the
    // table prints as "?". The entries for waits, walks and jumps are placeholders that keep the
    // positions right, since the casts below catch those commands first.
    static const char* const kNames[] = {"Stand",    "MoveDirection", "MoveDestination", "Attack",   "Defeat",    "Dead",
                                         "Wait",     "Position",      "Revive",          "Leave",    "Blocking",  "Blocked",
                                         "Guard",    "Skill",         "Motion",          "OpenMarket", "CloseMarket"};
    std::vector<std::string> lines;
    for (const auto& command : list) {
        const int type = command->GetType();
        // The end is taken relative to kNow in unsigned arithmetic and then read as signed, so an
        // end that has passed would print as a negative number instead of a huge one. An end of
        // kNow + 300 prints "Wait +300".
        if (const auto* wait = dynamic_cast<const Command::Wait*>(command.get()))
            lines.push_back(Util::Format("Wait %+d", static_cast<int>(wait->GetEnd() - kNow)));
        else if (const auto* walk = dynamic_cast<const Command::MoveDestination*>(command.get()))
            lines.push_back(Util::Format("Walk %g,%g>%g,%g at %g", walk->GetWalk().from.x, walk->GetWalk().from.y, walk->GetWalk().to.x,
                                         walk->GetWalk().to.y, walk->GetWalk().speed));
        else if (const auto* jump = dynamic_cast<const Command::Position*>(command.get()))
            lines.push_back(Util::Format("Position %g,%g", jump->GetPosition().x, jump->GetPosition().y));
        else
            lines.push_back(type >= 0 && type <= 16 ? kNames[type] : "?");
    }
    return lines;
}

class ActorCommandTest : public testing::Test {
protected:
    void SetUp() override { clock.SetServer(kNow); }

    // Builds into a fresh list and returns text, so the commands die with the list before the
    // caller compares anything. The builder and the controller are the fixture's own and carry
    // over from call to call: a test that loops has to set the controller's flags again for each
    // case.
    std::vector<std::string> Build(const ActionRecord& record, Platform::Vector2 position = {})
    {
        ICommand::List list;
        builder.Build(list, actor.controller, position, record);
        return Describe(list);
    }

    // The actor's queue after a new action, with the controller's calls cleared.
    void Act(const ActionRecord& record)
    {
        // Goes through the real queue, so what ran before is replaced and the new front command
        // may already have been played. Clearing the calls afterwards drops that first play, and
        // the test then sees just what its own next step causes.
        Actor::Queue::NewAction(actor.controller, record, false);
        actor.controller.calls.clear();
    }

    SetClock clock;
    Actor::Builder::CBuilder builder;
    FakeActor actor;
};

TEST_F(ActorCommandTest, BuilderHoldsEarlyHitsAndCatchesUpWithOtherActors)
{
    struct Case {
        ActionType type;
        std::int32_t age;  // how long before now the record's time lies
        float distance;    // from the actor's position (the origin) along x
        bool local;
        std::vector<std::string> list;
    };
    // Two rules give these lists. A hit or push dated ahead waits for its time, but for 300 ms at
    // the longest: 1000 ms early gives "Wait +300", 100 ms early "Wait +100". Another actor that
    // is out of place walks at 10 units per second if it can arrive in time, and jumps otherwise.
    // A STAND has 1000 ms less its age: at age 200 the reach is 8 units, so 5 walks and exactly 8
    // jumps. An ATTACK reaches 3 units at either age. The local player is not moved.
    const Case cases[] = {
        {ActionType::DEFEAT, -1000, 0, false, {"Wait +300", "Defeat"}},
        {ActionType::DEFEAT, -100, 0, false, {"Wait +100", "Defeat"}},
        {ActionType::DEFEAT, 0, 0, false, {"Defeat"}},
        {ActionType::DEFEAT, 50, 0, false, {"Defeat"}},
        {ActionType::DEAD, -1000, 0, false, {"Wait +300", "Dead"}},
        {ActionType::BLOCKING, -200, 0, true, {"Wait +200", "Blocking"}},
        {ActionType::BLOCKED, -1, 0, false, {"Wait +1", "Blocked"}},
        {ActionType::GUARDING, -400, 0, false, {"Wait +300", "Guard"}},
        {ActionType::STAND, 0, 0.5f, false, {"Stand"}},
        {ActionType::STAND, 200, 5, false, {"Walk 0,0>5,0 at 10", "Stand"}},
        {ActionType::STAND, 200, 10, false, {"Position 10,0", "Stand"}},
        {ActionType::STAND, 200, 8, false, {"Position 8,0", "Stand"}},
        {ActionType::STAND, 1500, 5, false, {"Position 5,0", "Stand"}},
        {ActionType::STAND, 1000, 5, false, {"Position 5,0", "Stand"}},
        {ActionType::STAND, 200, 10, true, {"Stand"}},
        {ActionType::ATTACK, 0, 2, false, {"Walk 0,0>2,0 at 10", "Attack"}},
        {ActionType::ATTACK, 0, 4, false, {"Position 4,0", "Attack"}},
        {ActionType::ATTACK, 0, 3, false, {"Position 3,0", "Attack"}},
        {ActionType::ATTACK, 5000, 2, false, {"Walk 0,0>2,0 at 10", "Attack"}},
        {ActionType::ATTACK, 0, 4, true, {"Attack"}},
        {ActionType::LEAVE, -1000, 20, false, {"Leave"}},
        {ActionType::SKILL, -1000, 20, false, {"Skill"}},
        {ActionType::REVIVE, 0, 20, false, {"Revive"}},
        {ActionType::MOTION, 0, 20, false, {"Motion"}},
        {ActionType::OPENMARKET, 0, 20, false, {"OpenMarket"}},
        {ActionType::CLOSEMARKET, 0, 20, false, {"CloseMarket"}},
        {ActionType::ENTER, 0, 0, false, {}},
        {ActionType::MOVETO, 0, 0, false, {}},
        {ActionType::TIMER, 0, 0, false, {}},
        {ActionType::MAX, 0, 0, false, {}},
    };
    for (const Case& c : cases) {
        actor.controller.localUser = c.local;
        // The age is signed but the clock is unsigned. Converting first makes the subtraction wrap
        // as intended: an age of -1000 gives kNow + 1000, a record from the future.
        const ActionRecord record = MakeRecord(c.type, kNow - static_cast<std::uint32_t>(c.age), c.distance, 0.0f);
        EXPECT_EQ(Build(record), c.list) << static_cast<int>(c.type) << " age " << c.age << " distance " << c.distance
                                                          << (c.local ? " local" : "");
    }
}

TEST_F(ActorCommandTest, CatchUpWalksWithTheRecordsStyleAndJumpsToItsFacing)
{
    ICommand::List list;
    // From (10, 10) to (14, 13) is 5 units. The record is 200 ms old, which leaves 800 ms and a
    // reach of 8, so the catch-up is a walk and not a jump.
    builder.Build(list, actor.controller, {10.0f, 10.0f}, MakeRecord(ActionType::STAND, kNow - 200, 14.0f, 13.0f, 64, 3));
    ASSERT_EQ(list.size(), 2u);
    list[0]->Execute();
    // The walk takes the record's style 3 and the fixed catch-up speed 10. Its time is kNow, the
    // clock's time, and not the record's kNow - 200.
    EXPECT_THAT(actor.controller.calls, ElementsAre(Util::Format("MoveDestination 10,10>14,13 3 1 10 %u 1 0", kNow)));

    list.clear();
    // Here the jump follows the action instead of preceding it: the motion plays where the actor
    // is, and the actor is put at the record's place afterwards. Build would have added no
    // Position for a MOTION at all.
    builder.BuildWithPosition(list, actor.controller, {10.0f, 10.0f}, MakeRecord(ActionType::MOTION, kNow, 20.0f, 10.0f, 64));
    ASSERT_THAT(Describe(list), ElementsAre("Motion", "Position 20,10"));
    // Direction byte 64 is a quarter turn: the facing (−sin, −cos) is (−1, 0).
    const auto* jump = static_cast<const Command::Position*>(list[1].get());
    // The cast above rests on the ASSERT before it, which has shown that the second command is a
    // Position. The facing is compared with a tolerance because it comes out of sine and cosine.
    EXPECT_NEAR(jump->GetDirection().x, -1.0f, 1e-6f);
    EXPECT_NEAR(jump->GetDirection().y, 0.0f, 1e-6f);

    list.clear();
    // Called directly, the walk takes its numbers from the caller: 5, 0, 7.5, 0 and 1 come out in
    // the same order, with the clock's time put in after the speed. No reach is checked here, so
    // the result is a walk whatever the distance.
    builder.BuildMoveDestination(list, actor.controller, {1.0f, 2.0f}, {3.0f, 4.0f}, 5, 0, 7.5f, 0, 1);
    ASSERT_EQ(list.size(), 1u);
    actor.controller.calls.clear();
    list[0]->Execute();
    EXPECT_THAT(actor.controller.calls, ElementsAre(Util::Format("MoveDestination 1,2>3,4 5 0 7.5 %u 0 1", kNow)));
}

TEST_F(ActorCommandTest, AnotherActorsMoveIsPredictedToNowByItsLogicObject)
{
    ScriptedCreature creature;
    actor.controller.creature = &creature;
    // The scripted answer of the logic object: asked where the actor is by now, it says (105, 50).
    // The record below says (98, 50), so the two places cannot be confused in the result.
    creature.Action()->step = Packet::WirePosition{Packet::EncodeCoordinate(105.0f), Packet::EncodeCoordinate(50.0f), 32};
    ActionRecord move = MakeRecord(ActionType::MOVE, kNow - 700, 98.0f, 50.0f, 16, 2);
    move.SetU8<12>(192);
    move.SetU8<13>(1);
    move.SetU16<14>(640);

    ICommand::List list;
    builder.Build(list, actor.controller, {100.0f, 50.0f}, move);
    // 5 units to the predicted place, reachable in the 1000 ms the catch-up may take.
    EXPECT_THAT(Describe(list), ElementsAre("Walk 100,50>105,50 at 10", "MoveDirection"));
    // The logic object is given the move before it is asked for the step. It gets the record as it
    // came, with the old time and place; the first 16 bytes are compared.
    ASSERT_EQ(creature.Action()->records.size(), 1u);
    EXPECT_EQ(std::vector<std::uint8_t>(creature.Action()->records[0].byData, creature.Action()->records[0].byData + 16),
              std::vector<std::uint8_t>(move.byData, move.byData + 16));
    EXPECT_THAT(creature.Action()->steps, ElementsAre(kNow));

    // The record that should be played is the incoming one with just its time and place replaced.
    // Comparing the full kMaxLength bytes makes the test fail if the builder touches another field
    // on the way.
    ActionRecord predicted = move;
    predicted.SetTime(kNow);
    predicted.SetPosition(creature.Action()->step);
    const auto& played = static_cast<const Command::MoveDirection*>(list[1].get())->GetRecord();
    EXPECT_EQ(std::vector<std::uint8_t>(played.byData, played.byData + Packet::ActionRecord::kMaxLength),
              std::vector<std::uint8_t>(predicted.byData, predicted.byData + Packet::ActionRecord::kMaxLength));

    // 11 units are beyond the reach of 10: a jump.
    list.clear();
    builder.Build(list, actor.controller, {94.0f, 50.0f}, move);
    EXPECT_THAT(Describe(list), ElementsAre("Position 105,50", "MoveDirection"));

    // The local player's own move is played as it came, and its logic object is not asked.
    actor.controller.localUser = true;
    list.clear();
    builder.Build(list, actor.controller, {0.0f, 0.0f}, move);
    ASSERT_THAT(Describe(list), ElementsAre("MoveDirection"));
    // The time is still kNow - 700: neither the time nor the place of the local player's move is
    // brought up to now, so no Position comes first although the record lies far from the origin.
    EXPECT_EQ(static_cast<const Command::MoveDirection*>(list[0].get())->GetRecord().GetTime(), kNow - 700);
    // The two builds for another actor handed over one record each. The count staying at 2 shows
    // that the local build did not reach the logic object.
    EXPECT_EQ(creature.Action()->records.size(), 2u);
}

TEST_F(ActorCommandTest, MoveOfAnActorWithoutAnActionBuildsNothing)
{
    ScriptedCreature bare(false);
    // Both ways of having no action are tried: no creature at all, and a creature whose action is
    // missing. The casts give both entries one pointer type, without which the braced list would
    // not compile in a range for.
    for (Framework::ICreature* creature : {static_cast<Framework::ICreature*>(nullptr), static_cast<Framework::ICreature*>(&bare)}) {
        actor.controller.creature = creature;
        // The record lies 10 units from the actor, far enough for a catch-up. The list is empty
        // all the same: without a predicted place neither the walk nor the move itself is built.
        EXPECT_THAT(Build(MakeRecord(ActionType::MOVE, kNow, 90.0f, 50.0f), {100.0f, 50.0f}), IsEmpty());
    }
}

TEST_F(ActorCommandTest, EachCommandPlaysItsOperationAndEndsOnItsDollEvents)
{
    struct Case {
        ActionType type;
        std::string played;
        std::string ends;  // the doll event kinds 0 to 3 that end it
    };
    // Most commands end on kind 0 alone, a walk also on 1 and 2. DEAD and OPENMARKET end on none
    // of the four, so they stay in front until something replaces them. SKILL is left to the next
    // test, because its answer depends on its stage and on the controller.
    const Case cases[] = {
        {ActionType::STAND, "Stand", "0"},         {ActionType::MOVE, "MoveDirection", "012"}, {ActionType::ATTACK, "Attack", "0"},
        {ActionType::DEFEAT, "Defeat", "0"},       {ActionType::DEAD, "Dead", ""},             {ActionType::REVIVE, "Revive", "0"},
        {ActionType::LEAVE, "Leave", "0"},         {ActionType::BLOCKING, "Blocking", "0"},    {ActionType::BLOCKED, "Blocked", "0"},
        {ActionType::GUARDING, "Guard", "0"},      {ActionType::MOTION, "Motion", "0"},        {ActionType::CLOSEMARKET, "CloseMarket", "0"},
        {ActionType::OPENMARKET, "OpenMarket", ""},
    };
    actor.controller.localUser = true;  // no catch-up, whatever the place
    for (const Case& c : cases) {
        ICommand::List list;
        builder.Build(list, actor.controller, {}, MakeRecord(c.type, kNow));
        ASSERT_EQ(list.size(), 1u) << c.played;
        actor.controller.calls.clear();
        list[0]->Execute();
        // The commands play with their record's time, which is also the clock's time here. The
        // check comes before the doll events, since an event can make a command call the
        // controller again, as OpenMarket does.
        EXPECT_THAT(actor.controller.calls, ElementsAre(Util::Format("%s %u", c.played.c_str(), kNow)));
        std::string ends;
        // One command is asked about the four kinds in turn, even after it has said that it ended.
        // The answer therefore has to depend on the kind and not on earlier events.
        for (std::uint32_t kind = 0; kind <= 3; ++kind) {
            if (list[0]->OnDollEvent(kind))
                ends += static_cast<char>('0' + kind);
        }
        EXPECT_EQ(ends, c.ends) << c.played;
    }

    // The three commands the builder adds by itself are tried too, as no action type stands for
    // them alone. A walk to a place ends on the same events as a directed one; a wait and a jump
    // ignore the doll.
    ICommand::List list;
    builder.BuildMoveDestination(list, actor.controller, {}, {1.0f, 1.0f}, 0, 0, 1.0f, 0, 0);
    list.push_back(std::make_unique<Command::Wait>(kNow + 10));
    list.push_back(std::make_unique<Command::Position>(actor.controller, Platform::Vector2{3.0f, 4.0f}, Platform::Vector2{0.0f, 1.0f}));
    for (const auto& [command, ends] : {std::pair{list[0].get(), "012"}, std::pair{list[1].get(), ""}, std::pair{list[2].get(), ""}}) {
        std::string seen;
        for (std::uint32_t kind = 0; kind <= 3; ++kind) {
            if (command->OnDollEvent(kind))
                seen += static_cast<char>('0' + kind);
        }
        EXPECT_EQ(seen, ends) << command->GetType();
    }
    actor.controller.calls.clear();
    list[2]->Execute();
    EXPECT_THAT(actor.controller.calls, ElementsAre("Place 3,4"));
    // A jump is over as soon as it has been played, so the queue can go past it at the next tick
    // without waiting for time or for a doll event.
    EXPECT_FALSE(list[2]->IsRunning());
}

TEST_F(ActorCommandTest, SkillsCastOrActByStageAndMarketsReplayTheirPose)
{
    ActionRecord cast = MakeRecord(ActionType::SKILL, kNow);
    // The stage in the record chooses between the two operations: 1 plays SkillCast, 2 plays
    // SkillAction.
    cast.SetU32<Packet::ActionRecord::kSkillStageAt>(1);
    ActionRecord acting = cast;
    acting.SetU32<Packet::ActionRecord::kSkillStageAt>(2);
    Command::Skill casting(actor.controller, cast);
    Command::Skill action(actor.controller, acting);
    Command::OpenMarket market(actor.controller, MakeRecord(ActionType::OPENMARKET, kNow));

    casting.Execute();
    action.Execute();
    EXPECT_FALSE(casting.OnDollEvent(1));
    EXPECT_FALSE(casting.OnDollEvent(0));  // the second cast part plays; the cast goes on
    // The controller decides whether a cast is finished. On event 0 the command calls
    // SkillCastNext, and it ends if that reports the cast over; before this line it did not, so
    // the same event left the cast running.
    actor.controller.castOver = true;
    EXPECT_TRUE(casting.OnDollEvent(0));
    EXPECT_FALSE(action.OnDollEvent(2));
    EXPECT_TRUE(action.OnDollEvent(0));
    EXPECT_FALSE(market.OnDollEvent(1));
    EXPECT_FALSE(market.OnDollEvent(0));
    const std::string at = Util::Format(" %u", kNow);
    // SkillCastNext appears twice, once for each event 0 given to the cast; event 1 caused no
    // call. The action ended without a call. The market was not executed here, so its line comes
    // from event 0 alone, which plays the pose again instead of ending it.
    EXPECT_THAT(actor.controller.calls, ElementsAre("SkillCast" + at, "SkillAction" + at, "SkillCastNext" + at, "SkillCastNext" + at,
                                                    "OpenMarket again" + at));
}

TEST_F(ActorCommandTest, TimedCommandsLastTheirRecordsSpanFromTheirExecution)
{
    struct Case {
        ActionType type;
        std::uint32_t endAt;
    };
    const Case cases[] = {
        {ActionType::ATTACK, ActionRecord::kAttackEndAt},  {ActionType::DEFEAT, ActionRecord::kDefeatEndAt},
        {ActionType::REVIVE, ActionRecord::kTimedEndAt},   {ActionType::BLOCKING, ActionRecord::kPushEndAt},
        {ActionType::BLOCKED, ActionRecord::kPushEndAt},   {ActionType::GUARDING, ActionRecord::kPushEndAt},
    };
    actor.controller.localUser = true;
    // Started 50 ms late, and once across the wrap of the clock.
    for (const std::uint32_t start : {kNow + 50, 0xFFFFFF00u}) {
        for (const Case& c : cases) {
            ActionRecord record = MakeRecord(c.type, kNow);
            // The offset differs from case to case and is known at run time only, so the field is
            // written through PutU32 and not through SetU32, which takes its offset as a template
            // argument. The span becomes 600 ms: kNow + 600 less the record's time kNow.
            Packet::PutU32(record.byData + c.endAt, kNow + 600);
            ICommand::List list;
            // The previous case left the clock elsewhere. It has to be back at the record's time
            // before the build, or the builder could see an early action and put a wait in front.
            clock.SetServer(kNow);
            builder.Build(list, actor.controller, {}, record);
            ASSERT_EQ(list.size(), 1u);
            // The span counts from the execution and not from the record's time: a command started
            // at kNow + 50 runs to kNow + 650. Its last millisecond is included, so it runs at
            // start + 600 and is over at start + 601. From 0xFFFFFF00 the end wraps to 0x158,
            // which a plain comparison of the two times would take for long past.
            clock.SetServer(start);
            list[0]->Execute();
            clock.SetServer(start + 600);
            EXPECT_TRUE(list[0]->IsRunning()) << static_cast<int>(c.type);
            clock.SetServer(start + 601);
            EXPECT_FALSE(list[0]->IsRunning()) << static_cast<int>(c.type);
        }
    }

    // An end before the time gives no span: the command runs through the pass it started in only.
    ActionRecord backwards = MakeRecord(ActionType::DEFEAT, kNow);
    // Time and end are unsigned, so an end 10 ms before the time would otherwise give a span of
    // nearly 2^32 ms, and the defeat would last about 49 days.
    backwards.SetU32<ActionRecord::kDefeatEndAt>(kNow - 10);
    Command::Defeat defeat(actor.controller, backwards);
    defeat.Execute();
    EXPECT_TRUE(defeat.IsRunning());
    clock.SetServer(kNow + 1);
    EXPECT_FALSE(defeat.IsRunning());

    // A wait runs until its end, also across the wrap.
    clock.SetServer(0xFFFFFFF0u);
    // The end lies 32 ms ahead, across the wrap. Unlike a timed command, a wait is over at its end
    // itself: it runs at 0x0F and no longer at 0x10.
    Command::Wait wait(0x10u);
    clock.SetServer(0x0Fu);
    EXPECT_TRUE(wait.IsRunning());
    clock.SetServer(0x10u);
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(ActorCommandTest, TheNewestActionReplacesTheQueueAndTicksAdvanceIt)
{
    ActionRecord defeat = MakeRecord(ActionType::DEFEAT, kNow + 1000);
    defeat.SetU32<ActionRecord::kDefeatEndAt>(kNow + 1400);
    // The last argument is true here, which puts a Position behind the action. Act passes false,
    // and then the action stands alone in the queue.
    Actor::Queue::NewAction(actor.controller, defeat, true);
    EXPECT_THAT(actor.controller.calls, IsEmpty());  // the wait comes first and plays nothing
    EXPECT_EQ(actor.state.Front()->GetType(), ICommand::WAIT);

    // The defeat is dated 1000 ms ahead, but the wait is cut to 300 ms. The ticks at 299 and 300
    // stand on either side of its end, and the second one ends the wait and plays the defeat in
    // the same call.
    clock.SetServer(kNow + 299);
    Actor::Queue::Advance(actor.controller);
    EXPECT_THAT(actor.controller.calls, IsEmpty());
    clock.SetServer(kNow + 300);
    Actor::Queue::Advance(actor.controller);
    EXPECT_THAT(actor.controller.calls, ElementsAre(Util::Format("Defeat %u", kNow + 1000)));
    // The defeat lasts 400 ms from here; then the Position behind it places the actor, and the next
    // tick, with nothing left, makes it stand where it is.
    clock.SetServer(kNow + 700);
    // The end kNow + 1400 less the time kNow + 1000 makes a span of 400 ms. Played at kNow + 300,
    // the defeat still runs at kNow + 700, because the last millisecond counts.
    Actor::Queue::Advance(actor.controller);
    EXPECT_EQ(actor.controller.calls.size(), 1u);
    clock.SetServer(kNow + 701);
    Actor::Queue::Advance(actor.controller);
    EXPECT_EQ(actor.controller.calls.back(), "Place 0,0");
    Actor::Queue::Advance(actor.controller);
    EXPECT_EQ(actor.controller.calls.back(), Util::Format("Stand %u", kNow + 701));
    EXPECT_EQ(actor.state.Front()->GetType(), ICommand::STAND);
    Actor::Queue::Advance(actor.controller);
    EXPECT_EQ(actor.controller.calls.size(), 3u);  // a Stand runs on

    // A new action replaces the standing one at once, whatever runs.
    Act(MakeRecord(ActionType::DEAD, kNow + 701));
    // A DEAD command ends on no doll event, so it would hold the front for good. The MOTION that
    // follows shows that a new action does not wait for it.
    EXPECT_EQ(actor.state.Front()->GetType(), ICommand::DEAD);
    Actor::Queue::NewAction(actor.controller, MakeRecord(ActionType::MOTION, kNow + 701), false);
    EXPECT_THAT(actor.controller.calls, ElementsAre(Util::Format("Motion %u", kNow + 701)));
    Actor::ICommand* motion = actor.state.Front();
    EXPECT_TRUE(actor.state.PopFront());  // unlinked: the caller deletes it
    delete motion;
    EXPECT_EQ(actor.state.Front(), nullptr);
}

TEST_F(ActorCommandTest, StandingInPlaceUsesTheActorsPlaceFacingAndStyle)
{
    // The stand is made without a record from outside: its place and facing come from the state,
    // its style from the information and its time from the clock.
    actor.state.SetPosition({12.5f, 40.0f});
    actor.state.SetDirection({-1.0f, 0.0f});
    actor.info.style = 4;
    Actor::Queue::Advance(actor.controller);  // an empty queue stands at the next tick
    EXPECT_THAT(actor.controller.calls, ElementsAre(Util::Format("Stand %u", kNow)));
    const auto* stand = dynamic_cast<const Command::Stand*>(actor.state.Front());
    ASSERT_NE(stand, nullptr);
    const Packet::Position place = Packet::DecodePosition(stand->GetRecord().GetPosition());
    // An exact comparison is possible because 12.5 and 40 come through the packet's coordinate
    // encoding unchanged. A value that the encoding has to round would need a tolerance.
    EXPECT_EQ(place.fX, 12.5f);
    EXPECT_EQ(place.fY, 40.0f);
    EXPECT_EQ(stand->GetRecord().GetPosition().wDirection, 64);  // (−1, 0) is a quarter turn
    EXPECT_EQ(stand->GetRecord().GetArgument(), 4);
    EXPECT_EQ(stand->GetRecord().GetType(), ActionType::STAND);
}

TEST_F(ActorCommandTest, DollEventsEndOnlyWhatTheyComplete)
{
    struct Case {
        ActionRecord record;
        std::uint32_t kind;
        bool ended;
    };
    ActionRecord cast = MakeRecord(ActionType::SKILL, kNow);
    cast.SetU32<ActionRecord::kSkillStageAt>(1);
    const Case cases[] = {
        {MakeRecord(ActionType::DEAD, kNow), 0, false},
        {MakeRecord(ActionType::DEFEAT, kNow + 1000), 0, false},  // a Wait is first
        {MakeRecord(ActionType::STAND, kNow), 0, true},
        {MakeRecord(ActionType::STAND, kNow), 1, false},
        {MakeRecord(ActionType::MOVE, kNow), 1, true},
        {MakeRecord(ActionType::MOVE, kNow), 3, false},
        {cast, 0, false},
    };
    // With a local player no catch-up is put in front, so the command at the front is the action
    // itself, or the wait before an early one.
    actor.controller.localUser = true;
    for (const Case& c : cases) {
        Act(c.record);
        const int type = actor.state.Front()->GetType();
        Actor::Queue::OnDollEvent(actor.controller, c.kind);
        if (!c.ended) {
            EXPECT_EQ(actor.state.Front()->GetType(), type) << type;
            // An event that does not end the command normally makes no call either. The cast is
            // the exception: on event 0 it plays its next part through SkillCastNext and stays in
            // front.
            EXPECT_EQ(actor.controller.calls.size(), c.record.GetType() == ActionType::SKILL ? 1u : 0u) << type;
            continue;
        }
        // The queue was left empty: a fresh Stand is built and played at once.
        EXPECT_THAT(actor.controller.calls, ElementsAre(Util::Format("Stand %u", kNow))) << type;
        EXPECT_EQ(actor.state.Front()->GetType(), ICommand::STAND);
    }
    // This looks at the last case of the table, so the cast has to stay the last entry.
    EXPECT_EQ(actor.controller.calls.back(), Util::Format("SkillCastNext %u", kNow));

    // A command that ends hands over to the next one.
    ICommand::List list;
    // The builder appends to the list it is given, so the second call puts the motion behind the
    // walk. Replace then takes the commands over and leaves the list empty.
    builder.BuildMoveDestination(list, actor.controller, {}, {2.0f, 0.0f}, 0, 0, 1.0f, 0, 0);
    builder.Build(list, actor.controller, {}, MakeRecord(ActionType::MOTION, kNow));
    Actor::Queue::Replace(actor.state, list);
    EXPECT_THAT(list, IsEmpty());
    actor.controller.calls.clear();
    // Kind 1 ends the walk, and the motion is played inside this same call, without waiting for a
    // tick.
    Actor::Queue::OnDollEvent(actor.controller, 1);
    EXPECT_THAT(actor.controller.calls, ElementsAre(Util::Format("Motion %u", kNow)));
}

TEST(ActorStateTest, EachStateStartsWithItsValuesAndTheRemoteStateQueuesNothing)
{
    namespace State = Actor::State;
    State::CPCState pc;
    State::CMonsterState monster;
    State::CServantState servant;
    State::Remote2 remote;
    struct Case {
        Actor::IActorState* state;
        float labelHeight;
        std::uint8_t flag;
        bool controlled;
    };
    // The starting values differ by state: a monster's label is lower at 1.5, monsters and
    // servants start with flag 1, and a servant alone starts controlled. A state with nothing
    // queued still reports its front as running.
    for (const Case& c : {Case{&pc, 2.0f, 0, false}, Case{&monster, 1.5f, 1, false}, Case{&servant, 2.0f, 1, true},
                          Case{&remote, 2.0f, 0, false}}) {
        EXPECT_EQ(c.state->GetLabelHeight(), c.labelHeight);
        EXPECT_EQ(c.state->GetFlag(), c.flag);
        EXPECT_EQ(c.state->IsControlled(), c.controlled);
        EXPECT_FALSE(c.state->IsRemovalSent());
        EXPECT_EQ(c.state->GetTableValue(), 0.0f);
        EXPECT_EQ(c.state->GetPlacementValue(), 0.0f);
        EXPECT_TRUE(c.state->IsFrontRunning());
        c.state->SetControlled(1);
        c.state->SetRemovalSent(1);
        c.state->SetFlag(5);
        c.state->SetPlacementValue(3.0f);
    }
    // The setters were called on the four states alike, but not all of them keep the values. A
    // player character ignores control and removal, a monster takes both, and the remote state
    // ignores its flag and placement value too.
    EXPECT_FALSE(pc.IsControlled());
    EXPECT_FALSE(pc.IsRemovalSent());
    EXPECT_TRUE(monster.IsControlled());
    EXPECT_TRUE(monster.IsRemovalSent());
    EXPECT_TRUE(monster.IsAlive());
    EXPECT_EQ(monster.GetAttackSpeed(), 100);
    EXPECT_EQ(monster.GetMoveSpeed(), 100);
    EXPECT_EQ(remote.GetFlag(), 0);
    EXPECT_EQ(remote.GetPlacementValue(), 0.0f);

    Actor::Command::Wait* wait = new Actor::Command::Wait(1);
    Actor::ICommand* commands[] = {wait};
    remote.Append(commands);  // taken and dropped
    EXPECT_EQ(remote.Front(), nullptr);
    EXPECT_FALSE(remote.PopFront());

    // A state owns what it holds: commands still queued go with it (the sanitizer sees a leak
    // otherwise).
    Actor::ICommand* queued[] = {new Actor::Command::Wait(2), new Actor::Command::Wait(3)};
    pc.Append(queued);
    // PushBack adds behind what Append brought, so the order is 2, 3, 4. Popping unlinks the first
    // and leaves its deletion to the test; the other two are still queued when the state goes out
    // of scope.
    pc.PushBack(new Actor::Command::Wait(4));
    EXPECT_EQ(pc.Front(), queued[0]);
    EXPECT_TRUE(pc.PopFront());
    delete queued[0];
    EXPECT_EQ(pc.Front(), queued[1]);
}

} // namespace ActorCommandTests
