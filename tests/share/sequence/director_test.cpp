/*
 * Drives the Director through its Update, SendEvent and static helpers, then compares the modes
 * entered and the state left on the actors. Actors come from the fixture, and their record,
 * memento and action are written by hand before a tick or event arrives with an explicit time. The
 * fixture's list of entered modes outlives a single step, so tests that loop or tick again clear
 * it just before the step they check. Events show up in that list as their number modulo 7, while
 * calling the team and summoning show up as plain action numbers.
 */
#include "actors_fixture.h"

#include <limits>
#include <set>

#include "platform/process.h"
#include "share/navigator/construct.h"
#include "share/navigator/map.h"
#include "share/sequence/director/operations.h"
#include "share/sequence/aisetting/provider.h"
#include "share/sequence/director/provider.h"

namespace {

namespace Sequence = Framework::Sequence;
using Sequence::IActor;
using Director = Sequence::Director::Provider;

// Each event starts an action of its own, so the mode entered tells which event arrived.
class SequenceDirectorTest : public SequenceFixture::ActorsTest {
protected:
    // Folds a non-negative event number into 0 to 6, which becomes the action its rule starts.
    // Expectations therefore compare event % 7, and two events whose numbers differ by a multiple
    // of 7 could not be told apart.
    std::int32_t RuleAction(std::int32_t event) const override { return event % 7; }

