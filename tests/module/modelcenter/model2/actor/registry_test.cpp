// The actor registry (actors by id, owned) and the message walk over it.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "module/modelcenter/model2/actor/handler.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/system/message/message.h"
#include "platform/debug.h"
#include "recording_kernel.h"
#include "set_clock.h"
#include "share/logicobject/creature/iminipc.h"

namespace {

namespace Model2 = Framework::ModelCenter::Model2;
using Model2::IActor;

// Another player's character that holds a name only from a given server time on.
class NamedCharacter final : public Framework::Creature::IMiniPC {
public:
    // std::string::copy writes no terminating zero and is held to one byte less than the field, so
    // the field's last byte stays as the record's own construction left it.
    NamedCharacter(const std::string& name, std::uint32_t since) : m_dwSince(since)
    {
        name.copy(m_Named.szName, sizeof(m_Named.szName) - 1);
    }
    bool Open(std::uint16_t, const MiniPCRecord&) override { return true; }
    // The answer is a record in either case, blank before the given time and named from it on:
    // with since 2000, a query at 1999 gets the blank one and a query at 2000 the named one. Since
    // 0 means named at once.
    const MiniPCRecord* GetRecord(std::uint32_t now) override { return now >= m_dwSince ? &m_Named : &m_Blank; }
    void SetStoreSign(const StoreSign&) override {}
    const StoreSign* GetStoreSign() const override { return nullptr; }
    void SetLook(const Look&) override {}
    void SetStyleValue(std::uint8_t) override {}
    void SetValueB(std::uint32_t) override {}
    void SetPointValues(float, float, float) override {}
    void SetValueC(std::uint32_t) override {}
    void SetPK(std::uint16_t, std::uint8_t, std::uint8_t) override {}
    void SetName(const std::string&) override {}
    void SetGuildMark(const GuildMark&) override {}
    const GuildMark& GetGuildMark() const override { return m_Guild; }
    void Reset() override {}
    std::uint16_t GetMapIndex() const override { return 0; }

private:
    GuildMark m_Guild;
    MiniPCRecord m_Named;
    MiniPCRecord m_Blank;
    std::uint32_t m_dwSince;
};

// Carries a creature and answers 0 for both kind and id. A search that returns the right id, or
// tells a player character from a monster, must therefore have taken these from the registry or
// the actor and not from here.
class NamedInfo final : public Model2::Actor::IActorInfo {
public:
    explicit NamedInfo(Framework::ICreature* creature) : m_pCreature(creature) {}
    int GetKind() const override { return 0; }
    std::uint32_t GetId() const override { return 0; }
    void SetId(std::uint32_t) override {}
    float GetMoveSpeed(bool) const override { return 0.0f; }
    int GetClassValue() const override { return 1; }
    Framework::ICreature* GetLogicCreature() const override { return m_pCreature; }

private:
    Framework::ICreature* m_pCreature;
};

// What the actors of a test saw, in order: "<id>:<message type>" for each offer, "~<id>" for each
// deletion.
using Journal = std::vector<std::string>;

// An actor that writes down what happens to it. The journal is held by reference and is written
// even in the destructor, so it has to outlive the actors; the fixture declares it ahead of the
// registry for that reason.
class FakeActor final : public IActor {
public:
    FakeActor(Journal& journal, std::uint32_t id, int kind = Model2::AT_MONSTER) : m_Journal(journal), m_dwId(id), m_nKind(kind) {}
    ~FakeActor() override { m_Journal.push_back("~" + std::to_string(m_dwId)); }

    // Runs when the actor is offered a message; its answer is the actor's.
    std::function<bool(Framework::System::IMessage*)> onMessage;
    std::unique_ptr<NamedCharacter> character;

    int GetKind() const override { return m_nKind; }
    Model2::Actor::IActorState* GetState() override { return nullptr; }
    Model2::Actor::IActorInfo* GetInfo() override { return m_pInfo.get(); }
    Model2::RemoteDoll::CRemoteDoll* GetRemoteDoll() override { return nullptr; }
    void RefreshDoll() override {}
    bool OnMessage(Framework::System::IMessage* message) override
    {
        // Noted before the hook runs, so whatever the hook causes comes later in the journal.
        // After the hook returns no member may be touched, because the hook may have removed this
        // very actor from the registry and so deleted it.
        m_Journal.push_back(std::to_string(m_dwId) + ":" + std::to_string(message->GetType()));
        return onMessage ? onMessage(message) : false;
    }
    Platform::Vector2 GetPosition() override { return {}; }
    Platform::Vector2 GetDirection() override { return {}; }
    float GetHeight() override { return 0.0f; }
    float GetLabelHeight() override { return 0.0f; }
    int GetActionType() override { return 1; }

