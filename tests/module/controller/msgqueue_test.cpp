/*
 * Runs the message queue inside whole kernel passes and compares the text of the messages each
 * pass yields with an expected list, so both content and order are checked. A test first prepares
 * input (clock, window messages, posts, console lines or packets), then runs a pass; nothing is
 * dispatched before that. Networked tests need a fixed order: post the connect request, run the
 * pass that sends it, hand in the session's notice, run another pass. Resetting the process ends
 * the queue, so several tests do it halfway and then look at what is left registered or sent.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "controller_fixture.h"
#include "module/controller/event/input.h"
#include "module/controller/event/network.h"
#include "module/controller/support/network/facade.h"
#include "module/system/analysis/network.h"
#include "platform/input.h"

namespace {

using namespace ControllerTesting;
using namespace Platform;
using Framework::Controller::MsgQueue::Event::IInput;
using Framework::Controller::MsgQueue::Event::INetwork;
using Framework::System::Support::Console::ICommand;
using testing::ElementsAre;
using testing::IsEmpty;

using MsgQueueTest = PassTest;

TEST_F(MsgQueueTest, EveryPassMakesOneStateOneCursorAndOneTick)
{
    backend->Advance(16);
    EXPECT_THAT(Pass(), ElementsAre("state 0,0 from 0,0 mods 0", "cursor 0,0", "tick 16 game 16 server 16"));
    backend->Advance(7);
    EXPECT_THAT(Pass(), ElementsAre("state 0,0 from 0,0 mods 0", "cursor 0,0", "tick 7 game 23 server 23"));
    // No time has passed, yet the pass still makes all three messages: the tick carries 0 and the
    // totals stay at 16 + 7 = 23.
    EXPECT_THAT(Pass(), ElementsAre("state 0,0 from 0,0 mods 0", "cursor 0,0", "tick 0 game 23 server 23"));

    const auto& info = kernel->GetSystemInformation()->GetEntries();
    EXPECT_EQ(info.at("Cursor Position"), "0, 0");
    EXPECT_EQ(info.at("[Client\t Time]"), "23 - 23");
    EXPECT_EQ(info.at("[Server\t Time]"), "23 - 23");
    EXPECT_EQ(info.at("[Machine Time]"), "23 - 23");
}

// The queue with a network manager whose session answers a connect request.
class NetworkedQueueTest : public PassTest {
protected:
    // Posts a connect request to the session's peer and runs the pass that sends it.
    void AskToConnect()
    {
        PostMessageToKernel(new Controller::Message::Network::Connect(Address(10, 1, 2, 3), 7000));
        Pass();
        // A fatal assertion leaves only this helper, not the calling test.
        ASSERT_EQ(manager.sent.size(), 1u);
    }

    FakeNetworkManager manager;
    Framework::Controller::Support::Network::Facade::Provider facade;
    FakeSession session{Address(10, 1, 2, 3), 7000};
};

TEST_F(NetworkedQueueTest, PostedMessagesGoFirstThenInputNetworkScriptAndTheTick)
{
    AskToConnect();
    // The notice waits in the manager until the next pass collects it.
    manager.Receive(&session, session.Established());
    backend->QueueInput(window, WM_KEYDOWN, 'A', 1);
    PostMessageToKernel(new CMouseCursorMsg(7, 7));
    // The two cursor entries differ in origin: 7,7 is the posted message and 0,0 the one each pass
    // makes. 'A' is key code 65.
    EXPECT_THAT(Pass(), ElementsAre("cursor 7,7", "keydown 65", "state 0,0 from 0,0 mods 0", "cursor 0,0",
                                    "connect result 0", "tick 0 game 0 server 0"));
    process.reset();  // closes the session while the network manager is there
    // Packet 0 is the connect request from AskToConnect, so the closing packet is number 1. The
    // opcode sits at byte 12.
    ASSERT_EQ(manager.sent.size(), 2u);
    EXPECT_EQ(GetU32(manager.sent[1].packet, 12), 0x00010001u);
}

TEST_F(MsgQueueTest, TheQueueRegistersItsConsoleWordsForItsLifetime)
{
    const auto* analysis = ICommand::ms_pInstance->Find("networkanalysis");
    ASSERT_NE(analysis, nullptr);
    // Equal bounds mean exactly one argument, while the two words below allow none.
    EXPECT_EQ(analysis->minimum, 1);
    EXPECT_EQ(analysis->maximum, 1);
    EXPECT_EQ(analysis->usage, "networkanalysis [interval]");
    for (const char* word : {"debug_network", "networkanalysis_save"}) {
        const auto* entry = ICommand::ms_pInstance->Find(word);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->maximum, 0);
    }

    process.reset();
    for (const char* word : {"debug_network", "networkanalysis", "networkanalysis_save"})
        EXPECT_EQ(ICommand::ms_pInstance->Find(word), nullptr) << word;
}

TEST_F(MsgQueueTest, TheAnalysisWordsDriveThePacketStatistics)
{
    std::vector<std::string> log;
    new RecordingAnalysis(log);  // the kernel deletes it
    // Text that is not a number is read as 0 and not refused, so "abc" still sets an interval.
    const struct {
        const char* line;
        const char* effect;
    } cases[] = {
        {"networkanalysis 250", "interval 250"},
        {"networkanalysis abc", "interval 0"},
        {"networkanalysis_save", "save"},
    };
    for (const auto& c : cases) {
        log.clear();
        kernel->ExecuteConsole(c.line);
        EXPECT_THAT(Events(), ElementsAre(std::string("command ") + c.line));
        EXPECT_THAT(log, ElementsAre(c.effect)) << c.line;
    }
}

TEST_F(NetworkedQueueTest, DebugNetworkReplacesTheNetworkSourceOnlyWhileItIsIdle)
{
    AskToConnect();
    manager.Receive(&session, session.Established());
    EXPECT_THAT(Events(), ElementsAre("connect result 0"));

    // Keeps the address so that a refused change can be told from a replacement.
    INetwork* before = INetwork::ms_pInstance;
    kernel->ExecuteConsole("debug_network");
    Pass();
    EXPECT_EQ(INetwork::ms_pInstance, before);
    EXPECT_EQ(ConsoleLines().back(), "Cannot Change NetworkMode to DebugMode");

    // The closed notice ends the session, and with it the state that blocked the first attempt.
    manager.Receive(&session, MakePacket(0x00010003));
    EXPECT_THAT(Events(), ElementsAre("disconnected"));
    kernel->ExecuteConsole("debug_network");
    Pass();
    // The type is checked and not the address, because a new object may be placed where the
    // deleted one was.
    EXPECT_NE(dynamic_cast<Framework::Controller::MsgQueue::Event::Network::Debug*>(INetwork::ms_pInstance), nullptr);
    // The last line is the echo of the command itself, so no refusal was printed after it.
    EXPECT_EQ(ConsoleLines().back(), "] debug_network");
}

TEST_F(MsgQueueTest, ShutdownDeletesWhatIsQueuedAndStopsTakingPosts)
{
    PostMessageToKernel(new CMouseCursorMsg(1, 1));
    PostMessageToKernel(new Controller::Message::Network::Disconnected());
    backend->QueueInput(window, WM_KEYDOWN, 'A', 1);
    kernel->PumpMessages();  // collected by the input source, not yet readable
    process.reset();
    EXPECT_EQ(IInput::ms_pInstance, nullptr);
    EXPECT_EQ(INetwork::ms_pInstance, nullptr);

    // A post without a queue is reported and the message deleted.
    PostMessageToKernel(new CMouseCursorMsg(2, 2));
    // One entry in total: the shutdown itself reported nothing, only the late post did.
    ASSERT_EQ(debugOutput.size(), 1u);
    EXPECT_THAT(debugOutput[0], testing::StartsWith("File: "));
    // The input source no longer listens.
    SendMessage(window, WM_SETCURSOR, window, HTCLIENT);
    EXPECT_TRUE(backend->CursorVisible());
}

} // namespace
