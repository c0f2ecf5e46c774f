/*
 * Sends events straight to an actor and checks how it reacts: first whether the event is accepted
 * at all, then the new activity and Until, the mood, and the mode entered. A refused event must
 * leave mood and mode as they were. Mood and activity persist between events, so within a test the
 * order of the sends matters. The last test covers the tree that finds actors by id.
 */
#include "actors_fixture.h"

namespace {

namespace Sequence = Framework::Sequence;
using Sequence::IActor;
using SequenceReactionsTest = SequenceFixture::ActorsTest;
using SequenceFixture::RecordingObserver;

TEST_F(SequenceReactionsTest, AFreshActorIsIdleRestingAndExploring)
{
    IActor* actor = Player(3);
    EXPECT_EQ(actor->GetAction()->Activity, Sequence::ACTIVITY_IDLE);
    EXPECT_EQ(actor->GetWake(), 1);
    EXPECT_EQ(*actor->GetMood(), Sequence::REST);
    EXPECT_EQ(actor->GetMode(), Sequence::Actor::IMode::IContainer::ms_pInstance->Get(Sequence::ACTION_EXPLORE));
    ASSERT_NE(actor->GetPattern(), nullptr);
    // The pattern exists but holds no rule for this pair of mood and event, so Find gives null and
    // callers have to check for it.
    EXPECT_EQ(actor->GetPattern()->Find({Sequence::REST, Sequence::UNDER_ATTACK}), nullptr);
    EXPECT_EQ(actor->GetIds()->SelfId, 3u);
}

TEST_F(SequenceReactionsTest, ADeadActorTakesOnlyRevive)
{
    Player(9);
    IActor* actor = Monster(1);
    // The target is set so that its clearing by death can be seen.
    actor->GetMemento()->SetTarget(9);
    Send(actor, Sequence::DEAD, 9, 50);
    EXPECT_EQ(actor->GetAction()->Activity, Sequence::ACTIVITY_DEAD);
    EXPECT_EQ(actor->GetMemento()->GetTarget(), 0u);
    EXPECT_EQ(*actor->GetMood(), Sequence::REST);
    entered.clear();
    Send(actor, Sequence::UNDER_ATTACK, 9);
    EXPECT_EQ(actor->GetAction()->Activity, Sequence::ACTIVITY_DEAD);
    // Until takes the event's time, 70. Neither the ignored attack nor the revival enters a mode,
    // so the list stays empty to the end.
    Send(actor, Sequence::REVIVE, 9, 70);
    EXPECT_EQ(actor->GetAction()->Activity, Sequence::ACTIVITY_REVIVED);
    EXPECT_EQ(actor->GetAction()->Until, 70u);
    EXPECT_EQ(*actor->GetMood(), Sequence::REST);
    EXPECT_TRUE(entered.empty());
}

TEST_F(SequenceReactionsTest, AttackReactionsChooseActivityAndUntil)
{
    struct Case {
        std::int32_t type;
        std::int32_t before;
        std::int32_t keepsBusy;
        std::int32_t activity;
        std::uint32_t until;
    };
    // Until is 500 before each event, so 500 in the last column means it was kept. The same event
    // can differ by the activity before it: DEFEAT keeps 500 in a melee attack but not in pursuit.
    // Forced activities turn into other forced ones, and a stopped actor stays stopped.
    // BlockedKeepsBusy is not a plain test for non-zero: 256, whose low byte is 0, acts like 0.
    const Case cases[] = {
        {Sequence::UNDER_ATTACK, Sequence::ACTIVITY_IDLE, 0, Sequence::ACTIVITY_MELEE_ATTACK, 100},
        {Sequence::UNDER_ATTACK, Sequence::ACTIVITY_FORCED_PERSUIT, 0, Sequence::ACTIVITY_FORCED_MELEE, 100},
        {Sequence::UNDER_ATTACK, Sequence::ACTIVITY_STOPPED, 0, Sequence::ACTIVITY_STOPPED, 100},
        {Sequence::DEFEAT, Sequence::ACTIVITY_MELEE_ATTACK, 0, Sequence::ACTIVITY_MELEE_ATTACK, 500},
        {Sequence::BLOCKING, Sequence::ACTIVITY_MELEE_ATTACK, 0, Sequence::ACTIVITY_MELEE_ATTACK, 100},
        {Sequence::DEFEAT, Sequence::ACTIVITY_PERSUIT, 0, Sequence::ACTIVITY_MELEE_ATTACK, 100},
        {Sequence::BLOCKED, Sequence::ACTIVITY_PERSUIT, 0, Sequence::ACTIVITY_MELEE_ATTACK, 0},
        {Sequence::BLOCKED, Sequence::ACTIVITY_PERSUIT, 1, Sequence::ACTIVITY_MELEE_ATTACK, 500},
        {Sequence::BLOCKED, Sequence::ACTIVITY_PERSUIT, 256, Sequence::ACTIVITY_MELEE_ATTACK, 0},
        {Sequence::SLIDE, Sequence::ACTIVITY_PERSUIT, 0, Sequence::ACTIVITY_MELEE_ATTACK, 500},
        {Sequence::MASTER_BLOCKED, Sequence::ACTIVITY_PERSUIT, 0, Sequence::ACTIVITY_RANGE_ATTACK, 500},
        {Sequence::MASTER_BLOCKED, Sequence::ACTIVITY_IDLE, 0, Sequence::ACTIVITY_RANGE_ATTACK, 100},
        {Sequence::MASTER_WARP_RANGE, Sequence::ACTIVITY_PERSUIT, 0, Sequence::ACTIVITY_IDLE, 0},
        {Sequence::MASTER_FOLLOW_RANGE, Sequence::ACTIVITY_PERSUIT, 0, Sequence::ACTIVITY_FOLLOW, 0},
        {Sequence::MASTER_FOLLOW_RANGE, Sequence::ACTIVITY_MOVE, 0, Sequence::ACTIVITY_MOVE, 500},
        {Sequence::COMPULSION_UNDERATTACK, Sequence::ACTIVITY_IDLE, 0, Sequence::ACTIVITY_FORCED_RANGE, 100},
        {Sequence::MELEE_ATTACK_IN, Sequence::ACTIVITY_PERSUIT, 0, Sequence::ACTIVITY_PERSUIT, 0},
        {Sequence::PERSUIT_IN, Sequence::ACTIVITY_FORCED_PERSUIT, 0, Sequence::ACTIVITY_FORCED_PERSUIT, 100},
    };
    Player(9, 5.0f, 5.0f);
    std::uint32_t id = 1;
    for (const Case& c : cases) {
        IActor* actor = Monster(id++);
        Sequence::AIInfoRecord info = *actor->GetInfo();
        info.BlockedKeepsBusy = c.keepsBusy;
        actor->SetInfo(info);
        // Must equal the event's source, since an actor in a forced activity refuses events from
        // anyone but its target.
        actor->GetMemento()->SetTarget(9);
        SetAction(actor, c.before, 500);
        entered.clear();
        Send(actor, c.type, 9);
        EXPECT_EQ(actor->GetAction()->Activity, c.activity) << c.type << " from " << c.before;
        EXPECT_EQ(actor->GetAction()->Until, c.until) << c.type << " from " << c.before;
        // Mood and mode do not depend on the row: each event ends in RAGE and enters pursuit of
        // the source exactly once.
        EXPECT_EQ(*actor->GetMood(), Sequence::RAGE) << c.type;
        ASSERT_EQ(entered.size(), 1u) << c.type;
        EXPECT_EQ(entered[0].action, Sequence::ACTION_PERSUIT);
        EXPECT_EQ(entered[0].argument, 9u);
    }
}

TEST_F(SequenceReactionsTest, AttackReactionsRestartThePursuitRange)
{
    Player(9);
    IActor* actor = Monster(1);
    // The event's time becomes the start from which the shrinking of the pursuit range is
    // measured.
    Send(actor, Sequence::UNDER_ATTACK, 9, 321);
    EXPECT_EQ(actor->GetMemento()->GetPersuitRange(), 30);
    EXPECT_EQ(actor->GetMemento()->GetPersuitSince(), 321u);
    EXPECT_EQ(actor->GetStatus()->Engaged, 1);
}

TEST_F(SequenceReactionsTest, RefusedEventsChangeNothing)
{
    Player(9);
    Player(8);
    IActor* actor = Monster(1);
    // Of these three events only one leaves the report counted below; the others are dropped
    // without it.
    Send(actor, Sequence::SIGHT_OUT, 0); // no source
    Send(actor, Sequence::SIGHT_OUT, 77); // an unknown source
    Send(actor, Sequence::HEALED, 9); // a rule with an unknown mood
    EXPECT_EQ(Reports(" pTask return NULL \n"), 1u);
    EXPECT_EQ(*actor->GetMood(), Sequence::REST);
    EXPECT_EQ(actor->GetMode(), Sequence::Actor::IMode::IContainer::ms_pInstance->Get(Sequence::ACTION_EXPLORE));

    actor->GetMemento()->SetTarget(9);
    // In a forced activity with target 9, an attack by 8 is refused and reported, while the same
    // event from 9 is accepted.
    SetAction(actor, Sequence::ACTIVITY_FORCED_MELEE, 10);
    Send(actor, Sequence::UNDER_ATTACK, 8);
    EXPECT_EQ(Reports(" COMPULSION return NULL \n"), 1u);
    EXPECT_EQ(*actor->GetMood(), Sequence::REST);
    Send(actor, Sequence::UNDER_ATTACK, 9);
    EXPECT_EQ(*actor->GetMood(), Sequence::RAGE);
}

TEST_F(SequenceReactionsTest, TooManyPursuersAreCalledOffFarthestFirst)
{
    Player(9, 0.0f, 0.0f);
    // The four monsters stand 1, 2, 9 and 12 cells from the player and all get it as their target.
    // With 2 as Monster's last argument, that leads to two call-offs.
    IActor* near = Monster(1, 1.0f, 0.0f, 2);
    Monster(2, 2.0f, 0.0f, 2);
    IActor* far = Monster(3, 9.0f, 0.0f, 2);
    IActor* farther = Monster(4, 0.0f, 12.0f, 2);
    for (IActor* a : actors) {
        if (a->GetIds()->SelfId != 9)
            a->GetMemento()->SetTarget(9);
    }
    // Both far actors start engaged, so it can be seen that only the farthest loses the flag.
    far->GetMemento()->SetEngaged(1);
    farther->GetMemento()->SetEngaged(1);
    entered.clear();
    Send(near, Sequence::SIGHT_IN, 9, 40);
    // Two call-offs: a called-off actor keeps its target, so the farthest one is called off twice.
    ASSERT_EQ(entered.size(), 3u);
    // The call-offs come before the mode of the actor that got the event, so actor 1 is last in
    // the list.
    EXPECT_EQ(entered[0].action, Sequence::ACTION_EXPLORE);
    EXPECT_EQ(entered[0].actor, 4u);
    EXPECT_EQ(entered[1].actor, 4u);
    EXPECT_EQ(entered[2].actor, 1u);
    EXPECT_EQ(farther->GetStatus()->Engaged, 0);
    EXPECT_EQ(far->GetStatus()->Engaged, 1);
}

TEST_F(SequenceReactionsTest, StopByForceStandsAndSleeps)
{
    RecordingObserver observer;
    Player(9);
    IActor* actor = Monster(1, 3.0f, 4.0f);
    Send(actor, Sequence::COMPULSION_STOP, 9, 60);
    EXPECT_EQ(actor->GetAction()->Activity, Sequence::ACTIVITY_STOPPED);
    EXPECT_EQ(actor->GetWake(), 0);
    ASSERT_EQ(observer.stands.size(), 1u);
    EXPECT_EQ(observer.stands[0].ActorId, 1u);
    EXPECT_EQ(observer.stands[0].X, 3.0f);
    // An actor already stopped accepts the order again but sends no second stand.
    Send(actor, Sequence::COMPULSION_STOP, 9, 61);
    EXPECT_EQ(observer.stands.size(), 1u);
}

TEST_F(SequenceReactionsTest, TreesKeepTheFirstActorOfAnId)
{
    IActor* first = Player(4);
    // Created without the fixture's helpers, this actor has no id of its own; the refused Insert
    // must not give it one, so SelfId stays 0.
    IActor* second = IActor::IFactory::ms_pInstance->Create(1, nullptr);
    actors.push_back(second);
    IActor::ITree* known = IActor::ITree::IContainer::ms_pInstance->GetKnown();
    known->Insert(4, second);
    // Find takes an entry, and only its key needs to be filled in.
    Sequence::ActorEntry probe;
    probe.m_Key = 4;
    EXPECT_EQ(known->Find(&probe)->m_pData->m_Value, first);
    EXPECT_EQ(second->GetIds()->SelfId, 0u);
    known->Remove(4);
    // Removing an id that is already gone is allowed and changes nothing.
    known->Remove(4);
    EXPECT_EQ(known->Count(), 0u);
}

} // namespace