    // The info object has a bare pointer to the character, so the two are replaced together. An
    // actor on which this is not called answers null from GetInfo, a case the name search has to
    // bear.
    void Name(const std::string& name, std::uint32_t since = 0)
    {
        character = std::make_unique<NamedCharacter>(name, since);
        m_pInfo = std::make_unique<NamedInfo>(character.get());
    }

private:
    Journal& m_Journal;
    std::uint32_t m_dwId;
    int m_nKind;
    std::unique_ptr<NamedInfo> m_pInfo;
};

template <std::uint32_t Type>
class AddressedProbe final : public Framework::System::IMessage {
public:
    std::uint32_t GetType() const override { return Type; }
};

// Owns one registry and one walk over it, and collects the texts of debug traps. Both providers
// are built as members, before SetUp installs the hook, so the traps recorded are those raised
// from SetUp on.
class ActorRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::SetDebugTrapHook([this](const char* text) { traps.emplace_back(text); });
    }
    void TearDown() override
    {
        // The walk goes first, then the registry, whose destructor deletes the remaining actors
        // and so still writes to the journal. The hook is taken out last because it refers to this
        // fixture, which is about to end.
        handler.reset();
        registry.reset();
        Platform::SetDebugTrapHook(nullptr);
    }

    // On success the registry owns the actor. The pointer returned is for setting up and
    // comparing, and is good until the id is removed or the registry ends.
    FakeActor* Add(std::uint32_t id, int kind = Model2::AT_MONSTER)
    {
        auto* actor = new FakeActor(journal, id, kind);
        EXPECT_TRUE(registry->Add(id, actor)) << id;
        return actor;
    }

    RecordingKernel kernel;
    SetClock clock;
    Journal journal;
    std::vector<std::string> traps;
    std::unique_ptr<Model2::Actor::Repository::Provider> registry = std::make_unique<Model2::Actor::Repository::Provider>();
    std::unique_ptr<Model2::Actor::Handler::Provider> handler = std::make_unique<Model2::Actor::Handler::Provider>();
};

TEST_F(ActorRegistryTest, ADuplicateIdKeepsTheFirstActorAndLogsItsKind)
{
    struct Case {
        int kind;
        const char* text;
    };
    // The id is printed as eight upper-case hex digits, and the kind is that of the actor already
    // present: the refused one is an NPC in each case and AT_NPC appears nowhere. A servant has no
    // kind text, so its line ends after the dash.
    const Case cases[] = {{Model2::AT_MONSTER, "Already Exist : 0040002A - AT_MONSTER"},
                          {Model2::AT_SERVANT, "Already Exist : 0040002A - "},
                          {Model2::AT_PC, "Already Exist : 0040002A - AT_PC"},
                          {Model2::AT_REMOTE, "Already Exist : 0040002A - AT_REMOTE"}};
    for (const Case& c : cases) {
        FakeActor* first = Add(0x0040002A, c.kind);
        // Lives on the stack, which works because a refused actor stays with the caller. If Add
        // deleted or kept it, it would be destroyed twice.
        FakeActor second(journal, 0x0040002A, Model2::AT_NPC);
        kernel.logs.clear();
        EXPECT_FALSE(registry->Add(0x0040002A, &second));
        EXPECT_EQ(registry->Find(0x0040002A), first);
        EXPECT_EQ(kernel.logs, (std::vector<RecordingKernel::LogLine>{{2, c.text}}));
        // Frees the id for the next case, whose first Add would otherwise be refused.
        EXPECT_TRUE(registry->Remove(0x0040002A));
    }
}

