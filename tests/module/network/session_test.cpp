/*
 * Follows one client session through its life: hello, clock synchronisation, pings, sending,
 * receiving and the ways it closes. The manager opens the session on an in-memory socket, and the
 * scripted peer encodes what the server says and decodes what the client wrote. Peer and session
 * each keep their own state of the stream, so the client's bytes have to be fed to the peer before
 * its next packet makes sense. Results show up in three places: the bytes on the socket, the
 * records on the received list and the session's own clock. Times are set by hand, which makes
 * each limit testable to the millisecond.
 */
#include <gmock/gmock.h>

#include "module/driverkernel/driverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/network/session.h"
#include "module/network/session/components.h"
#include "module/network/session/factory.h"
#include "network_fixture.h"

namespace {

using namespace NetworkTesting;
using Network::PacketBuffer;
using Demo::SessionPacket;
using testing::ElementsAre;
using testing::IsEmpty;
namespace Header = Network::PacketHeader;
namespace Session = Network::Session;

// Far from the game times around 1000, so a mix-up of the two clocks shows in the numbers.
constexpr std::uint32_t kServerTime = 500000;  // the peer's answer to every hello

std::vector<std::uint32_t> Opcodes(const std::vector<PacketBuffer>& packets)
{
    std::vector<std::uint32_t> opcodes;
    for (const PacketBuffer& packet : packets)
        opcodes.push_back(Header::GetOpcode(packet));
    return opcodes;
}

std::vector<std::uint16_t> Sequences(const std::vector<PacketBuffer>& packets)
{
    std::vector<std::uint16_t> sequences;
    for (const PacketBuffer& packet : packets)
        sequences.push_back(Header::GetSequence(packet));
    return sequences;
}

class SessionTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // The peer must not answer the hello by itself, because the tests here choose the reply,
        // its echo and its moment.
        peer.answerHello = false;
    }

    // An established session on a socket; the list is left empty.
    Network::ISession* EstablishSession(Platform::SocketHandle& socket)
    {
        // The hello goes out at the current clock, 1000 in a fresh test, and the reply echoes that
        // time at 1040: a round trip of 40. If the clock already stands at 1040, as in the later
        // passes of a loop, the round trip is 0.
        socket = Open();
        const std::vector<PacketBuffer> hello = Written(socket);
        clock->Set(1040);
        Deliver(socket, peer.HelloReply(kServerTime, Network::GetU32BE(hello.at(0), 16), 0x5E, 0x21));
        // Takes the acknowledgement off the socket and through the peer, so a test's next Written
        // starts with its own packets.
        Written(socket);
        return EstablishedSession();
    }

    // Sends an application packet through the manager.
    void SendApplication(Network::ISession* session, std::uint32_t opcode = 0x05010001, std::uint16_t length = 24)
    {
        // The 77 is a time stamp for the header, a value a test can recognise on the wire.
        // Ownership of the packet goes to the manager with the call.
        manager->Send(Network::PacketRecord{session, Header::Make(opcode, length, 77)});
    }
};

TEST_F(SessionTest, TheHelloCarriesTheOpenTime)
{
    // Open completes the connect and pumps, so the hello is already written. The session fields
    // are big-endian, unlike the reports to the application, hence GetU32BE for the value 1000,
    // the clock at the opening.
    const Platform::SocketHandle socket = Open();
    const std::vector<PacketBuffer> written = Written(socket);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(Header::GetOpcode(written[0]), Session::kOpHello);
    EXPECT_EQ(Header::GetLength(written[0]), 20);
    EXPECT_EQ(Header::GetTime(written[0]), 0u);
    EXPECT_EQ(Header::GetSequence(written[0]), 0);
    EXPECT_EQ(Network::GetU32BE(written[0], 16), 1000u);
    EXPECT_THAT(ReceivedOpcodes(), IsEmpty());  // nothing is reported while connecting
}

