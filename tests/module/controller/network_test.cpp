/*
 * Drives the network event source directly, without a queue around it. Requests enter through
 * OnMessage, packets through the fake manager's Receive, and results leave through Poll and
 * Dequeue as text, while manager.sent records what the source sends. The source follows one
 * session at a time: a connect request opens the way for a session with the same address and port,
 * that session's notice makes it current, and its closed notice ends it. Packets are matched to
 * the current session by the session object, so the tests often use two sessions with equal
 * addresses.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "module/controller/event/network.h"
#include "module/controller/support/network/facade.h"
#include "module/system/analysis/network.h"

namespace {

using namespace ControllerTesting;
using Framework::System::TimeSync;
using NetworkSource = Framework::Controller::MsgQueue::Event::Network::Provider;
using testing::ElementsAre;
using testing::IsEmpty;
namespace Msg = Controller::Message::Network;

constexpr std::uint32_t kServer = Address(10, 1, 2, 3);
constexpr std::uint16_t kPort = 7000;
// The two notices arrive differently: the closed one comes with its session, the failure one with
// a null session and the address and port in its body.
constexpr std::uint32_t kClosed = Network::Control::kClosed;
constexpr std::uint32_t kFailed = Network::Control::kConnectFailed;

// A clock that writes down the synchronisation records it is handed; its server time is 900.
class RecordingClock final : public Framework::System::Time::Readings {
public:
    RecordingClock()
    {
        // A value other than 0 lets a test tell a packet stamped with the server time from one
        // stamped with zero.
        m_dwServerTime = 900;
        Register(this);
    }
    ~RecordingClock() override { Unregister(); }
    void SetServerTime(const TimeSync& sync) override { adopted.push_back(sync); }
    void SetReference(const TimeSync& sync) override { references.push_back(sync); }
    void Update() override {}
    std::uint32_t GetLiveTime() const override { return 0; }

    // The two calls are kept in separate lists, so a test can tell adopting a session's offset
    // from handing the record on.
    std::vector<TimeSync> adopted;
    std::vector<TimeSync> references;
};

Network::PacketBuffer* FailureNotice(std::uint32_t address, std::uint16_t port, std::uint8_t ignore)
{
    // The body follows the 16 byte header: four bytes of address at 16, two of port at 20 and the
    // ignore flag at 22, which makes 23 bytes.
    Network::PacketBuffer* packet = MakePacket(kFailed, 23);
    PutU32(*packet, 16, address);
    PutU16(*packet, 20, port);
    packet->bytes[22] = ignore;
    return packet;
}

class NetworkSourceTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        // The existing clock has to go before the recording one registers itself as the single
        // instance.
        delete Framework::System::ITime::ms_pInstance;
        clock = new RecordingClock();  // the kernel deletes it
        source = std::make_unique<NetworkSource>();
    }

    void TearDown() override
    {
        // A source with a current session sends a closing packet when it is destroyed, so it must
        // go while the manager and the kernel still exist.
        source.reset();
        ControllerTest::TearDown();
    }

    void Connect(std::uint32_t address = kServer, std::uint16_t port = kPort)
    {
        // The request lives on the stack: OnMessage reads it but does not become its owner. A true
        // result means the source handled it.
        Msg::Connect connect(address, port);
        EXPECT_TRUE(source->OnMessage(&connect));
    }

    // Polls and takes every readable message.
    std::vector<std::string> Drain()
    {
        // One poll both collects what the manager has received and makes it readable, so a packet
        // handed in just before is in the result.
        source->Poll();
        std::vector<std::string> texts;
        // Dequeue gives up ownership, so each message is described first and then deleted here. A
        // null result ends the loop.
        while (Framework::System::IMessage* message = source->Dequeue()) {
            texts.push_back(Describe(message));
            delete message;
        }
        return texts;
    }

    // Connects to kServer and makes the session current.
    void ConnectSession(FakeSession& session)
    {
        Connect();
        manager.Receive(&session, session.Established());
        ASSERT_THAT(Drain(), ElementsAre("connect result 0"));
        // Drops the connect request, so that tests count sent packets from zero.
        manager.sent.clear();
    }

    std::vector<std::uint32_t> SentOpcodes() const
    {
        std::vector<std::uint32_t> opcodes;
        for (const auto& sent : manager.sent)
            opcodes.push_back(GetU32(sent.packet, 12));
        return opcodes;
    }

    FakeNetworkManager manager;
    Framework::Controller::Support::Network::Facade::Provider facade;
    RecordingClock* clock = nullptr;
    std::unique_ptr<NetworkSource> source;
};

TEST_F(NetworkSourceTest, AConnectRequestPrintsTheServerAndSendsOneControlPacket)
{
    Connect();
    EXPECT_EQ(ConsoleLines().back(), "( Controller ) Connecting to 10.1.2.3. (7000)");
    ASSERT_EQ(manager.sent.size(), 1u);
    const auto& sent = manager.sent[0];
    // There is no session yet, so the request goes out without one.
    EXPECT_EQ(sent.session, nullptr);
    // Header fields by offset: length at 6, time at 8, opcode at 12. In the body the address fills
    // bytes 20 to 23 in the order it is written, and the port follows at 24.
    EXPECT_EQ(GetU16(sent.packet, 6), 28);
    // The clock reads 900, but a connect request carries time 0.
    EXPECT_EQ(GetU32(sent.packet, 8), 0u);
    EXPECT_EQ(GetU32(sent.packet, 12), 0x00010000u);
    EXPECT_EQ(sent.packet.bytes[16], 0);
    EXPECT_THAT(std::vector<int>(sent.packet.bytes + 20, sent.packet.bytes + 24), ElementsAre(10, 1, 2, 3));
    EXPECT_EQ(GetU16(sent.packet, 24), 7000);
    // A pending request alone does not make the source busy; a current session does.
    EXPECT_TRUE(source->IsIdle());
}

TEST_F(NetworkSourceTest, AReceivedPacketBecomesReadableOnlyAfterTheNextPoll)
{
    FakeSession session(kServer, kPort);
    ConnectSession(session);
    manager.Receive(&session, MakePacket(0x05010002, 40));
    // Collect takes the packet from the manager but leaves it unreadable; the poll inside Drain
    // below releases it.
    source->Collect();
    EXPECT_EQ(source->Dequeue(), nullptr);
    EXPECT_FALSE(source->IsIdle());
    EXPECT_THAT(Drain(), ElementsAre("receive 5010002"));
    EXPECT_THAT(diagnostics, testing::Contains("packet receive 5010002"));
}

TEST_F(NetworkSourceTest, TheConnectedNoticeGoesBeforeThePacketsOfTheSameCollection)
{
    FakeSession session(kServer, kPort, TimeSync{600, 100, 100});
    Connect();
    // All three packets are taken in by the same poll, so the order of the result is decided
    // inside the source.
    manager.Receive(&session, session.Established());
    manager.Receive(&session, MakePacket(0x05010001));
    manager.Receive(&session, MakePacket(0x05010002));
    EXPECT_THAT(Drain(), ElementsAre("connect result 0", "receive 5010001", "receive 5010002"));

    // The session's clock offset is adopted, and the record is handed on after every collection.
    ASSERT_EQ(clock->adopted.size(), 1u);
    // 600 is the first value of the TimeSync given to the session above.
    EXPECT_EQ(clock->adopted[0].serverTime, 600u);
    EXPECT_EQ(clock->references.size(), 1u);
    source->Collect();
    EXPECT_EQ(clock->references.size(), 2u);
}

TEST_F(NetworkSourceTest, DisconnectClosesTheCurrentSessionWhichStaysUntilItsClosedNotice)
{
    Msg::Disconnect disconnect;
    // The request counts as handled even when there is nothing to close, so the result is true in
    // both cases.
    EXPECT_TRUE(source->OnMessage(&disconnect));  // no session: nothing to close
    EXPECT_THAT(manager.sent, IsEmpty());

    FakeSession session(kServer, kPort);
    ConnectSession(session);
    EXPECT_TRUE(source->OnMessage(&disconnect));
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(manager.sent[0].session, &session);
    // 16 bytes is the bare header: the opcode at 12 takes the last four, and no body follows.
    EXPECT_EQ(GetU16(manager.sent[0].packet, 6), 16);
    EXPECT_EQ(GetU32(manager.sent[0].packet, 8), 900u);  // the server time
    EXPECT_EQ(GetU32(manager.sent[0].packet, 12), 0x00010001u);
    // Sending the closing packet does not drop the session. The source stays busy until the notice
    // below arrives.
    EXPECT_FALSE(source->IsIdle());

    manager.Receive(&session, MakePacket(kClosed));
    EXPECT_THAT(Drain(), ElementsAre("disconnected"));
    EXPECT_TRUE(source->IsIdle());
    manager.Receive(&session, MakePacket(kClosed));  // no session is current any more
    EXPECT_THAT(Drain(), IsEmpty());
}

TEST_F(NetworkSourceTest, PacketsOfASessionThatIsNotCurrentAreDeleted)
{
    // Both sessions have the same address and port, so only the identity of the session object can
    // tell them apart.
    FakeSession old(kServer, kPort);
    FakeSession current(kServer, kPort);
    manager.Receive(&old, MakePacket(0x05010001));  // before any connection
    manager.Receive(nullptr, MakePacket(0x05010001));
    EXPECT_THAT(Drain(), IsEmpty());

    ConnectSession(current);
    manager.Receive(&old, MakePacket(0x05010002));
    // A closed notice from the wrong session must not end the current one; the packet after it
    // still gets through.
    manager.Receive(&old, MakePacket(kClosed));
    manager.Receive(&current, MakePacket(0x05010003));
    EXPECT_THAT(Drain(), ElementsAre("receive 5010003"));
}

TEST_F(NetworkSourceTest, OnlyTheSessionOfThePendingConnectIsAccepted)
{
    struct Case {
        const char* name;
        bool connect;
        std::uint32_t address;
        std::uint16_t port;
    };
    // The first two cases miss the pending request by one field each. The third has the right
    // address and port but no request to match.
    for (const Case& c : {Case{"other address", true, Address(10, 1, 2, 4), kPort},
                          Case{"other port", true, kServer, 7001}, Case{"no connect asked for", false, kServer, kPort}}) {
        // The old source is destroyed first, because assigning alone would build the new one while
        // the old one still exists.
        source.reset();
        source = std::make_unique<NetworkSource>();
        manager.sent.clear();
        if (c.connect)
            Connect();
        // Removes the connect request, so that the closing packet is the only one left to count.
        manager.sent.clear();
        FakeSession stranger(c.address, c.port);
        manager.Receive(&stranger, stranger.Established());
        manager.Receive(&stranger, MakePacket(0x05010001));
        EXPECT_THAT(Drain(), IsEmpty()) << c.name;
        EXPECT_TRUE(source->IsIdle()) << c.name;
        // The stranger is closed.
        ASSERT_EQ(manager.sent.size(), 1u) << c.name;
        EXPECT_EQ(manager.sent[0].session, &stranger);
        EXPECT_EQ(GetU32(manager.sent[0].packet, 12), 0x00010001u);
        // A refused session must not change the clock.
        EXPECT_TRUE(clock->adopted.empty());
    }
}

TEST_F(NetworkSourceTest, ALateSessionOfAnEarlierAttemptCannotTakeOver)
{
    FakeSession first(kServer, kPort);
    FakeSession late(kServer, kPort);
    // Accepting the first session uses up the pending request, so the second one finds nothing to
    // match although its address and port are right.
    ConnectSession(first);
    manager.Receive(&late, late.Established());
    manager.Receive(&late, MakePacket(0x05010001));
    manager.Receive(&first, MakePacket(0x05010002));
    EXPECT_THAT(Drain(), ElementsAre("receive 5010002"));
    EXPECT_THAT(SentOpcodes(), ElementsAre(0x00010001u));
    EXPECT_EQ(manager.sent[0].session, &late);

    // The current session repeating its notice is not closed.
    manager.Receive(&first, first.Established());
    EXPECT_THAT(Drain(), IsEmpty());
    // The one packet is still the close sent to the late session.
    EXPECT_EQ(manager.sent.size(), 1u);
}

TEST_F(NetworkSourceTest, AConnectFailureIsReportedOnceForTheServerAskedFor)
{
    struct Case {
        const char* name;
        bool connect;
        std::uint32_t address;
        std::uint16_t port;
        std::uint8_t ignore;
        bool reported;
    };
    // Only the flag value 1 silences a notice; 2 is reported like 0. The last case uses address 0
    // and port 0, so that a request never made cannot be mistaken for one with zero fields.
    for (const Case& c : {Case{"the server asked for", true, kServer, kPort, 0, true},
                          Case{"to be ignored", true, kServer, kPort, 1, false},
                          Case{"other byte", true, kServer, kPort, 2, true},
                          Case{"a stale address", true, Address(10, 9, 9, 9), kPort, 0, false},
                          Case{"a stale port", true, kServer, 7001, 0, false},
                          Case{"no connect asked for", false, 0, 0, 0, false}}) {
        source.reset();
        source = std::make_unique<NetworkSource>();
        if (c.connect)
            Connect();
        // The same notice comes twice. The first uses up the pending request, so the second has
        // nothing to match and one report is expected, not two.
        manager.Receive(nullptr, FailureNotice(c.address, c.port, c.ignore));
        manager.Receive(nullptr, FailureNotice(c.address, c.port, c.ignore));
        if (c.reported)
            EXPECT_THAT(Drain(), ElementsAre("connect result 1")) << c.name;
        else
            EXPECT_THAT(Drain(), IsEmpty()) << c.name;
    }
}

TEST_F(NetworkSourceTest, OutgoingPacketsNeedACurrentSession)
{
    CSendPacketMsg early(MakePacket(0x05010007, 20));
    // The message is handled, but its packet is not taken over.
    EXPECT_TRUE(source->OnMessage(&early));
    EXPECT_NE(early.m_pPacket, nullptr);  // deleted with the message
    EXPECT_THAT(manager.sent, IsEmpty());

    FakeSession session(kServer, kPort);
    ConnectSession(session);
    CSendPacketMsg send(MakePacket(0x05010007, 20));
    EXPECT_TRUE(source->OnMessage(&send));
    // A null pointer shows that the packet was taken out of the message, which therefore no longer
    // deletes it.
    EXPECT_EQ(send.m_pPacket, nullptr);
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(manager.sent[0].session, &session);
    EXPECT_EQ(GetU16(manager.sent[0].packet, 6), 20);
    EXPECT_THAT(diagnostics, testing::Contains("packet send 5010007"));

    // Control packets are this source's own: one in a send message goes nowhere.
    CSendPacketMsg control(MakePacket(0x00010000, 28));
    EXPECT_TRUE(source->OnMessage(&control));
    EXPECT_NE(control.m_pPacket, nullptr);
    EXPECT_EQ(manager.sent.size(), 1u);
    // The refused control packet leaves one line of debug output.
    EXPECT_EQ(debugOutput.size(), 1u);

    CMouseCursorMsg other(0, 0);
    // A message of another kind is declined, which leaves it to other handlers.
    EXPECT_FALSE(source->OnMessage(&other));
}

TEST_F(NetworkSourceTest, DestroyingTheSourceClosesTheCurrentSessionWithTimeZero)
{
    FakeSession session(kServer, kPort);
    ConnectSession(session);
    manager.Receive(&session, MakePacket(0x05010001));
    // Collecting without polling leaves the message inside the source, where the destructor has to
    // deal with it.
    source->Collect();  // a message left behind is deleted
    source.reset();
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(manager.sent[0].session, &session);
    // Time 0 although the clock reads 900, unlike the close that a disconnect request sends.
    EXPECT_EQ(GetU32(manager.sent[0].packet, 8), 0u);
    EXPECT_EQ(GetU32(manager.sent[0].packet, 12), 0x00010001u);
}

TEST_F(NetworkSourceTest, TheDebuggingFormFeedsThePacketStatistics)
{
    std::vector<std::string> log;
    new RecordingAnalysis(log);  // the kernel deletes it
    source.reset();
    source = std::make_unique<Framework::Controller::MsgQueue::Event::Network::Debug>();

    FakeSession session(kServer, kPort);
    ConnectSession(session);
    CSendPacketMsg send(MakePacket(0x05010007));
    source->OnMessage(&send);
    manager.Receive(&session, MakePacket(0x05010008));
    // Each poll gives one tick: the first comes from ConnectSession, the second from this drain.
    // The send falls between them, and the received packet is counted before the second tick.
    EXPECT_THAT(Drain(), ElementsAre("receive 5010008"));
    // Control packets and notices are not counted.
    EXPECT_THAT(log, ElementsAre("tick", "send 5010007", "receive 5010008", "tick"));
}

} // namespace