TEST_F(ActorRegistryTest, RemovingDeletesAtOnceAndTheRegistryDeletesTheRestInIdOrder)
{
    // Added out of order, so the order of the final deletions can only come from the ids. Id 0 is
    // included because it is an ordinary id here.
    Add(30);
    Add(10);
    Add(20);
    Add(0);
    EXPECT_TRUE(registry->Remove(20));
    // Checked right after Remove: the actor's destructor has already run by then and is not put
    // off to a later step.
    EXPECT_EQ(journal, (Journal{"~20"}));
    EXPECT_EQ(registry->Find(20), nullptr);
    EXPECT_FALSE(registry->Remove(20));
    EXPECT_FALSE(registry->Remove(99));
    registry.reset();
    EXPECT_EQ(journal, (Journal{"~20", "~0", "~10", "~30"}));
    EXPECT_TRUE(kernel.logs.empty());
}

TEST_F(ActorRegistryTest, TheVersionChangesWithEveryActorThatComesOrGoes)
{
    std::uint64_t version = registry->GetVersion();
    EXPECT_NE(version, 0u);
    // Compares with the version seen last and then stores the new one, so each call speaks only
    // for the steps since the previous call.
    const auto changed = [&] {
        const std::uint64_t now = registry->GetVersion();
        const bool differs = now != version;
        version = now;
        return differs;
    };
    Add(10);
    EXPECT_TRUE(changed());
    EXPECT_EQ(registry->Find(10), registry->Find(10));
    EXPECT_FALSE(changed()) << "looking changes nothing";
    FakeActor refused(journal, 10, Model2::AT_NPC);
    EXPECT_FALSE(registry->Add(10, &refused));
    EXPECT_FALSE(changed()) << "a refused actor changes nothing";
    EXPECT_FALSE(registry->Remove(99));
    EXPECT_FALSE(changed());
    EXPECT_TRUE(registry->Remove(10));
    EXPECT_TRUE(changed());
    // A registry made after this one ended, perhaps at the same place, answers another number.
    registry.reset();
    // The old registry must be gone before this line. Assigning straight over it would build the
    // new one while the old one still lived, which raises the trap shown in the last test.
    registry = std::make_unique<Model2::Actor::Repository::Provider>();
    EXPECT_TRUE(changed());
}

TEST_F(ActorRegistryTest, FirstAndNextFollowTheIdsAsTheyAreNow)
{
    EXPECT_EQ(registry->First(), nullptr);
    EXPECT_EQ(registry->Next(), nullptr);
    FakeActor* a = Add(5);
    Add(7);
    FakeActor* c = Add(9);
    // The cursor keeps its place by id, not by position. It stands on 5 while 7 goes and 6 comes,
    // so the next is 6; with 6 removed under it, the next is the first id above 6, which is 9.
    EXPECT_EQ(registry->First(), a);
    EXPECT_TRUE(registry->Remove(7));
    FakeActor* d = Add(6);
    EXPECT_EQ(registry->Next(), d) << "an actor added after the cursor is met";
    EXPECT_TRUE(registry->Remove(6)) << "removing the actor under the cursor";
    EXPECT_EQ(registry->Next(), c);
    EXPECT_EQ(registry->Next(), nullptr);
    // 100 lies above the last id met, yet Next goes on answering null: once the end is reached, a
    // later actor does not revive the walk.
    Add(100);
    EXPECT_EQ(registry->Next(), nullptr) << "the end stays the end";
}

TEST_F(ActorRegistryTest, FindByNameAnswersOnlyPlayerCharactersByTheirWholeNameNow)
{
    clock.SetServer(1000);
    Add(3, Model2::AT_MONSTER)->Name("Rook");
    Add(4, Model2::AT_NPC)->Name("Rook");
    Add(5, Model2::AT_SERVANT)->Name("Rook");
    Add(8, Model2::AT_PC)->Name("Rook");
    Add(6, Model2::AT_PC)->Name("Rook", 2000); // named only later
    Add(9, Model2::AT_PC)->Name("Rook");
    Add(2, Model2::AT_PC); // no information at all
    Add(12, Model2::AT_PC)->Name(std::string(24, 'z'));

    struct Case {
        std::string name;
        std::uint32_t id;
    };
    // At time 1000 the player characters called Rook are 8 and 9, and the lowest id wins although
    // 9 is also present. Case, a shorter name and a longer name all count as different, and 0 is
    // the answer when nobody matches.
    const Case cases[] = {{"Rook", 8}, {"rook", 0}, {"Roo", 0}, {"Rooks", 0}, {std::string(24, 'z'), 12}};
    for (const Case& c : cases)
        EXPECT_EQ(registry->FindByName(c.name), c.id) << c.name;

    clock.SetServer(2000);
    // Actor 6 has had its name since 2000, so it now comes before 8.
    EXPECT_EQ(registry->FindByName("Rook"), 6u) << "the name held at the current server time";

    // Puts the cursor on 2. Had the name search used the same cursor, Next would not go on to 3.
    EXPECT_EQ(registry->First(), registry->Find(2));
    registry->FindByName("Rook");
    EXPECT_EQ(registry->Next(), registry->Find(3)) << "the cursor is not touched";
}