    // Time is an argument rather than a clock, so a test picks the exact moment relative to Until,
    // Wake and PersuitSince.
    static void Tick(std::uint32_t time) { Sequence::IDirector::ms_pInstance->Update(time); }
    // A servant of the master (a player character) with the ranges.
    IActor* Servant(std::uint32_t id, std::uint32_t masterId, float x, float y)
    {
        // GetInfo gives a record that is copied, changed and set back whole; the fields not named
        // here keep the values Monster gave them.
        IActor* servant = Monster(id, x, y);
        Sequence::AIInfoRecord info = *servant->GetInfo();
        info.FollowRange = 10;
        info.AssistRange = 10;
        info.WarpRange = 20;
        servant->SetInfo(info);
        servant->GetMemento()->SetSide(0);
        servant->GetMemento()->SetMasterId(masterId);
        return servant;
    }
    IActor* MasterOf(std::uint32_t id, std::uint32_t servantId)
    {
        // Sets only the master's half of the link. The servant's half, its MasterId, comes from
        // Servant(), so a linked pair needs both helpers called with matching ids.
        IActor* master = Player(id);
        master->SetPattern(nullptr);
        master->GetMemento()->SetServantId(servantId);
        return master;
    }
    std::vector<std::int32_t> Actions(std::uint32_t actor) const
    {
        // Keeps the order of entry, which the test of crossed blocks relies on, and leaves out
        // what other actors entered in the same step.
        std::vector<std::int32_t> actions;
        for (const auto& e : entered) {
            if (e.actor == actor)
                actions.push_back(e.action);
        }
        return actions;
    }
};

TEST_F(SequenceDirectorTest, AnActorAsleepIsDueFiveSecondsAfterItsStep)
{
    // The action is set for 1000, so five seconds of sleep end at 6000: 5999 is still too early
    // and 6000 is the first due time. IsDue is not a pure query, as it sets Wake to 1 when the
    // sleep has run out. At 999 even an awake actor is not due, because its action lies ahead.
    IActor* actor = Monster(1);
    SetAction(actor, Sequence::ACTIVITY_MOVE, 1000);
    actor->SetWake(0);
    EXPECT_FALSE(Director::IsDue(actor, 5999));
    EXPECT_EQ(actor->GetWake(), 0);
    EXPECT_TRUE(Director::IsDue(actor, 6000));
    EXPECT_EQ(actor->GetWake(), 1);
    EXPECT_FALSE(Director::IsDue(actor, 999));
    // Waking an actor that is already awake must do no harm; the second call then shows a sleeping
    // one being woken.
    Sequence::IDirector::ms_pInstance->Wake(1);
    actor->SetWake(0);
    Sequence::IDirector::ms_pInstance->Wake(1);
    EXPECT_EQ(actor->GetWake(), 1);
}

TEST_F(SequenceDirectorTest, ServantsFollowOrWarpByTheirMastersDistance)
{
    struct Case {
        float distance;
        std::int32_t activity;
        std::vector<std::int32_t> actions;
    };
    // With WarpRange 20 and FollowRange 10, 25 is beyond both and warps, while 15 is beyond the
    // second only and follows. At 5 the servant is near enough, yet with no activity it still gets
    // the follow event; one in pursuit is left alone. A stopped servant gets nothing even at 15.
    const Case cases[] = {
        {25.0f, Sequence::ACTIVITY_NONE, {Sequence::MASTER_WARP_RANGE % 7}},
        {15.0f, Sequence::ACTIVITY_NONE, {Sequence::MASTER_FOLLOW_RANGE % 7}},
        {15.0f, Sequence::ACTIVITY_STOPPED, {}},
        {5.0f, Sequence::ACTIVITY_NONE, {Sequence::MASTER_FOLLOW_RANGE % 7}},
        {5.0f, Sequence::ACTIVITY_PERSUIT, {}},
    };
    // Ids are handed out in pairs, 10 and 11, then 12 and 13, so no row reuses an actor of an
    // earlier one.
    std::uint32_t id = 10;
    for (const Case& c : cases) {
        const std::uint32_t servantId = id++;
        const std::uint32_t masterId = id++;
        MasterOf(masterId, servantId);
        IActor* servant = Servant(servantId, masterId, c.distance, 0.0f);
        SetAction(servant, c.activity, 0);
        entered.clear();
        Tick(100);
        EXPECT_EQ(Actions(servantId), c.actions) << c.distance << " " << c.activity;
        // The servant leaves the controlled tree here, so it is no longer in it when the next row
        // ticks.
        IActor::ITree::IContainer::ms_pInstance->GetControlled()->Remove(servantId);
    }
}

TEST_F(SequenceDirectorTest, AMastersBlocksReachItsServantCrossed)
{
    Player(50, 1.0f, 1.0f)->GetMemento()->SetSide(1);
    IActor* master = MasterOf(7, 8);
    IActor* servant = Servant(8, 7, 1.0f, 0.0f);
    // Crossed means seen from the other side: the master's BLOCKING arrives at the servant as
    // MASTER_BLOCKED, and its BLOCKED as MASTER_BLOCKING. The expected list has them in the order
    // sent.
    Sequence::IDirector::ms_pInstance->SendEvent(7, Sequence::Event{Sequence::BLOCKING, 10, 50});
    Sequence::IDirector::ms_pInstance->SendEvent(7, Sequence::Event{Sequence::BLOCKED, 11, 50});
    EXPECT_EQ(Actions(8), (std::vector<std::int32_t>{Sequence::MASTER_BLOCKED % 7, Sequence::MASTER_BLOCKING % 7}));
    // A master's death is the servant's too.
    Sequence::IDirector::ms_pInstance->SendEvent(7, Sequence::Event{Sequence::DEAD, 12, 50});
    EXPECT_EQ(master->GetAction()->Activity, Sequence::ACTIVITY_DEAD);
    EXPECT_EQ(servant->GetAction()->Activity, Sequence::ACTIVITY_DEAD);
    // A player without a servant dies alone; an unknown target is ignored.
    IActor* loner = MasterOf(60, 0);
    Sequence::IDirector::ms_pInstance->SendEvent(60, Sequence::Event{Sequence::DEAD, 13, 0});
    EXPECT_EQ(loner->GetAction()->Activity, Sequence::ACTIVITY_DEAD);
    EXPECT_EQ(loner->GetAction()->Until, 0u);
    // No actor has id 61. Nothing is checked afterwards; returning from the call is the whole
    // expectation.
    Sequence::IDirector::ms_pInstance->SendEvent(61, Sequence::Event{Sequence::DEAD, 13, 0});
}

TEST_F(SequenceDirectorTest, AcquisitionConsidersTheFirstTwentyTargets)
{
    // All 25 players stand on one spot well within Sight 50, so distance cannot decide between
    // them. Only their place among the candidates does: ids 101 to 120 may be picked and 121 to
    // 125 may not.
    IActor* actor = Monster(1);
    Sequence::AIInfoRecord info = *actor->GetInfo();
    info.Sight = 50;
    actor->SetInfo(info);
    for (std::uint32_t id = 101; id <= 125; ++id)
        Player(id, 3.0f, 3.0f);
    std::set<std::uint32_t> picked;
    // A fixed seed makes the picks repeatable. The 200 ticks give the first and the twentieth
    // candidate ample chance to turn up, which the two checks after the loop need.
    Platform::Srand(7);
    for (std::uint32_t tick = 0; tick < 200; ++tick) {
        // The previous tick engaged the actor, so both the flag and the action are put back;
        // otherwise the next tick would deal with the target it already has.
        actor->GetMemento()->SetEngaged(0);
        SetAction(actor, Sequence::ACTIVITY_IDLE, 0);
        entered.clear();
        Tick(tick);
        ASSERT_EQ(entered.size(), 1u);
        EXPECT_EQ(entered[0].action, Sequence::SIGHT_IN % 7);
        picked.insert(entered[0].argument);
    }
    EXPECT_EQ(*picked.begin(), 101u);
    EXPECT_EQ(*picked.rbegin(), 120u);
}

TEST_F(SequenceDirectorTest, CallForHelpAndSummoningFollowTheRecord)
{
    IActor* actor = Monster(1);
    Sequence::AIInfoRecord info = *actor->GetInfo();
    info.CallTeamHP = 20;
    info.SummonMax = 2;
    actor->SetInfo(info);
    actor->GetMemento()->SetMaxHP(1000);
    actor->GetMemento()->SetHP(200);
    // An action running until 100000 keeps the ordinary step from coming due, so what the three
    // ticks enter comes from the call for help alone. These modes are entered without an event,
    // hence no modulo 7 in the expectations.
    SetAction(actor, Sequence::ACTIVITY_MOVE, 100000);
    for (std::uint32_t tick = 1; tick <= 3; ++tick)
        Tick(tick);
    // Sight 0: never summons; at 20 % hit points: CallTeam on every tick.
    EXPECT_EQ(Actions(1), std::vector<std::int32_t>(3, Sequence::ACTION_CALLTEAM));
    entered.clear();
    // 210 of 1000 is 21 %, just above the limit of 20, so the call stops. With Sight raised to 10
    // at the same time, SummonMax 2 takes effect.
    actor->GetMemento()->SetHP(210);
    info.Sight = 10;
    actor->SetInfo(info);
    Tick(4);
    EXPECT_EQ(Actions(1), std::vector<std::int32_t>{Sequence::ACTION_SUMMONS});
    entered.clear();
    // A maximum of 0 offers no percentage to compute, and a negative value must not count as low
    // hit points. With SummonMax 0 as well, the tick enters nothing.
    actor->GetMemento()->SetMaxHP(0);
    actor->GetMemento()->SetHP(-5);
    info.SummonMax = 0;
    actor->SetInfo(info);
    Tick(5);
    EXPECT_TRUE(entered.empty());
}

TEST_F(SequenceDirectorTest, PursuitRangeShrinksDownToTheOwnReach)
{
    // Setting2 is the step and Setting3 the time between steps. From PersuitSince 0 nothing
    // happens at 999; at 1000 the range goes from 20 to 15, and both the new range and the new
    // start time are stored.
    auto* settings = Sequence::AISetting::Provider::ms_pInstance;
    settings->Setting2 = 5;
    settings->Setting3 = 1000;
    IActor* actor = Monster(1);
    actor->GetMemento()->SetPersuitRange(20);
    actor->GetMemento()->SetPersuitSince(0);
    EXPECT_EQ(Director::ShrinkPursuit(actor, 20, 999), 20);
    EXPECT_EQ(Director::ShrinkPursuit(actor, 20, 1000), 15);
    EXPECT_EQ(actor->GetMemento()->GetPersuitRange(), 15);
    EXPECT_EQ(actor->GetMemento()->GetPersuitSince(), 1000u);
    // 12 - 5 would be 7, less than the actor can reach without moving, so 8 is returned. The
    // stored range is not touched in this case and stays 15.
    EXPECT_EQ(Director::ShrinkPursuit(actor, 12, 2000), 8); // the range attack reaches 8
    EXPECT_EQ(actor->GetMemento()->GetPersuitRange(), 15);
}

// The step is read unchecked from the settings table: extreme values hold the range at the ends
// of its 32 bits.
TEST_F(SequenceDirectorTest, PursuitStepsFromTheTableNeverWrapTheRange)
{
    auto* settings = Sequence::AISetting::Provider::ms_pInstance;
    settings->Setting3 = 0;
    IActor* actor = Monster(1);
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t step;
        std::int32_t range;
        std::int32_t kept;
    };
    // A negative step widens the range: 7 - (-3) gives 10. kMax - 5 + 10 and 1 - kMin both pass
    // the largest 32-bit number and must end at kMax. With Setting3 at 0 and the start reset to 0,
    // a step is due at time 1 in each row.
    for (const Case& c : {Case{-10, kMax - 5, kMax}, Case{kMin, 1, kMax}, Case{-3, 7, 10}}) {
        settings->Setting2 = c.step;
        actor->GetMemento()->SetPersuitSince(0);
        EXPECT_EQ(Director::ShrinkPursuit(actor, c.range, 1), c.kept) << c.step << " from " << c.range;
        EXPECT_EQ(actor->GetMemento()->GetPersuitRange(), c.kept);
    }
}

