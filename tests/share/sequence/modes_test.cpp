/*
 * Calls Enter and Update of single modes directly, without the Director, and checks what they send
 * and how they leave the actor. Messages such as moves, stands and attacks are read from the
 * recording observer; Activity, Until and Wake are read from the actor. A mode that acts usually
 * sets Until to the given time plus a duration from the record, so the expected numbers are sums
 * of the two. Tests that repeat a mode must first make the actor idle and awake again.
 */
#include "actors_fixture.h"

#include "platform/process.h"
#include "share/navigator/construct.h"
#include "share/navigator/map.h"
#include "share/sequence/actor/mode/modes.h"

namespace {

namespace Sequence = Framework::Sequence;
namespace Mode = Framework::Sequence::Actor::Mode;
using Sequence::IActor;
using Framework::Navigator::IMap;

// The modes on a 512 x 512 grid, every cell movable, with a recording observer.
class SequenceModesTest : public SequenceFixture::ActorsTest {
protected:
    void SetUp() override
    {
        // The navigator member is constructed before SetUp runs, so the map instance exists here.
        // The seed keeps random goals and delays repeatable.
        ActorsTest::SetUp();
        IMap::ms_pInstance->Initialize({512, 512});
        Platform::Srand(11);
    }
    // Block and Open differ only in the cell's second value; 0 there is what bars the way.
    static void Block(std::uint16_t x, std::uint16_t y) { IMap::ms_pInstance->SetCell({x, y}, {0, 0}); }
    static void Open(std::uint16_t x, std::uint16_t y) { IMap::ms_pInstance->SetCell({x, y}, {0, 1}); }
    // The parameter is a plain function pointer, so only lambdas without captures can be passed.
    static void Record(IActor* actor, void (*change)(Sequence::AIInfoRecord&))
    {
        Sequence::AIInfoRecord info = *actor->GetInfo();
        change(info);
        actor->SetInfo(info);
    }

