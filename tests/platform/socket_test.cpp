/*
 * Tests non-blocking sockets that report to a window by posted messages, first on a scripted
 * memory back end and then on the operating system's sockets over the loopback. A test ties a
 * socket to the fixture's window, plays the peer, and takes the posted messages off the queue as
 * short texts. Taking them removes them, so a second look shows whether an event was posted just
 * once. The memory tests steer the peer through the fixture's sockets object and can look at once,
 * while the native ones use raw descriptors and have to wait for delivery.
 */
#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/socket.h"
#include "platform/socket_backend.h"
#include "platform/window.h"
#include "platform_fixture.h"

namespace {

using namespace Platform;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kSocketMessage = 0x926;
constexpr std::uint32_t kAllEvents = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;

// Expects a single event bit, as each message reports one event. A combination of bits falls
// through to "?", which makes a comparison fail visibly.
std::string EventName(std::uint32_t event)
{
    switch (event) {
    case FD_READ: return "read";
    case FD_WRITE: return "write";
    case FD_CONNECT: return "connect";
    case FD_CLOSE: return "close";
    default: return "?";
    }
}

// Gives each test a window to receive socket messages. The tests take the messages from the queue
// themselves and never dispatch them, so DefWindowProc is enough as the procedure.
class SocketTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        WindowClass windowClass;
        windowClass.procedure = DefWindowProc;
        windowClass.className = "SocketTest";
        RegisterClass(windowClass);
        window = CreateWindowEx(0, "SocketTest", "sockets", 0, 0, 0, 10, 10, 0, 0);
        ASSERT_NE(window, 0u);
    }

    // The socket events the queue holds, as "event" or "event error", for one socket.
    std::vector<std::string> Events(SocketHandle socket)
    {
        std::vector<std::string> events;
        Msg msg;
        // The filter is the message number and not the socket, so messages of other sockets are
        // removed and dropped too. With two tied sockets, asking about one loses the waiting
        // events of the other.
        while (PeekMessage(msg, 0, kSocketMessage, kSocketMessage, PM_REMOVE)) {
            EXPECT_EQ(msg.hwnd, window);
            if (msg.wParam != socket)
                continue;
            const auto lParam = static_cast<std::uint32_t>(msg.lParam);
            // The low word of lParam is the event and the high word its error. FD_CONNECT with
            // 10061 above it becomes "connect 10061", and a zero error adds nothing.
            std::string text = EventName(lParam & 0xFFFF);
            if ((lParam >> 16) != 0)
                text += " " + std::to_string(lParam >> 16);
            events.push_back(text);
        }
        return events;
    }

    // A socket tied to the window with every event.
    SocketHandle Tied()
    {
        const SocketHandle socket = OpenSocket();
        // These are EXPECT checks because the ASSERT macros return without a value and so cannot
        // stand in a function that returns a handle.
        EXPECT_NE(socket, INVALID_SOCKET);
        EXPECT_TRUE(AsyncSelect(socket, window, kSocketMessage, kAllEvents));
        return socket;
    }

    // A tied socket whose connect has succeeded, its first events taken.
    SocketHandle Connected()
    {
        const SocketHandle socket = Tied();
        EXPECT_EQ(Connect(socket, 0x0100007Fu, 80), WSAEWOULDBLOCK);
        sockets->CompleteConnect(socket);
        // The opening events are taken here, so a test that starts from this socket sees only the
        // events it causes itself.
        EXPECT_THAT(Events(socket), ElementsAre("connect", "write"));
        return socket;
    }

    WindowHandle window = 0;
};

// Addresses are compared as bytes in memory, which checks network order whatever the machine's own
// order is. In "1.258" the last part fills three bytes, and 258 is 1 * 256 + 2, hence 0, 1, 2. The
// octal part 010 is 8.
TEST(InetAddrTest, DottedTextBecomesTheAddressInNetworkOrder)
{
    const struct {
        const char* text;
        std::uint8_t bytes[4];
    } accepted[] = {
        {"127.0.0.1", {127, 0, 0, 1}},
        {"10.1.2.3", {10, 1, 2, 3}},
        {"255.255.255.254", {255, 255, 255, 254}},
        {"1.2.3", {1, 2, 0, 3}},         // the last part fills the bytes that remain
        {"1.258", {1, 0, 1, 2}},
        {"0x7f.0.0.010", {127, 0, 0, 8}},  // hexadecimal and octal parts
    };
    for (const auto& c : accepted) {
        const std::uint32_t address = InetAddr(c.text);
        std::uint8_t bytes[4];
        std::memcpy(bytes, &address, 4);
        EXPECT_THAT(bytes, ElementsAre(c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3])) << c.text;
    }
    // The refused texts cover an empty string, a name, a part above 255, too many parts, an empty
    // part and a sign.
    for (const char* refused : {"", "localhost", "256.1.1.1", "1.2.3.4.5", "1..2.3", "-1.2.3.4"})
        EXPECT_EQ(InetAddr(refused), INADDR_REFUSED) << refused;
    EXPECT_EQ(InetAddr(nullptr), INADDR_REFUSED);
}

