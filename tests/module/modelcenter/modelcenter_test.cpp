/*
 * Drives the model center through OnMessage and reads the outcome from a log of table calls, a
 * list of purge ages, and the game-handler and interface singletons. The purge tests need only
 * ticks and a repository, while the others call Construct first. Ticks are passed on, packets may
 * be taken by the game, and what the game declines is offered to the interface. The singletons are
 * looked up after Construct and must be null once the center is gone.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/inputmsg.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/process.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/connect/provider.h"
#include "module/modelcenter/modelcenter.h"
#include "module/network/packet.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/repository.h"
#include "module/system/message/message.h"
#include "module/ui/construct.h"
#include "module/ui/window.h"
#include "platform_fixture.h"
#include "share/packet/catalogue.h"

namespace {

using Framework::ResManager::IResource;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// The center is never handed this object: it finds the repository by itself, so a test decides by
// the place of the declaration from which tick on there is one.
class RecordingRepository final : public Framework::ResManager::Resource::Repository {
public:
    void Purge(std::uint32_t age) override { purges.push_back(age); }
    std::vector<std::uint32_t> purges;
};

// Creations and destructions go into one log, the latter marked with a tilde, so that their order
// across the different tables can be compared.
class RecordingTables final : public Model::Center::Provider::Parts {
public:
    void CreateEffectModelTable() override { log.push_back("effect model"); }
    void CreateEffectSceneTable() override { log.push_back("effect scene"); }
    void CreateEffectUnitTable() override { log.push_back("effect unit"); }
    void CreateTextTable() override { log.push_back("text"); }
    void CreateSkyTable() override { log.push_back("sky"); }
    void DestroyEffectModelTable() override { log.push_back("~effect model"); }
    void DestroyEffectSceneTable() override { log.push_back("~effect scene"); }
    void DestroyEffectUnitTable() override { log.push_back("~effect unit"); }
    void DestroyTextTable() override { log.push_back("~text"); }
    void DestroySkyTable() override { log.push_back("~sky"); }
    std::vector<std::string> log;
};

class ModelCenterTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // The center borrows the tables by pointer and calls them again while it is being
        // destroyed.
        center = std::make_unique<Model::Center::Provider>(&tables);
    }
    void TearDown() override
    {
        // The center has to go while the platform set up by the base class still stands. Tests
        // that have already reset it lose nothing, as a second reset does nothing.
        center.reset();
        PlatformTest::TearDown();
    }

    // Offers a tick at the game time; the model center never keeps it from the handlers after it.
    void Tick(std::uint32_t gameTime)
    {
        // The third value runs 7 ahead of the game time to show which clock counts: at Tick(10000)
        // it is 10007, which would already purge if the center used it.
        CTimeMsg tick(16, gameTime, gameTime + 7);
        EXPECT_FALSE(center->OnMessage(&tick));
    }

    // Declared before the center so that it outlives it.
    RecordingTables tables;
    std::unique_ptr<Model::Center::Provider> center;
};

// Destruction is not the reverse of construction: the text table, made first, goes after the three
// effect tables and before the sky.
TEST_F(ModelCenterTest, TheTextTableComesBeforeTheWindowsTheOtherTablesLastAndAllGoInTheirOrder)
{
    center->Construct();
    EXPECT_THAT(tables.log, ElementsAre("text", "effect model", "effect scene", "effect unit", "sky"));
    tables.log.clear();
    center.reset();
    EXPECT_THAT(tables.log, ElementsAre("~effect model", "~effect scene", "~effect unit", "~text", "~sky"));
}

// A purge needs strictly more than 10000 ms since the last one, counted from 0 at the start. The
// tick at 10001 purges and becomes the new mark; 20001 is exactly 10000 later and does nothing,
// 20002 is 10001 later and purges again.
TEST_F(ModelCenterTest, UnusedResourcesArePurgedOnceMoreThanTheIntervalHasPassed)
{
    RecordingRepository repository;
    Tick(5000);
    Tick(10000);  // exactly the interval: not yet
    EXPECT_TRUE(repository.purges.empty());
    Tick(10001);
    EXPECT_THAT(repository.purges, ElementsAre(10000u));
    Tick(20001);  // the interval again, counted from the last purge
    Tick(20002);
    EXPECT_THAT(repository.purges, ElementsAre(10000u, 10000u));

    // Across the wrap of the game time.
    Tick(0xFFFFF000u);
    Tick(0x2000u);  // 0x3000 ms later
    // The jump to 0xFFFFF000 gives the third purge. The fourth needs the difference taken in
    // unsigned arithmetic: 0x2000 minus 0xFFFFF000 wraps to 0x3000, or 12288 ms, which is above
    // the interval.
    EXPECT_EQ(repository.purges.size(), 4u);
}

TEST_F(ModelCenterTest, OtherMessagesAndAMissingRepositoryChangeNothing)
{
    Tick(10001);  // no repository: the purge time moves on all the same
    RecordingRepository repository;
    // Only 9999 ms after the tick at 10001. Had the mark stayed at 0 for want of a repository,
    // this tick would purge.
    Tick(20000);
    EXPECT_TRUE(repository.purges.empty());

    class Other final : public Framework::System::Message::Pooled<Other, 0x40002> {};
    Other other;
    EXPECT_FALSE(center->OnMessage(&other));
    EXPECT_FALSE(center->OnMessage(nullptr));
    Tick(20002);
    EXPECT_THAT(repository.purges, ElementsAre(10000u));
}

TEST_F(ModelCenterTest, TheGameHandlersLiveWithTheCenterAndHearWhatItsModelsLeave)
{
    namespace GameHandler = Framework::GameHandler;
    center->Construct();
    ASSERT_NE(GameHandler::IProcess::ms_pInstance, nullptr);
    ASSERT_NE(GameHandler::IWait::ms_pInstance, nullptr);
    // The block is the visible trace of the handler: it is lifted only if the failure notice gets
    // through to it.
    GameHandler::IWait::ms_pInstance->Block(GameHandler::E_TYPE::ITEM);

    // On the game server's connection the failure notice passes the connection model and the
    // packet sender to the chain.
    auto* connect = dynamic_cast<Model::Connect::Provider*>(Model::IConnect::ms_pInstance);
    // The connection kind is set through the memento, which is reached here through the concrete
    // provider, hence the cast from the interface.
    ASSERT_NE(connect, nullptr);
    const std::uint32_t opcode = CHARACTERPACKETS::SN_FailNotify;
    connect->GetMemento().m_eConnectKind = Model::Connect::ConnectKind::GAME;
    CReceivePacketMsg notice(opcode, Network::PacketHeader::Make(opcode, Network::kHeaderSize));
    EXPECT_TRUE(center->OnMessage(&notice));
    EXPECT_FALSE(GameHandler::IWait::ms_pInstance->IsBlocked(GameHandler::E_TYPE::ITEM));

    // On the login server's connection, or with none, a game feature's packet is dropped and
    // reported before any handler acts on it.
    for (const auto kind : {Model::Connect::ConnectKind::LOGIN, Model::Connect::ConnectKind::NONE}) {
        // Set again because the notice on the game connection has lifted it; still being blocked
        // afterwards proves that no handler saw the packet, although OnMessage answers true for a
        // dropped packet as well.
        GameHandler::IWait::ms_pInstance->Block(GameHandler::E_TYPE::ITEM);
        connect->GetMemento().m_eConnectKind = kind;
        diagnostics.clear();
        CReceivePacketMsg stray(opcode, Network::PacketHeader::Make(opcode, Network::kHeaderSize));
        EXPECT_TRUE(center->OnMessage(&stray));
        EXPECT_TRUE(GameHandler::IWait::ms_pInstance->IsBlocked(GameHandler::E_TYPE::ITEM));
        EXPECT_THAT(diagnostics, Contains(HasSubstr("05060009"))) << static_cast<int>(kind);
    }
    connect->GetMemento().m_eConnectKind = Model::Connect::ConnectKind::NONE;
    Tick(100);

    center.reset();
    EXPECT_EQ(GameHandler::IProcess::ms_pInstance, nullptr);
    EXPECT_EQ(GameHandler::IWait::ms_pInstance, nullptr);
}

TEST_F(ModelCenterTest, TheInterfaceSingletonsLiveWithTheCenter)
{
    center->Construct();
    EXPECT_NE(Framework::UI::IConstruct::ms_pInstance, nullptr);
    EXPECT_NE(Framework::UI::IControl::IFactory::ms_pInstance, nullptr);
    EXPECT_NE(Framework::UI::IControl::IReference::ms_pInstance, nullptr);
    EXPECT_NE(Framework::UI::IWindow::IHandler::ms_pInstance, nullptr);
    center.reset();
    EXPECT_EQ(Framework::UI::IConstruct::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::UI::IControl::IFactory::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::UI::IControl::IReference::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::UI::IWindow::IHandler::ms_pInstance, nullptr);
}

// The interface stands at the end of the chain. The shortcut takes whatever reaches it, so the
// key's true answer comes from there, while the packet's comes from the game before it.
TEST_F(ModelCenterTest, WhatTheGameDeclinesGoesToTheInterfaceLast)
{
    class CenterShortcut final : public Framework::UI::IWindow::IHandler::IShortcut {
    public:
        bool OnMessage(Framework::System::IMessage* message) override
        {
            // Keeps the type number, not the pointer, since the messages belong to the caller.
            seen.push_back(message->GetType());
            return true;
        }
        std::vector<std::uint32_t> seen;
    };
    center->Construct();
    CenterShortcut shortcut;
    Framework::UI::IWindow::IHandler::ms_pInstance->AddShortcut(&shortcut);
    CKeyDownMsg key(65);
    EXPECT_TRUE(center->OnMessage(&key));
    const std::uint32_t opcode = CHARACTERPACKETS::SN_FailNotify;
    CReceivePacketMsg notice(opcode, Network::PacketHeader::Make(opcode, Network::kHeaderSize));
    EXPECT_TRUE(center->OnMessage(&notice));
    EXPECT_THAT(shortcut.seen, ElementsAre(CKeyDownMsg::kType)) << "a message the game took never reaches it";
    // The center lives on until TearDown, but the shortcut is a local, so it must be deregistered
    // before it goes out of scope.
    Framework::UI::IWindow::IHandler::ms_pInstance->RemoveShortcut(&shortcut);
}

} // namespace
