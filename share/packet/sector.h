#pragma once
// The sector packets whose payload is a plain list of 32-bit actor ids (the creature-leave packet).

#include <cstdint>

namespace Network {
struct PacketBuffer;
}

namespace Packet::SectorIdList {

// The number of whole ids in a packet whose header gives `length` bytes: (min(length, 1024) − 16)
// / 4 from 16 bytes on, else 0; a trailing partial id does not count.
std::uint32_t GetCount(std::uint32_t length);
// The index-th id of the payload (at byte 16 + 4 × index). An index at or beyond the count of the
// packet's header length is a failed check (reported) and gives 0.
std::uint32_t GetId(const Network::PacketBuffer& packet, std::uint32_t index);

} // namespace Packet::SectorIdList
