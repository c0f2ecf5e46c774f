// The model event-handler registry, and the AI observer that hands the AI's refreshes and
// decisions to the game actors.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "tests/module/modelcenter/actor_doubles.h"
#include "module/controller/message/timemsg.h"
#include "module/modelcenter/event/observer.h"
#include "module/modelcenter/event/reference.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/model2/actor/state/states.h"
#include "module/system/message/message.h"
#include "platform_fixture.h"
#include "share/sequence/actor/memento/provider.h"

namespace {

namespace Model2 = Framework::ModelCenter::Model2;
using Framework::Model::Event::IHandler;

// Writes down the messages it is offered and takes those of one type.
class RecordingHandler final : public IHandler {
public:
    // The default 0 is not the type of the tick used here, so such a handler only watches and
    // passes everything on.
    explicit RecordingHandler(std::uint32_t takes = 0) : m_dwTakes(takes) {}
    bool OnMessage(Framework::System::IMessage* message) override
    {
        // Noted before the answer is given, so a message that is taken counts as offered too.
        offered.push_back(message);
        return message->GetType() == m_dwTakes;
    }
    std::vector<Framework::System::IMessage*> offered;

private:
    std::uint32_t m_dwTakes;
};

class TestTick final : public Framework::System::Message::Pooled<TestTick, 0x40002> {};

TEST(EventRegistryTest, EachHandlerIsOfferedAMessageOnceUntilOneTakesIt)
{
    Framework::System::Message::Allocator pool;
    Framework::Model::Event::Handler::Reference registry;
    // The registry makes itself the shared instance when it is built; handlers such as
    // LeavingHandler below reach it that way.
    ASSERT_EQ(IHandler::IReference::ms_pInstance, &registry);
    TestTick tick;
    EXPECT_FALSE(registry.OnMessage(&tick)) << "an empty registry takes nothing";

    RecordingHandler idle;
    RecordingHandler taker(TestTick::kType);
    EXPECT_TRUE(registry.Register(&idle));
    // A refused registration leaves the first one in place, so the handler is still offered each
    // message once and a single Unregister removes it.
    EXPECT_FALSE(registry.Register(&idle)) << "a second registration is refused";
    EXPECT_FALSE(registry.OnMessage(&tick));
    EXPECT_EQ(idle.offered.size(), 1u) << "offered once, though registered twice";

    EXPECT_FALSE(registry.Unregister(&taker)) << "an unknown handler cannot be unregistered";
    EXPECT_TRUE(registry.Register(&taker));
    EXPECT_TRUE(registry.OnMessage(&tick));
    // Only the taker is counted here. The order of the set is not fixed, so the idle handler may
    // or may not have been asked before the message was taken.
    EXPECT_EQ(taker.offered.size(), 1u);
    EXPECT_TRUE(registry.Unregister(&taker));
    EXPECT_FALSE(registry.OnMessage(&tick));
    EXPECT_EQ(taker.offered.size(), 1u);
}

// Unregisters handlers (itself among them) when it is offered a message, as a scene that is left
// from inside a handler does.
class LeavingHandler final : public IHandler {
public:
    // Handlers to unregister on the next offer; those in rejoin are registered again straight
    // after. A handler in both lists leaves and returns within one offer.
    std::vector<IHandler*> leave;
    std::vector<IHandler*> rejoin;
    int offered = 0;
    bool OnMessage(Framework::System::IMessage*) override
    {
        ++offered;
        for (IHandler* handler : leave)
            EXPECT_TRUE(IHandler::IReference::ms_pInstance->Unregister(handler));
        for (IHandler* handler : rejoin)
            EXPECT_TRUE(IHandler::IReference::ms_pInstance->Register(handler));
        // Emptied so that the handler acts on its first offer only; a second round would
        // unregister handlers that are already gone and fail the checks above.
        leave.clear();
        rejoin.clear();
        // Not taking the message keeps the walk going, so a handler that was removed but not
        // skipped would show up in the counts.
        return false;
    }
};

TEST(EventRegistryTest, HandlersUnregisteredDuringAWalkAreSkippedAndGone)
{
    Framework::System::Message::Allocator pool;
    Framework::Model::Event::Handler::Reference registry;
    TestTick tick;
    // Three handlers; whichever comes first in the set's order unregisters all three.
    LeavingHandler a, b, c;
    for (LeavingHandler* h : {&a, &b, &c})
        ASSERT_TRUE(registry.Register(h));
    // Each one gets the full list, because it is not known which will be asked first. That one
    // removes itself as well, while the registry is still walking.
    for (LeavingHandler* h : {&a, &b, &c})
        h->leave = {&a, &b, &c};
    EXPECT_FALSE(registry.OnMessage(&tick));
    // Only the sum is certain: one of the three was asked, but which one depends on the order.
    EXPECT_EQ(a.offered + b.offered + c.offered, 1) << "the others were gone before their turn";
    EXPECT_FALSE(registry.Unregister(&a)) << "already unregistered";
    // The second walk finds nobody left, so the removals lasted beyond the walk in which they were
    // made.
    EXPECT_FALSE(registry.OnMessage(&tick));
    EXPECT_EQ(a.offered + b.offered + c.offered, 1);

    // A handler unregistered and registered again within one walk stays, and is offered later
    // messages once.
    RecordingHandler keeper;
    LeavingHandler flip;
    ASSERT_TRUE(registry.Register(&keeper));
    ASSERT_TRUE(registry.Register(&flip));
    flip.leave = {&keeper};
    flip.rejoin = {&keeper};
    registry.OnMessage(&tick);
    // A refused registration proves that the keeper is still in the registry; had the removal won,
    // this call would succeed.
    EXPECT_FALSE(registry.Register(&keeper)) << "it never left";
    // Taken only now, because whether the keeper was offered the first message depends on its
    // place in the order. The later walk must add exactly one.
    const std::size_t before = keeper.offered.size();
    registry.OnMessage(&tick);
    EXPECT_EQ(keeper.offered.size(), before + 1);
}

TEST(EventRegistryTest, TheInstanceIsClearedWithTheRegistry)
{
    { Framework::Model::Event::Handler::Reference registry; }
    EXPECT_EQ(IHandler::IReference::ms_pInstance, nullptr);
}

// Writes down which of its operations (counted after the destructor) each request reached, and
// the id the request carried.
class RecordingStrategy final : public Model2::IActor::IAI {
public:
    void Attack(const Framework::Sequence::AttackRequest& r) override { Note(5, r.ActorId); }
    void MovePos(const Framework::Sequence::MoveRequest& r) override { Note(6, r.ActorId); }
    void Stand(const Framework::Sequence::StandRequest& r) override { Note(7, r.ActorId); }
    void Warp(const Framework::Sequence::FollowRequest& r) override { Note(8, r.ActorId); }
    // This request names its actor in MateId; the others use ActorId. In each it is the second
    // field, the one the observer looks the actor up by.
    void CallTeam(const Framework::Sequence::CallRequest& r) override { Note(9, r.MateId); }
    void Summons(const Framework::Sequence::SummonRequest& r) override { Note(10, r.ActorId); }