TEST_F(SequenceDirectorTest, RangesLinesAndRandomNumbers)
{
    // The real distance is about 5.7, yet a range of 5 is enough: with the fractions dropped the
    // offset is 3 by 4, whose length is exactly 5.
    IActor* a = Player(1, 0.9f, 0.0f);
    IActor* b = Player(2, 3.9f, 4.9f);
    EXPECT_TRUE(Sequence::Director::InRange(a, b, 5));
    EXPECT_FALSE(Sequence::Director::InRange(a, b, 4));
    EXPECT_FALSE(Sequence::Director::InRange(a, nullptr, 100));
    // 50000 squared is 2.5 billion, more than a signed 32-bit number holds, so this pair fails if
    // the squares are compared in that width.
    b->GetMemento()->SetPos(40000.0f, 0.0f);
    EXPECT_TRUE(Sequence::Director::InRange(a, b, 50000));
    // An empty interval yields its lower bound. Otherwise the upper bound is excluded, as the loop
    // checks.
    EXPECT_EQ(Sequence::Director::Random(4, 4), 4u);
    Platform::Srand(1);
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t r = Sequence::Director::Random(3, 9);
        EXPECT_GE(r, 3u);
        EXPECT_LT(r, 9u);
    }

    // The map instance is reached through this provider, so it has to stay alive for as long as
    // lines are checked.
    Framework::Navigator::Construct::Provider navigator;
    auto* map = Framework::Navigator::IMap::ms_pInstance;
    ASSERT_NE(map, nullptr);
    map->Initialize({512, 512});
    // The single blocked cell lies on row 5 and column 5, so one line of each direction crosses it
    // while row 1 stays clear. A line starting outside the grid, at x = -3, counts as blocked; one
    // of no length on an open cell is clear.
    map->SetCell({5, 5}, {0, 0});
    EXPECT_TRUE(Sequence::Director::LineClear(1.0f, 1.0f, 10.0f, 1.0f));
    EXPECT_FALSE(Sequence::Director::LineClear(1.0f, 5.0f, 10.0f, 5.0f));
    EXPECT_FALSE(Sequence::Director::LineClear(5.0f, 1.0f, 5.0f, 10.0f));
    EXPECT_FALSE(Sequence::Director::LineClear(-3.0f, 1.0f, 2.0f, 1.0f));
    EXPECT_TRUE(Sequence::Director::LineClear(7.0f, 7.0f, 7.0f, 7.0f));
}

} // namespace

