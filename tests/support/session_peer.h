#pragma once
// The server's side of the session protocol, for tests: PeerProtocol cuts the bytes a client wrote
// into packets and frames the server's packets, over any byte stream; ScriptedPeer is a server on
// 127.0.0.1 that a test steps in its own thread between pump passes. Both start from the program's
// initial session key.

#include <cstdint>
#include <vector>

#include "module/network/packet.h"
#include "module/network/session/cipher.h"

namespace Testing {

class PeerProtocol {
public:
    PeerProtocol();
    PeerProtocol(const PeerProtocol&) = delete;
    PeerProtocol& operator=(const PeerProtocol&) = delete;

    // Starts a new connection: the initial key, an empty stream, the sequence counter at 0.
    void Reset();

    // Answers every Hello at once with a HelloReply {serverTime, the hello's time, replyKey} and
    // takes replyKey for everything after it. Off: the test answers with HelloReply itself.
    bool answerHello = true;
    std::uint32_t serverTime = 500000;
    std::uint8_t replyKey[2] = {0x5E, 0x21};

    // Takes the client's bytes and answers the complete packets in order (host order, payload
    // unscrambled); what the answers wrote waits in TakeOutgoing.
    std::vector<Network::PacketBuffer> Feed(const std::vector<std::uint8_t>& bytes);
    // True once the client's stream could not be decoded.
    bool IsBroken() const { return m_Codec.IsBroken(); }

    // The wire form of a host-order packet under the current key, with the server's own
    // sequence counter.
    std::vector<std::uint8_t> Encode(const Network::PacketBuffer& packet);
    // A HelloReply under the current key; the key bytes replace the current key afterwards.
    std::vector<std::uint8_t> HelloReply(std::uint32_t serverTime, std::uint32_t echo, std::uint8_t key0,
                                         std::uint8_t key1);
    // The bytes the automatic answers produced since the last call.
    std::vector<std::uint8_t> TakeOutgoing();

private:
    std::uint8_t m_Key[2];
    Network::Session::Cipher::TCP m_Codec{m_Key};
    std::uint16_t m_wSequence = 0;
    std::vector<std::uint8_t> m_Outgoing;
};

// A host-order packet with a header of {Length, Time, Opcode} and big-endian u32 fields from 16.
Network::PacketBuffer SessionPacket(std::uint32_t opcode, std::uint16_t length, std::vector<std::uint32_t> fields = {});

class ScriptedPeer {
public:
    // Listens on 127.0.0.1 on a port of the system's choosing.
    ScriptedPeer();
    // Closes every socket.
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    // The listening port (host order); 0 when the peer could not listen.
    std::uint16_t Port() const { return m_wPort; }
    bool HasClient() const { return m_nClient >= 0; }
    // True once the client closed its end.
    bool ClientClosed() const { return m_bClientClosed; }

    // One step: takes a waiting client (a new connection: the protocol starts again), reads what it sent (waiting up to waitMs for bytes) and
    // writes the answers. The packets are kept in Received().
    void Step(int waitMs);
    // Frames a packet and writes it to the client.
    void Send(const Network::PacketBuffer& packet);
    // Closes the connection to the client.
    void CloseClient();

    PeerProtocol& Protocol() { return m_Protocol; }
    const std::vector<Network::PacketBuffer>& Received() const { return m_Received; }

private:
    void Write(const std::vector<std::uint8_t>& bytes);

    int m_nListener = -1;
    int m_nClient = -1;
    bool m_bClientClosed = false;
    std::uint16_t m_wPort = 0;
    PeerProtocol m_Protocol;
    std::vector<Network::PacketBuffer> m_Received;
};

} // namespace Testing
