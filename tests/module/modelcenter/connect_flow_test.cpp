// The request commands' layouts and answers, and the states' roads.

#include "connect_fixture.h"

#include <cstring>

#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/process.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/uihandler/handlers.h"

namespace {

using namespace ConnectTesting;
namespace Cmd = Model::Connect::State::Command;
namespace State = Model::Connect::State;
namespace StateMsg = Model::Message::State;
using Model::Connect::ConnectKind;
using Model::Connect::Error;

// Reads from the offset up to the first zero byte, so it relies on the field ending in one. A text
// that filled its field completely would run on into the next field and make the comparison fail.
std::string TextAt(const Network::PacketBuffer& packet, std::size_t at)
{
    return reinterpret_cast<const char*>(packet.bytes + at);
}

// Each test drives the memento by hand: it offers messages, steps the clock with Tick, and then
// reads the state, the scene, the message window or what the sink wrote down. Nothing advances
// between those calls.
class ConnectFlowTest : public ConnectTest {
protected:
    // Logs in and stands in Logined with the character selection.
    void LogIn()
    {
        memento->SetState(State::NotConnected::ms_pInstance);
        Tick(16);
        EXPECT_TRUE(Offer(StateMsg::Login(7, 1, "hero", "hunter2")));
        // The delay before the connect is random, so the clock goes in steps of 300 ms, 1200 ms at
        // most, with a connect result offered after each. The loop ends as soon as m_eConnectKind
        // leaves NONE.
        for (int i = 0; i < 4 && memento->m_eConnectKind == ConnectKind::NONE; ++i) {
            Tick(300);  // the random delay
            Connected();
        }
        Tick(16);
        // The fields lie from offset 16: the serial key, then the result at 20, where 0 means
        // accepted, then the session server id at 24.
        Answer(Cmd::Opcode::kLoginAnswer, 44, {0xC0FFEE, 0, 0xBEEF});
        // An accepted answer counts only after the command's minimum time, so the clock moves on
        // by 1000 ms before the tick that lets the state change.
        Tick(1000);
        Tick(16);
    }
};

TEST_F(ConnectFlowTest, RequestLayoutsCutTheirTextsToTheirFields)
{
    // The kind has to be LOGIN before the start. On a GAME connection the login fails without
    // sending, and the packet count below would be one short.
    memento->m_eConnectKind = ConnectKind::LOGIN;
    memento->SetState(State::NotLogined::ms_pInstance);
    Cmd::Login login("abcdefghijklmnopqrst", "0123456789abcdef");
    // Start answers false although the packet goes out. It does the same when the login fails at
    // once, so the return value does not tell the two apart; GetResult does.
    EXPECT_FALSE(login.Start(*memento));
    memento->SetState(State::Logined::ms_pInstance);
    Cmd::Checkout checkout("abcdefghijklmnopqrstuvwxy");
    checkout.Start(*memento);
    Cmd::Logout logout;
    logout.Start(*memento);
    memento->SetState(State::Checkouted::ms_pInstance);
    // The check-in and the lock take their fields from the memento, so these values must be in
    // place before either starts.
    memento->m_dwSerialKey = 0x11223344;
    memento->m_dwSessionServerId = 0x55667788;
    memento->m_strCharacterName = "Name";
    std::strcpy(memento->m_szUserNumber, "12345678901234");
    Cmd::Checkin checkin;
    checkin.Start(*memento);
    memento->m_eConnectKind = ConnectKind::GAME;
    Cmd::Lock lock;
    lock.Start(*memento);
    memento->SetState(State::Playing::ms_pInstance);
    Cmd::Unlock unlock;
    unlock.Start(*memento);

    // Sent() picks out only the packets, in the order they were posted, so the index follows the
    // order of the starts above: login, check-out, logout, check-in, lock, unlock.
    const std::vector<Network::PacketBuffer> sent = sink.Sent();
    ASSERT_EQ(sent.size(), 6u);
    struct Layout {
        std::uint32_t opcode;
        std::uint16_t length;
    };
    const Layout layouts[] = {{0x03000000, 52}, {0x03010000, 44}, {0x03000002, 16},
                              {0x03010002, 64}, {0x04000000, 64}, {0x04000006, 16}};
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(Network::PacketHeader::GetOpcode(sent[i]), layouts[i].opcode);
        EXPECT_EQ(Network::PacketHeader::GetLength(sent[i]), layouts[i].length);
        EXPECT_EQ(Network::PacketHeader::GetTime(sent[i]), 0u);
    }
    // The 20 letters are cut to 16, at 16 to 31, which leaves byte 32 as the closing zero before
    // the password begins at 33. The password fills 33 to 48 exactly, and its zero is at 49.
    EXPECT_EQ(TextAt(sent[0], 16), "abcdefghijklmnop");
    EXPECT_EQ(TextAt(sent[0], 33), "0123456789abcdef");
    EXPECT_EQ(sent[0].bytes[49], 0);
    // Here 25 letters are cut to 24, so the final y is dropped and the zero falls on byte 40.
    EXPECT_EQ(TextAt(sent[1], 16), "abcdefghijklmnopqrstuvwx");
    EXPECT_EQ(Network::GetU32(sent[3], 16), 0x11223344u);
    EXPECT_EQ(Network::GetU32(sent[3], 20), 0x55667788u);
    EXPECT_EQ(TextAt(sent[3], 24), "Name");
    EXPECT_EQ(TextAt(sent[3], 49), "12345678901234");
    // The lock carries the same two numbers as the check-in but in the opposite order: the session
    // server id first, then the serial key.
    EXPECT_EQ(Network::GetU32(sent[4], 16), 0x55667788u);
    EXPECT_EQ(Network::GetU32(sent[4], 20), 0x11223344u);
    EXPECT_EQ(TextAt(sent[4], 24), "12345678901234");
}