TEST_F(SessionTest, TheHelloReplySynchronisesTheClockAndChangesTheKey)
{
    // Raw time is a reading of its own; the value is unlike any game time used here, so the sync
    // record can be seen to carry both.
    clock->SetRaw(4242);
    const Platform::SocketHandle socket = Open();
    Written(socket);
    clock->Set(1040);
    Deliver(socket, peer.HelloReply(kServerTime, 1000, 0x5E, 0x21));

    // The acknowledgement is scrambled with the new key: the peer took it already.
    const std::vector<PacketBuffer> ack = Written(socket);
    ASSERT_EQ(ack.size(), 1u);
    EXPECT_EQ(Header::GetOpcode(ack[0]), Session::kOpHelloAck);
    EXPECT_EQ(Header::GetSequence(ack[0]), 0);
    EXPECT_EQ(Network::GetU32BE(ack[0], 16), kServerTime);

    const std::vector<Network::PacketRecord> records = Received();
    ASSERT_EQ(records.size(), 1u);
    const PacketBuffer& report = *records[0].packet;
    EXPECT_EQ(Header::GetOpcode(report), Network::Control::kEstablished);
    EXPECT_EQ(Header::GetLength(report), 24);
    EXPECT_EQ(Network::GetU32(report, 16), kPeerAddress);
    EXPECT_EQ(Network::GetU16(report, 20), kPeerPort);
    EXPECT_EQ(report.bytes[22], 0);
    // Copied before the packet is deleted. The session is not owned by the record and is still
    // open, so it may be asked for its time afterwards.
    Network::ISession* session = records[0].session;
    delete records[0].packet;

    // Round trip 40: the server clock is S + 20 now.
    const Network::TimeSync sync = session->GetTimeSync();
    EXPECT_EQ(sync.serverTime, kServerTime + 20);
    EXPECT_EQ(sync.gameTime, 1040u);
    EXPECT_EQ(sync.rawTime, 4242u);
    EXPECT_EQ(session->GetServerTime(), kServerTime + 20);
    clock->Set(1100);
    EXPECT_EQ(session->GetServerTime(), kServerTime + 80);
    EXPECT_EQ(session->GetLastSync(), 60u);
}

TEST_F(SessionTest, AnEchoEqualToNowGivesRoundTripZero)
{
    const Platform::SocketHandle socket = Open();
    Written(socket);
    // The clock has not moved since the hello at 1000, so nothing is added to the server's time.
    // An echo equal to now is the last one accepted; 1001 closes the session, as the next test
    // shows.
    Deliver(socket, peer.HelloReply(kServerTime, 1000, 1, 2));
    Network::ISession* session = EstablishedSession();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetServerTime(), kServerTime);
}

TEST_F(SessionTest, AConnectingSessionClosesWithoutAReport)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> (*answer)(Demo::PeerProtocol& protocol);
    };
    // The first reply echoes 1001 while the clock stands at 1000, which would make the round trip
    // negative. The second has a valid echo but is 28 bytes long, too short for a hello reply. The
    // third decodes well but is not what a connecting session waits for.
    const Case cases[] = {
        {"echo later than now",
         [](Demo::PeerProtocol& protocol) { return protocol.HelloReply(kServerTime, 1001, 1, 2); }},
        {"hello reply too short",
         [](Demo::PeerProtocol& protocol) { return protocol.Encode(SessionPacket(Session::kOpHelloReply, 28, {1, 1000})); }},
        {"anything but a hello reply",
         [](Demo::PeerProtocol& protocol) { return protocol.Encode(SessionPacket(0x05010001, 20)); }},
    };
    for (const Case& c : cases) {
        // Each case opens a new connection, so the peer has to forget the state of the stream
        // before it.
        peer.Reset();
        const Platform::SocketHandle socket = Open();
        Written(socket);
        Deliver(socket, c.answer(peer));
        EXPECT_FALSE(IsOpen(socket)) << c.name;
        // The application was not yet told of a session, so there is no Closed report to match an
        // Established one.
        EXPECT_THAT(ReceivedOpcodes(), IsEmpty()) << c.name;
    }
}

