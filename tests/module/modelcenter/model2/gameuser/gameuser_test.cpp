// The local player: its start, its modes, its timer, its console words, its experience and level
// lines, interruptions, death, cursor drops and its own actor.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "camera_fake.h"
#include "character_connect.h"
#include "character_world.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/gamehandler/localplayer.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/model2/actor/factory/iactorfactory.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/model2/gameuser/gameuser.h"
#include "module/modelcenter/model2/message/noticemsg.h"
#include "module/modelcenter/model2/message/usermsg.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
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
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kStart = 1000000;
constexpr std::uint32_t kOwnId = 0x00010001;

class ChatLines final : public Framework::GameHandler::IChat::IUIHandler {
public:
    ChatLines() { Register(this); }
    ~ChatLines() override { Unregister(); }
    void AddLine(std::uint32_t kind, const std::string& text) override { lines.emplace_back(kind, text); }

    std::vector<std::pair<std::uint32_t, std::string>> lines;
};

class PartyNotices final : public Framework::GameHandler::IPartyNotify {
public:
    PartyNotices() { Register(this); }
    ~PartyNotices() override { Unregister(); }
    void Run() override { ++runs; }

    int runs = 0;
};

class ToolWindows final : public IUIManager {
public:
    ToolWindows() { Register(this); }
    ~ToolWindows() override { Unregister(); }
    void RemoveWindow(const std::string& name) override { removed.push_back(name); }

    std::vector<std::string> removed;
};

class Options final : public Framework::DriverKernel::Table::IOptionTable {
public:
    Options() { Register(this); }
    ~Options() override { Unregister(); }
    void Load(const std::string&) override {}
    Framework::DriverKernel::Table::OptionRecord GetCurrent() const override { return current; }
    Framework::DriverKernel::Table::OptionRecord GetSaved() const override { return current; }
    void SetCurrent(const Framework::DriverKernel::Table::OptionRecord& record) override { current = record; }
    void Save() override {}

    Framework::DriverKernel::Table::OptionRecord current;
};

// Makes a stub actor for every character it is asked for, noting the ids.
class StubFactory final : public Model2::IActorFactory {
public:
    Model2::IActor* CreatePC(std::uint32_t id, Framework::Creature::IMiniPC* pc) override
    {
        made.emplace_back(id, pc);
        return new StubActor(Model2::AT_PC, id);
    }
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
        player.reset();
        connect.reset();
        for (const auto& [id, mini] : factory.made)
            miniPool.Release(1, mini);
        CharacterWorldTest::TearDown();
    }

    CGameUser& Start()
    {
        player = std::make_unique<CGameUser>();
        player->Init();
        kernel.posted.clear();
        kernel.printed.clear();
        return *player;
    }

    bool Tick(std::uint32_t time)
    {
        clock.SetServer(time);
        CTimeMsg tick(16, time, time);
        return player->OnMessage(&tick);
    }

    bool Word(const std::string& line)
    {
        std::unique_ptr<CConsoleCommandMsg> command(kernel.GetCommandFilter()->Parse(line));
        return command != nullptr && player->OnMessage(command.get());
    }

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
    Options options;
    Framework::Creature::MiniPC::Factory miniPool;
    Framework::Creature::TradePC::Factory tradePool;
    Model2::Actor::Repository::Provider actors;
    StubFactory factory;
    std::unique_ptr<CGameUser> player;
};

TEST_F(GameUserTest, InitBuildsThePartsAndEntersTheOwnActor)
{
    CGameUser& user = Start();
    EXPECT_EQ(Model2::IGameUser::ms_pInstance, &user);
    EXPECT_EQ(user.GetId(), kOwnId);
    EXPECT_EQ(user.GetPC(), pc);
    EXPECT_NE(user.GetTradePC(), nullptr);
    ASSERT_NE(user.GetDirector(), nullptr);
    EXPECT_NE(user.GetDirector()->GetPacketSender(), nullptr);
    ASSERT_EQ(factory.made.size(), 1u);
    EXPECT_EQ(factory.made[0].first, kOwnId);
    ASSERT_NE(user.GetActor(), nullptr);
    EXPECT_EQ(user.GetActor()->GetInfo()->GetId(), kOwnId);
    EXPECT_EQ(factory.made[0].second->GetObjectId(), kOwnId);
    EXPECT_EQ(std::string(factory.made[0].second->GetRecord(kStart)->szName), "Hero");
    EXPECT_EQ(kernel.logs.front(), (RecordingKernel::LogLine{0, "INIT USER 10001"}));
    EXPECT_EQ(environment.camera.log.front(), "SetOwner 65537");
    EXPECT_EQ(environment.light.log, (std::vector<std::string>{"light SetOwner 65537"}));

    player.reset();
    EXPECT_EQ(Model2::IGameUser::ms_pInstance, nullptr);
    EXPECT_EQ(environment.camera.log.back(), "ReleaseOwner");
    EXPECT_EQ(tools.removed, (std::vector<std::string>{"messagewnd"}));
    EXPECT_EQ(tradePool.Count(), 0u);
}