TEST_F(ConnectFlowTest, AnswersSetTheSessionFactsAfterTheMinimumAndRefusalsNegateTheResult)
{
    memento->m_eConnectKind = ConnectKind::LOGIN;
    memento->SetState(State::NotLogined::ms_pInstance);
    Cmd::Login login("hero", "pw");
    login.Start(*memento);
    // The fourth field lands at 28. Stored low byte first, 0x34333231 becomes the bytes 31 32 33
    // 34, which read as the user number "1234".
    CReceivePacketMsg answer = Received(Cmd::Opcode::kLoginAnswer, 44, {0xAABB, 0, 0xCCDD, 0x34333231});
    // The login flag is the last byte of the 44, which the u32 fields do not reach.
    answer.m_pPacket->bytes[43] = 1;
    EXPECT_TRUE(login.OnMessage(&answer, *memento));
    EXPECT_EQ(login.GetResult(*memento), Model::Connect::kRunning);  // before the minimum
    // This sets the clock directly and leaves the fixture's now at 10000. A later Tick would count
    // from there and turn the clock back, so this test uses none.
    clock->Set(now + 1000);
    EXPECT_EQ(login.GetResult(*memento), Model::Connect::kDone);
    EXPECT_EQ(memento->m_dwSerialKey, 0xAABBu);
    EXPECT_EQ(memento->m_dwSessionServerId, 0xCCDDu);
    EXPECT_STREQ(memento->m_szUserNumber, "1234");
    EXPECT_EQ(memento->m_byLoginFlag, 1);

    struct Refusal {
        std::uint32_t answer;
        std::uint32_t result;
        Error error;
    };
    // For four of these the error's second number is the result with its sign turned: 0xFFFFFFFD
    // is -3 and gives 3. The first number depends on the command. The logout differs, as its
    // result 5 gives the fixed error {200, 12}.
    for (const Refusal& r : {Refusal{Cmd::Opcode::kLoginAnswer, 0xFFFFFFFD, {600, 3}},  // the result at 20
                             Refusal{Cmd::Opcode::kCheckoutAnswer, 0xFFFFFFFF, {400, 1}},
                             Refusal{Cmd::Opcode::kCheckinAnswer, 0xFFFFFFFE, {401, 2}},
                             Refusal{Cmd::Opcode::kLogoutAnswer, 5, {200, 12}},
                             Refusal{Cmd::Opcode::kLockStart, 0xFFFFFFFC, {500, 4}}}) {
        std::unique_ptr<Model::Connect::IState::ICommand> command;
        if (r.answer == Cmd::Opcode::kLoginAnswer)
            command = std::make_unique<Cmd::Login>("hero", "pw");
        else if (r.answer == Cmd::Opcode::kCheckoutAnswer)
            command = std::make_unique<Cmd::Checkout>("[GM]Boss");
        else if (r.answer == Cmd::Opcode::kCheckinAnswer)
            command = std::make_unique<Cmd::Checkin>();
        else if (r.answer == Cmd::Opcode::kLogoutAnswer)
            command = std::make_unique<Cmd::Logout>();
        else
            command = std::make_unique<Cmd::Lock>();
        // The login answer has the serial key at 16 and its result at 20; the others have the
        // result at 16. The lengths 24 and 20 end just behind the result, so a refusal needs no
        // further fields.
        CReceivePacketMsg refused = r.answer == Cmd::Opcode::kLoginAnswer ? Received(r.answer, 24, {0, r.result})
                                                                          : Received(r.answer, 20, {r.result});
        EXPECT_TRUE(command->OnMessage(&refused, *memento));
        // The clock has not moved since the command was made, so a refusal is reported at once and
        // does not wait for the minimum as a success does.
        EXPECT_EQ(command->GetResult(*memento), Model::Connect::kFailed);
        EXPECT_EQ(command->GetError(), r.error);
    }
    EXPECT_EQ(memento->m_dwPrivilege, 0u);  // a refused check-out leaves privilege 0
    // A short answer is reported and ignored.
    Cmd::Logout logout;
    // With 18 bytes the result at 16 to 19 is cut in half, so there is no value to judge and the
    // command goes on waiting.
    CReceivePacketMsg shortAnswer = Received(Cmd::Opcode::kLogoutAnswer, 18);
    EXPECT_TRUE(logout.OnMessage(&shortAnswer, *memento));
    EXPECT_EQ(logout.GetResult(*memento), Model::Connect::kRunning);
}

