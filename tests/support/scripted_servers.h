#pragma once
// A login server and a game server on 127.0.0.1 for the connection flow's walks: each is a
// scripted peer (session_peer.h) on a port of the system's choosing, stepped in the test's thread,
// that answers the connection flow's requests and keeps every packet it receives.

#include <cstdint>
#include <string>
#include <vector>

#include "session_peer.h"

namespace Testing {

// The Info part of a character record of the class and level standing at (10, 20) on the map, with
// 120 HP and 30 MP, as the program's record parser (which must exist) writes it: what the servers
// below hand out as a character's Info part.
std::vector<std::uint8_t> InfoPart(std::uint8_t classId, std::uint16_t level, std::uint16_t map);

// The application packets among those received (the session's own left out), by opcode.
std::vector<std::uint32_t> ApplicationOpcodes(const std::vector<Network::PacketBuffer>& received);

// Accepts every login, check-out, check-in and logout, and answers a character's creation.
class ScriptedLoginServer {
public:
    // What the login answer carries.
    std::uint32_t serialKey = 0x5E71A1C0;
    std::uint32_t sessionServerId = 0x5E55D0A1;
    std::string userNumber = "U0042";
    std::uint8_t loginFlag = 1;
    // The account's characters the list request (0x02060000) is answered with: the list's start,
    // then each character's Info part at 24 (as the record parser writes it) and its name in the
    // 25-byte field at 24, then the list's end.
    struct Listed {
        std::vector<std::uint8_t> infoPart;
        std::string name;
    };
    std::vector<Listed> characters;
    // The creation request (0x03020000) is answered with this result (0x03020001, result at 16);
    // a result of 0 or more lists the new character last: its name from the request's 25-byte
    // field at 16, its class from byte 42, at level 1 on the map.
    std::int32_t createResult = 0;
    std::uint16_t createdMap = 7;

    // Steps the peer (waiting up to waitMs for bytes) and answers the requests that came.
    void Step(int waitMs);
    ScriptedPeer& Peer() { return m_Peer; }
    std::vector<std::uint32_t> Requests() const { return ApplicationOpcodes(m_Peer.Received()); }

private:
    ScriptedPeer m_Peer;
    std::size_t m_Answered = 0;
};

// Accepts the lock: the lock's start, the character's Info part (the bytes the test gives, as the
// record parser writes them), the name at 18 and the lock's end with the object id.
class ScriptedGameServer {
public:
    std::vector<std::uint8_t> infoPart;
    std::string name = "Hero";
    std::uint32_t objectId = 0x0100002A;

    void Step(int waitMs);
    ScriptedPeer& Peer() { return m_Peer; }
    std::vector<std::uint32_t> Requests() const { return ApplicationOpcodes(m_Peer.Received()); }
    // Sends a packet of the opcode whose bytes from 16 are the payload.
    void Send(std::uint32_t opcode, const std::vector<std::uint8_t>& payload = {});

private:
    ScriptedPeer m_Peer;
    std::size_t m_Answered = 0;
};

} // namespace Testing
