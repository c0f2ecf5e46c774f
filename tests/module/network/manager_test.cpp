/*
 * Checks how the network manager answers connect requests, socket notifications and timer ticks
 * over in-memory sockets. A test hands in a packet through Send, drives the socket to an outcome,
 * lets Pump or TickAt carry it to the manager, and reads what reached the received list. Reports
 * turns those records into comparable values and empties the list, so a second call shows just
 * what came since. The clock starts at 1000 and moves when a test sets it, so timeouts are exact
 * to the millisecond. OpenCount and IsOpen tell whether sockets went away with their sessions and
 * pending connects.
 */
#include <gmock/gmock.h>

#include "network_fixture.h"

namespace {

using namespace NetworkTesting;
using testing::ElementsAre;
using testing::IsEmpty;
namespace Control = Network::Control;
namespace Header = Network::PacketHeader;

// {opcode, Length, address, port, byte 22} of a control report, and the report released.
struct Report {
    std::uint32_t opcode;
    std::uint16_t length;
    std::uint32_t address;
    std::uint16_t port;
    std::uint8_t flag;
    // Notes whether the record named a session. The pointer itself is not kept, since the session
    // may be gone by the time the report is read.
    bool withSession;

    bool operator==(const Report&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Report& r)
{
    return out << std::hex << r.opcode << std::dec << " length " << r.length << " " << r.address << ":" << r.port
               << " flag " << int(r.flag) << (r.withSession ? " with session" : "");
}

// The report expected for a connect that came to nothing: it repeats the address and port asked
// for, byte 22 is 0 and no session is attached.
Report Failure(std::uint32_t address = kPeerAddress, std::uint16_t port = kPeerPort)
{
    return Report{Control::kConnectFailed, Control::kConnectFailedLength, address, port, 0, false};
}

class ManagerTest : public NetworkTest {
protected:
    // The fields are read at the offsets of a connect report. For other opcodes the same bytes
    // mean something else; in a Closed report, for example, the value at 16 is the reason, not an
    // address. The packets are deleted here once copied.
    std::vector<Report> Reports()
    {
        std::vector<Report> reports;
        for (const Network::PacketRecord& record : Received()) {
            const Network::PacketBuffer& p = *record.packet;
            reports.push_back(Report{Header::GetOpcode(p), Header::GetLength(p), Network::GetU32(p, 16),
                                     Network::GetU16(p, 20), p.bytes[22], record.session != nullptr});
            delete record.packet;
        }
        return reports;
    }
};

TEST_F(ManagerTest, TheSocketLayerCarriesStreamsNotDatagrams)
{
    const Network::Socket::TCPAsyncSelect::Provider layer(window);
    EXPECT_FALSE(layer.IsDatagram());
}

// The limit is strict: an age of exactly 7000 is still pending. TickAt leaves the clock at 8500,
// so ports 7002 and 7003 start there and are 7001 ms old at 15501. Port 7001, pending since 1500,
// goes in the same tick, and the failures come in the order of the requests.
TEST_F(ManagerTest, ConnectsThatStayPendingPastSevenSecondsFailTogether)
{
    const Platform::SocketHandle first = AskToConnect(kPeerAddress, 7000);
    clock->Set(1500);
    const Platform::SocketHandle second = AskToConnect(kPeerAddress, 7001);
    TickAt(1000 + 7000);
    EXPECT_THAT(Reports(), IsEmpty());
    TickAt(1500 + 7000);  // the first is 7500 ms old, the second exactly 7000
    EXPECT_THAT(Reports(), ElementsAre(Failure(kPeerAddress, 7000)));
    EXPECT_FALSE(IsOpen(first));
    EXPECT_TRUE(IsOpen(second));

    AskToConnect(kPeerAddress, 7002);
    AskToConnect(kPeerAddress, 7003);
    TickAt(8501 + 7000);
    EXPECT_THAT(Reports(), ElementsAre(Failure(kPeerAddress, 7001), Failure(kPeerAddress, 7002),
                                       Failure(kPeerAddress, 7003)));
    EXPECT_EQ(sockets->OpenCount(), 0u);
}

// No Pump and no tick come between the request and the check, so the report must have been listed
// before Send returned.
TEST_F(ManagerTest, AConnectThatCannotStartFailsInTheSameCall)
{
    sockets->SetConnectAnswer(Platform::WSAECONNREFUSED);
    const Platform::SocketHandle refused = AskToConnect();
    EXPECT_THAT(Reports(), ElementsAre(Failure()));
    EXPECT_FALSE(IsOpen(refused));

    // No socket at all: reported, and the connect fails the same way.
    sockets->FailOpen(true);
    AskToConnect(0x0100007Fu, 9000);
    EXPECT_THAT(Reports(), ElementsAre(Failure(0x0100007Fu, 9000)));
    EXPECT_FALSE(debugOutput.empty());
}

TEST_F(ManagerTest, AConnectRefusedLaterFailsOnItsNotification)
{
    const Platform::SocketHandle socket = AskToConnect();
    // The refusal arrives as a window message here, so it takes a Pump to reach the manager. At
    // 9000 the connect would be 8000 ms old, and a second failure would show that it was still on
    // the pending list.
    sockets->CompleteConnect(socket, Platform::WSAECONNREFUSED);
    Pump();
    EXPECT_THAT(Reports(), ElementsAre(Failure()));
    EXPECT_FALSE(IsOpen(socket));
    TickAt(1000 + 8000);  // no longer pending
    EXPECT_THAT(Reports(), IsEmpty());
}

TEST_F(ManagerTest, AConnectThatSucceedsAtOnceOpensASession)
{
    sockets->SetConnectAnswer(0);
    const Platform::SocketHandle socket = AskToConnect();
    // The hello is taken before any Pump, which proves the session was opened inside the connect
    // call, with no later notification needed.
    EXPECT_THAT(peer.Feed(sockets->TakeWritten(socket)), testing::SizeIs(1));
    Deliver(socket, peer.TakeOutgoing());
    EXPECT_THAT(Reports(), ElementsAre(Report{Control::kEstablished, Control::kEstablishedLength, kPeerAddress,
                                              kPeerPort, 0, true}));
}

TEST_F(ManagerTest, SocketNotificationsAreAlwaysTakenAndTimersNever)
{
    // 0x926 is the message the manager takes for socket events, with the socket in wParam, the
    // event in the low word of lParam and an error code in the high word. A timer message is
    // answered with false even for the manager's own id, so the window procedure passes it on.
    const struct {
        std::uint32_t message;
        Platform::WPARAM wParam;
        Platform::LPARAM lParam;
        bool taken;
    } cases[] = {
        {0x926, 0xDEAD, Platform::FD_READ, true},                      // a socket nobody knows
        {0x926, 0xDEAD, Platform::FD_CLOSE | 10054 << 16, true},
        {Platform::WM_TIMER, Network::Manager::kTimerId, 0, false},
        {Platform::WM_TIMER, 99, 0, false},
        {Platform::WM_USER, 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager->OnWindowMessage({c.message, c.wParam, c.lParam}), c.taken) << std::hex << c.message;
}

TEST_F(ManagerTest, EveryTimerTicksTheSessionsAndThePendingConnects)
{
    Open();
    AskToConnect(kPeerAddress, 7001);
    // At 31001 both are 30001 ms old, past the 7000 of a pending connect and the 30000 a session
    // waits for its hello reply. The foreign timer id 99 does not keep the tick from running.
    TickAt(1000 + 30001, 99);  // a timer of someone else
    EXPECT_THAT(Reports(), ElementsAre(Failure(kPeerAddress, 7001)));
    EXPECT_EQ(sockets->OpenCount(), 0u);  // the session timed out as well
}

TEST_F(ManagerTest, SessionsThatCloseDuringTheTickAreNotTouchedAgain)
{
    // Three sessions time out in the same tick; freed memory would be touched if the walk did not
    // step on before each tick.
    Open();
    Open();
    Open();
    TickAt(1000 + 30001);
    EXPECT_EQ(sockets->OpenCount(), 0u);
    // Sessions that time out while still connecting leave no report, so the socket count above is
    // the evidence that all three closed.
    EXPECT_THAT(Reports(), IsEmpty());
}

TEST_F(ManagerTest, ASessionThatClosesWhileReadingIsForgotten)
{
    const Platform::SocketHandle socket = Open();
    peer.Feed(sockets->TakeWritten(socket));
    // The peer has queued its answer to the hello. Taking it and dropping it makes the packet
    // below the first thing the session reads.
    peer.TakeOutgoing();
    Deliver(socket, peer.Encode(Demo::SessionPacket(0x05010001, 20)));  // not a hello reply
    EXPECT_FALSE(IsOpen(socket));
    // Later events for the socket find nothing.
    EXPECT_TRUE(manager->OnWindowMessage({0x926, socket, Platform::FD_READ}));
    EXPECT_TRUE(manager->OnWindowMessage({0x926, socket, Platform::FD_CLOSE}));
    EXPECT_THAT(Reports(), IsEmpty());
}

TEST_F(ManagerTest, AnErrorWithAnyEventClosesTheSession)
{
    const Platform::SocketHandle socket = Establish();
    EXPECT_THAT(Reports(), testing::SizeIs(1));
    // 10054 in the high word is the connection reset error. It closes the session although the
    // event in the low word is a plain read.
    EXPECT_TRUE(manager->OnWindowMessage({0x926, socket, Platform::FD_READ | 10054 << 16}));
    EXPECT_FALSE(IsOpen(socket));
    const std::vector<Report> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].opcode, Control::kClosed);
    EXPECT_EQ(reports[0].address, 0u);  // the reason
}

// The session pointer outlives its session here. The manager must look it up among the live ones
// before calling it, and still release the packets it was handed; a null session gets the same
// treatment.
TEST_F(ManagerTest, PacketsForASessionThatIsGoneAreReleased)
{
    const Platform::SocketHandle socket = Establish();
    Network::ISession* session = EstablishedSession();
    ASSERT_NE(session, nullptr);
    sockets->EndConnection(socket);
    Pump();
    EXPECT_THAT(Reports(), testing::SizeIs(1));

    // The Closed report may still be waiting when the event source sends or asks.
    manager->Send(Network::PacketRecord{session, Header::Make(0x05010001, 20)});
    manager->Send(Network::PacketRecord{nullptr, Header::Make(0x05010001, 20)});
    const Network::TimeSync sync = manager->GetTimeSync(session);
    EXPECT_EQ(sync.serverTime, 0u);
    EXPECT_EQ(sync.gameTime, 0u);
}

// The Established report is left unpopped on purpose, so the manager still holds a packet when it
// is destroyed.
TEST_F(ManagerTest, DestroyingTheManagerClosesItsSocketsAndReleasesTheList)
{
    Establish();       // a session, with its report listed
    AskToConnect();    // a pending connect
    EXPECT_EQ(sockets->OpenCount(), 2u);
    manager.reset();
    EXPECT_EQ(sockets->OpenCount(), 0u);
    EXPECT_EQ(Network::IManager::ms_pInstance, nullptr);
    EXPECT_EQ(Network::ISession::IFactory::ms_pInstance, nullptr);
}

TEST_F(ManagerTest, TheTimerRunsFromConstructionToDestruction)
{
    // The window system's clock moves: the 1 ms timer of id 24 comes due.
    backend->Advance(1);
    Platform::Msg msg;
    ASSERT_TRUE(Platform::PeekMessage(msg, window, 0, 0, Platform::PM_REMOVE));
    EXPECT_EQ(msg.message, Platform::WM_TIMER);
    EXPECT_EQ(msg.wParam, Network::Manager::kTimerId);
    manager.reset();
    backend->Advance(10);
    EXPECT_FALSE(Platform::PeekMessage(msg, window, 0, 0, Platform::PM_REMOVE));
}

} // namespace