TEST_F(SessionTest, NoHelloReplyWithinThirtySecondsClosesTheSession)
{
    const Platform::SocketHandle socket = Open();
    // Opened at 1000, the session is exactly 30000 ms old here and stays; one millisecond more
    // closes it.
    TickAt(1000 + 30000);
    EXPECT_TRUE(IsOpen(socket));
    TickAt(1000 + 30001);
    EXPECT_FALSE(IsOpen(socket));
    EXPECT_THAT(ReceivedOpcodes(), IsEmpty());
}

TEST_F(SessionTest, OnlySequencedPacketsMoveTheCounter)
{
    Platform::SocketHandle socket;
    Network::ISession* session = EstablishSession(socket);
    SendApplication(session, 0x05010001);
    SendApplication(session, 0x05010002);
    SendApplication(session, 0x00020005, 20);  // an acknowledgement is sequenced as well
    TickAt(1040 + 20001);                        // a ping
    // The pong is written during this delivery, between the ping and the last application packet,
    // so it shares the ping's number.
    Deliver(socket, SessionPacket(Session::kOpPing, 20, {123}));  // answered with a pong
    SendApplication(session, 0x05010003);
    const std::vector<PacketBuffer> written = Written(socket);
    EXPECT_THAT(Opcodes(written), ElementsAre(0x05010001u, 0x05010002u, 0x00020005u, Session::kOpPing,
                                              Session::kOpPong, 0x05010003u));
    // The first three packets move the counter to 1, 2 and 3. Ping and pong carry the current
    // value 3 without moving it, so the last application packet gets 4.
    EXPECT_THAT(Sequences(written), ElementsAre(1, 2, 3, 3, 3, 4));
    EXPECT_EQ(Header::GetTime(written[0]), 77u);
    EXPECT_EQ(Header::GetLength(written[0]), 24);
}

// A codec that only writes down the sequence numbers it is given.
class SequenceRecorder final : public Network::Session::ICipher {
public:
    Network::IoBuffer* GetReceiveBuffer() override { return nullptr; }
    void CommitReceived() override {}
    // Called with the number picked for each outgoing packet, which is what the test wants to see.
    // The receive side is stubbed out, as a send queue alone does not use it.
    void Encode(std::uint16_t sequence, PacketBuffer&) override { sequences.push_back(sequence); }
    PacketBuffer* Decode() override { return nullptr; }
    bool IsBroken() const override { return false; }
    void Init() override {}
    void Free() override {}
    std::vector<std::uint16_t> sequences;
};

TEST(SendQueueTest, TheCounterWrapsAfter65535)
{
    SequenceRecorder codec;
    Network::Session::Memento memento;
    memento.cipher = &codec;
    Network::Session::Dissembler queue(memento);
    // Counting starts at 1, so the packet of pass 65534 gets 65535. Pass 65535 sends a ping, which
    // repeats that number, and pass 65536 wraps to 0. A single packet more or less would shift the
    // last four values.
    for (int i = 0; i < 65537; ++i) {
        queue.Enqueue(Header::Make(i == 65535 ? Session::kOpPing : 0x05010001, 16));
        // Next picks the packet and has it encoded, and Release finishes it. Each pass therefore
        // deals with one packet, and the recorder gets exactly one number for it.
        ASSERT_TRUE(queue.Next());
        queue.Release();
    }
    ASSERT_EQ(codec.sequences.size(), 65537u);
    EXPECT_THAT(std::vector<std::uint16_t>(codec.sequences.end() - 4, codec.sequences.end()),
                ElementsAre(65534, 65535, 65535, 0));
}

