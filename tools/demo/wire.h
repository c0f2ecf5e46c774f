#pragma once
// The scripted servers' small packet helpers: packets built from fields, texts read from and
// written into fixed fields, and the request lines of the servers' logs.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "module/network/packet.h"
#include "share/packet/actionrecord.h"
#include "share/packet/position.h"

namespace Demo {

// A packet of the opcode and length with u32 fields (host order) from 16.
Network::PacketBuffer Answer(std::uint32_t opcode, std::uint16_t length, std::vector<std::uint32_t> fields = {});
// A packet of the opcode whose bytes from `at` are the bytes (cut at the packet's end).
Network::PacketBuffer AnswerWith(std::uint32_t opcode, std::size_t at, const std::vector<std::uint8_t>& bytes);
// Where a record part's packet holds the part.
inline constexpr std::size_t kRecordPartAt = 24;

// The text of a field, up to its terminator or its end.
std::string Field(const Network::PacketBuffer& packet, std::size_t at, std::size_t size);
// Writes the text into a field of the size, cut to fit with its terminator.
void PutText(Network::PacketBuffer& packet, std::size_t at, std::size_t size, const std::string& text);
// A text from the client as a log shows it: quoted, its unprintable bytes as \xNN.
std::string Shown(const std::string& text);
// The value as 0x and eight hexadecimal digits.
std::string Hex(std::uint32_t value);
// The line of one request: the server, the opcode, the length and what was done.
void Say(const std::function<void(const std::string&)>& log, const char* server, const Network::PacketBuffer& packet,
         const std::string& summary);
// "accepted" for 0, else "refused (result)".
std::string Result(std::int32_t result);

// The monster entering: id at 16, row at 20, HP at 24, no regeneration at 28, its action (where
// it stands or walks) at 32, no statuses at 57.
Network::PacketBuffer MonsterEnter(std::uint32_t id, std::uint16_t row, std::int32_t hp, const Packet::ActionRecord& action);

// A bag place of the record, packed as the record parser packs it.
std::uint8_t BagPlace(std::uint8_t page, std::uint8_t x, std::uint8_t y);
// The cell's wire coordinates, facing the first direction.
Packet::WirePosition CellPosition(std::uint16_t x, std::uint16_t y);

} // namespace Demo