    std::vector<int> operations;
    std::vector<std::uint32_t> ids;

private:
    void Note(int operation, std::uint32_t id)
    {
        operations.push_back(operation);
        ids.push_back(id);
    }
};

// A monster actor with a recording strategy (or none) and the creature given.
class ObservedActor final : public Model2::IActor {
public:
    ObservedActor(std::uint32_t id, Framework::ICreature* creature, bool withStrategy = true)
        : info(Model2::AT_MONSTER, id, creature), m_bStrategy(withStrategy)
    {
    }
    // Null stands for an actor without a strategy, which the observer has to pass over.
    IAI* GetAI() override { return m_bStrategy ? &strategy : nullptr; }
    int GetKind() const override { return Model2::AT_MONSTER; }
    Model2::Actor::IActorState* GetState() override { return &state; }
    Model2::Actor::IActorInfo* GetInfo() override { return &info; }
    Model2::RemoteDoll::CRemoteDoll* GetRemoteDoll() override { return nullptr; }
    void RefreshDoll() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Platform::Vector2 GetPosition() override { return {}; }
    Platform::Vector2 GetDirection() override { return {}; }
    float GetHeight() override { return 0.0f; }
    float GetLabelHeight() override { return 0.0f; }
    int GetActionType() override { return 0; }