// The ping's value is the server's clock at sending. Half of the round trip measured by the hello
// is added, as a ping from the server measures none itself: 777777 + 20 at game time 5000.
TEST_F(SessionTest, ServerPingsAreAnsweredAndSetTheClock)
{
    Platform::SocketHandle socket;
    Network::ISession* session = EstablishSession(socket);  // round trip 40
    clock->Set(5000);
    Deliver(socket, SessionPacket(Session::kOpPing, 20, {777777}));
    const std::vector<PacketBuffer> pong = Written(socket);
    ASSERT_EQ(pong.size(), 1u);
    EXPECT_EQ(Header::GetOpcode(pong[0]), Session::kOpPong);
    EXPECT_EQ(Network::GetU32BE(pong[0], 16), 777777u);
    EXPECT_EQ(session->GetServerTime(), 777777u + 20);
    EXPECT_EQ(session->GetTimeSync().serverTime, 777777u + 20);
    EXPECT_EQ(session->GetTimeSync().gameTime, 5000u);
    // A server ping is no synchronisation of this side's own.
    EXPECT_EQ(session->GetLastSync(), 5000u - 1040);
}

TEST_F(SessionTest, PingsGoOutAfterTwentySecondsWithoutSynchronisationAndNoMoreOftenThanThat)
{
    Platform::SocketHandle socket;
    Network::ISession* session = EstablishSession(socket);  // synchronised at 1040
    // Exactly 20000 ms after the synchronisation is still too early; the ping goes out one
    // millisecond later, at 21041, and carries that time so that a pong can echo it.
    TickAt(1040 + 20000);
    EXPECT_THAT(Written(socket), IsEmpty());
    TickAt(1040 + 20001);
    std::vector<PacketBuffer> written = Written(socket);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(Header::GetOpcode(written[0]), Session::kOpPing);
    EXPECT_EQ(Network::GetU32BE(written[0], 16), 1040u + 20001);

    // No pong yet: the next ping waits another twenty seconds.
    TickAt(1040 + 20002);
    // This is 41041, exactly 20000 after the ping of 21041, so nothing is sent. The waiting time
    // counts from the last ping as well as from the last synchronisation; without that, each tick
    // would send another one.
    TickAt(1040 + 40001);
    EXPECT_THAT(Written(socket), IsEmpty());
    TickAt(1040 + 40002);
    EXPECT_THAT(Opcodes(Written(socket)), ElementsAre(Session::kOpPing));

    // A pong synchronises: round trip from its echo.
    clock->Set(1040 + 40100);
    // The echo is the time of the second ping, 41042, and the clock stands at 41140. The next ping
    // is then due more than 20000 ms after this pong, not after that ping.
    Deliver(socket, SessionPacket(Session::kOpPong, 20, {1040 + 40002}));
    EXPECT_EQ(session->GetLastSync(), 0u);
    TickAt(1040 + 40100 + 20000);
    EXPECT_THAT(Written(socket), IsEmpty());
    TickAt(1040 + 40100 + 20001);
    EXPECT_THAT(Opcodes(Written(socket)), ElementsAre(Session::kOpPing));
}

TEST_F(SessionTest, ApplicationPacketsGoToTheReceivedList)
{
    Platform::SocketHandle socket;
    Network::ISession* session = EstablishSession(socket);
    // Three packets are joined into one delivery, so the session has to go on cutting packets from
    // the bytes it has read. The acknowledgement in the middle is handled by the session and does
    // not reach the list. They are encoded in the order they are sent, since the codec's state
    // moves with each one.
    std::vector<std::uint8_t> bytes = peer.Encode(SessionPacket(0x05010009, 30, {0xAABBCCDD}));
    const std::vector<std::uint8_t> ack = peer.Encode(SessionPacket(Session::kOpAck, 18));
    bytes.insert(bytes.end(), ack.begin(), ack.end());
    const std::vector<std::uint8_t> second = peer.Encode(SessionPacket(0x0501000A, 16));
    bytes.insert(bytes.end(), second.begin(), second.end());
    Deliver(socket, bytes);

    const std::vector<Network::PacketRecord> records = Received();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].session, session);
    EXPECT_EQ(Header::GetOpcode(*records[0].packet), 0x05010009u);
    // The payload reaches the application as it came; the session does not change its byte order.
    EXPECT_EQ(Network::GetU32BE(*records[0].packet, 16), 0xAABBCCDDu);
    EXPECT_EQ(Header::GetOpcode(*records[1].packet), 0x0501000Au);
    for (const Network::PacketRecord& record : records)
        delete record.packet;
    EXPECT_TRUE(IsOpen(socket));
}

