#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform_fixture.h"
#include "share/sequence/actor/mode/container.h"
#include "share/sequence/actor/pattern/provider.h"
#include "share/sequence/actor/provider.h"
#include "share/sequence/construct.h"
#include "share/sequence/iobserver.h"

namespace {

namespace Sequence = Framework::Sequence;
using Sequence::AIActionPair;
using Sequence::IActor;

// A mode that records every actor entering it.
struct Entry {
    std::int32_t action;
    std::uint32_t actor;
    std::uint32_t time;
    std::uint32_t argument;
};

class RecordingMode final : public Sequence::Actor::IMode {
public:
    RecordingMode(std::int32_t action, std::vector<Entry>& log) : m_Action(action), m_Log(log) {}
    void Enter(std::uint32_t time, IActor* actor, std::uint32_t argument) override
    {
        m_Log.push_back({m_Action, actor->GetIds()->SelfId, time, argument});
    }
    void Update(std::uint32_t, IActor*) override {}

private:
    std::int32_t m_Action;
    std::vector<Entry>& m_Log;
};

class StandObserver final : public Sequence::IObserver {
public:
    StandObserver() { Register(this); }
    ~StandObserver() override { Unregister(); }
    void Refresh(std::uint32_t, Sequence::Actor::IMemento*) override {}
    void Attack(const Sequence::AttackRequest*) override {}
    void Move(const Sequence::MoveRequest*) override {}
    void Follow(const Sequence::FollowRequest*) override {}
    void Stand(const Sequence::StandRequest* request) override { stands.push_back(*request); }
    void Call(const Sequence::CallRequest*) override {}
    void Summon(const Sequence::SummonRequest*) override {}

    std::vector<Sequence::StandRequest> stands;
};

class SequenceReactionsTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        construct = std::make_unique<Sequence::SquenceConstruct::Provider>();
        auto* modes = static_cast<Sequence::Actor::Mode::Container*>(Sequence::Actor::IMode::IContainer::ms_pInstance);
        for (std::int32_t action = 0; action < Sequence::Actor::Mode::Container::kModes; ++action)
            modes->Place(action, std::make_unique<RecordingMode>(action, entered));
        // Every known rule: in any mood, any event turns RAGE and pursues.
        rules = new Sequence::Actor::Pattern::Flyweight::Provider();
        rules->Insert({Sequence::REST, Sequence::HEALED}, {Sequence::AIMOOD_UNKNOWN, Sequence::ACTION_PERSUIT});
        for (std::int32_t mood = Sequence::REST; mood <= Sequence::BERSERK; ++mood) {
            for (std::int32_t event = 0; event < Sequence::AIEVENT_UNKNOWN; ++event)
                rules->Insert({mood, event}, {Sequence::RAGE, Sequence::ACTION_PERSUIT});
        }
        Sequence::Actor::Pattern::Flyweight::Container::ms_pInstance->Insert(5, rules);
    }
    void TearDown() override
    {
        for (IActor* actor : actors)
            IActor::IFactory::ms_pInstance->Release(1, actor);
        construct.reset();
        PlatformTest::TearDown();
    }

    // A controlled monster with the rules, at the position, with a melee and a range attack.
    IActor* Monster(std::uint32_t id, float x = 0.0f, float y = 0.0f, std::int32_t maxPursuers = 100)
    {
        IActor* actor = Player(id, x, y);
        actor->GetPattern()->SetTable(rules);
        Sequence::AIInfoRecord info;
        info.MaxPersuers = maxPursuers;
        info.PersuitRange = 30;
        actor->SetInfo(info);
        Sequence::AICombat combat;
        combat.Attack[0].Range = 2;
        combat.Attack[3].Range = 8;
        actor->GetMemento()->SetCombat(combat);
        actor->GetMemento()->SetSide(1);
        IActor::ITree::IContainer::ms_pInstance->GetControlled()->Insert(id, actor);
        return actor;
    }
    // A known actor without rules.
    IActor* Player(std::uint32_t id, float x = 0.0f, float y = 0.0f)
    {
        IActor* actor = IActor::IFactory::ms_pInstance->Create(1, nullptr);
        actors.push_back(actor);
        actor->GetMemento()->SetPos(x, y);
        IActor::ITree::IContainer::ms_pInstance->GetKnown()->Insert(id, actor);
        return actor;
    }
    static void Send(IActor* actor, std::int32_t type, std::uint32_t source, std::uint32_t time = 100)
    {
        actor->OnEvent(Sequence::Event{type, time, source});
    }
    static void SetAction(IActor* actor, std::int32_t activity, std::uint32_t until)
    {
        const AIActionPair pair{activity, until};
        actor->SetAction(&pair);
    }
    std::size_t Reports(const std::string& text) const
    {
        return static_cast<std::size_t>(std::count(debugOutput.begin(), debugOutput.end(), text));
    }

    std::unique_ptr<Sequence::SquenceConstruct::Provider> construct;
    Sequence::Actor::Pattern::Flyweight::Provider* rules = nullptr;
    std::vector<IActor*> actors;
    std::vector<Entry> entered;
};

