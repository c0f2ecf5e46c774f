// A session's handling of what a server sends: the network manager over the in-memory sockets
// connects, sends its hello, and then reads the input's records as the server's side of the
// connection, with the initial key taken from the property file's "session_key" where the input
// gives one. What the session lists for the program is taken off and released.
//
// The input is a flag byte (1: the server answers every hello itself; 2: four bytes of the key
// property follow), then records of a kind byte and a 16-bit little-endian size:
//   kind % 4 == 0  the size's bytes as a host-order packet, framed under the current key (its
//                  Length the size, at least the header's); a hello reply framed as the server
//                  frames it, so that its key applies to the bytes after it
//   kind % 4 == 1  the size's bytes as they are, on the stream
//   kind % 4 == 2  no bytes: the clock moves on by kind / 4 seconds and the network ticks
//   kind % 4 == 3  no bytes: the server closes the connection (the last record)

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/network/control.h"
#include "module/network/manager/manager.h"
#include "module/network/session.h"
#include "module/network/session/factory.h"
#include "platform/memory_socket.h"
#include "platform/window.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/records.h"
#include "tools/demo/peer.h"
#include "tests/support/set_clock.h"

namespace Fuzz::Session {

namespace {

constexpr std::uint32_t kStartTime = 1000;

Platform::LRESULT NetworkWindowProc(Platform::WindowHandle window, std::uint32_t message, Platform::WPARAM wParam,
                                    Platform::LPARAM lParam)
{
    if (Network::IManager::ms_pInstance != nullptr &&
        Network::IManager::ms_pInstance->OnWindowMessage({message, wParam, lParam}))
        return 0;
    return Platform::DefWindowProc(window, message, wParam, lParam);
}

// The window whose procedure hands the socket notifications to the manager, made for one input
// and destroyed with it, so that it never stays the main window of a program started later.
class NetworkWindow {
public:
    NetworkWindow()
    {
        Platform::WindowClass windowClass;
        windowClass.procedure = NetworkWindowProc;
        windowClass.className = "FuzzNetwork";
        Platform::RegisterClass(windowClass);
        m_Handle = Platform::CreateWindowEx(0, "FuzzNetwork", "network", 0, 0, 0, 100, 100, 0, 0);
    }
    ~NetworkWindow() { Platform::DestroyWindow(m_Handle); }
    NetworkWindow(const NetworkWindow&) = delete;
    NetworkWindow& operator=(const NetworkWindow&) = delete;

    Platform::WindowHandle Handle() const { return m_Handle; }

private:
    Platform::WindowHandle m_Handle;
};

void Pump()
{
    Platform::Msg msg;
    while (Platform::PeekMessage(msg, 0, 0, 0, Platform::PM_REMOVE))
        Platform::DispatchMessage(msg);
}

void SetKeyProperty(const std::string& value)
{
    IDriverKernel::ms_pInstance->GetPropertyManager()->SetValue(Network::Session::kKeyProperty, value);
}

// One connection of the manager to the server's side, the input's records played on it.
class Connection {
public:
    explicit Connection(bool answerHello) : m_Sockets(Platform::InstallMemorySocketBackend())
    {
        m_Peer.answerHello = answerHello;
        m_Clock.Set(kStartTime);
        m_Manager = std::make_unique<Network::Manager::Provider>(m_Window.Handle());
        Network::PacketBuffer* connect =
            Network::PacketHeader::Make(Network::Control::kConnect, Network::Control::kConnectLength);
        Network::PutU32(*connect, Network::Control::kConnectAddressAt, 0x0302010Au);
        Network::PutU16(*connect, Network::Control::kConnectPortAt, 7000);
        m_Manager->Send(Network::PacketRecord{nullptr, connect});
        if (!m_Sockets.Made().empty()) {
            m_Socket = m_Sockets.Made().back();
            m_Sockets.CompleteConnect(m_Socket);
        }
        Settle();
    }

    ~Connection()
    {
        m_Manager.reset();
        Platform::InstallMemorySocketBackend();
    }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Deliver(std::string_view bytes)
    {
        m_Sockets.Deliver(m_Socket, bytes.data(), bytes.size());
        Settle();
    }

    // A host-order packet of the bytes, framed by the server's side.
    void DeliverPacket(std::string_view bytes)
    {
        Network::PacketBuffer packet;
        std::memcpy(packet.bytes, bytes.data(), std::min<std::size_t>(bytes.size(), Network::kPacketSize));
        const auto length = static_cast<std::uint16_t>(std::clamp<std::size_t>(bytes.size(), Network::kHeaderSize,
                                                                                  Network::kPacketSize));
        Network::PutU16(packet, Network::PacketHeader::kLengthAt, length);
        // A hello reply that holds its key bytes changes the key of what the server sends after it.
        const bool reply = Network::PacketHeader::GetOpcode(packet) == Network::Session::kOpHelloReply &&
                           length >= Network::Session::kHelloReplyLength;
        const std::vector<std::uint8_t> wire =
            reply ? m_Peer.HelloReply(Network::GetU32BE(packet, 16), Network::GetU32BE(packet, 20), packet.bytes[24],
                                      packet.bytes[28])
                  : m_Peer.Encode(packet);
        m_Sockets.Deliver(m_Socket, wire);
        Settle();
    }

