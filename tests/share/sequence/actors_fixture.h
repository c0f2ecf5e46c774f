/*
 * Sets up the sequence AI so that a test can send events to actors and read back what the AI did.
 * SetUp builds the provider, puts a RecordingMode in the place of each mode and fills a rule
 * table; tests then create actors with Monster or Player and drive them with Send or SetAction.
 * Modes that are entered write to the shared log entered, while requests to the outside arrive at
 * a RecordingObserver, which a test creates itself. The singletons behind ms_pInstance are used
 * between the creation of construct and its reset, so actors have to be released before that.
 */
#pragma once
// The AI with recording modes, a recording observer and a rule table that reacts to every known
// event in every mood: the fixture of the actor and director tests.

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

namespace SequenceFixture {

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
    // Keeps its own action number because Enter isn't told which mode it belongs to. The log is
    // held by reference and must outlive the mode.
    RecordingMode(std::int32_t action, std::vector<Entry>& log) : m_Action(action), m_Log(log) {}
    void Enter(std::uint32_t time, IActor* actor, std::uint32_t argument) override
    {
        m_Log.push_back({m_Action, actor->GetIds()->SelfId, time, argument});
    }
    // Does nothing on purpose of recording: an actor staying in a mode leaves no entries, so the
    // log holds entries into modes alone.
    void Update(std::uint32_t, IActor*) override {}

private:
    std::int32_t m_Action;
    std::vector<Entry>& m_Log;
};

// Records every request of the AI.
class RecordingObserver final : public Sequence::IObserver {
public:
    // Registration follows the object's lifetime: requests are recorded from construction until
    // the destructor unregisters it, so a test keeps it alive for as long as it wants to listen.
    RecordingObserver() { Register(this); }
    ~RecordingObserver() override { Unregister(); }
    void Refresh(std::uint32_t, Sequence::Actor::IMemento*) override { ++refreshes; }
    // The request is copied, here and in the handlers below, so a test can inspect it after the
    // call has returned.
    void Attack(const Sequence::AttackRequest* request) override { attacks.push_back(*request); }
    void Move(const Sequence::MoveRequest* request) override { moves.push_back(*request); }
    void Follow(const Sequence::FollowRequest* request) override { follows.push_back(*request); }
    void Stand(const Sequence::StandRequest* request) override { stands.push_back(*request); }
    void Call(const Sequence::CallRequest* request) override { calls.push_back(*request); }
    void Summon(const Sequence::SummonRequest* request) override { summons.push_back(*request); }

    int refreshes = 0;
    std::vector<Sequence::AttackRequest> attacks;
    std::vector<Sequence::MoveRequest> moves;
    std::vector<Sequence::FollowRequest> follows;
    std::vector<Sequence::StandRequest> stands;
    std::vector<Sequence::CallRequest> calls;
    std::vector<Sequence::SummonRequest> summons;
};

class ActorsTest : public PlatformTest {
protected:
    // The action every rule of the event starts; PERSUIT unless a test says otherwise.
    virtual std::int32_t RuleAction(std::int32_t) const { return Sequence::ACTION_PERSUIT; }

    void SetUp() override
    {
        PlatformTest::SetUp();
        construct = std::make_unique<Sequence::SquenceConstruct::Provider>();
        // The cast is unchecked and relies on the installed container being this concrete class;
        // Place is called through it.
        auto* modes = static_cast<Sequence::Actor::Mode::Container*>(Sequence::Actor::IMode::IContainer::ms_pInstance);
        for (std::int32_t action = 0; action < Sequence::Actor::Mode::Container::kModes; ++action)
            modes->Place(action, std::make_unique<RecordingMode>(action, entered));
        // Every known rule: in any mood, any event turns RAGE and pursues.
        rules = new Sequence::Actor::Pattern::Flyweight::Provider();
        rules->Insert({Sequence::REST, Sequence::HEALED}, {Sequence::AIMOOD_UNKNOWN, Sequence::ACTION_PERSUIT});
        // The moods run from REST up to and including BERSERK, while AIEVENT_UNKNOWN only ends the
        // events and gets no rule. RuleAction is virtual and called here rather than in a
        // constructor, so a derived test's override takes effect.
        for (std::int32_t mood = Sequence::REST; mood <= Sequence::BERSERK; ++mood) {
            for (std::int32_t event = 0; event < Sequence::AIEVENT_UNKNOWN; ++event)
                rules->Insert({mood, event}, {Sequence::RAGE, RuleAction(event)});
        }
        Sequence::Actor::Pattern::Flyweight::Container::ms_pInstance->Insert(5, rules);
    }
    void TearDown() override
    {
        // Actors go back to the factory while construct still exists, with the same first argument
        // 1 that Create was given. The base class is torn down last, in the reverse order of
        // SetUp.
        for (IActor* actor : actors)
            IActor::IFactory::ms_pInstance->Release(1, actor);
        construct.reset();
        PlatformTest::TearDown();
    }

    // A controlled monster with the rules, at the position, with a melee and a range attack.
    IActor* Monster(std::uint32_t id, float x = 0.0f, float y = 0.0f, std::int32_t maxPursuers = 100)
    {
        // A monster is a player first, so it is in the known tree as well as the controlled one,
        // under the same id, and TearDown releases it once through actors.
        IActor* actor = Player(id, x, y);
        actor->GetPattern()->SetTable(rules);
        Sequence::AIInfoRecord info;
        info.MaxPersuers = maxPursuers;
        info.PersuitRange = 30;
        actor->SetInfo(info);
        Sequence::AICombat combat;
        // Slot 0 is the melee attack with range 2 and slot 3 the range attack with 8; the other
        // slots keep their defaults.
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
        // Noted right after creation, so that TearDown releases the actor even if the test fails
        // later.
        actors.push_back(actor);
        actor->GetMemento()->SetPos(x, y);
        IActor::ITree::IContainer::ms_pInstance->GetKnown()->Insert(id, actor);
        return actor;
    }
    static void Send(IActor* actor, std::int32_t type, std::uint32_t source, std::uint32_t time = 100)
    {
        // Event takes the time before the source, the other way round from Send's parameters; both
        // are 32-bit numbers, so the compiler wouldn't notice a swap.
        actor->OnEvent(Sequence::Event{type, time, source});
    }
    static void SetAction(IActor* actor, std::int32_t activity, std::uint32_t until)
    {
        // The pair is a local passed by address and exists just for the duration of the call.
        const AIActionPair pair{activity, until};
        actor->SetAction(&pair);
    }
    std::size_t Reports(const std::string& text) const
    {
        // Counts reports equal to the whole text; a report that merely contains it doesn't count.
        return static_cast<std::size_t>(std::count(debugOutput.begin(), debugOutput.end(), text));
    }

    std::unique_ptr<Sequence::SquenceConstruct::Provider> construct;
    Sequence::Actor::Pattern::Flyweight::Provider* rules = nullptr;
    std::vector<IActor*> actors;
    // One log for all modes and actors, in the order of entry; TearDown resets construct while it
    // still exists.
    std::vector<Entry> entered;
};

} // namespace SequenceFixture