TEST_F(SocketTest, AConnectInProgressReportsItsEndThenTheRoomToWrite)
{
    const SocketHandle socket = Tied();
    EXPECT_EQ(Connect(socket, 0x0100007Fu, 80), WSAEWOULDBLOCK);
    EXPECT_THAT(Events(socket), IsEmpty());
    sockets->CompleteConnect(socket);
    EXPECT_THAT(Events(socket), ElementsAre("connect", "write"));
    EXPECT_THAT(Events(socket), IsEmpty());  // each once
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    ASSERT_TRUE(GetPeerName(socket, address, port));
    EXPECT_EQ(address, 0x0100007Fu);
    EXPECT_EQ(port, 80);
}

// A connect can fail in two ways. One that was in progress reports its error through the connect
// event, with no write event after it. One refused at once returns the error from Connect and
// posts nothing.
TEST_F(SocketTest, AFailedConnectCarriesItsErrorAndEndsTheEvents)
{
    const SocketHandle socket = Tied();
    Connect(socket, 0x0100007Fu, 80);
    sockets->CompleteConnect(socket, WSAECONNREFUSED);
    EXPECT_THAT(Events(socket), ElementsAre("connect 10061"));
    EXPECT_THAT(Events(socket), IsEmpty());

    sockets->SetConnectAnswer(WSAECONNREFUSED);
    const SocketHandle refused = Tied();
    EXPECT_EQ(Connect(refused, 0x0100007Fu, 81), WSAECONNREFUSED);
    EXPECT_THAT(Events(refused), IsEmpty());
}

// A read event is not repeated until a Receive has been made. Of five bytes the first Receive
// takes two, so three remain and a new read event follows; the second takes those three, and only
// then does the close appear, although the connection had ended before the first look.
TEST_F(SocketTest, ReadEventsWaitForAReceiveAndCloseComesAfterTheLastByte)
{
    const SocketHandle socket = Connected();
    sockets->Deliver(socket, std::vector<std::uint8_t>{1, 2, 3, 4, 5});
    sockets->EndConnection(socket);
    EXPECT_THAT(Events(socket), ElementsAre("read"));
    EXPECT_THAT(Events(socket), IsEmpty());  // one pending read event at a time

    std::uint8_t buffer[8] = {};
    std::uint32_t received = 0;
    EXPECT_EQ(Receive(socket, buffer, 2, received), 0);
    EXPECT_EQ(received, 2u);
    EXPECT_THAT(Events(socket), ElementsAre("read"));  // bytes remain
    EXPECT_EQ(Receive(socket, buffer, 8, received), 0);
    EXPECT_EQ(received, 3u);
    // The second Receive writes from the start of the buffer again: 3, 4, 5 cover the earlier 1,
    // 2, and the rest keeps its zeros.
    EXPECT_THAT(buffer, testing::ElementsAreArray({3, 4, 5, 0, 0, 0, 0, 0}));
    EXPECT_THAT(Events(socket), ElementsAre("close"));
    EXPECT_EQ(Receive(socket, buffer, 8, received), 0);  // the peer has finished
    EXPECT_EQ(received, 0u);
    EXPECT_THAT(Events(socket), IsEmpty());
}

TEST_F(SocketTest, ABrokenConnectionClosesWithItsError)
{
    const SocketHandle socket = Connected();
    sockets->EndConnection(socket, WSAECONNRESET);
    EXPECT_THAT(Events(socket), ElementsAre("close 10054"));
    std::uint8_t byte = 0;
    // Starting from 7 shows that a failed Receive sets the count to 0 and does not leave the old
    // value.
    std::uint32_t received = 7;
    EXPECT_EQ(Receive(socket, &byte, 1, received), WSAECONNRESET);
    EXPECT_EQ(received, 0u);
}