TEST_F(ConnectFlowTest, ThePrivilegeHintComesFromTheNamePrefix)
{
    EXPECT_EQ(Cmd::Checkout::PrivilegeOf("[GM]Boss"), 1u);
    EXPECT_EQ(Cmd::Checkout::PrivilegeOf("[DEV]Ada"), 2u);
    // Only a complete tag at the very start counts: one at the end gives 0, and so does one
    // without its closing bracket.
    EXPECT_EQ(Cmd::Checkout::PrivilegeOf("Boss[GM]"), 0u);
    EXPECT_EQ(Cmd::Checkout::PrivilegeOf("[GM"), 0u);
}

TEST_F(ConnectFlowTest, ALoginOnAGameConnectionFailsAtOnceWithoutSending)
{
    memento->m_eConnectKind = ConnectKind::GAME;
    memento->SetState(State::NotLogined::ms_pInstance);
    Cmd::Login login("hero", "pw");
    EXPECT_FALSE(login.Start(*memento));
    EXPECT_EQ(login.GetResult(*memento), Model::Connect::kFailed);
    EXPECT_EQ(login.GetError(), (Error{200, 1}));
    // The sink notes every kind of message, so an empty list rules out a connect or disconnect as
    // well as a packet.
    EXPECT_TRUE(sink.posted.empty());
}

TEST_F(ConnectFlowTest, ALockEndWithoutACharacterFailsAndAPartWithoutOneToo)
{
    Cmd::Lock lock;
    // No lock start has come before, so there is no character for this part to go into and the
    // command fails on it.
    CReceivePacketMsg name = Received(Cmd::Opcode::kCharacterName, 43);
    EXPECT_TRUE(lock.OnMessage(&name, *memento));
    EXPECT_EQ(lock.GetError(), (Error{200, 4}));
    Cmd::Lock ended;
    CReceivePacketMsg end = Received(Cmd::Opcode::kLockEnd, 20, {77});
    EXPECT_TRUE(ended.OnMessage(&end, *memento));
    EXPECT_EQ(ended.GetError(), (Error{200, 11}));
    // The detail is not simply the opcode's low byte: 0x13 is 19, yet the detail is 13.
    EXPECT_EQ(Cmd::Lock::PartDetail(0x02040002), 6);
    EXPECT_EQ(Cmd::Lock::PartDetail(0x02040013), 13);
}

