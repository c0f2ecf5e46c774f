/*
 * Lays an actor id and one action record into a packet and takes them back out, leaving length and
 * type checks to ActionRecord.
 */
#include "share/packet/actionpacket.h"

#include <algorithm>
#include <cstring>

#include "module/network/packet.h"

namespace Packet::Action {

Network::PacketBuffer* Make(std::uint32_t actorId, const ActionRecord& record, std::uint32_t time)
{
    Network::PacketBuffer* packet = Network::PacketHeader::Make(kOpcode, kLength, time);
    Network::PutU32(*packet, kActorIdAt, actorId);
    // The longest record, 28 bytes from offset 20, ends exactly at the packet's 48.
    const std::uint32_t length = std::max<std::uint32_t>(record.GetLength(), ActionRecord::kCommonLength);
    std::memcpy(packet->bytes + kRecordAt, record.byData, length);
    return packet;
}

bool Read(const Network::PacketBuffer& packet, std::uint32_t length, std::uint32_t& actorId, ActionRecord& record)
{
    const std::uint32_t end = std::min(length, Network::kPacketSize);
    // Testing end first keeps the unsigned subtraction from wrapping.
    if (end < kRecordAt || !record.Read(packet.bytes + kRecordAt, end - kRecordAt))
        return false;
    actorId = Network::GetU32(packet, kActorIdAt);
    return true;
}

} // namespace Packet::Action