// A write event answers a Send that fell short, so a sender that got everything through must not
// wait for one. The cap applies to each Send: with a cap of 4 the call takes four of six bytes,
// and the write event follows at once.
TEST_F(SocketTest, AWriteThatTakesLessThanItIsGivenAsksForTheNextWriteEvent)
{
    const SocketHandle socket = Connected();
    const std::uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    std::uint32_t written = 0;
    EXPECT_EQ(Send(socket, bytes, 6, written), 0);
    EXPECT_EQ(written, 6u);
    EXPECT_THAT(Events(socket), IsEmpty());  // it took everything: no event

    sockets->SetWriteCap(4);
    EXPECT_EQ(Send(socket, bytes, 6, written), 0);
    EXPECT_EQ(written, 4u);
    EXPECT_THAT(Events(socket), ElementsAre("write"));

    // With no room the Send takes nothing and the write event stays owed until the cap is raised.
    sockets->SetWriteCap(0);
    EXPECT_EQ(Send(socket, bytes, 6, written), WSAEWOULDBLOCK);
    EXPECT_EQ(written, 0u);
    EXPECT_THAT(Events(socket), IsEmpty());  // no room yet
    sockets->SetWriteCap(100);
    EXPECT_THAT(Events(socket), ElementsAre("write"));
    // Six bytes from the first Send and four from the capped one; the refused Send left no trace.
    EXPECT_THAT(sockets->TakeWritten(socket), ElementsAre(1, 2, 3, 4, 5, 6, 1, 2, 3, 4));
}

TEST_F(SocketTest, OnlyTheChosenEventsArePostedAndNoneAfterClosing)
{
    const SocketHandle socket = OpenSocket();
    EXPECT_TRUE(AsyncSelect(socket, window, kSocketMessage, FD_READ | FD_CLOSE));
    Connect(socket, 0x0100007Fu, 80);
    sockets->CompleteConnect(socket);
    sockets->Deliver(socket, std::vector<std::uint8_t>{9});
    EXPECT_THAT(Events(socket), IsEmpty());  // connect and write are not asked for
    // The byte was delivered before the look above, yet its read event is expected only on this
    // second look, so the two checks cannot be merged into one.
    EXPECT_THAT(Events(socket), ElementsAre("read"));

    EXPECT_TRUE(CloseSocket(socket));
    // A closed handle is refused by each later call: a second close and a new tie return false,
    // and Send answers WSAENOTSOCK.
    EXPECT_FALSE(CloseSocket(socket));
    EXPECT_FALSE(AsyncSelect(socket, window, kSocketMessage, kAllEvents));
    EXPECT_THAT(Events(socket), IsEmpty());
    std::uint32_t count = 0;
    EXPECT_EQ(Send(socket, "x", 1, count), WSAENOTSOCK);
    // The memory back end keeps its record of a closed socket, so Find still returns one, marked
    // as not open.
    EXPECT_FALSE(sockets->Find(socket)->open);
}

TEST_F(SocketTest, ASocketThatCannotBeMadeSaysWhy)
{
    sockets->FailOpen(true);
    int error = 0;
    EXPECT_EQ(OpenSocket(&error), INVALID_SOCKET);
    EXPECT_EQ(error, WSAEMFILE);
}