TEST_F(SessionTest, ARefusedPacketClosesAnEstablishedSessionWithReasonZero)
{
    struct Case {
        const char* name;
        PacketBuffer packet;
    };
    // The second hello reply is well formed but comes when the session is already established.
    // Control opcodes belong to the reports made inside the client, so one from the wire is
    // refused. The short packets are each one byte below their smallest length, 18 or 20, and the
    // last pong echoes 1041 while the clock stands at 1040.
    const Case cases[] = {
        {"a second hello reply", SessionPacket(Session::kOpHelloReply, 32, {kServerTime, 1040})},
        {"a control packet", SessionPacket(Network::Control::kEstablished, 24)},
        {"an unknown session packet", SessionPacket(0x00020099, 20)},
        {"an acknowledgement too short", SessionPacket(Session::kOpAck, 17)},
        {"a ping too short", SessionPacket(Session::kOpPing, 19)},
        {"a pong too short", SessionPacket(Session::kOpPong, 19)},
        {"a pong from the future", SessionPacket(Session::kOpPong, 20, {1041})},
    };
    for (const Case& c : cases) {
        peer.Reset();
        Platform::SocketHandle socket;
        Network::ISession* session = EstablishSession(socket);
        ASSERT_NE(session, nullptr) << c.name;
        Deliver(socket, c.packet);
        EXPECT_FALSE(IsOpen(socket)) << c.name;
        const std::vector<Network::PacketRecord> records = Received();
        // One record means that the refused packet itself was not handed on. Its session pointer
        // is compared and not followed, as the session is gone by now.
        ASSERT_EQ(records.size(), 1u) << c.name;
        EXPECT_EQ(records[0].session, session);
        EXPECT_EQ(Header::GetOpcode(*records[0].packet), Network::Control::kClosed) << c.name;
        EXPECT_EQ(Header::GetLength(*records[0].packet), 20) << c.name;
        EXPECT_EQ(Network::GetU32(*records[0].packet, 16), 0u) << c.name;
        delete records[0].packet;
    }
}

TEST_F(SessionTest, AStreamThatCannotBeDecodedClosesTheSessionAtOnce)
{
    struct Case {
        const char* name;
        std::uint16_t length;
        bool corrupt;
    };
    // The lengths lie outside the range of 16 to 1024 on either side, while the third packet has a
    // valid length and one flipped bit. All of them fail in the codec, before any opcode is looked
    // at.
    for (const Case& c : {Case{"length below 16", 12, false}, Case{"length above 1024", 1025, false},
                          Case{"failed CRC", 40, true}}) {
        peer.Reset();
        Platform::SocketHandle socket;
        EstablishSession(socket);
        // Establishing may have printed something; clearing it makes the last check speak for the
        // bad packet alone.
        debugOutput.clear();

        // A good packet first: it is delivered whatever comes after it.
        std::vector<std::uint8_t> bytes = peer.Encode(SessionPacket(0x05010001, 20));
        std::vector<std::uint8_t> bad = peer.Encode(SessionPacket(0x05010002, c.length));
        // max can lengthen the bytes but not cut them. The packet of length 12 gets more bytes
        // behind it, so the session cannot simply be waiting for the rest of a header.
        bad.resize(std::max<std::size_t>(bad.size(), 40));  // the stream goes on behind it
        if (c.corrupt)
            bad[30] ^= 0x40;
        bytes.insert(bytes.end(), bad.begin(), bad.end());
        Deliver(socket, bytes);

        EXPECT_FALSE(IsOpen(socket)) << c.name;
        // The order matters: the good packet is listed first and the Closed report follows it, so
        // the application hears of both in the order of the stream.
        EXPECT_THAT(ReceivedOpcodes(), ElementsAre(0x05010001u, Network::Control::kClosed)) << c.name;
        EXPECT_FALSE(debugOutput.empty()) << c.name;
    }
}