TEST_F(GameUserTest, AnActorUnderTheOwnIdIsNotReplaced)
{
    auto* held = new StubActor(Model2::AT_PC, kOwnId);
    ASSERT_TRUE(actors.Add(kOwnId, held));
    Start();
    EXPECT_TRUE(factory.made.empty());
    EXPECT_EQ(player->GetActor(), held);
    EXPECT_EQ(kernel.logs.back(), (RecordingKernel::LogLine{2, "New Enter : PC( 00010001 )"}));
}

TEST_F(GameUserTest, InputModesFallBackToTheSmallestNumber)
{
    // Only the None mode (2) exists until the Active and Passive modes are built.
    for (const std::uint8_t control : {0, 1, 7}) {
        options.current.controltype = control;
        Start();
        EXPECT_EQ(player->GetModeNumber(), IEventHandler::kNone);
    }
    player->SetInputMode(0x102);
    EXPECT_EQ(player->GetModeNumber(), IEventHandler::kNone);
}

TEST_F(GameUserTest, FlushOnlyMoreThanFiveMinutesAfterTheLast)
{
    Start();
    EXPECT_FALSE(Tick(kStart + 300000));
    EXPECT_TRUE(SentPackets::Of(kernel, 0x04000004).empty());
    EXPECT_FALSE(Tick(kStart + 300001));
    const std::vector<Bytes> flushes = SentPackets::Of(kernel, 0x04000004);
    ASSERT_EQ(flushes.size(), 1u);
    EXPECT_EQ(flushes[0], (Bytes{0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 4, 0, 0, 4}));
    EXPECT_EQ(kernel.printed, (std::vector<std::string>{"                  >>> Flush Data"}));
    Tick(kStart + 600001);
    EXPECT_EQ(SentPackets::Of(kernel, 0x04000004).size(), 1u);
    Tick(kStart + 600002);
    EXPECT_EQ(SentPackets::Of(kernel, 0x04000004).size(), 2u);
}

TEST_F(GameUserTest, PartyNoticeRunsForTicksMoreThanASecondApart)
{
    Start();
    Tick(kStart);
    Tick(kStart + 1000);
    EXPECT_EQ(party.runs, 0);
    Tick(kStart + 2001);
    EXPECT_EQ(party.runs, 1);
    Tick(kStart + 3002);
    EXPECT_EQ(party.runs, 2);
}

TEST_F(GameUserTest, DeveloperWordsSendTheirRequests)
{
    Start();
    EXPECT_TRUE(Word("changelogicmode 258"));
    const auto modes = kernel.PostedOf<Framework::GameHandler::Message::MainToolBar::ChangeMode>();
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0]->m_dwMode, 2u);
    std::vector<Bytes> sent = SentPackets::Of(kernel, 0x0506000B);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 20u);
    EXPECT_EQ(sent[0][16], 2);

    EXPECT_TRUE(Word("levelup 300"));
    sent = SentPackets::Of(kernel, 0x08000005);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][16], 44);
    EXPECT_EQ(SentPackets::U32(sent[0], 8), kStart);

    EXPECT_TRUE(Word("userrevive"));
    EXPECT_TRUE(Word("userrespawn"));
    sent = SentPackets::Of(kernel, 0x05060004);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], sent[1]);
    EXPECT_EQ(sent[0].size(), 16u);

    EXPECT_FALSE(Word("testeffect file"));
    EXPECT_FALSE(Word("testskill 1 2 3"));
}

TEST_F(GameUserTest, WithoutThePrivilegeTheDeveloperWordsAreUnknown)
{
    connect->privilege = Model::IConnect::kOrdinary;
    Start();
    for (const char* word : {"levelup", "userrevive", "userrespawn", "changelogicmode", "testskill"})
        EXPECT_EQ(words.Find(word), nullptr) << word;
    EXPECT_NE(words.Find("testeffect"), nullptr);
    player.reset();
    EXPECT_EQ(words.Find("testeffect"), nullptr);
    EXPECT_TRUE(kernel.printed.empty());
}

