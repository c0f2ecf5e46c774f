/*
 * Builds the surroundings in which the local player can run alone, and records what he does to
 * them. SetUp prepares the character, clock, sender and connection but no player; Start must be
 * called before Tick, Word or Controller, which use the player unchecked. From then on a test
 * sends him time or console messages and reads the outcome from the kernel's posted messages and
 * from the lists kept by the recorders. Recorders that register themselves do so on construction
 * and withdraw on destruction, so they take part just as long as the test keeps them. Everything
 * is in an unnamed namespace, so each test source that includes the header has its own copy.
 */
#pragma once
// The local player under test: a character in a world of stand-ins (kernel, clock, chat, party,
// tool windows, options, actor pools and registry) with the player built by Start; the command
// fixture puts his own actor at (100, 100) standing; the skill desk is a skill handler the test
// steers, the store visits a personal-store feature that notes its visits.


#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "camera_fake.h"
#include "character_connect.h"
#include "chat_lines.h"
#include "character_world.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/gamehandler/auction.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/message.h"
#include "effect_recorders.h"
#include "fixed_options.h"
#include "module/gamehandler/party.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/modelcenter/model2/actor/attack/target.h"
#include "module/modelcenter/model2/actor/factory/iactorfactory.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/model2/gameuser/command/actioncontroller.h"
#include "module/modelcenter/model2/gameuser/command/commands.h"
#include "module/modelcenter/model2/gameuser/gameuser.h"
#include "module/modelcenter/model2/message/actormsg.h"
#include "module/modelcenter/model2/message/noticemsg.h"
#include "module/modelcenter/model2/message/usermsg.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/math/math_util.h"
#include "module/system/message/message.h"
#include "module/tools/uimanager.h"
#include "actor_stubs.h"
#include "recording_kernel.h"
#include "sent_packets.h"
#include "set_clock.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/creature/iminipc.h"
#include "share/logicobject/creature/minipc/provider.h"
#include "share/logicobject/creature/tradepc/provider.h"

namespace {

namespace Model2 = Framework::ModelCenter::Model2;
using Model2::GameUser::CGameUser;
using Model2::GameUser::IEventHandler;
using Model2::GameUser::PendingHit;
using Bytes = std::vector<std::uint8_t>;

// Server times in these tests count milliseconds from here.
constexpr std::uint32_t kStart = 1000000;
// The character and his own actor both get this id: GameUserTest sets it on the character,
// PlayerCommandTest adds the actor under it.
constexpr std::uint32_t kOwnId = 0x00010001;

class PartyNotices final : public Framework::GameHandler::IParty::ICommand {
public:
    PartyNotices() { Register(this); }
    ~PartyNotices() override { Unregister(); }
    void Execute() override { ++runs; }

    int runs = 0;
};

class ToolWindows final : public IUIManager {
public:
    void RemoveWindow(const std::string& name) override { removed.push_back(name); }

    std::vector<std::string> removed;
};

// Makes a stub actor for every character it is asked for, noting the ids.
class StubFactory final : public Model2::IActorFactory {
public:
    // The mini character is noted as well as the id, because TearDown has to give it back to its
    // pool.
    Model2::IActor* CreatePC(std::uint32_t id, Framework::Creature::IMiniPC* pc) override
    {
        made.emplace_back(id, pc);
        return new StubActor(Model2::AT_PC, id);
    }
    // Characters are the one kind that gets an actor here; the remaining creators answer null.
    Model2::IActor* CreateMonster(std::uint32_t, Framework::Creature::IMonster*) override { return nullptr; }
    Model2::IActor* CreateServant(std::uint32_t, std::uint32_t, Framework::Creature::IServant*) override { return nullptr; }
    Model2::IActor* CreateNPC(std::uint32_t, Framework::Creature::INPC*) override { return nullptr; }
    Model2::IActor* CreateRemote(std::uint32_t, std::uint32_t, const std::uint8_t (&)[40], const Packet::ActionRecord&) override
    {
        return nullptr;
    }
    Model2::IActor* CreateItem(std::uint32_t, const Platform::Vector2&, const Platform::Vector2&,
                               const Framework::Article::ItemRecord&) override
    {
        return nullptr;
    }
    Model2::IActor* CreateMoney(std::uint32_t, std::uint32_t, const Platform::Vector2&, const Platform::Vector2&, std::uint32_t) override
    {
        return nullptr;
    }

    std::vector<std::pair<std::uint32_t, Framework::Creature::IMiniPC*>> made;
};

class GameUserTest : public CharacterWorldTest {
protected:
    // The base comes first, since it provides the character that is loaded, given his id and
    // connected here. The player is not built yet, so a test can still change the privilege, the
    // map or an option before Start.
    void SetUp() override
    {
        CharacterWorldTest::SetUp();
        ASSERT_TRUE(pc->LoadInfoRecord(Record()));
        pc->SetObjectId(kOwnId);
        clock.SetServer(kStart);
        selector.InstallSender();
        connect = std::make_unique<CharacterConnect>(pc);
        connect->privilege = Model::IConnect::kDeveloper;
        connect->mapId = 7;
    }
    void TearDown() override
    {
        // The player goes first, while the connection, the mini characters and the world he was
        // built on still exist. The mini characters follow, and the base takes down its world
        // last.
        player.reset();
        connect.reset();
        for (const auto& [id, mini] : factory.made)
            miniPool.Release(1, mini);
        CharacterWorldTest::TearDown();
    }