    Framework::Navigator::Construct::Provider navigator;
    SequenceFixture::RecordingObserver observer;
};

TEST_F(SequenceModesTest, APursuerWithoutAPathStandsThenPursuesAgain)
{
    Mode::Persuit persuit;
    Player(9, 40.0f, 40.0f);
    IActor* actor = Monster(1, 30.0f, 30.0f);
    Record(actor, [](Sequence::AIInfoRecord& r) { r.StandTime = 700, r.MoveTime = 300; });
    // Blocking the target's own cell leaves the pursuer no path to it. It then stands until 100 +
    // StandTime 700 = 800 and falls asleep, but stays engaged, which lets it try again later.
    Block(40, 40);
    persuit.Enter(100, actor, 9);
    EXPECT_EQ(actor->GetAction()->Activity, Sequence::ACTIVITY_IDLE);
    EXPECT_EQ(actor->GetAction()->Until, 800u);
    EXPECT_EQ(actor->GetWake(), 0);
    EXPECT_EQ(observer.stands.size(), 1u);
    EXPECT_EQ(actor->GetStatus()->Engaged, 1);

    Open(40, 40);
    persuit.Update(900, actor); // asleep: not yet
    EXPECT_TRUE(observer.moves.empty());
    // Time 900 is already past 800, so sleep alone held the actor back. Once awake it moves, until
    // 900 + MoveTime 300 = 1200.
    actor->SetWake(1);
    persuit.Update(900, actor);
    ASSERT_EQ(observer.moves.size(), 1u);
    EXPECT_EQ(observer.moves[0].MoveFlag, 1);
    EXPECT_EQ(actor->GetAction()->Activity, Sequence::ACTIVITY_PERSUIT);
    EXPECT_EQ(actor->GetAction()->Until, 1200u);
}

TEST_F(SequenceModesTest, AttacksChooseTheirSlotByHitPointsAndChances)
{
    struct Case {
        bool melee;
        std::int32_t special1Rate;
        std::int32_t special2HP;
        std::uint32_t kind;
        std::int32_t activity;
    };
    const Case cases[] = {
        {true, 0, 50, 0, Sequence::ACTIVITY_MELEE_ATTACK},   // first special chosen with no chance: normal
        {true, 100, 50, 2, Sequence::ACTIVITY_MELEE_ATTACK}, // first special
        {false, 0, 50, 3, Sequence::ACTIVITY_RANGE_ATTACK},
        {false, 100, 50, 5, Sequence::ACTIVITY_RANGE_ATTACK},
    };
    Player(9, 10.0f, 11.0f);
    std::uint32_t id = 1;
    for (const Case& c : cases) {
        IActor* actor = Monster(id, 10.0f, 10.0f);
        Sequence::AIInfoRecord info = *actor->GetInfo();
        // 40 of 100 hit points lie below both limits of 50, so both specials qualify. The first
        // one is considered first, and when its chance is 0 the attack falls back to the normal
        // slot, not to the second special, although that has a chance of 100.
        info.Special1HP = 50;
        info.Special1MeleeRate = info.Special1RangeRate = c.special1Rate;
        info.Special2HP = c.special2HP;
        info.Special2MeleeRate = info.Special2RangeRate = 100;
        actor->SetInfo(info);
        Sequence::AICombat combat;
        for (auto& attack : combat.Attack)
            attack = {3, 250};
        actor->GetMemento()->SetCombat(combat);
        actor->GetMemento()->SetMaxHP(100);
        actor->GetMemento()->SetHP(40);
        observer.attacks.clear();
        // Chances of 0 and 100 leave nothing to luck, so all five rounds must agree. Each attack
        // puts the actor to sleep, hence the reset at the start of a round.
        for (int round = 0; round < 5; ++round) {
            SetAction(actor, Sequence::ACTIVITY_IDLE, 0);
            actor->SetWake(1);
            if (c.melee)
                Mode::MeleeAttack().Enter(10, actor, 9);
            else
                Mode::RangeAttack().Enter(10, actor, 9);
        }
        ASSERT_EQ(observer.attacks.size(), 5u);
        for (const auto& attack : observer.attacks) {
            EXPECT_EQ(attack.AttackKind, c.kind) << id;
            EXPECT_EQ(attack.TargetId, 9u);
            EXPECT_EQ(attack.Assist, 0);
        }
        EXPECT_EQ(actor->GetAction()->Activity, c.activity);
        EXPECT_EQ(actor->GetAction()->Until, 260u);
        EXPECT_EQ(actor->GetWake(), 0);
        ++id;
    }
}

TEST_F(SequenceModesTest, AServantRestsNearItsMasterAndFollowsFromAfar)
{
    IActor* master = Player(7, 50.0f, 50.0f);
    master->SetPattern(nullptr);
    master->GetMemento()->SetServantId(8);
    IActor* servant = Monster(8, 53.0f, 50.0f);
    // At 3 cells the servant is within FollowRange 5 and stays put, without even wandering. At
    // 30.5 cells it follows to the master's position; that this is beyond WarpRange 20 makes no
    // difference to this mode.
    Record(servant, [](Sequence::AIInfoRecord& r) { r.FollowRange = 5, r.WarpRange = 20, r.WanderDelay = 100; });
    servant->GetMemento()->SetMasterId(7);
    Mode::Explore explore;
    explore.Update(10, servant);
    EXPECT_TRUE(observer.follows.empty());
    EXPECT_TRUE(observer.moves.empty());
    EXPECT_EQ(servant->GetAction()->Activity, Sequence::ACTIVITY_IDLE);

    servant->GetMemento()->SetPos(80.5f, 50.0f);
    explore.Update(20, servant);
    ASSERT_EQ(observer.follows.size(), 1u);
    EXPECT_EQ(observer.follows[0].X, 50.0f);
    EXPECT_EQ(observer.follows[0].Y, 50.0f);
    EXPECT_EQ(servant->GetAction()->Activity, Sequence::ACTIVITY_FOLLOW);
    // The follow ends 50 to 149 after the update at 20, drawn at random with WanderDelay 100, so
    // only the bounds can be checked.
    EXPECT_GE(servant->GetAction()->Until, 70u);
    EXPECT_LT(servant->GetAction()->Until, 170u);
}

TEST_F(SequenceModesTest, AvoidIgnoresFarTargetsAndStandsAfterFiveFailedSteps)
{
    Mode::Avoid avoid;
    IActor* player = Player(9, 100.0f, 113.0f);
    IActor* actor = Monster(1, 100.0f, 100.0f);
    Record(actor, [](Sequence::AIInfoRecord& r) { r.AvoidRange = 5, r.StandTime = 400, r.MoveTime = 100; });
    // 13 cells is outside AvoidRange 5, so nothing is sent. Update takes no target argument, so
    // the later calls depend on the target given here.
    avoid.Enter(10, actor, 9);
    EXPECT_EQ(actor->GetAction()->Activity, Sequence::ACTIVITY_IDLE);
    EXPECT_TRUE(observer.moves.empty() && observer.stands.empty());

    player->GetMemento()->SetPos(100.0f, 104.0f);
    avoid.Update(20, actor);
    ASSERT_EQ(observer.moves.size(), 1u);
    EXPECT_EQ(actor->GetAction()->Activity, Sequence::ACTIVITY_AVOID);
    // 20 + MoveTime 100 gives 120; a step away is held for 1000 more.
    EXPECT_EQ(actor->GetAction()->Until, 1120u);
    EXPECT_LT(observer.moves[0].Y, 100.5f); // away from the target

    // From a blocked cell no step is found.
    SetAction(actor, Sequence::ACTIVITY_IDLE, 0);
    // The recorded move has not changed the actor's position, so this is still the cell it stands
    // on. It then stands until 30 + StandTime 400 = 430.
    Block(100, 100);
    avoid.Update(30, actor);
    EXPECT_EQ(actor->GetAction()->Activity, Sequence::ACTIVITY_AVOID_STAND);
    EXPECT_EQ(actor->GetAction()->Until, 430u);
    EXPECT_EQ(observer.stands.size(), 1u);
}

TEST_F(SequenceModesTest, WanderGoalsAreClampedIntoTheGrid)
{
    // Replaces the large grid from SetUp. From the corner (19, 0) an ExploreRange of 60 reaches
    // far outside 20 x 20, so unclamped goals would soon break the two bounds checked below.
    IMap::ms_pInstance->Initialize({20, 20});
    IActor* actor = Monster(1, 19.0f, 0.0f);
    Record(actor, [](Sequence::AIInfoRecord& r) { r.ExploreRange = 60, r.WanderDelay = 10; });
    Mode::Explore explore;
    for (std::uint32_t round = 0; round < 10; ++round) {
        SetAction(actor, Sequence::ACTIVITY_IDLE, 0);
        actor->SetWake(1);
        explore.Update(100 + round, actor);
    }
    ASSERT_EQ(observer.moves.size(), 10u);
    for (const auto& move : observer.moves) {
        EXPECT_EQ(move.MoveFlag, 0);
        EXPECT_LT(move.X, 20.0f);
        EXPECT_GE(move.Y, 0.0f);
    }
    // Wandering must not shift the home position.
    EXPECT_EQ(actor->GetStatus()->HomeX, 19.0f);
}

TEST_F(SequenceModesTest, SummonsPicksAPassableCellNearTheActor)
{
    Mode::Summons summons;
    IActor* actor = Monster(1, 30.7f, 40.2f);
    // SummonRange 0 leaves the actor's own cell as the only candidate: (30.7, 40.2) lies in cell
    // (30, 40), and the summon is sent with those whole numbers.
    Record(actor, [](Sequence::AIInfoRecord& r) { r.SummonMax = 5, r.Sight = 10, r.SummonRange = 0, r.SummonInterval = 50; });
    Block(30, 40);
    summons.Update(100, actor);
    EXPECT_TRUE(observer.summons.empty());
    Open(30, 40);
    // The same time as the failed try: finding no cell must not start the interval. After the
    // success at 100 the next summon is not due before 150.
    summons.Update(100, actor);
    ASSERT_EQ(observer.summons.size(), 1u);
    EXPECT_EQ(observer.summons[0].X, 30.0f);
    EXPECT_EQ(observer.summons[0].Y, 40.0f);
    EXPECT_EQ(actor->GetMemento()->GetLastSummon(), 100u);
    summons.Update(149, actor); // the interval has not passed
    EXPECT_EQ(observer.summons.size(), 1u);
}

TEST_F(SequenceModesTest, CallTeamCallsIdleMatesInRange)
{
    Player(9, 0.0f, 0.0f);
    IActor* caller = Monster(1, 10.0f, 10.0f);
    // The limit of 5 is above the number of mates, so range, activity and side decide. Mate 2 is
    // about 2.8 cells away, within 6; the caller does not call itself.
    Record(caller, [](Sequence::AIInfoRecord& r) { r.CallTeamLimit = 5, r.CallTeamRange = 6; });
    Monster(2, 12.0f, 12.0f);                                                      // called
    SetAction(Monster(3, 11.0f, 10.0f), Sequence::ACTIVITY_MELEE_ATTACK, 0);       // busy
    Monster(4, 30.0f, 30.0f);                                                      // too far
    Monster(5, 10.0f, 11.0f)->GetMemento()->SetSide(0);                            // other side
    Mode::CallTeam call;
    call.Enter(70, caller, 9);
    ASSERT_EQ(observer.calls.size(), 1u);
    EXPECT_EQ(observer.calls[0].MateId, 2u);
    EXPECT_EQ(observer.calls[0].TargetId, 9u);
    EXPECT_EQ(caller->GetStatus()->Engaged, 1);
}

TEST_F(SequenceModesTest, ComeBackWalksHomeWithoutWaking)
{
    IActor* actor = Monster(1, 60.0f, 60.0f);
    Record(actor, [](Sequence::AIInfoRecord& r) { r.MoveTime = 250; });
    actor->GetMemento()->SetHome(50.0f, 60.0f);
    // Put to sleep first, so the last check shows that the walk, which lasts until 10 + 250 = 260,
    // does not wake it.
    actor->SetWake(0);
    Mode::ComeBack comeBack;
    comeBack.Enter(10, actor, 0);
    ASSERT_EQ(observer.moves.size(), 1u);
    EXPECT_EQ(observer.moves[0].MoveFlag, 1);
    EXPECT_LT(observer.moves[0].X, 60.0f);
    EXPECT_EQ(actor->GetAction()->Activity, Sequence::ACTIVITY_MOVE);
    EXPECT_EQ(actor->GetAction()->Until, 260u);
    EXPECT_EQ(actor->GetWake(), 0);
}

} // namespace