TEST_F(SessionTest, TheServersCloseReportsOnceAndDropsTheQueue)
{
    Platform::SocketHandle socket;
    Network::ISession* session = EstablishSession(socket);
    // A cap of 0 makes the socket take nothing, so both packets are still queued when the server
    // closes.
    sockets->SetWriteCap(0);
    SendApplication(session);
    SendApplication(session);
    sockets->EndConnection(socket);
    Pump();
    const std::vector<Network::PacketRecord> records = Received();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Header::GetOpcode(*records[0].packet), Network::Control::kClosed);
    EXPECT_EQ(Network::GetU32(*records[0].packet, 16), 0u);
    delete records[0].packet;
    EXPECT_FALSE(IsOpen(socket));
    // With room to write again, a packet that had survived the close would show up on the socket.
    sockets->SetWriteCap(1024);
    Pump();
    EXPECT_THAT(sockets->TakeWritten(socket), IsEmpty());
}

TEST_F(SessionTest, ADisconnectRequestClosesWithReasonOneOnlyWhenEstablished)
{
    // A disconnect is an ordinary packet to the manager, told apart by its opcode, and it names
    // the session to close.
    const auto disconnect = [this](Network::ISession* session) {
        manager->Send(Network::PacketRecord{
            session, Header::Make(Network::Control::kDisconnect, Network::Control::kDisconnectLength, 5)});
    };
    Platform::SocketHandle socket;
    Network::ISession* session = EstablishSession(socket);
    disconnect(session);
    // There is no Pump before this check, so the close happens inside the Send call. Reason 1
    // below marks a close the client asked for, where one from the server gives 0.
    EXPECT_FALSE(IsOpen(socket));
    const std::vector<Network::PacketRecord> records = Received();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].session, session);
    EXPECT_EQ(Header::GetOpcode(*records[0].packet), Network::Control::kClosed);
    EXPECT_EQ(Network::GetU32(*records[0].packet, 16), 1u);
    delete records[0].packet;

    // The session is gone: asking again does nothing.
    disconnect(session);
    EXPECT_THAT(ReceivedOpcodes(), IsEmpty());
}

TEST_F(SessionTest, PartialWritesResumeWhenTheSocketCanTakeBytesInCallOrder)
{
    Platform::SocketHandle socket;
    Network::ISession* session = EstablishSession(socket);
    // The packets add up to 44 + 31 = 75 bytes. The first send gets 10 of them out and the second
    // gets none, as the packet before it is unfinished. The 65 left need seven more writes of at
    // most 10, which ten passes leave room for.
    sockets->SetWriteCap(10);
    SendApplication(session, 0x05010001, 44);
    SendApplication(session, 0x05010002, 31);
    EXPECT_EQ(sockets->Find(socket)->written.size(), 10u);
    for (int pass = 0; pass < 10; ++pass)
        Pump();
    const std::vector<PacketBuffer> written = Written(socket);
    EXPECT_THAT(Opcodes(written), ElementsAre(0x05010001u, 0x05010002u));
    // Had the bytes of the two packets been mixed, or some been sent twice, the peer could not
    // have decoded the stream.
    EXPECT_FALSE(peer.IsBroken());

    // A socket that takes nothing keeps the packet until it can take bytes again.
    sockets->SetWriteCap(0);
    SendApplication(session, 0x05010003);
    Pump();
    EXPECT_THAT(Written(socket), IsEmpty());
    sockets->SetWriteCap(1024);
    Pump();
    EXPECT_THAT(Opcodes(Written(socket)), ElementsAre(0x05010003u));
}

TEST_F(SessionTest, APacketWhoseLengthDoesNotFitItsBufferIsNotSent)
{
    Platform::SocketHandle socket;
    Network::ISession* session = EstablishSession(socket);
    // 2000 is above the largest length of 1024 and 15 below the header's 16, while 1024 itself
    // still passes. The refused packets take no sequence number, so the one that is sent gets 1,
    // and each leaves one line of debug output. The session stays open, as the stream was not
    // touched.
    SendApplication(session, 0x05010001, 2000);
    SendApplication(session, 0x05010002, 15);
    SendApplication(session, 0x05010003, 1024);
    const std::vector<PacketBuffer> written = Written(socket);
    EXPECT_THAT(Opcodes(written), ElementsAre(0x05010003u));
    EXPECT_THAT(Sequences(written), ElementsAre(1));
    EXPECT_EQ(debugOutput.size(), 2u);
    EXPECT_TRUE(IsOpen(socket));
}