TEST_F(ConnectFlowTest, LoginWalksToTheCharacterSelectionAndASecondLoginIsIgnored)
{
    memento->SetState(State::NotConnected::ms_pInstance);
    Tick(16);
    EXPECT_EQ(SceneName(), "SceneLogin");
    EXPECT_TRUE(Offer(StateMsg::Login(7, 1, "hero", "hunter2")));
    EXPECT_TRUE(Offer(StateMsg::Login(7, 1, "hero", "other")));  // taken and ignored
    Tick(1000);  // past any delay
    Tick(16);
    // A single connect shows that the second login started nothing of its own.
    EXPECT_THAT(sink.posted, testing::ElementsAre("connect 0100007F:5000"));
    Connected();
    Tick(16);
    EXPECT_EQ(memento->GetState(), State::NotLogined::ms_pInstance);
    Answer(Cmd::Opcode::kLoginAnswer, 44, {0xC0FFEE, 0, 0xBEEF});
    Tick(1000);
    Tick(16);
    EXPECT_EQ(memento->GetState(), State::Logined::ms_pInstance);
    EXPECT_EQ(SceneName(), "SceneCharSelect");
    EXPECT_FALSE(IsMessageShown());
    EXPECT_EQ(memento->m_Selection.bySelectedGroup, 7);
    // The password, the serial key and the session server id must stay out of the debug lines. The
    // answer's numbers were chosen to be easy to find as hex text.
    const std::string output = AllOutput();
    EXPECT_EQ(output.find("hunter2"), std::string::npos);
    EXPECT_EQ(output.find("C0FFEE"), std::string::npos);
    EXPECT_EQ(output.find("BEEF"), std::string::npos);
}

TEST_F(ConnectFlowTest, NoLoginServerAndATimeOutShowTheirErrors)
{
    memento->SetState(State::NotConnected::ms_pInstance);
    Tick(16);
    // The only login server listed has list group 1, so this login finds none. The error shows on
    // the next tick, with no delay and no connect posted.
    Offer(StateMsg::Login(9, 9, "hero", "pw"));
    Tick(16);
    EXPECT_EQ(MessageText(), "5:200:101");
    EXPECT_EQ(memento->GetState(), State::NotConnected::ms_pInstance);
    EXPECT_TRUE(sink.posted.empty());
    Tick(3000);
    EXPECT_FALSE(IsMessageShown());

    Offer(StateMsg::Login(7, 1, "hero", "pw"));
    Tick(1000);
    Tick(16);
    EXPECT_THAT(sink.posted, testing::ElementsAre("connect 0100007F:5000"));
    Tick(20001);
    Tick(16);  // the state hears of the time-out
    Tick(16);  // and its message shows
    EXPECT_EQ(MessageText(), "5:300:1");
    EXPECT_FALSE(memento->GetState() == nullptr);
    // The cast holds because a timed-out connect leaves the state at NotConnected. The pending
    // login must be cleared there, since a login offered while one is pending is ignored.
    EXPECT_FALSE(static_cast<State::NotConnected*>(memento->GetState())->IsLoginPending());
}

TEST_F(ConnectFlowTest, AnUnlistedChannelStaysInLoginedAndALostConnectionGoesBackToTheLogin)
{
    LogIn();
    ASSERT_EQ(memento->GetState(), State::Logined::ms_pInstance);
    // The fixture lists only channel 3, so channel 9 fails before any packet is needed.
    Offer(StateMsg::Checkout(9, "Name"));
    Tick(16);
    EXPECT_EQ(MessageText(), "5:200:101");
    EXPECT_EQ(memento->GetState(), State::Logined::ms_pInstance);
    Disconnected();
    Tick(16);
    EXPECT_EQ(memento->GetState(), State::NotConnected::ms_pInstance);
    EXPECT_EQ(SceneName(), "SceneLogin");
    EXPECT_EQ(MessageText(), "5:200:200");
}

