// The ways out: logging out of the character selection, and leaving the game for the character
// selection, the login scene or the end of the program, each walked to its end against answering
// servers, and each with its failing step handed to the state that stands when it fails; and the
// failures on the way in, from the login to the game server.

#include "connect_fixture.h"

#include <string>
#include <utility>
#include <vector>

#include "module/gamehandler/process.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/uihandler/handlers.h"
#include "platform/window.h"

namespace ConnectLeaveTesting {

using namespace ConnectTesting;
namespace Cmd = Model::Connect::State::Command;
namespace State = Model::Connect::State;
namespace StateMsg = Model::Message::State;
using Model::Connect::ConnectKind;

// Where the flow comes to rest; each memento makes its own states.
enum class Rest { NotConnected, NotLogined, Logined, Checkouted };

Model::Connect::IState* StateOf(Rest rest)
{
    switch (rest) {
    case Rest::NotConnected: return State::NotConnected::ms_pInstance;
    case Rest::NotLogined: return State::NotLogined::ms_pInstance;
    case Rest::Logined: return State::Logined::ms_pInstance;
    default: return State::Checkouted::ms_pInstance;
    }
}

// The step that the servers or the network let fail.
enum class Fault {
    None,
    UnlockSilent,
    CheckinRefused,
    LogoutRefused,
    NoLoginServer,
    ConnectRefused,  // the first connect only
    LoginRefused,
    CheckoutRefused,
};

struct LeaveCase {
    const char* name;
    bool playing;  // from Playing on the game server, else from Logined on the login server
    std::uint32_t message;
    Fault fault;
    std::vector<std::string> posted;
    Rest state;
    const char* scene;
    const char* shown;  // the message window's text, empty when hidden
    bool quits;
    ConnectKind kind = ConnectKind::NONE;  // the connection left open
};

class ConnectLeaveTest : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        Framework::UIHandler::CreateHandlers();
        Framework::GameHandler::CreateAll();
        TakeQuit();
    }
    void TearDown() override
    {
        Framework::UIHandler::DestroyHandlers();
        Framework::GameHandler::DestroyAll();
        TakeQuit();
        ConnectTest::TearDown();
    }

    // True when a quit was asked for since the last call.
    static bool TakeQuit()
    {
        Platform::Msg msg{};
        return Platform::PeekMessage(msg, 0, Platform::WM_QUIT, Platform::WM_QUIT, Platform::PM_REMOVE);
    }

    // What the flow asked of the network, in order: sends, connects and disconnects; the character
    // selection scene's own request for the character list is left out.
    std::vector<std::string> NetworkRequests() const
    {
        std::vector<std::string> requests;
        for (const std::string& posted : sink.posted) {
            if (posted.rfind("message ", 0) != 0 && posted != "send 02060000")
                requests.push_back(posted);
        }
        return requests;
    }

    static Framework::System::IMessage* Make(std::uint32_t type)
    {
        switch (type) {
        case StateMsg::ExitProgram::kType: return new StateMsg::ExitProgram();
        case StateMsg::Logout::kType: return new StateMsg::Logout();
        default: return new StateMsg::CharSelect();
        }
    }

    // Answers what the current command waits for, with the fault at its step, until the queue has
    // run out.
    void Drive(Fault fault)
    {
        for (int step = 0; step < 80; ++step) {
            Tick(16);
            Model::Connect::IState::ICommand* command = memento->GetCommand();
            if (command == nullptr) {
                if (memento->QueuedCount() == 0)
                    return;
                continue;
            }
            if (command->GetResult(*memento) != Model::Connect::kRunning)
                continue;
            if (dynamic_cast<Cmd::Connect*>(command) != nullptr) {
                Connected(std::exchange(fault, fault == Fault::ConnectRefused ? Fault::None : fault) ==
                                  Fault::ConnectRefused
                              ? -1
                              : 0);
            } else if (dynamic_cast<Cmd::Login*>(command) != nullptr) {
                Answer(Cmd::Opcode::kLoginAnswer, 44, {0xC0FFEE, fault == Fault::LoginRefused ? 0xFFFFFFFDu : 0u});
            } else if (dynamic_cast<Cmd::Checkout*>(command) != nullptr) {
                Answer(Cmd::Opcode::kCheckoutAnswer, 20, {fault == Fault::CheckoutRefused ? 0xFFFFFFFFu : 0u});
            } else if (dynamic_cast<Cmd::Disconnect*>(command) != nullptr) {
                Disconnected();
            } else if (dynamic_cast<Cmd::Unlock*>(command) != nullptr) {
                if (fault == Fault::UnlockSilent)
                    Tick(20001);
                else
                    Answer(Cmd::Opcode::kUnlockAnswer, 16);
            } else if (dynamic_cast<Cmd::Checkin*>(command) != nullptr) {
                Answer(Cmd::Opcode::kCheckinAnswer, 20, {fault == Fault::CheckinRefused ? 0xFFFFFFFEu : 0u});
            } else if (dynamic_cast<Cmd::Logout*>(command) != nullptr) {
                Answer(Cmd::Opcode::kLogoutAnswer, 20, {fault == Fault::LogoutRefused ? 1u : 0u});
            }
            Tick(1000);  // past the requests' minimum
        }
        ADD_FAILURE() << "the flow did not come to rest";
    }
};

