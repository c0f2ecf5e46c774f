/*
 * Turns a byte stream into packets and back, and drives several such streams over non-blocking
 * sockets from one thread. Step is the pump: it flushes what earlier sends left, waits, accepts,
 * then hands each readable connection to Read, which passes its bytes through Feed and gives
 * application packets to the caller. Replies take the way back through Encode and Write, where
 * bytes the socket refuses stay queued. Both directions of a connection share one key, so the
 * order of decoding, answering and changing the key matters.
 */
#include "tools/demo/peer.h"

#include <algorithm>
#include <cstring>

#include "module/network/session.h"
#include "module/network/session/factory.h"
#include "module/system/util/util.h"

namespace Demo {

namespace {

// The most bytes a connection may leave unread before it is closed: a client that never reads
// does not make the server grow.
constexpr std::size_t kMostPending = 256 * 1024;

} // namespace

PeerProtocol::PeerProtocol() { Reset(); }

void PeerProtocol::Reset() { Reset(Network::Session::InitialKey()); }

// The settings (answerHello, serverTime, replyKey, scrub) survive a reset; only the key and the
// state of the stream start over.
void PeerProtocol::Reset(const std::array<std::uint8_t, 2>& initialKey)
{
    m_Key[0] = initialKey[0];
    m_Key[1] = initialKey[1];
    m_Codec.Init();
    m_wSequence = 0;
    m_bFull = false;
    m_Outgoing.clear();
}

// Only a Hello or a Ping produces bytes; any other opcode leaves the reply empty. The echoed
// number is the client's own field at offset 16, and a Pong is 20 bytes long: the 16 before the
// fields and one field of 4.
void PeerProtocol::Answer(const Network::PacketBuffer& packet)
{
    if (!answerHello)
        return;
    std::vector<std::uint8_t> reply;
    const std::uint32_t opcode = Network::PacketHeader::GetOpcode(packet);
    if (opcode == Network::Session::kOpHello)
        reply = HelloReply(serverTime, Network::GetU32BE(packet, 16), replyKey[0], replyKey[1]);
    else if (opcode == Network::Session::kOpPing)
        reply = Encode(SessionPacket(Network::Session::kOpPong, 20, {Network::GetU32BE(packet, 16)}));
    m_Outgoing.insert(m_Outgoing.end(), reply.begin(), reply.end());
}

// Input may be split anywhere: a partial packet stays in the codec until a later call completes
// it. Input larger than the free room is taken in several rounds, decoding between them to make
// room. Empty input still makes one round.
std::vector<Network::PacketBuffer> PeerProtocol::Feed(const std::vector<std::uint8_t>& bytes)
{
    std::vector<Network::PacketBuffer> packets;
    std::size_t done = 0;
    while (!IsBroken()) {
        Network::IoBuffer* free = m_Codec.GetReceiveBuffer();
        if (free == nullptr) {
            m_bFull = true;  // a full buffer that holds no packet never will
            break;
        }
        const std::size_t count = std::min<std::size_t>(free->length, bytes.size() - done);
        if (count > 0)
            std::memcpy(free->data, bytes.data() + done, count);
        free->length = static_cast<std::uint32_t>(count);
        m_Codec.CommitReceived();
        done += count;
        // One packet at a time: an answered hello changes the key for the bytes behind it.
        while (Network::PacketBuffer* packet = m_Codec.Decode()) {
            if (scrub)
                scrub(*packet);
            // The caller's copy is made before the decoded one is wiped and deleted, and Answer
            // reads that copy.
            packets.push_back(*packet);
            Util::Wipe(packet->bytes, sizeof(packet->bytes));
            delete packet;
            Answer(packets.back());
        }
        if (done >= bytes.size())
            break;
    }
    return packets;
}

std::vector<std::uint8_t> PeerProtocol::Encode(const Network::PacketBuffer& packet)
{
    Network::PacketBuffer wire = packet;
    // The length is read while the header is still in host order, before the codec rewrites the
    // packet in place.
    const std::uint16_t length = Network::PacketHeader::GetLength(wire);
    // The counter advances before use, so the first sequenced packet after a reset goes out with
    // 1; packets that are not sequenced leave it alone. Packets must reach the socket in the order
    // they were encoded.
    if (Network::PacketHeader::IsSequenced(wire))
        ++m_wSequence;
    m_Codec.Encode(m_wSequence, wire);
    return std::vector<std::uint8_t>(wire.bytes, wire.bytes + std::min<std::uint32_t>(length, Network::kPacketSize));
}

std::vector<std::uint8_t> PeerProtocol::HelloReply(std::uint32_t time, std::uint32_t echo, std::uint8_t key0,
                                                   std::uint8_t key1)
{
    Network::PacketBuffer reply = SessionPacket(Network::Session::kOpHelloReply, 32, {time, echo});
    reply.bytes[24] = key0;
    reply.bytes[28] = key1;
    // The reply must be encoded before the key changes, since the client can read it only under
    // the old key. Swapping these steps would leave the client unable to learn the new one.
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
    // Field i lies at 16 + 4 * i, so a third field would start at 24. The length is written as
    // given, not derived from the fields, so the caller must count them in.
    for (std::size_t i = 0; i < fields.size(); ++i)
        Network::PutU32BE(packet, 16 + 4 * i, fields[i]);
    return packet;
}

struct ScriptedPeer::Connection {
    std::uint32_t id = 0;
    Platform::SocketHandle socket = Platform::INVALID_SOCKET;
    PeerProtocol protocol;
    std::vector<std::uint8_t> pending;  // framed bytes the socket did not take yet
};

// The constructor and destructor are defined here because Connection is incomplete in the header,
// and destroying the owning pointers needs the whole type.
ScriptedPeer::ScriptedPeer() = default;

ScriptedPeer::~ScriptedPeer()
{
    CloseClient();
    if (m_Listener != Platform::INVALID_SOCKET)
        Platform::CloseSocket(m_Listener);
}

bool ScriptedPeer::Listen()
{
    if (m_Listener == Platform::INVALID_SOCKET) {
        m_Listener = Platform::OpenListener(m_wPort);
        if (m_Listener == Platform::INVALID_SOCKET)
            m_wPort = 0;
    }
    return m_Listener != Platform::INVALID_SOCKET;
}

void ScriptedPeer::Say(const std::string& line) const
{
    if (log)
        log(line);
}

void ScriptedPeer::Fault(const std::string& line) const
{
    Say(line);
    if (error)
        error(line);
}

// Erasing destroys the Connection, so references to it end here and later indexes move down by
// one. Callers leave their loop straight after.
void ScriptedPeer::Drop(std::size_t index, const std::string& why, bool fault)
{
    Connection& connection = *m_Connections[index];
    Platform::CloseSocket(connection.socket);
    const std::string line = "connection " + std::to_string(connection.id) + " " + why;
    if (fault)
        Fault(line);
    else
        Say(line);
    m_Connections.erase(m_Connections.begin() + static_cast<std::ptrdiff_t>(index));
}

void ScriptedPeer::Accept()
{
    for (;;) {
        const Platform::SocketHandle socket = Platform::Accept(m_Listener);
        if (socket == Platform::INVALID_SOCKET)
            return;
        // A connection over the limit is still accepted, then closed, so that it does not stay in
        // the queue. It uses up no id.
        if (m_Connections.size() >= kMostConnections) {
            Platform::CloseSocket(socket);
            Fault("connection refused: at most " + std::to_string(kMostConnections) + " at once");
            continue;
        }
        auto connection = std::make_unique<Connection>();
        connection->id = m_dwNextConnection++;
        connection->socket = socket;
        if (m_bOwnKey)
            connection->protocol.Reset(m_InitialKey);
        connection->protocol.scrub = m_Scrub;
        Say("connection " + std::to_string(connection->id) + " taken");
        m_Connections.push_back(std::move(connection));
    }
}

// Reads until the socket has no more, then decodes everything at once. Bytes that came just before
// the client closed are therefore still decoded and delivered. The connection may be gone when
// this returns.
void ScriptedPeer::Read(Connection& connection, std::vector<Request>& requests)
{
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    bool ended = false;
    for (;;) {
        std::uint32_t count = 0;
        const int result = Platform::Receive(connection.socket, chunk, sizeof(chunk), count);
        if (result == 0 && count > 0) {
            bytes.insert(bytes.end(), chunk, chunk + count);
            continue;
        }
        // A result of 0 with no bytes is an orderly end; only the would-block result means the
        // connection goes on.
        ended = result != Platform::WSAEWOULDBLOCK;  // the client finished, or the connection broke
        break;
    }
    Util::Wipe(chunk, sizeof(chunk));
    if (clock)
        connection.protocol.serverTime = clock();
    for (Network::PacketBuffer& packet : connection.protocol.Feed(bytes)) {
        if (keepReceived)
            m_Received.push_back(packet);
        // Opcodes with a zero top byte belong to the session and were answered in Feed; the rest
        // are the caller's.
        if ((Network::PacketHeader::GetOpcode(packet) & 0xFF000000u) != 0)
            requests.push_back(Request{connection.id, packet});
        Util::Wipe(packet.bytes, sizeof(packet.bytes));
    }
    Util::Wipe(bytes.data(), bytes.size());
    Write(connection, connection.protocol.TakeOutgoing());
    if (connection.protocol.IsBroken() || ended) {
        for (std::size_t i = 0; i < m_Connections.size(); ++i) {
            if (m_Connections[i].get() == &connection) {
                // Taken before Drop, which destroys the connection this reference names.
                const bool broken = connection.protocol.IsBroken();
                Drop(i, broken ? "closed: its stream could not be decoded" : "closed by the client", broken);
                break;
            }
        }
    }
}

std::vector<ScriptedPeer::Request> ScriptedPeer::Step(int waitMs)
{
    std::vector<Request> requests;
    if (m_Listener == Platform::INVALID_SOCKET)
        return requests;
    for (const auto& connection : m_Connections)
        Write(*connection, {});
    std::vector<Platform::SocketHandle> sockets{m_Listener};
    for (const auto& connection : m_Connections)
        sockets.push_back(connection->socket);
    const std::vector<Platform::SocketHandle> ready =
        Platform::WaitForSockets(sockets, static_cast<std::uint32_t>(std::max(waitMs, 0)));
    // Ids only grow, so this marks the connections Accept is about to add: if it is 4 here, ids 4
    // and up are new and are read without having been in the wait.
    const std::uint32_t firstNew = m_dwNextConnection;
    if (std::find(ready.begin(), ready.end(), m_Listener) != ready.end())
        Accept();
    // A connection taken now is read now too: its first bytes may have come with it.
    std::vector<std::uint32_t> readable;
    for (const auto& connection : m_Connections) {
        if (connection->id >= firstNew || std::find(ready.begin(), ready.end(), connection->socket) != ready.end())
            readable.push_back(connection->id);
    }
    // Works from ids because Read may erase a connection and shift the others; the inner loop
    // stops as soon as Read returns, before its iterator is used again.
    for (std::uint32_t id : readable) {
        for (const auto& connection : m_Connections) {
            if (connection->id == id) {
                Read(*connection, requests);
                break;
            }
        }
    }
    return requests;
}

// New bytes go behind the pending ones, so the stream keeps its order; empty input just retries
// the rest. False means more than 262144 bytes are still waiting, and exactly that many is still
// accepted.
bool ScriptedPeer::Write(Connection& connection, const std::vector<std::uint8_t>& bytes)
{
    connection.pending.insert(connection.pending.end(), bytes.begin(), bytes.end());
    std::size_t done = 0;
    while (done < connection.pending.size()) {
        std::uint32_t written = 0;
        const int result = Platform::Send(connection.socket, connection.pending.data() + done,
                                          static_cast<std::uint32_t>(connection.pending.size() - done), written);
        if (result != 0 || written == 0)
            break;  // the rest goes at a later step; a broken connection ends when it is read
        done += written;
    }
    connection.pending.erase(connection.pending.begin(), connection.pending.begin() + static_cast<std::ptrdiff_t>(done));
    return connection.pending.size() <= kMostPending;
}

// True means framed and queued, not necessarily written: a later Step sends the remainder.
bool ScriptedPeer::Send(std::uint32_t connection, const Network::PacketBuffer& packet)
{
    for (std::size_t i = 0; i < m_Connections.size(); ++i) {
        if (m_Connections[i]->id != connection)
            continue;
        if (!Write(*m_Connections[i], m_Connections[i]->protocol.Encode(packet))) {
            Drop(i, "closed: it leaves too much unread", true);
            return false;
        }
        return true;
    }
    return false;
}

bool ScriptedPeer::Send(const Network::PacketBuffer& packet)
{
    return !m_Connections.empty() && Send(m_Connections.back()->id, packet);
}

// The listener stays open and the ids go on counting, so new clients can still connect.
void ScriptedPeer::CloseClient()
{
    for (const auto& connection : m_Connections)
        Platform::CloseSocket(connection->socket);
    m_Connections.clear();
}

// The reference lasts only as long as that connection, so it should not be kept across a Step.
PeerProtocol& ScriptedPeer::Protocol() { return m_Connections.empty() ? m_Idle : m_Connections.back()->protocol; }

} // namespace Demo
