#pragma once
// The action packet (0x050D0000), in both directions: after the header, the actor id at 16 and one
// action record from 20. This client sends 48 bytes, the bytes behind the record zero; a packet
// from the server may be longer and then carries a zero-terminated chat text from byte 48.

#include <cstdint>

#include "share/packet/actionrecord.h"
#include "share/packet/catalogue.h"

namespace Network {
struct PacketBuffer;
}

namespace Packet::Action {

constexpr std::uint32_t kOpcode = ACTIONPACKETS::Action;
constexpr std::uint32_t kActorIdAt = 16;
constexpr std::uint32_t kRecordAt = 20;
// The length this client sends, and where a server's chat text begins.
constexpr std::uint32_t kLength = 48;
constexpr std::uint32_t kTextAt = 48;

// A new packet of 48 bytes with the header time, the actor id and the record (its type's length);
// the caller owns it. A record without a length (its type byte names no type) is written as 12
// bytes of its common part.
Network::PacketBuffer* Make(std::uint32_t actorId, const ActionRecord& record, std::uint32_t time);

// Reads the actor id and the record from a packet whose header gives `length` bytes: false, and
// nothing changes, when the length stops before the record's end or its type names no type.
bool Read(const Network::PacketBuffer& packet, std::uint32_t length, std::uint32_t& actorId, ActionRecord& record);

} // namespace Packet::Action