TEST_F(SequenceReactionsTest, AFreshActorIsIdleRestingAndExploring)
{
    IActor* actor = Player(3);
    EXPECT_EQ(actor->GetAction()->Activity, Sequence::ACTIVITY_IDLE);
    EXPECT_EQ(actor->GetWake(), 1);
    EXPECT_EQ(*actor->GetMood(), Sequence::REST);
    EXPECT_EQ(actor->GetMode(), Sequence::Actor::IMode::IContainer::ms_pInstance->Get(Sequence::ACTION_EXPLORE));
    ASSERT_NE(actor->GetPattern(), nullptr);
    EXPECT_EQ(actor->GetPattern()->Find({Sequence::REST, Sequence::UNDER_ATTACK}), nullptr);
    EXPECT_EQ(actor->GetIds()->SelfId, 3u);
}

TEST_F(SequenceReactionsTest, ADeadActorTakesOnlyRevive)
{
    Player(9);
    IActor* actor = Monster(1);
    actor->GetMemento()->SetTarget(9);
    Send(actor, Sequence::DEAD, 9, 50);
    EXPECT_EQ(actor->GetAction()->Activity, Sequence::ACTIVITY_DEAD);
    EXPECT_EQ(actor->GetMemento()->GetTarget(), 0u);
    EXPECT_EQ(*actor->GetMood(), Sequence::REST);
    entered.clear();
    Send(actor, Sequence::UNDER_ATTACK, 9);
    EXPECT_EQ(actor->GetAction()->Activity, Sequence::ACTIVITY_DEAD);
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
        actor->GetMemento()->SetTarget(9);
        SetAction(actor, c.before, 500);
        entered.clear();
        Send(actor, c.type, 9);
        EXPECT_EQ(actor->GetAction()->Activity, c.activity) << c.type << " from " << c.before;
        EXPECT_EQ(actor->GetAction()->Until, c.until) << c.type << " from " << c.before;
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
    Send(actor, Sequence::SIGHT_OUT, 0); // no source
    Send(actor, Sequence::SIGHT_OUT, 77); // an unknown source
    Send(actor, Sequence::HEALED, 9); // a rule with an unknown mood
    EXPECT_EQ(Reports(" pTask return NULL \n"), 1u);
    EXPECT_EQ(*actor->GetMood(), Sequence::REST);
    EXPECT_EQ(actor->GetMode(), Sequence::Actor::IMode::IContainer::ms_pInstance->Get(Sequence::ACTION_EXPLORE));

    actor->GetMemento()->SetTarget(9);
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
    IActor* near = Monster(1, 1.0f, 0.0f, 2);
    Monster(2, 2.0f, 0.0f, 2);
    IActor* far = Monster(3, 9.0f, 0.0f, 2);
    IActor* farther = Monster(4, 0.0f, 12.0f, 2);
    for (IActor* a : actors) {
        if (a->GetIds()->SelfId != 9)
            a->GetMemento()->SetTarget(9);
    }
    far->GetMemento()->SetEngaged(1);
    farther->GetMemento()->SetEngaged(1);
    entered.clear();
    Send(near, Sequence::SIGHT_IN, 9, 40);
    // Two call-offs: a called-off actor keeps its target, so the farthest one is called off twice.
    ASSERT_EQ(entered.size(), 3u);
    EXPECT_EQ(entered[0].action, Sequence::ACTION_EXPLORE);
    EXPECT_EQ(entered[0].actor, 4u);
    EXPECT_EQ(entered[1].actor, 4u);
    EXPECT_EQ(entered[2].actor, 1u);
    EXPECT_EQ(farther->GetStatus()->Engaged, 0);
    EXPECT_EQ(far->GetStatus()->Engaged, 1);
}

TEST_F(SequenceReactionsTest, StopByForceStandsAndSleeps)
{
    StandObserver observer;
    Player(9);
    IActor* actor = Monster(1, 3.0f, 4.0f);
    Send(actor, Sequence::COMPULSION_STOP, 9, 60);
    EXPECT_EQ(actor->GetAction()->Activity, Sequence::ACTIVITY_STOPPED);
    EXPECT_EQ(actor->GetWake(), 0);
    ASSERT_EQ(observer.stands.size(), 1u);
    EXPECT_EQ(observer.stands[0].ActorId, 1u);
    EXPECT_EQ(observer.stands[0].X, 3.0f);
    Send(actor, Sequence::COMPULSION_STOP, 9, 61);
    EXPECT_EQ(observer.stands.size(), 1u);
}

TEST_F(SequenceReactionsTest, TreesKeepTheFirstActorOfAnId)
{
    IActor* first = Player(4);
    IActor* second = IActor::IFactory::ms_pInstance->Create(1, nullptr);
    actors.push_back(second);
    IActor::ITree* known = IActor::ITree::IContainer::ms_pInstance->GetKnown();
    known->Insert(4, second);
    Sequence::ActorEntry probe;
    probe.m_Key = 4;
    EXPECT_EQ(known->Find(&probe)->m_pData->m_Value, first);
    EXPECT_EQ(second->GetIds()->SelfId, 0u);
    known->Remove(4);
    known->Remove(4);
    EXPECT_EQ(known->Count(), 0u);
}

} // namespace