TEST_F(ConnectLeaveTest, EveryWayOutEndsWhereItsStepsAndFailuresLead)
{
    const std::string unlock = "send 04000006", checkin = "send 03010002", logout = "send 03000002";
    const std::string login = "connect 0100007F:5000", disconnect = "disconnect";
    const std::vector<std::string> back = {unlock, disconnect, login, checkin};
    auto then = [&back](std::vector<std::string> rest) {
        std::vector<std::string> all = back;
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    const LeaveCase cases[] = {
        {"logout from the selection", false, StateMsg::Logout::kType, Fault::None, {logout, disconnect},
         Rest::NotConnected, "SceneLogin", "", false},
        {"refused logout from the selection", false, StateMsg::Logout::kType, Fault::LogoutRefused,
         {logout, disconnect}, Rest::NotConnected, "SceneLogin", "", false},
        {"back to the selection", true, StateMsg::CharSelect::kType, Fault::None, back,
         Rest::Logined, "SceneCharSelect", "", false, ConnectKind::LOGIN},
        {"logout from the game", true, StateMsg::Logout::kType, Fault::None, then({logout, disconnect}),
         Rest::NotConnected, "SceneLogin", "", false},
        {"exit from the game", true, StateMsg::ExitProgram::kType, Fault::None, then({logout, disconnect}),
         Rest::NotLogined, "", "5:100:6", true},
        {"unanswered unlock", true, StateMsg::Logout::kType, Fault::UnlockSilent, {unlock, disconnect},
         Rest::NotConnected, "SceneLogin", "", false},
        {"refused check-in on the way to the selection", true, StateMsg::CharSelect::kType,
         Fault::CheckinRefused, then({disconnect}), Rest::NotConnected, "SceneLogin", "5:401:2", false},
        {"refused check-in on the way out", true, StateMsg::ExitProgram::kType, Fault::CheckinRefused, back,
         Rest::Checkouted, "", "5:100:5", true, ConnectKind::LOGIN},
        {"refused logout on the way to the login", true, StateMsg::Logout::kType, Fault::LogoutRefused,
         then({logout, disconnect}), Rest::NotConnected, "SceneLogin", "", false},
        {"no login server to go back to", true, StateMsg::ExitProgram::kType, Fault::NoLoginServer, {disconnect},
         Rest::NotConnected, "SceneLogin", "5:200:101", false},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        memento.reset();  // its states go before the next memento makes its own
        memento = std::make_unique<Model::Connect::Memento>();
        memento->m_Selection = {7, static_cast<std::uint8_t>(c.fault == Fault::NoLoginServer ? 9 : 1)};
        memento->m_eConnectKind = c.playing ? ConnectKind::GAME : ConnectKind::LOGIN;
        memento->m_dwSerialKey = 0x1234;
        memento->m_strCharacterName = "Name";
        memento->SetState(c.playing ? static_cast<Model::Connect::IState*>(State::Playing::ms_pInstance)
                                    : State::Logined::ms_pInstance);
        memento->SelectSceneByName(c.playing ? "SceneGame2" : "SceneCharSelect");
        sink.Clear();
        Framework::System::IMessage* message = Make(c.message);
        EXPECT_TRUE(memento->OnMessage(message));
        delete message;
        Drive(c.fault);

        EXPECT_EQ(NetworkRequests(), c.posted);
        EXPECT_EQ(memento->GetState(), StateOf(c.state));
        EXPECT_EQ(SceneName(), c.scene);
        EXPECT_EQ(IsMessageShown() ? MessageText() : "", c.shown);
        EXPECT_EQ(TakeQuit(), c.quits);
        EXPECT_EQ(memento->m_eConnectKind, c.kind);
    }
}

TEST_F(ConnectLeaveTest, EveryFailureOnTheWayInEndsWhereItsStateSendsIt)
{
    const std::string toLogin = "connect 0100007F:5000", toGame = "connect 0200007F:6000", disconnect = "disconnect";
    const std::string login = "send 03000000", checkout = "send 03010000", checkin = "send 03010002";
    struct EntryCase {
        const char* name;
        bool loggedIn;  // checks out from Logined, else logs in from NotConnected
        Fault fault;
        std::vector<std::string> posted;
        Rest state;
        const char* scene;
        const char* shown;
        std::uint32_t procedure;
        ConnectKind kind;
    };
    const EntryCase cases[] = {
        {"refused connect to the login server", false, Fault::ConnectRefused, {toLogin}, Rest::NotConnected,
         "SceneLogin", "5:200:2", Model::Connect::kEntering, ConnectKind::NONE},
        {"refused login", false, Fault::LoginRefused, {toLogin, login, disconnect}, Rest::NotConnected, "SceneLogin",
         "5:600:3", Model::Connect::kProcedureNone, ConnectKind::NONE},
        {"refused check-out", true, Fault::CheckoutRefused, {checkout}, Rest::Logined, "SceneCharSelect", "5:400:1",
         Model::Connect::kProcedureNone, ConnectKind::LOGIN},
        {"refused connect to the game server", true, Fault::ConnectRefused,
         {checkout, disconnect, toGame, toLogin, checkin}, Rest::Logined, "SceneCharSelect", "5:200:2",
         Model::Connect::kReturning, ConnectKind::LOGIN},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        memento.reset();
        memento = std::make_unique<Model::Connect::Memento>();
        memento->m_Selection = {7, 1};
        if (c.loggedIn) {
            memento->m_eConnectKind = ConnectKind::LOGIN;
            memento->m_dwAddress = kLoginAddress;
            memento->m_wPort = kLoginPort;
            memento->SetState(State::Logined::ms_pInstance);
            memento->SelectSceneByName("SceneCharSelect");
        } else {
            memento->SetState(State::NotConnected::ms_pInstance);
            Tick(16);
        }
        sink.Clear();
        if (c.loggedIn)
            EXPECT_TRUE(Offer(StateMsg::Checkout(3, "Name")));
        else
            EXPECT_TRUE(Offer(StateMsg::Login(7, 1, "hero", "pw")));
        Drive(c.fault);

        EXPECT_EQ(NetworkRequests(), c.posted);
        EXPECT_EQ(memento->GetState(), StateOf(c.state));
        EXPECT_EQ(SceneName(), c.scene);
        EXPECT_EQ(IsMessageShown() ? MessageText() : "", c.shown);
        EXPECT_EQ(memento->m_dwProcedure, c.procedure);
        EXPECT_EQ(memento->m_eConnectKind, c.kind);
        EXPECT_FALSE(memento->GetPacketQueue().IsQueuing());
        if (!c.loggedIn) {  // a new login is taken again
            EXPECT_FALSE(static_cast<State::NotConnected*>(State::NotConnected::ms_pInstance)->IsLoginPending());
        }
    }
}

// A wait for entry that the user cancels sends the character-select message on its way, which the
// game state answers with the whole way back.
TEST_F(ConnectLeaveTest, ACancelledWaitForEntryAsksForTheCharacterSelection)
{
    memento->SetState(State::Playing::ms_pInstance);
    memento->m_dwProcedure = Model::Connect::kEntering;
    memento->Enqueue(new Cmd::PreloadMapRes());
    Cmd::WaitEnter wait;
    State::Playing::ms_pInstance->OnCommandFailed(wait, *memento);
    EXPECT_EQ(memento->QueuedCount(), 0u);
    EXPECT_THAT(sink.posted, testing::Contains(Util::Format("message %08X", StateMsg::CharSelect::kType)));
}

// A tool's own exit ends the program at once from the tool state: no server holds a session, so
// nothing is sent; anything else the tool state is offered is left for others.
TEST_F(ConnectLeaveTest, AToolsOwnExitEndsTheProgramAndNothingElseIsTaken)
{
    Offer(StateMsg::Tool("SceneMapTool"));
    Tick(16);
    ASSERT_EQ(memento->GetState(), State::Tool::ms_pInstance);
    ASSERT_EQ(SceneName(), "SceneMapTool");
    sink.Clear();
    EXPECT_FALSE(Offer(StateMsg::Logout()));
    EXPECT_FALSE(Offer(StateMsg::CharSelect()));
    Tick(16);
    EXPECT_FALSE(TakeQuit());
    EXPECT_TRUE(Offer(StateMsg::ExitProgram()));
    Drive(Fault::None);
    EXPECT_TRUE(TakeQuit());
    EXPECT_EQ(memento->QueuedCount(), 0u);
    EXPECT_THAT(NetworkRequests(), testing::IsEmpty());
}

} // namespace ConnectLeaveTesting
