#pragma once
// The server's side of the session protocol: PeerProtocol cuts the bytes a client wrote into
// packets and frames the server's packets, over any byte stream; ScriptedPeer is a server on
// 127.0.0.1 with a few connections, each with its own protocol, stepped in its caller's thread
// through the platform's sockets (the in-memory ones in tests, the system's in the demo program).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "module/network/packet.h"
#include "module/network/session/cipher.h"
#include "platform/socket.h"

namespace Demo {

class PeerProtocol {
public:
    // Starts from the program's initial key (see Reset).
    PeerProtocol();
    PeerProtocol(const PeerProtocol&) = delete;
    PeerProtocol& operator=(const PeerProtocol&) = delete;

    // Starts a new connection: the initial key given, or else the one the program would take now
    // (its property when a kernel runs, its built-in key otherwise), an empty stream, the
    // sequence counter at 0.
    void Reset();
    void Reset(const std::array<std::uint8_t, 2>& initialKey);

    // Answers every Hello at once with a HelloReply {serverTime, the hello's time, replyKey} and
    // takes replyKey for everything after it, and every Ping with its Pong. Off: the caller
    // answers with HelloReply itself.
    bool answerHello = true;
    std::uint32_t serverTime = 500000;
    std::uint8_t replyKey[2] = {0x5E, 0x21};
    // Called on each decoded packet in its receive buffer before anything copies it: a server
    // clears there what must never be kept (a password).
    std::function<void(Network::PacketBuffer&)> scrub;

    // Takes the client's bytes and answers the complete packets in order (host order, payload
    // unscrambled); what the answers wrote waits in TakeOutgoing.
    std::vector<Network::PacketBuffer> Feed(const std::vector<std::uint8_t>& bytes);
    // True once the client's stream could not be decoded: a packet that failed its check, or a
    // receive buffer full without a packet.
    bool IsBroken() const { return m_Codec.IsBroken() || m_bFull; }

    // The wire form of a host-order packet under the current key, with the server's own
    // sequence counter.
    std::vector<std::uint8_t> Encode(const Network::PacketBuffer& packet);
    // A HelloReply under the current key; the key bytes replace the current key afterwards.
    std::vector<std::uint8_t> HelloReply(std::uint32_t serverTime, std::uint32_t echo, std::uint8_t key0,
                                         std::uint8_t key1);
    // The bytes the automatic answers produced since the last call.
    std::vector<std::uint8_t> TakeOutgoing();

private:
    void Answer(const Network::PacketBuffer& packet);

    std::uint8_t m_Key[2];
    Network::Session::Cipher::TCP m_Codec{m_Key};
    std::uint16_t m_wSequence = 0;
    bool m_bFull = false;
    std::vector<std::uint8_t> m_Outgoing;
};

// A host-order packet with a header of {Length, Time, Opcode} and big-endian u32 fields from 16.
Network::PacketBuffer SessionPacket(std::uint32_t opcode, std::uint16_t length, std::vector<std::uint32_t> fields = {});

class ScriptedPeer {
public:
    // At most this many connections at once; a further one is closed as soon as it is taken.
    static constexpr std::size_t kMostConnections = 8;

    ScriptedPeer();
    // Closes every socket.
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    // Listens on 127.0.0.1 on a port of the system's choosing, through the socket back end in
    // place now; false when it cannot. Once is enough; a second call changes nothing.
    bool Listen();
    // The listening port (host order); 0 before Listen or when it failed.
    std::uint16_t Port() const { return m_wPort; }

    // The key the connections taken from now on start from.
    void SetInitialKey(const std::array<std::uint8_t, 2>& key)
    {
        m_InitialKey = key;
        m_bOwnKey = true;
    }
    // Called on each decoded packet in its buffer before it is copied (see PeerProtocol::scrub).
    void SetScrub(std::function<void(Network::PacketBuffer&)> scrub) { m_Scrub = std::move(scrub); }
    // Where the peer tells of connections taken, refused, broken and closed; nothing when empty.
    std::function<void(const std::string&)> log;
    // Where the peer tells of what went wrong besides (a connection refused for want of room, a
    // stream that cannot be decoded, a client that leaves too much unread): each such line goes
    // to log and to error.
    std::function<void(const std::string&)> error;
    // Whether Received keeps every packet (tests look at them; the demo keeps none).
    bool keepReceived = false;
    // The server time the answers to a hello carry, so that the client's clock runs with the
    // server's; when empty, each connection's protocol answers with its fixed serverTime.
    std::function<std::uint32_t()> clock;

    // A packet and the connection it came on (a number that is never reused).
    struct Request {
        std::uint32_t connection = 0;
        Network::PacketBuffer packet;
    };
    // One step: takes the waiting connections, reads what each sent (waiting up to waitMs for
    // something to happen), answers the session's own packets and closes a connection whose
    // stream breaks. The application packets that came, in order.
    std::vector<Request> Step(int waitMs);
    // Frames a packet and writes it on the connection; false when the connection is gone.
    bool Send(std::uint32_t connection, const Network::PacketBuffer& packet);
    // Frames a packet and writes it on the newest connection.
    bool Send(const Network::PacketBuffer& packet);

    // Closes every connection.
    void CloseClient();
    std::size_t ConnectionCount() const { return m_Connections.size(); }
    // The protocol of the newest connection (a fresh one while none is open).
    PeerProtocol& Protocol();
    // Every packet received while keepReceived is set, the session's own among them.
    const std::vector<Network::PacketBuffer>& Received() const { return m_Received; }

private:
    struct Connection;

    void Accept();
    void Read(Connection& connection, std::vector<Request>& requests);
    bool Write(Connection& connection, const std::vector<std::uint8_t>& bytes);
    void Say(const std::string& line) const;
    // Says the line, and tells it to error.
    void Fault(const std::string& line) const;
    void Drop(std::size_t index, const std::string& why, bool fault);

    Platform::SocketHandle m_Listener = Platform::INVALID_SOCKET;
    std::uint16_t m_wPort = 0;
    std::vector<std::unique_ptr<Connection>> m_Connections;  // oldest first
    std::uint32_t m_dwNextConnection = 1;
    std::array<std::uint8_t, 2> m_InitialKey{};
    bool m_bOwnKey = false;
    std::function<void(Network::PacketBuffer&)> m_Scrub;
    std::vector<Network::PacketBuffer> m_Received;
    PeerProtocol m_Idle;
};

} // namespace Demo
