/*
 * Plays the server's end of a session over a loopback socket. A step accepts a client if none is
 * held, drains its bytes, has the protocol object decode them into packets, keeps those packets,
 * then writes the hello answers queued meanwhile. Decoding and encoding share one codec and key,
 * so an answered hello switches both directions. Each accepted connection starts the protocol
 * again, while the packets already received stay.
 */
#include "session_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "module/network/session.h"
#include "module/network/session/factory.h"

namespace Testing {

// m_Codec is built over m_Key before the key has a value, so Reset must fill it before the first
// packet.
PeerProtocol::PeerProtocol() { Reset(); }

void PeerProtocol::Reset()
{
    const std::array<std::uint8_t, 2> key = Network::Session::InitialKey();
    m_Key[0] = key[0];
    m_Key[1] = key[1];
    m_Codec.Init();
    m_wSequence = 0;
    m_Outgoing.clear();
}

std::vector<Network::PacketBuffer> PeerProtocol::Feed(const std::vector<std::uint8_t>& bytes)
{
    std::vector<Network::PacketBuffer> packets;
    std::size_t done = 0;
    do {
        // length is the room on the way in and the number of bytes stored on the way out; input
        // larger than the room takes several passes.
        if (Network::IoBuffer* free = m_Codec.GetReceiveBuffer()) {
            const std::size_t count = std::min<std::size_t>(free->length, bytes.size() - done);
            if (count > 0)
                std::memcpy(free->data, bytes.data() + done, count);
            free->length = static_cast<std::uint32_t>(count);
            m_Codec.CommitReceived();
            done += count;
        }
        // One packet at a time: an answered hello changes the key for the bytes behind it.
        while (Network::PacketBuffer* packet = m_Codec.Decode()) {
            packets.push_back(*packet);
            delete packet;
            if (answerHello && Network::PacketHeader::GetOpcode(packets.back()) == Network::Session::kOpHello) {
                // The reply is encoded under the old key, and the new one is in place before the
                // next Decode.
                const std::vector<std::uint8_t> reply =
                    HelloReply(serverTime, Network::GetU32BE(packets.back(), 16), replyKey[0], replyKey[1]);
                m_Outgoing.insert(m_Outgoing.end(), reply.begin(), reply.end());
            }
        }
    } while (done < bytes.size() && !m_Codec.IsBroken() && m_Codec.GetReceiveBuffer() != nullptr);
    return packets;
}

std::vector<std::uint8_t> PeerProtocol::Encode(const Network::PacketBuffer& packet)
{
    Network::PacketBuffer wire = packet;
    const std::uint16_t length = Network::PacketHeader::GetLength(wire);
    // Counted before encoding: the first sequenced packet after Reset goes out with 1, and an
    // unsequenced one leaves the count alone.
    if (Network::PacketHeader::IsSequenced(wire))
        ++m_wSequence;
    m_Codec.Encode(m_wSequence, wire);
    return std::vector<std::uint8_t>(wire.bytes, wire.bytes + std::min<std::uint32_t>(length, Network::kPacketSize));
}

std::vector<std::uint8_t> PeerProtocol::HelloReply(std::uint32_t time, std::uint32_t echo, std::uint8_t key0,
                                                   std::uint8_t key1)
{
    // Of the 32 bytes, 16 are header; time lands at 16, echo at 20, and the key bytes open the
    // fields at 24 and 28.
    Network::PacketBuffer reply = SessionPacket(Network::Session::kOpHelloReply, 32, {time, echo});
    reply.bytes[24] = key0;
    reply.bytes[28] = key1;
    std::vector<std::uint8_t> bytes = Encode(reply);
    m_Key[0] = key0;
    m_Key[1] = key1;
    return bytes;
}

std::vector<std::uint8_t> PeerProtocol::TakeOutgoing()
{
    std::vector<std::uint8_t> bytes;
    bytes.swap(m_Outgoing);
    return bytes;
}

Network::PacketBuffer SessionPacket(std::uint32_t opcode, std::uint16_t length, std::vector<std::uint32_t> fields)
{
    Network::PacketBuffer packet;
    Network::PutU16(packet, Network::PacketHeader::kLengthAt, length);
    Network::PutU32(packet, Network::PacketHeader::kOpcodeAt, opcode);
    for (std::size_t i = 0; i < fields.size(); ++i)
        Network::PutU32BE(packet, 16 + 4 * i, fields[i]);
    return packet;
}

ScriptedPeer::ScriptedPeer()
{
    m_nListener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_nListener < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    // Port 0 lets the system choose, so getsockname must follow bind to learn the number; a
    // failure here leaves Port() at 0.
    if (::bind(m_nListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_nListener, 4) != 0 ||
        ::getsockname(m_nListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_wPort = ntohs(address.sin_port);
}

ScriptedPeer::~ScriptedPeer()
{
    CloseClient();
    if (m_nListener >= 0)
        ::close(m_nListener);
}

void ScriptedPeer::Step(int waitMs)
{
    // A step that accepts can wait twice, once for the connection and once for bytes: about 100 ms
    // at most for a waitMs of 50.
    if (m_nClient < 0) {
        pollfd listener{m_nListener, POLLIN, 0};
        if (m_nListener < 0 || ::poll(&listener, 1, waitMs) <= 0)
            return;
        m_nClient = ::accept4(m_nListener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (m_nClient < 0)
            return;
        m_bClientClosed = false;
        m_Protocol.Reset();
    }
    pollfd client{m_nClient, POLLIN, 0};
    if (::poll(&client, 1, waitMs) <= 0)
        return;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    for (;;) {
        // The socket is non-blocking, so recv returns -1 once it is drained and the loop ends. 0
        // means the client closed, yet m_nClient stays held until CloseClient, and no new client
        // is accepted before that.
        const ssize_t count = ::recv(m_nClient, chunk, sizeof(chunk), 0);
        if (count > 0) {
            bytes.insert(bytes.end(), chunk, chunk + count);
            continue;
        }
        if (count == 0)
            m_bClientClosed = true;
        break;
    }
    for (Network::PacketBuffer& packet : m_Protocol.Feed(bytes))
        m_Received.push_back(packet);
    Write(m_Protocol.TakeOutgoing());
}

void ScriptedPeer::Send(const Network::PacketBuffer& packet) { Write(m_Protocol.Encode(packet)); }

void ScriptedPeer::Write(const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (m_nClient >= 0 && done < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
        // SIGPIPE, which would end the test process.
        const ssize_t count = ::send(m_nClient, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (count <= 0)
            return;  // small answers on a fresh loopback connection always fit
        done += static_cast<std::size_t>(count);
    }
}

void ScriptedPeer::CloseClient()
{
    if (m_nClient >= 0)
        ::close(m_nClient);
    m_nClient = -1;
}

} // namespace Testing