TEST_F(GameUserTest, ExperienceAcrossALevelShowsTwoLinesAndLevelsUpOnce)
{
    Start();
    auto& level = Of<Framework::Article::ILevel::IManager>();
    const std::uint16_t before = level.GetValue()->GetLevel();
    Model::Message::User::ExpUp gain(120);
    EXPECT_TRUE(player->OnMessage(&gain));
    ASSERT_EQ(chat.lines.size(), 2u);
    EXPECT_EQ(chat.lines[0], (std::pair<std::uint32_t, std::string>{6, "120 Exp]"}));
    EXPECT_EQ(chat.lines[1].first, 6u);
    EXPECT_EQ(level.GetValue()->GetLevel(), before + 1);

    chat.lines.clear();
    Model::Message::User::ExpUp small(10);
    EXPECT_TRUE(player->OnMessage(&small));
    EXPECT_EQ(chat.lines.size(), 1u);
}

TEST_F(GameUserTest, PointUpdatesSetHpAndMpAndExplainTheFirstTwoReasons)
{
    Start();
    const std::pair<std::uint32_t, std::size_t> reasons[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}};
    for (const auto& [reason, lines] : reasons) {
        chat.lines.clear();
        CUpdateUserPCPointMsg points(77, 22, reason);
        EXPECT_TRUE(player->OnMessage(&points));
        EXPECT_EQ(chat.lines.size(), lines) << reason;
        const Framework::Article::PointRecord& now = *Of<Framework::Article::IPoint::IManager>().GetValue()->GetPoints();
        EXPECT_FLOAT_EQ(now.fHP, 77.0f);
        EXPECT_FLOAT_EQ(now.fMP, 22.0f);
    }
}

TEST_F(GameUserTest, AnInterruptionBecomesTheActionAndDropsThePendingHit)
{
    Start();
    player->SetPendingHit(new Model2::GameUser::PendingHit());
    ASSERT_NE(player->GetPendingHit(), nullptr);
    Packet::ActionRecord stand;
    Packet::ActionRecord::InitStand(stand, kStart, 0);
    stand.SetPosition(Packet::EncodePosition(12.0f, 13.0f, 0.0f));
    Model::Message::User::Interrupt interrupt(stand);
    EXPECT_TRUE(player->OnMessage(&interrupt));
    EXPECT_EQ(player->GetPendingHit(), nullptr);
    const Packet::ActionRecord& now = Of<Framework::Article::IAction::IManager>().GetAction()->GetActionRecord();
    EXPECT_EQ(now.GetType(), Packet::ActionType::STAND);
    EXPECT_EQ(now.GetPosition().wX, Packet::EncodeCoordinate(12.0f));
}

TEST_F(GameUserTest, DeathOpensTheDeathWindowAndMoveKeysAreKept)
{
    Start();
    CUserPCDeadMsg dead(kOwnId);
    EXPECT_TRUE(player->OnMessage(&dead));
    EXPECT_EQ(kernel.PostedOf<Framework::GameHandler::Message::DeathWnd::ShowUI>().size(), 1u);

    Model::Message::User::Move keys(CGameUser::kStopKey);
    EXPECT_TRUE(player->OnMessage(&keys));
    EXPECT_EQ(player->GetDirectionKey(), CGameUser::kStopKey);
    Tick(kStart + 16);
    EXPECT_EQ(player->GetDirectionKey(), CGameUser::kNoKey);
}

TEST_F(GameUserTest, ServantAndPendingHitBookkeeping)
{
    Start();
    player->SetServant(0x00300001);
    player->SetServantTargeting(true);
    EXPECT_EQ(player->GetServant(), 0x00300001u);
    player->ClearServant();
    EXPECT_EQ(player->GetServant(), 0u);
    EXPECT_FALSE(player->IsServantTargeting());
    // Without an item on the cursor nothing is dropped.
    EXPECT_FALSE(player->TryDropCursorItem({1.0f, 1.0f}));
    EXPECT_FALSE(player->DropCursorItem({1.0f, 1.0f}));
    EXPECT_TRUE(kernel.PostedOf<CForceDragCancelMsgInDS>().empty());
}

} // namespace