    // Whatever Init posts or prints is dropped, so a test sees just the effects of its own steps.
    // A second call builds and assigns a new player, and the old one is destroyed only after the
    // new one has been constructed.
    CGameUser& Start()
    {
        player = std::make_unique<CGameUser>();
        player->Init();
        kernel.posted.clear();
        kernel.printed.clear();
        return *player;
    }

    // The clock is moved before the message is delivered, so code that asks the clock and code
    // that reads the message see the same time. The first message argument stays 16 however far
    // the time jumps; a step of 2000 ms is still one single tick.
    bool Tick(std::uint32_t time)
    {
        clock.SetServer(time);
        CTimeMsg tick(16, time, time);
        return player->OnMessage(&tick);
    }

    // A line the filter does not recognize parses to null and gives false without reaching the
    // player. A parsed command is owned here and freed after the player has handled it.
    bool Word(const std::string& line)
    {
        std::unique_ptr<CConsoleCommandMsg> command(kernel.GetCommandFilter()->Parse(line));
        return command != nullptr && player->OnMessage(command.get());
    }

    // Declared first, the allocator is built before the members below and destroyed after them,
    // among them the kernel with its posted messages.
    std::unique_ptr<Framework::System::Message::Allocator> pool = std::make_unique<Framework::System::Message::Allocator>();
    RecordingKernel kernel;
    Framework::System::Support::Console::Command::Provider words;
    SetClock clock;
    CSenderSelector selector;
    std::unique_ptr<CharacterConnect> connect;
    FakeEnvironment environment;
    ChatLines chat;
    PartyNotices party;
    ToolWindows tools;
    FixedOptions options;
    Framework::Creature::MiniPC::Factory miniPool;
    Framework::Creature::TradePC::Factory tradePool;
    Model2::Actor::Repository::Provider actors;
    StubFactory factory;
    std::unique_ptr<CGameUser> player;
};

// The player's own commands, driven by his tick: he stands at (100, 100).
class PlayerCommandTest : public GameUserTest {
protected:
    void SetUp() override
    {
        GameUserTest::SetUp();
        // The fixture keeps a plain pointer and never deletes the actor; tests use it to move him
        // by hand, as the stub does not walk on its own.
        own = new StubActor(Model2::AT_PC, kOwnId);
        own->state.position = {100.0f, 100.0f};
        ASSERT_TRUE(actors.Add(kOwnId, own));
        // The own actor is in the repository before the player is initialized. The stand is set
        // after that, so the tests begin from a standing action whatever Init did.
        Start();
        Packet::ActionRecord stand;
        Packet::ActionRecord::InitStand(stand, kStart, 0);
        ASSERT_TRUE(Action().SetAction(stand));
    }

    // Found anew on each call, so a test sees the action that is current at that moment.
    Framework::Article::IAction& Action() { return *Of<Framework::Article::IAction::IManager>().GetAction(); }
    Model2::GameUser::IActionController& Controller() { return *player->GetController(); }
    std::vector<const Model::Message::Actor::Action*> Actions() const
    {
        return kernel.PostedOf<Model::Message::Actor::Action>();
    }

    StubActor* own = nullptr;
};

// Notes the personal stores visited.
class StoreVisits final : public Framework::GameHandler::IAuction {
public:
    StoreVisits() { Register(this); }
    ~StoreVisits() override { Unregister(); }
    void SetStoreAllowed(std::uint8_t) override {}
    void Visit(std::uint32_t actor) override { visited.push_back(actor); }

    std::vector<std::uint32_t> visited;
};

// A skill handler whose use state, selected skill, aim and target point the test sets; it keeps
// the use requests, the begun uses, the skill-use packets and the hit reports.
class SkillDesk final : public Framework::GameHandler::ISkill::IHandler {
public:
    // One desk at a time is meant to answer for the skill handler; it is registered as soon as a
    // test declares it, even when the player is already running.
    SkillDesk() { Register(this); }
    ~SkillDesk() override { Unregister(); }
    // No skill is ever found. The release tests build on this: an unknown skill lasts 1000 ms
    // there.
    const Framework::Article::ISkill::IFlyweight* FindSkill(std::uint16_t) override { return nullptr; }
    bool IsCasting() const override { return false; }
    std::uint32_t CheckUse() override { return state; }
    // Hands out the member itself, so a change the test makes to it shows in the next query.
    const Selected* GetSelected() const override { return &selected; }
    void Use(const UseRequest& request) override { uses.push_back(request); }
    void BeginUse(std::uint32_t time) override { begun.push_back(time); }
    void GetAim(float (&direction)[2]) const override
    {
        direction[0] = aim.x;
        direction[1] = aim.y;
    }
    void GetTargetPoint(float (&point)[2]) const override
    {
        point[0] = target.x;
        point[1] = target.y;
    }
    void SendUse(std::uint32_t time, const Packet::ActionRecord& record) override { sent.emplace_back(time, record); }
    void SendHit(std::uint32_t time, const SkillHit& hit) override { hits.emplace_back(time, hit); }

    // Usable from the start, so a cast goes through unless a test sets another state.
    std::uint32_t state = kUsable;
    Selected selected{7, 5.0f, Selected::kActorTarget};
    // Aim and target point deliberately disagree: the aim is (1, 0), while the point seen from
    // (100, 100) lies along (0, -1). A test can therefore tell which of the two a direction was
    // taken from.
    Platform::Vector2 aim{1.0f, 0.0f};
    Platform::Vector2 target{100.0f, 90.0f};
    std::vector<UseRequest> uses;
    std::vector<std::uint32_t> begun;
    std::vector<std::pair<std::uint32_t, Packet::ActionRecord>> sent;
    std::vector<std::pair<std::uint32_t, SkillHit>> hits;
};

} // namespace
