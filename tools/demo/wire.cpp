#include "tools/demo/wire.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "share/logicprocess/parser/part.h"

namespace Demo {

namespace Header = Network::PacketHeader;

// A packet of the opcode and length with u32 fields (host order) from 16.
Network::PacketBuffer Answer(std::uint32_t opcode, std::uint16_t length, std::vector<std::uint32_t> fields)
{
    Network::PacketBuffer packet;
    Network::PutU16(packet, Header::kLengthAt, length);
    Network::PutU32(packet, Header::kOpcodeAt, opcode);
    for (std::size_t i = 0; i < fields.size(); ++i)
        Network::PutU32(packet, static_cast<std::uint32_t>(16 + 4 * i), fields[i]);
    return packet;
}

// A packet of the opcode whose bytes from `at` are the bytes (cut at the packet's end).
Network::PacketBuffer AnswerWith(std::uint32_t opcode, std::size_t at, const std::vector<std::uint8_t>& bytes)
{
    Network::PacketBuffer packet = Answer(opcode, static_cast<std::uint16_t>(at + bytes.size()));
    if (!bytes.empty())
        std::memcpy(packet.bytes + at, bytes.data(), std::min<std::size_t>(bytes.size(), Network::kPacketSize - at));
    return packet;
}

// The text of a field, up to its terminator or its end.
std::string Field(const Network::PacketBuffer& packet, std::size_t at, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(packet.bytes + at);
    return std::string(text, strnlen(text, size));
}

// Writes the text into a field of the size, cut to fit with its terminator.
void PutText(Network::PacketBuffer& packet, std::size_t at, std::size_t size, const std::string& text)
{
    const std::size_t count = std::min(text.size(), size - 1);
    std::memcpy(packet.bytes + at, text.data(), count);
    packet.bytes[at + count] = 0;
}

// A text from the client as a log shows it: quoted, its unprintable bytes as \xNN.
std::string Shown(const std::string& text)
{
    std::string shown = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            shown += c;
        } else {
            char escape[5];
            std::snprintf(escape, sizeof(escape), "\\x%02X", byte);
            shown += escape;
        }
    }
    return shown + "\"";
}

std::string Hex(std::uint32_t value)
{
    char text[11];
    std::snprintf(text, sizeof(text), "0x%08X", value);
    return text;
}

// The line of one request: the server, the opcode, the length and what was done.
void Say(const std::function<void(const std::string&)>& log, const char* server, const Network::PacketBuffer& packet,
         const std::string& summary)
{
    if (log)
        log(std::string(server) + " " + Hex(Header::GetOpcode(packet)) + " " + std::to_string(Header::GetLength(packet)) +
            " bytes: " + summary);
}

std::string Result(std::int32_t result) { return result == 0 ? "accepted" : "refused (" + std::to_string(result) + ")"; }

Network::PacketBuffer MonsterEnter(std::uint32_t id, std::uint16_t row, std::int32_t hp, const Packet::ActionRecord& action)
{
    Network::PacketBuffer packet = Answer(0x05040000, 65, {id});
    Network::PutU16(packet, 20, row);
    Network::PutU32(packet, 24, static_cast<std::uint32_t>(hp));
    std::memcpy(packet.bytes + 32, action.byData, action.GetLength());
    return packet;
}

// A bag place of the record, packed as the record parser packs it.
std::uint8_t BagPlace(std::uint8_t page, std::uint8_t x, std::uint8_t y)
{
    return Framework::Parser::Pack({page, x, y}, Framework::Parser::kBagPageCells);
}

// The cell's wire coordinates, facing the first direction.
Packet::WirePosition CellPosition(std::uint16_t x, std::uint16_t y)
{
    return Packet::EncodePosition(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

} // namespace Demo
