#pragma once
// The packets handed to the sending path so far, read back from a recording kernel: the selector
// of the test posts each one as a send message.

#include <cstdint>
#include <utility>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/network/packet.h"
#include "recording_kernel.h"

namespace SentPackets {

// Each sent packet's bytes up to its header length, in sending order.
inline std::vector<std::vector<std::uint8_t>> All(const RecordingKernel& kernel)
{
    std::vector<std::vector<std::uint8_t>> sent;
    for (const CSendPacketMsg* message : kernel.PostedOf<CSendPacketMsg>()) {
        const Network::PacketBuffer& packet = *message->m_pPacket;
        const std::uint16_t length = Network::PacketHeader::GetLength(packet);
        sent.emplace_back(packet.bytes, packet.bytes + (length <= Network::kPacketSize ? length : Network::kPacketSize));
    }
    return sent;
}

// The sent packets of the opcode.
inline std::vector<std::vector<std::uint8_t>> Of(const RecordingKernel& kernel, std::uint32_t opcode)
{
    std::vector<std::vector<std::uint8_t>> found;
    for (std::vector<std::uint8_t>& bytes : All(kernel)) {
        if (bytes.size() >= 16 && (bytes[12] | bytes[13] << 8 | bytes[14] << 16 | static_cast<std::uint32_t>(bytes[15]) << 24) == opcode)
            found.push_back(std::move(bytes));
    }
    return found;
}

// The 32-bit little-endian field at the offset of a packet's bytes.
inline std::uint32_t U32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

inline std::uint16_t U16(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

} // namespace SentPackets