    ActorDoubles::FakeInfo info;
    Model2::Actor::State::CPCState state;
    RecordingStrategy strategy;

private:
    bool m_bStrategy;
};

// The actor under test gets 2 and others 1. Neither is 0, the flag stored when an observer has no
// source, so the cases cannot be confused.
std::uint8_t PKFlagOf(std::uint32_t id) { return id == 7 ? 2 : 1; }

class ObserverTest : public PlatformTest {
protected:
    // The repository is created after the base has set up the platform. The monster is allocated
    // here and added under id 7; the plain pointer is kept so that tests can read its strategy.
    void SetUp() override
    {
        PlatformTest::SetUp();
        actors = std::make_unique<Model2::Actor::Repository::Provider>();
        monster = new ObservedActor(7, &creature);
        actors->Add(7, monster);
        creature.SetPoints(123.9f);
    }
    // Reverse order of SetUp: the repository goes while the platform and the creature its actors
    // point to still exist. The monster pointer must not be used after this.
    void TearDown() override
    {
        actors.reset();
        PlatformTest::TearDown();
    }

    Framework::Model::Sequence::Observer observer{PKFlagOf};
    ActorDoubles::ScriptedCreature creature;
    std::unique_ptr<Model2::Actor::Repository::Provider> actors;
    ObservedActor* monster = nullptr;
};

TEST_F(ObserverTest, EachDecisionReachesItsStrategyOperationByTheRequestsSecondField)
{
    ASSERT_EQ(Framework::Sequence::IObserver::ms_pInstance, &observer);
    using namespace Framework::Sequence;
    // The request types differ, so each row has a function that builds its own request and makes
    // the call; as the lambdas capture nothing, they convert to plain function pointers.
    struct Case {
        int observerOperation;
        int strategyOperation;
        void (*call)(IObserver&, std::uint32_t id);
    };
    // The two numberings do not run in step: Follow, 4, ends in Warp, 8, while Stand, 5, ends in
    // Stand, 7. The first field is 1 in every request, so taking it for the id would find no
    // actor.
    const Case cases[] = {
        {2, 5, [](IObserver& o, std::uint32_t id) { AttackRequest r{1, id, 9, 0, 0}; o.Attack(&r); }},
        {3, 6, [](IObserver& o, std::uint32_t id) { MoveRequest r{1, id, 1, 2.0f, 3.0f}; o.Move(&r); }},
        {4, 8, [](IObserver& o, std::uint32_t id) { FollowRequest r{1, id, 2.0f, 3.0f}; o.Follow(&r); }},
        {5, 7, [](IObserver& o, std::uint32_t id) { StandRequest r{1, id, 2.0f, 3.0f}; o.Stand(&r); }},
        {6, 9, [](IObserver& o, std::uint32_t id) { CallRequest r{1, id, 9}; o.Call(&r); }},
        {7, 10, [](IObserver& o, std::uint32_t id) { SummonRequest r{1, id, 2.0f, 3.0f}; o.Summon(&r); }},
    };
    // Registered like the monster but without a strategy, so the actor is found and the call still
    // has nowhere to go.
    auto* silent = new ObservedActor(8, &creature, false);
    actors->Add(8, silent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.observerOperation);
        // Cleared for each row, so that exactly one operation per decision can be demanded.
        monster->strategy.operations.clear();
        monster->strategy.ids.clear();
        c.call(observer, 7);
        EXPECT_EQ(monster->strategy.operations, std::vector<int>{c.strategyOperation});
        EXPECT_EQ(monster->strategy.ids, std::vector<std::uint32_t>{7});
        // An id of no actor, and an actor without a strategy: nothing happens.
        c.call(observer, 99);
        c.call(observer, 8);
        EXPECT_EQ(monster->strategy.operations.size(), 1u);
    }
    observer.Attack(nullptr);
    // A null request is ignored: the one entry is still that of the last row.
    EXPECT_EQ(monster->strategy.operations.size(), 1u);
}