TEST_F(ConnectFlowTest, ARefusedLockGoesBackThroughTheCheckInToTheCharacterSelection)
{
    LogIn();
    Offer(StateMsg::Checkout(3, "Name"));
    Tick(16);
    Answer(Cmd::Opcode::kCheckoutAnswer, 20, {0});
    Tick(1000);
    Tick(16);
    EXPECT_EQ(memento->GetState(), State::Checkouted::ms_pInstance);
    // This close is part of the move to the game server and is no error, unlike a connection lost
    // while standing in Logined.
    Disconnected();  // the login server's connection
    Tick(16);
    Connected();     // the game server
    Tick(16);
    EXPECT_TRUE(memento->GetPacketQueue().IsQueuing());
    // The result is -1, which becomes the error {500, 1}. It has to survive the whole way back, as
    // the message is checked only once the character selection shows again.
    Answer(Cmd::Opcode::kLockStart, 20, {0xFFFFFFFF});
    Tick(16);  // the state hears of the refusal
    Tick(16);  // and the way back starts
    EXPECT_EQ(memento->m_dwProcedure, Model::Connect::kReturning);
    EXPECT_FALSE(memento->GetPacketQueue().IsQueuing());
    Disconnected();  // the game server
    Tick(16);
    Connected();     // back on a login server
    Tick(16);
    Answer(Cmd::Opcode::kCheckinAnswer, 20, {0});
    Tick(1000);
    Tick(16);
    EXPECT_EQ(memento->GetState(), State::Logined::ms_pInstance);
    EXPECT_EQ(SceneName(), "SceneCharSelect");
    EXPECT_EQ(MessageText(), "5:500:1");
    EXPECT_EQ(memento->m_dwProcedure, Model::Connect::kReturning);
}

TEST_F(ConnectFlowTest, LeavingTheGameMakesWindowsAndHandlersAnewBeforeAnyCommandRuns)
{
    namespace GameHandler = Framework::GameHandler;
    Framework::UIHandler::CreateHandlers();
    GameHandler::CreateAll();
    const std::uint32_t windows = Framework::UIHandler::IWndManager::ms_pInstance->GetGeneration();
    GameHandler::IWait::ms_pInstance->Block(GameHandler::E_TYPE::ITEM);
    GameHandler::IWait::ms_pInstance->Block(GameHandler::E_TYPE::GUILD);
    GameHandler::IGameState::ms_pInstance->SetState(GameHandler::IGameState::kTrade);
    memento->SetState(State::Playing::ms_pInstance);
    // The test steps straight into Playing without a login, so it fills in the list group and
    // connection kind that the way there would have set.
    memento->m_Selection.byListGroup = 1;
    memento->m_eConnectKind = ConnectKind::GAME;
    EXPECT_TRUE(Offer(StateMsg::CharSelect()));
    // No tick has run since the offer, so the windows and handlers were remade within OnMessage
    // itself, before a command was in place.
    EXPECT_EQ(memento->GetCommand(), nullptr);
    EXPECT_GT(Framework::UIHandler::IWndManager::ms_pInstance->GetGeneration(), windows);
    // The game handlers start afresh: no request waits and the player plays.
    for (std::uint32_t type = 0; type < GameHandler::E_TYPE::__MAX__; ++type)
        EXPECT_FALSE(GameHandler::IWait::ms_pInstance->IsBlocked(type)) << type;
    EXPECT_EQ(GameHandler::IGameState::ms_pInstance->GetState(), GameHandler::IGameState::kPlay);
    // A lost connection while playing quits after showing {200, 200} for 3000 ms.
    Disconnected();
    Tick(16);
    EXPECT_EQ(MessageText(), "5:200:200");
    // The two steps straddle the limit: after 2999 ms the message still shows, and 2 more take it
    // past 3000.
    Tick(2999);
    EXPECT_TRUE(IsMessageShown());
    Tick(2);
    // The handlers are reached through static instances and the fixture does not own them, so the
    // test that created them also destroys them.
    Framework::UIHandler::DestroyHandlers();
    GameHandler::DestroyAll();
}

} // namespace