    void Tick(std::uint32_t seconds)
    {
        m_Time += seconds * 1000;
        m_Clock.Set(m_Time);
        m_Manager->OnWindowMessage({Platform::WM_TIMER, Network::Manager::kTimerId, 0});
        Settle();
    }

    void End()
    {
        m_Sockets.EndConnection(m_Socket);
        Settle();
    }

    bool Established() const { return m_bEstablished; }

private:
    // Lets the client read and write, has the server's side read what it wrote (and answer a
    // hello), and takes every listed packet off.
    void Settle()
    {
        for (int round = 0; round < 4; ++round) {
            Pump();
            if (m_Socket == Platform::INVALID_SOCKET)
                break;
            m_Peer.Feed(m_Sockets.TakeWritten(m_Socket));
            const std::vector<std::uint8_t> answers = m_Peer.TakeOutgoing();
            if (answers.empty())
                break;
            m_Sockets.Deliver(m_Socket, answers);
        }
        for (Network::PacketRecord record = m_Manager->PopReceived(); record.packet != nullptr;
             record = m_Manager->PopReceived()) {
            m_bEstablished = m_bEstablished ||
                             Network::PacketHeader::GetOpcode(*record.packet) == Network::Control::kEstablished;
            delete record.packet;
        }
    }

    SetClock m_Clock;
    std::uint32_t m_Time = kStartTime;
    Platform::MemorySocketBackend& m_Sockets;
    NetworkWindow m_Window;
    std::unique_ptr<Network::Manager::Provider> m_Manager;
    Platform::SocketHandle m_Socket = Platform::INVALID_SOCKET;
    Demo::PeerProtocol m_Peer;
    bool m_bEstablished = false;
};

std::string Packet(std::uint32_t opcode, std::uint16_t length, std::vector<std::uint32_t> fields = {})
{
    const Network::PacketBuffer packet = Demo::SessionPacket(opcode, length, std::move(fields));
    return std::string(reinterpret_cast<const char*>(packet.bytes), length);
}

} // namespace

bool Run(std::string_view input)
{
    const std::uint8_t flags = input.empty() ? 0 : static_cast<std::uint8_t>(input[0]);
    std::size_t at = 1;
    if ((flags & 2) != 0 && input.size() >= at + 4) {
        SetKeyProperty(std::string(input.substr(at, 4)));
        at += 4;
    }
    bool established = false;
    {
        Connection connection((flags & 1) != 0);
        std::uint8_t kind = 0;
        std::string_view bytes;
        while (NextRecord(input, at, kind, bytes)) {
            if (kind % 4 == 0)
                connection.DeliverPacket(bytes);
            else if (kind % 4 == 1)
                connection.Deliver(bytes);
            else if (kind % 4 == 2)
                connection.Tick(kind / 4u);
            else {
                connection.End();
                break;
            }
        }
        established = connection.Established();
    }
    SetKeyProperty("");
    return established;
}

Seeds MakeSeeds()
{
    using namespace Network::Session;
    // The server answers the hello itself; then packets of every session kind, an application
    // packet, a ping interval and a close.
    const std::string answered = std::string(1, '\1') + Record(0, Packet(kOpPing, kTimePacketLength, {7000})) +
                                 Record(0, Packet(kOpPong, kTimePacketLength, {1000})) +
                                 Record(0, Packet(kOpAck, kAckLength, {0x00010000})) +
                                 Record(0, Packet(0x05010001, 300)) + Record(0, Packet(0x05010081, 16)) +
                                 Record(2 + 4 * 25) + Record(0, Packet(kOpHelloReply, 32, {1, 2, 3, 4})) + Record(3);
    // A key of the property file; the input answers the hello itself, then sends a reply too short.
    const std::string keyed = std::string("\2", 1) + "0c1D" +
                              Record(0, Packet(kOpHelloReply, 32, {500000, 1000, 0x5E000000, 0x21000000})) +
                              Record(0, Packet(kOpHelloReply, 28, {500000, 1000})) + Record(2 + 4 * 40);
    // A malformed key property, then bytes that break the stream.
    return {answered, keyed, std::string(1, '\3') + "zz!!" + Record(1, "not a packet at all") + Record(2 + 4 * 60)};
}

} // namespace Fuzz::Session
