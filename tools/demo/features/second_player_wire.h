#pragma once
// The packet forms the second player's requests and answers share: texts given as their byte
// lengths at 16, 17 and on, then the texts back to back from 20 without terminators (whispers,
// party invitations and refusals).

#include <cstdint>
#include <string>
#include <vector>

#include "module/network/packet.h"

namespace Demo {

// A packet of the opcode with the texts (each cut to 255 bytes): their lengths from 16, the texts
// from 20.
Network::PacketBuffer Texts(std::uint32_t opcode, const std::vector<std::string>& texts);
// Reads `count` texts of that form; false when the lengths run past the packet's length (or
// name no text at all).
bool ReadTexts(const Network::PacketBuffer& packet, std::size_t count, std::vector<std::string>& texts);

} // namespace Demo