TEST_F(ActorRegistryTest, TheWalkOffersInIdOrderUntilTheFirstTaker)
{
    AddressedProbe<0x50020001> message;
    EXPECT_FALSE(handler->OnMessage(&message)) << "no actors";
    EXPECT_TRUE(journal.empty());

    // The two ends of the id range. Id 0 must be offered the message like others, and after
    // 4294967295 the walk must end; a step to the id plus one would wrap to 0 and begin again.
    Add(0xFFFFFFFF);
    Add(40);
    Add(0);
    EXPECT_FALSE(handler->OnMessage(&message));
    const std::string type = std::to_string(0x50020001);
    EXPECT_EQ(journal, (Journal{"0:" + type, "40:" + type, "4294967295:" + type})) << "a message nobody takes reaches all";

    journal.clear();
    // 50 takes the message, so 60, which would take it as well, is not reached and leaves no
    // journal entry.
    Add(50)->onMessage = [](Framework::System::IMessage*) { return true; };
    Add(60)->onMessage = [](Framework::System::IMessage*) { return true; };
    EXPECT_TRUE(handler->OnMessage(&message));
    EXPECT_EQ(journal, (Journal{"0:" + type, "40:" + type, "50:" + type}));

    // The walk object stays while the registry goes, so it has to look the registry up on each
    // message. The journal is cleared afterwards because the registry's end writes the deletions
    // into it.
    registry.reset();
    journal.clear();
    EXPECT_FALSE(handler->OnMessage(&message)) << "no registry";
}

TEST_F(ActorRegistryTest, TheWalkStaysSoundWhenActorsComeAndGoWhileItRuns)
{
    AddressedProbe<1> message;
    AddressedProbe<2> inner;
    // 10 removes 20 and itself; 30 adds 35 and 25 and runs a nested walk; 40 removes 50.
    Add(10)->onMessage = [this](Framework::System::IMessage* m) {
        if (m->GetType() == 1) {
            registry->Remove(20);
            registry->Remove(10);
        }
        return false;
    };
    Add(20);
    Add(30)->onMessage = [this, &inner](Framework::System::IMessage* m) {
        // Reacts to the outer message only. Without this test the nested walk, which offers its
        // message to 30 as well, would start another walk from here without end.
        if (m->GetType() == 1) {
            Add(35);
            Add(25);
            handler->OnMessage(&inner);
        }
        return false;
    };
    Add(40)->onMessage = [this](Framework::System::IMessage* m) {
        if (m->GetType() == 1)
            registry->Remove(50);
        return false;
    };
    Add(50);
    EXPECT_FALSE(handler->OnMessage(&message));
    // The outer walk skips 20, which 10 removed, and goes on to 30. The nested walk starts from
    // the lowest id and meets 25, 30, 35, 40 and 50. Back in the outer walk, 35 lies ahead and is
    // offered the message, 25 lies behind and is not, and 50 is deleted by 40 before its turn.
    EXPECT_EQ(journal, (Journal{"10:1", "~20", "~10", "30:1", "25:2", "30:2", "35:2", "40:2", "50:2", "35:1", "40:1", "~50"}));
}

TEST_F(ActorRegistryTest, ASecondInstanceIsABrokenInvariant)
{
    // The fixture already holds one instance of each provider, so these two constructors raise one
    // trap each. The hook merely notes the text, and the test goes on.
    Model2::Actor::Repository::Provider second;
    Model2::Actor::Handler::Provider secondWalk;
    EXPECT_EQ(traps, (std::vector<std::string>{"ms_pInstance == NULL", "ms_pInstance == NULL"}));
    traps.clear();
}

} // namespace
