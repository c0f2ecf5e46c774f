/*
 * Reads a packet's payload as an id list, with the header length bounding each access.
 */
#include "share/packet/sector.h"

#include <algorithm>

#include "framework/common/check.h"
#include "module/network/packet.h"

namespace Packet::SectorIdList {

std::uint32_t GetCount(std::uint32_t length)
{
    // Without this test the unsigned subtraction below would wrap; 27 bytes give (27 - 16) / 4 = 2
    // ids.
    if (length < Network::kHeaderSize)
        return 0;
    return (std::min(length, Network::kPacketSize) - Network::kHeaderSize) / 4;
}

std::uint32_t GetId(const Network::PacketBuffer& packet, std::uint32_t index)
{
    if (index >= GetCount(Network::PacketHeader::GetLength(packet))) {
        REPORT_CHECK();
        return 0;
    }
    return Network::GetU32(packet, Network::kHeaderSize + 4 * index);
}

} // namespace Packet::SectorIdList