namespace {

// What an engaged actor does with its target on its turn: every branch of the target check, one
// row each. The actor stands at (100, row); positions are offsets from it along x.
TEST_F(SequenceDirectorTest, AnEngagedActorChecksItsTargetOnItsTurn)
{
    enum class Target { kAt, kUnknown, kDead, kSelf, kMaster };
    struct Case {
        const char* name;
        Target target;
        float offset;           // the target's distance along x (kAt, kDead)
        std::int32_t activity;  // the actor's activity
        bool master;            // a servant whose master stands one cell away, AssistRange 10
        std::int32_t pursuit;   // PersuitRange
        std::uint32_t since;    // PersuitSince
        bool wall;              // a blocked cell between the actor and the target
        std::vector<std::int32_t> events;  // the events it sends itself about the target
        std::uint8_t engaged;   // Engaged afterwards
    };
    using Sequence::ACTIVITY_FORCED_PERSUIT;
    using Sequence::ACTIVITY_NONE;
    using Sequence::ACTIVITY_PERSUIT;
    using Sequence::ACTIVITY_STOPPED;
    using Sequence::MELEE_ATTACK_IN;
    using Sequence::PERSUIT_IN;
    using Sequence::PERSUIT_OUT;
    using Sequence::RANGE_ATTACK_IN;
    // The pursuit rows turn on one step of shrinking: from since 0 the range of 30 is down to 25
    // at time 5000, so 27 is out, but from 4500 only 500 ms have passed and 27 is still within 30.
    // For servants the distance to the master counts: at x = 101 it is 10 cells from a target at
    // 91, just within AssistRange, and 13 from one at 88. These rows start in pursuit because a
    // nearby servant without activity would get a follow event.
    const Case cases[] = {
        {"stopped", Target::kAt, 1, ACTIVITY_STOPPED, false, 30, 0, false, {}, 1},
        {"target unknown", Target::kUnknown, 0, ACTIVITY_NONE, false, 30, 0, false, {}, 0},
        {"target dead", Target::kDead, 1, ACTIVITY_NONE, false, 30, 0, false, {}, 0},
        {"target itself", Target::kSelf, 0, ACTIVITY_NONE, false, 30, 0, false, {}, 1},
        {"target its master", Target::kMaster, 0, ACTIVITY_PERSUIT, true, 30, 0, false, {}, 1},
        {"melee reach", Target::kAt, 2, ACTIVITY_NONE, false, 30, 0, false, {MELEE_ATTACK_IN}, 1},
        {"range reach", Target::kAt, 5, ACTIVITY_NONE, false, 30, 0, false, {RANGE_ATTACK_IN}, 1},
        {"range reach, line blocked", Target::kAt, 5, ACTIVITY_NONE, false, 30, 0, true, {PERSUIT_IN}, 1},
        {"pursued", Target::kAt, 20, ACTIVITY_NONE, false, 30, 0, false, {PERSUIT_IN}, 1},
        {"beyond the shrunk pursuit", Target::kAt, 27, ACTIVITY_NONE, false, 30, 0, false, {PERSUIT_OUT}, 0},
        {"within the pursuit not yet shrunk", Target::kAt, 27, ACTIVITY_NONE, false, 30, 4500, false, {PERSUIT_IN}, 1},
        {"lost", Target::kAt, 40, ACTIVITY_NONE, false, 30, 0, false, {PERSUIT_OUT}, 0},
        {"lost but forced", Target::kAt, 40, ACTIVITY_FORCED_PERSUIT, false, 30, 0, false, {PERSUIT_IN}, 1},
        {"within the master's assist range", Target::kAt, -9, ACTIVITY_PERSUIT, true, 30, 0, false, {PERSUIT_IN}, 1},
        {"beyond the master's assist range", Target::kAt, -12, ACTIVITY_PERSUIT, true, 30, 0, false, {PERSUIT_OUT}, 0},
        {"no pursuit range beside the master", Target::kAt, -9, ACTIVITY_PERSUIT, true, 0, 0, false, {PERSUIT_OUT}, 0},
    };
    constexpr std::uint32_t kTime = 5000;
    auto* settings = Sequence::AISetting::Provider::ms_pInstance;
    settings->Setting2 = 5;     // pursuit shrinks by 5
    settings->Setting3 = 1000;  // every second
    Framework::Navigator::Construct::Provider navigator;
    Framework::Navigator::IMap::ms_pInstance->Initialize({512, 512});

    std::uint32_t id = 100;
    float row = 10.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t self = id++;
        const std::uint32_t other = id++;
        // Rows lie 20 cells apart, from 30 to 330, so a wall set for one row does not stand in
        // another's line and all fit into the grid.
        row += 20.0f;
        IActor* actor = c.master ? Servant(self, other, 100.0f, row) : Monster(self, 100.0f, row);
        if (c.master)
            MasterOf(other, self)->GetMemento()->SetPos(101.0f, row);
        Sequence::AIInfoRecord info = *actor->GetInfo();
        info.PersuitRange = c.pursuit;
        actor->SetInfo(info);
        // The kMaster row keeps this default, since other is the master's id there.
        std::uint32_t targetId = other;
        IActor* target = nullptr;
        switch (c.target) {
        case Target::kAt:
        case Target::kDead:
            targetId = id++;
            target = Player(targetId, 100.0f + c.offset, row);
            // A non-zero mark, so that the row with the dead target can see it being cleared.
            target->GetMemento()->SetScratch1(7);
            if (c.target == Target::kDead)
                SetAction(target, Sequence::ACTIVITY_DEAD, 0);
            break;
        case Target::kUnknown:
            targetId = 9999;
            break;
        case Target::kSelf:
            targetId = self;
            break;
        case Target::kMaster:
            break;
        }
        if (c.wall)
            Framework::Navigator::IMap::ms_pInstance->SetCell(
                {static_cast<std::uint16_t>(102), static_cast<std::uint16_t>(row)}, {0, 0});
        Sequence::Actor::IMemento* memento = actor->GetMemento();
        memento->SetTarget(targetId);
        memento->SetEngaged(1);
        memento->SetPersuitRange(c.pursuit);
        memento->SetPersuitSince(c.since);
        SetAction(actor, c.activity, 0);
        // Starting from RAGE makes the return to REST visible when a dead target is given up.
        const std::int32_t rage = Sequence::RAGE;
        actor->SetMood(&rage);
        actor->SetWake(0);
        actor->SetWake(1);

        entered.clear();
        Tick(kTime);
        std::vector<std::int32_t> events;
        // The argument must be the target too, so modes entered about somebody else do not count.
        for (const auto& e : entered) {
            if (e.actor == self && e.argument == targetId)
                events.push_back(e.action);
        }
        std::vector<std::int32_t> expected;
        for (const std::int32_t event : c.events)
            expected.push_back(event % 7);
        EXPECT_EQ(events, expected);
        EXPECT_EQ(actor->GetStatus()->Engaged, c.engaged);

        if (c.target == Target::kUnknown || c.target == Target::kDead) {
            // Given up: idle from now, awake; a dead target is also forgotten, calmly.
            EXPECT_EQ(actor->GetAction()->Activity, Sequence::ACTIVITY_IDLE);
            EXPECT_EQ(actor->GetAction()->Until, kTime);
            EXPECT_EQ(actor->GetWake(), 1);
            if (c.target == Target::kDead) {
                EXPECT_EQ(memento->GetTarget(), 0u);
                EXPECT_EQ(*actor->GetMood(), Sequence::REST);
                EXPECT_EQ(target->GetStatus()->Scratch1, 0);
            } else {
                EXPECT_EQ(memento->GetTarget(), targetId) << "an unknown target is kept";
            }
        }
        // Only beyond the range attack's reach of 8 does the check get as far as the pursuit
        // range. The stored value is then 25 when a step was due and 30 when it was not, even in
        // rows that end the pursuit.
        if (!c.master && c.target == Target::kAt && c.activity != ACTIVITY_STOPPED &&
            c.offset > 8.0f) {
            EXPECT_EQ(memento->GetPersuitRange(), c.since == 0 ? c.pursuit - 5 : c.pursuit);
        }
        IActor::ITree::IContainer::ms_pInstance->GetControlled()->Remove(self);
    }
}

} // namespace
