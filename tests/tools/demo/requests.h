#pragma once
// Requests as the client's builders make them, for the scripted servers' tests, and the texts of
// the answers.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "module/network/packet.h"

namespace DemoRequests {

// A request of the opcode and length, host order.
inline Network::PacketBuffer Request(std::uint32_t opcode, std::uint16_t length)
{
    Network::PacketBuffer packet;
    Network::PutU16(packet, Network::PacketHeader::kLengthAt, length);
    Network::PutU32(packet, Network::PacketHeader::kOpcodeAt, opcode);
    return packet;
}

// Writes the text with its terminator at the offset.
inline void PutText(Network::PacketBuffer& packet, std::size_t at, const std::string& text)
{
    std::memcpy(packet.bytes + at, text.c_str(), text.size() + 1);
}

// The text at the offset, up to its terminator or the field's size.
inline std::string TextAt(const Network::PacketBuffer& packet, std::size_t at, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(packet.bytes + at);
    return std::string(text, strnlen(text, size));
}

} // namespace DemoRequests