TEST_F(ObserverTest, RefreshStoresTheFlagAndTheTruncatedPointValueOfAnActorWithAState)
{
    Framework::Sequence::Actor::Memento::Provider memento;
    // The memento's own id selects the actor whose values are stored in it.
    memento.SetSelfId(7);
    observer.Refresh(0, &memento);
    EXPECT_EQ(memento.GetPKFlag(), 2);
    // 123.9 is cut to 123, not rounded to 124.
    EXPECT_EQ(memento.GetStatus()->HP, 123);

    struct Case {
        float points;
        std::int32_t stored;
    };
    // Cutting goes towards zero, so -4.7 gives -4 and not -5. Values an int32 cannot hold end at
    // its limits and NaN becomes 0; a plain C++ conversion would be undefined for these.
    const Case cases[] = {
        {-4.7f, -4},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {1e20f, std::numeric_limits<std::int32_t>::max()},
        {-std::numeric_limits<float>::infinity(), std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& c : cases) {
        creature.SetPoints(c.points);
        // The same memento is used for all rows, so each refresh has to overwrite the value of the
        // one before.
        observer.Refresh(0, &memento);
        EXPECT_EQ(memento.GetStatus()->HP, c.stored) << c.points;
    }
}

TEST_F(ObserverTest, RefreshStoresNothingWithoutTheActorItsCreatureOrItsState)
{
    ActorDoubles::ScriptedCreature bare(false);
    // Three ways to have nothing to store: actor 8 has no creature, actor 9 has one without a
    // state, and 99 is the id of no actor.
    actors->Add(8, new ObservedActor(8, nullptr));
    actors->Add(9, new ObservedActor(9, &bare));
    for (const std::uint32_t id : {8u, 9u, 99u}) {
        Framework::Sequence::Actor::Memento::Provider memento;
        memento.SetSelfId(id);
        // 55 and 4 are values no refresh here would produce, so finding them again shows that
        // neither field was written.
        memento.SetHP(55);
        memento.SetPKFlag(4);
        observer.Refresh(0, &memento);
        EXPECT_EQ(memento.GetStatus()->HP, 55) << id;
        EXPECT_EQ(memento.GetPKFlag(), 4) << id;
    }
    // Without a memento there is nothing to fill; the call only has to return.
    observer.Refresh(0, nullptr);
}

TEST(ObserverFlagTest, WithoutAFlagSourceEveryFlagIs0AndTheInstanceGoesWithTheObserver)
{
    {
        // Built without a flag source. The fixture is not used because it already holds an
        // observer with one, and there is a single shared instance.
        Framework::Model::Sequence::Observer observer;
        auto actors = std::make_unique<Model2::Actor::Repository::Provider>();
        ActorDoubles::ScriptedCreature creature;
        actors->Add(7, new ObservedActor(7, &creature));
        Framework::Sequence::Actor::Memento::Provider memento;
        memento.SetSelfId(7);
        // Set to 3 first, so the 0 found afterwards must have been stored by the refresh and is
        // not a leftover starting value.
        memento.SetPKFlag(3);
        observer.Refresh(0, &memento);
        EXPECT_EQ(memento.GetPKFlag(), 0);
    }
    // Checked after the braces, when the observer is destroyed and must have withdrawn itself as
    // the shared instance.
    EXPECT_EQ(Framework::Sequence::IObserver::ms_pInstance, nullptr);
}

} // namespace