TEST_F(SessionTest, TheInitialKeyIsASettingOfThePropertyFile)
{
    EXPECT_EQ(Session::InitialKey(), Session::kDefaultKey);  // no kernel yet
    CDriverKernel kernel;
    // Without the release, TearDown would delete the clock a second time. The fixture's pointer is
    // null from here on, so helpers that set the time, such as TickAt and Establish, cannot be
    // used in the rest of this test.
    static_cast<void>(clock.release());  // the kernel deletes the clock with itself
    IPropertyManager& properties = *kernel.GetPropertyManager();
    EXPECT_EQ(Session::InitialKey(), Session::kDefaultKey);  // no such property
    // A key is exactly four hex digits. These are too long, contain a G, contain an x although
    // four characters long, and are too short; each falls back to the default and prints one line.
    for (const char* malformed : {"12345", "12G4", "0x12", "1"}) {
        debugOutput.clear();
        properties.SetValue(Session::kKeyProperty, malformed);
        EXPECT_EQ(Session::InitialKey(), Session::kDefaultKey) << malformed;
        ASSERT_EQ(debugOutput.size(), 1u) << malformed;
        EXPECT_EQ(debugOutput[0].rfind("File: ", 0), 0u);  // the place of the check, never the value
    }
    properties.SetValue(Session::kKeyProperty, "aB0c");
    // Upper and lower case both count, and the first two digits make the first byte: "aB0c" gives
    // AB and 0C.
    EXPECT_EQ(Session::InitialKey(), (std::array<std::uint8_t, 2>{0xAB, 0x0C}));

    // A session opened now scrambles its hello with that key.
    const Platform::SocketHandle socket = Open();
    std::uint8_t key[2] = {0xAB, 0x0C};
    // A second codec with the expected key plays the server. It can read the hello only if the
    // session really started from the property's value and not from the default.
    Session::Cipher::TCP codec(key);
    codec.Init();
    const std::vector<std::uint8_t> bytes = sockets->TakeWritten(socket);
    Network::IoBuffer* free = codec.GetReceiveBuffer();
    ASSERT_EQ(bytes.size(), 20u);
    std::copy(bytes.begin(), bytes.end(), free->data);
    // The length has to be set before CommitReceived, which tells the codec that the bytes in its
    // buffer are ready for decoding.
    free->length = 20;
    codec.CommitReceived();
    // The decoded packet belongs to the caller, so it is held by a unique_ptr.
    std::unique_ptr<PacketBuffer> hello(codec.Decode());
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(Header::GetOpcode(*hello), Session::kOpHello);
}

// The session comes straight from the factory and was not given a connection. Its calls must still
// be harmless: the packet sent is released, Tick and OnReadable answer false, and the times are 0.
TEST_F(SessionTest, ASessionThatIsNotOpenReleasesWhatItIsSentAndKnowsNoTime)
{
    auto& factory = *Network::ISession::IFactory::ms_pInstance;
    Network::ISession* session = factory.Create();
    session->Send(Header::Make(0x05010001, 20));
    EXPECT_FALSE(session->Tick());
    EXPECT_FALSE(session->OnReadable(Network::Session::Binding{}));
    EXPECT_EQ(session->GetServerTime(), 0u);
    EXPECT_EQ(session->GetLastSync(), 0u);
    EXPECT_EQ(session->GetTimeSync().serverTime, 0u);
    // The factory that made the session destroys it and forgets the pointer, so IsLive can
    // afterwards be asked with the stale value without following it.
    factory.Destroy(session);
    EXPECT_FALSE(factory.IsLive(session));
}

} // namespace
