// The game model as the game scene makes, drives and removes it: the three model event handlers,
// the model manager (initialised at once), the event manager and the game keys, each message
// offered to the model manager, the event manager, the model event handlers and the keys in turn.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model_parts.h"
#include "module/controller/message/inputmsg.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/modelcenter/event/handler/game.h"
#include "module/modelcenter/model2/event/eventmanager.h"
#include "module/modelcenter/model2/message/usermsg.h"
#include "module/modelcenter/model2/modelmanager.h"
#include "module/modelcenter/scene/game/shortcut.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/console/commandmsg.h"
#include "module/system/message/message.h"
#include "module/ui/window.h"
#include "recording_kernel.h"

namespace {

namespace Model2 = Framework::ModelCenter::Model2;
namespace Handler = Framework::Model::Event::Handler::Game;

class GameSceneOrderTest : public ::testing::Test {
protected:
    // Enters the scene: the handlers, the model manager, the event manager, the game keys.
    void Enter()
    {
        input = std::make_unique<Handler::Input>();
        network = std::make_unique<Handler::Network>();
        console = std::make_unique<Handler::Console>();
        manager = std::make_unique<Model2::ModelManager::CModelManager>(&parts);
        manager->Init();
        events = std::make_unique<Model2::Event::CEventManager>(&eventParts);
        shortcut = std::make_unique<Framework::Model::Scene::Game::Shortcut::Game>();
        keys.AddShortcut(shortcut.get());
    }
    // Leaves it in the reverse order.
    void Leave()
    {
        keys.RemoveShortcut(shortcut.get());
        shortcut.reset();
        manager.reset();
        events.reset();
        input.reset();
        network.reset();
        console.reset();
    }
    bool Offer(Framework::System::IMessage& message)
    {
        return manager->OnMessage(&message) || events->OnMessage(&message) || input->OnMessage(&message) ||
               network->OnMessage(&message) || console->OnMessage(&message) || keys.OnMessage(&message);
    }
    // The console word registrations and removals, in order.
    std::vector<std::string> WordChanges() const
    {
        std::vector<std::string> changes;
        for (const std::string& line : log) {
            if (line.rfind("register ", 0) == 0 || line.rfind("unregister ", 0) == 0)
                changes.push_back(line);
        }
        return changes;
    }

    std::unique_ptr<Framework::System::Message::Allocator> pool = std::make_unique<Framework::System::Message::Allocator>();
    RecordingKernel kernel;
    ModelParts::Log log;
    ModelParts::Words words{log};
    ModelParts::Takers takers;
    ModelParts::Parts parts{log, takers};
    bool mouseTakes = false;
    bool networkTakes = false;
    ModelParts::EventParts eventParts{log, mouseTakes, networkTakes};
    CSenderSelector selector;
    Framework::UI::Window::Handler keys;

    std::unique_ptr<Handler::Input> input;
    std::unique_ptr<Handler::Network> network;
    std::unique_ptr<Handler::Console> console;
    std::unique_ptr<Model2::ModelManager::CModelManager> manager;
    std::unique_ptr<Model2::Event::CEventManager> events;
    std::unique_ptr<Framework::Model::Scene::Game::Shortcut::Game> shortcut;
};

TEST_F(GameSceneOrderTest, EachEntryRegistersItsConsoleWordsOnceAndEachLeaveRemovesThem)
{
    for (int entry = 0; entry < 2; ++entry) {
        Enter();
        Leave();
    }
    // "respawn" belongs to the console handler alone: no second registration, no removal of a word
    // that is gone.
    const std::vector<std::string> once{"register respawn 0 0", "register enemy_monster 1 1", "unregister enemy_monster",
                                        "unregister respawn"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(WordChanges(), twice);
}

TEST_F(GameSceneOrderTest, MessagesWalkTheModelThenTheEventsThenTheHandlersThenTheKeys)
{
    selector.InstallSender();
    Enter();
    log.clear();

    CTimeMsg tick(16, 500, 900);
    EXPECT_FALSE(Offer(tick));
    EXPECT_EQ(log, (std::vector<std::string>{"holder handler tick 900", "game field message", "game user message",
                                             "stack count message", "actor walk message", "mouse message",
                                             "network message"}));

    log.clear();
    CConsoleCommandMsg respawn("respawn", {}, "respawn");
    EXPECT_TRUE(Offer(respawn));
    ASSERT_EQ(kernel.PostedOf<CSendPacketMsg>().size(), 1u);
    EXPECT_EQ(Network::PacketHeader::GetOpcode(*kernel.PostedOf<CSendPacketMsg>()[0]->m_pPacket), 0x05060007u);

    // A key that the game model takes never reaches the keys.
    takers.actors = true;
    CKeyDownMsg forward('W');
    EXPECT_TRUE(Offer(forward));
    EXPECT_TRUE(kernel.PostedOf<Model::Message::User::Move>().empty());
    takers.actors = false;
    EXPECT_TRUE(Offer(forward));
    ASSERT_EQ(kernel.PostedOf<Model::Message::User::Move>().size(), 1u);
    EXPECT_EQ(kernel.PostedOf<Model::Message::User::Move>()[0]->m_nKeys, 1);
    Leave();
}

} // namespace