TEST_F(SocketTest, AMemoryListenerHandsOutTheClientsThatArriveAndWaitOnlyLooks)
{
    std::uint16_t port = 0;
    // The port goes in as 0 and comes back as the one the listener was given, which Arrive needs
    // to reach it.
    const SocketHandle listener = OpenListener(port);
    ASSERT_NE(listener, INVALID_SOCKET);
    EXPECT_NE(port, 0);
    EXPECT_FALSE(AsyncSelect(listener, window, kSocketMessage, kAllEvents)) << "a listener is never tied to a window";
    int error = 0;
    EXPECT_EQ(Accept(listener, &error), INVALID_SOCKET);
    EXPECT_EQ(error, WSAEWOULDBLOCK);
    EXPECT_THAT(WaitForSockets({listener}, 1000), IsEmpty());

    const SocketHandle client = sockets->Arrive(port);
    ASSERT_NE(client, INVALID_SOCKET);
    // Waiting reports the listener without taking the client, so the Accept below still gets it.
    // After that Accept the listener is no longer ready.
    EXPECT_THAT(WaitForSockets({listener}, 0), ElementsAre(listener));
    const SocketHandle accepted = Accept(listener);
    ASSERT_EQ(accepted, client) << "the memory back end hands out the socket the test plays on";
    EXPECT_THAT(WaitForSockets({listener, accepted}, 0), IsEmpty());

    sockets->Deliver(accepted, "hi", 2);
    EXPECT_THAT(WaitForSockets({listener, accepted}, 0), ElementsAre(accepted));
    char text[4] = {};
    std::uint32_t count = 0;
    EXPECT_EQ(Receive(accepted, text, sizeof(text), count), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(Send(accepted, "ok", 2, count), 0);
    EXPECT_THAT(sockets->TakeWritten(accepted), ElementsAre('o', 'k'));
    sockets->EndConnection(accepted);
    EXPECT_THAT(WaitForSockets({accepted}, 0), ElementsAre(accepted)) << "the end is readiness too";

    EXPECT_EQ(Accept(accepted, &error), INVALID_SOCKET) << "only a listener accepts";
    EXPECT_EQ(error, WSAENOTSOCK);
    EXPECT_EQ(sockets->Arrive(static_cast<std::uint16_t>(port + 1)), INVALID_SOCKET) << "no listener has the port";
    EXPECT_TRUE(CloseSocket(accepted));
    EXPECT_TRUE(CloseSocket(listener));
    EXPECT_THAT(WaitForSockets({listener, accepted}, 0), IsEmpty()) << "closed sockets are passed by";
}

// The operating system's sockets on the loopback interface, with a listener of the test's own.
class NativeSocketTest : public SocketTest {
protected:
    void SetUp() override
    {
        SocketTest::SetUp();
        // Installed after the base set-up, so the sockets these tests open are the system's. The
        // peer is therefore played with the raw listener and accepted descriptors, not through the
        // fixture's sockets object.
        InstallSocketBackend(CreateNativeSocketBackend());
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(listener, 0);
        // The zeroed address leaves the port at 0, which lets the system choose a free one.
        // getsockname then reads it back for the tests to connect to.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(::listen(listener, 1), 0);
        ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port = ntohs(address.sin_port);
    }

    // The listener is closed without a check, so a test that closes it early has to put a fresh
    // descriptor in its place. An accepted of -1 means there is nothing to close.
    void TearDown() override
    {
        if (accepted >= 0)
            ::close(accepted);
        ::close(listener);
        SocketTest::TearDown();
    }

    // Events of the socket until the wanted one came, looking at most a bounded number of times
    // and letting the loopback deliver in between.
    std::vector<std::string> EventsUntil(SocketHandle socket, const std::string& wanted)
    {
        std::vector<std::string> all;
        // At most 200 looks with pauses of 5 ms, so about a second before giving up. Whatever came
        // by then is returned, and a failed expectation shows it.
        for (int attempt = 0; attempt < 200; ++attempt) {
            for (const std::string& event : Events(socket))
                all.push_back(event);
            // Matches the start of the latest event only, so "connect" also accepts "connect
            // 10061".
            if (!all.empty() && all.back().rfind(wanted, 0) == 0)
                break;
            ::poll(nullptr, 0, 5);
        }
        return all;
    }

    int listener = -1;
    int accepted = -1;
    std::uint16_t port = 0;
};

TEST_F(NativeSocketTest, BytesTravelBothWaysAndThePeersCloseArrivesLast)
{
    const SocketHandle socket = Tied();
    const int started = Connect(socket, InetAddr("127.0.0.1"), port);
    // The system may finish a loopback connect at once or leave it in progress; both are valid
    // starts.
    ASSERT_TRUE(started == 0 || started == WSAEWOULDBLOCK);
    accepted = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    if (started == WSAEWOULDBLOCK) {
        EXPECT_THAT(EventsUntil(socket, "write"), ElementsAre("connect", "write"));
    }
    std::uint32_t address = 0;
    std::uint16_t peerPort = 0;
    ASSERT_TRUE(GetPeerName(socket, address, peerPort));
    EXPECT_EQ(address, InetAddr("127.0.0.1"));
    EXPECT_EQ(peerPort, port);

    std::uint32_t count = 0;
    EXPECT_EQ(Send(socket, "hello", 5, count), 0);
    EXPECT_EQ(count, 5u);
    char text[8] = {};
    EXPECT_EQ(::recv(accepted, text, sizeof(text), 0), 5);
    EXPECT_STREQ(text, "hello");

    // The peer sends and closes before the test looks, so the data and the end are both on their
    // way. The read event still has to come first, and the close only after the three bytes are
    // received.
    ASSERT_EQ(::send(accepted, "abc", 3, 0), 3);
    ::close(accepted);
    // Keeps TearDown from closing this descriptor number a second time, when it could already
    // belong to something else.
    accepted = -1;
    EXPECT_THAT(EventsUntil(socket, "read"), ElementsAre("read"));
    EXPECT_EQ(Receive(socket, text, sizeof(text), count), 0);
    EXPECT_EQ(count, 3u);
    EXPECT_THAT(EventsUntil(socket, "close"), ElementsAre("close"));
    EXPECT_EQ(Receive(socket, text, sizeof(text), count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(CloseSocket(socket));
}

TEST_F(NativeSocketTest, AConnectToAClosedPortFails)
{
    // A port that was in use a moment ago and has no listener now, so the connect is refused. The
    // refusal may come from Connect itself or later as an event, and both are accepted below.
    const std::uint16_t closed = port;
    ::close(listener);
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);  // for TearDown
    const SocketHandle socket = Tied();
    const int started = Connect(socket, InetAddr("127.0.0.1"), closed);
    if (started == WSAEWOULDBLOCK) {
        EXPECT_THAT(EventsUntil(socket, "connect"), ElementsAre("connect 10061"));
    } else {
        EXPECT_EQ(started, WSAECONNREFUSED);
    }
    EXPECT_TRUE(CloseSocket(socket));
}

TEST_F(NativeSocketTest, AListenerOnTheLoopbackTakesAConnectionWhenOneWaits)
{
    std::uint16_t own = 0;
    const SocketHandle server = OpenListener(own);
    ASSERT_NE(server, INVALID_SOCKET);
    ASSERT_NE(own, 0) << "the system's port is read back";
    int error = 0;
    EXPECT_EQ(Accept(server, &error), INVALID_SOCKET);
    EXPECT_EQ(error, WSAEWOULDBLOCK) << "accepting never blocks";
    const auto before = std::chrono::steady_clock::now();
    EXPECT_THAT(WaitForSockets({server}, 30), IsEmpty());
    // The wait asks for 30 ms but only 20 are demanded, which leaves room for coarse timers.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(20)) << "the wait took about its time";

    const SocketHandle client = Tied();
    const int started = Connect(client, InetAddr("127.0.0.1"), own);
    ASSERT_TRUE(started == 0 || started == WSAEWOULDBLOCK);
    EXPECT_THAT(WaitForSockets({server}, 2000), ElementsAre(server));
    const SocketHandle connection = Accept(server);
    ASSERT_NE(connection, INVALID_SOCKET);
    std::uint32_t address = 0;
    std::uint16_t peerPort = 0;
    ASSERT_TRUE(GetPeerName(connection, address, peerPort));
    EXPECT_EQ(address, InetAddr("127.0.0.1"));

    // Contains is used because a connect event may come before the write event.
    EXPECT_THAT(EventsUntil(client, "write"), testing::Contains("write"));
    std::uint32_t count = 0;
    EXPECT_EQ(Send(client, "ping", 4, count), 0);
    // The listener is in the list too but must not be reported, since its only client has been
    // accepted.
    EXPECT_THAT(WaitForSockets({server, connection}, 2000), ElementsAre(connection));
    char text[8] = {};
    EXPECT_EQ(Receive(connection, text, sizeof(text), count), 0);
    EXPECT_STREQ(text, "ping");
    EXPECT_TRUE(CloseSocket(client));
    EXPECT_THAT(WaitForSockets({connection}, 2000), ElementsAre(connection)) << "the client's end wakes the wait";
    // The closed peer made the socket ready, and the Receive that follows succeeds with a count of
    // 0, which marks the end of the stream.
    EXPECT_EQ(Receive(connection, text, sizeof(text), count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(CloseSocket(connection));
    EXPECT_TRUE(CloseSocket(server));
}

} // namespace
