#pragma once
// The packet buffer: 1024 bytes that begin with the 16-byte packet header, followed by the
// payload. The header's fields, at their byte offsets:
//    0 Crc       u32  CRC-32 of bytes 4 to Length - 1 as they travel; written by the codec only
//    4 Sequence  u16  the session's sequence counter; written by the codec only
//    6 Length    u16  the whole packet, header included; 16 to 1024
//    8 Time      u32  chosen by the builder (0, or the synchronised server time)
//   12 Opcode    u32  0xSSGGCCCC
// In memory the header is in host order (little-endian), on the wire big-endian; the codec never
// touches payload bytes. The group of a packet is the upper 16 bits of its opcode: 0x0001 the local
// control packets between the network manager and the network event source (never on the wire),
// 0x0002 the session protocol, anything else an application packet. A packet is sequenced when bit
// 7 of its opcode is clear.

#include <cstddef>
#include <cstdint>

namespace Network {

constexpr std::uint32_t kPacketSize = 1024;
constexpr std::uint32_t kHeaderSize = 16;

struct PacketBuffer {
    std::uint8_t bytes[kPacketSize] = {};
};

class ISession;

// One packet with the session it belongs to. The receiver of a record owns the packet.
struct PacketRecord {
    ISession* session = nullptr;
    PacketBuffer* packet = nullptr;
};

constexpr std::uint16_t kControlGroup = 0x0001;
constexpr std::uint16_t kSessionGroup = 0x0002;

// 16- and 32-bit byte swaps.
constexpr std::uint16_t Swap16(std::uint16_t value) { return static_cast<std::uint16_t>(value << 8 | value >> 8); }
constexpr std::uint32_t Swap32(std::uint32_t value)
{
    return value << 24 | (value & 0xFF00u) << 8 | (value >> 8 & 0xFF00u) | value >> 24;
}

// Fields at a byte offset: host order (little-endian) and big-endian. The offset and the field
// must lie inside the buffer.
inline std::uint16_t GetU16(const PacketBuffer& packet, std::size_t at)
{
    return static_cast<std::uint16_t>(packet.bytes[at] | packet.bytes[at + 1] << 8);
}
inline std::uint32_t GetU32(const PacketBuffer& packet, std::size_t at)
{
    return static_cast<std::uint32_t>(GetU16(packet, at)) | static_cast<std::uint32_t>(GetU16(packet, at + 2)) << 16;
}
inline void PutU16(PacketBuffer& packet, std::size_t at, std::uint16_t value)
{
    packet.bytes[at] = static_cast<std::uint8_t>(value);
    packet.bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
inline void PutU32(PacketBuffer& packet, std::size_t at, std::uint32_t value)
{
    PutU16(packet, at, static_cast<std::uint16_t>(value));
    PutU16(packet, at + 2, static_cast<std::uint16_t>(value >> 16));
}
inline std::uint16_t GetU16BE(const PacketBuffer& packet, std::size_t at) { return Swap16(GetU16(packet, at)); }
inline std::uint32_t GetU32BE(const PacketBuffer& packet, std::size_t at) { return Swap32(GetU32(packet, at)); }
inline void PutU16BE(PacketBuffer& packet, std::size_t at, std::uint16_t value) { PutU16(packet, at, Swap16(value)); }
inline void PutU32BE(PacketBuffer& packet, std::size_t at, std::uint32_t value) { PutU32(packet, at, Swap32(value)); }

} // namespace Network

// The header accessors; the buffer itself is the header.
namespace Network::PacketHeader {

constexpr std::size_t kCrcAt = 0;
constexpr std::size_t kSequenceAt = 4;
constexpr std::size_t kLengthAt = 6;
constexpr std::size_t kTimeAt = 8;
constexpr std::size_t kOpcodeAt = 12;

// The fields in host order.
inline std::uint32_t GetCrc(const PacketBuffer& packet) { return GetU32(packet, kCrcAt); }
inline std::uint16_t GetSequence(const PacketBuffer& packet) { return GetU16(packet, kSequenceAt); }
inline std::uint16_t GetLength(const PacketBuffer& packet) { return GetU16(packet, kLengthAt); }
inline std::uint32_t GetTime(const PacketBuffer& packet) { return GetU32(packet, kTimeAt); }
inline std::uint32_t GetOpcode(const PacketBuffer& packet) { return GetU32(packet, kOpcodeAt); }

// True when the upper 16 bits of the opcode are the group.
inline bool IsGroup(const PacketBuffer& packet, std::uint16_t group)
{
    return static_cast<std::uint16_t>(GetOpcode(packet) >> 16) == group;
}

// True when bit 7 of the opcode is clear: the packet takes a sequence number.
constexpr bool IsSequenced(std::uint32_t opcode) { return (opcode & 0x80u) == 0; }
inline bool IsSequenced(const PacketBuffer& packet) { return IsSequenced(GetOpcode(packet)); }

// A new packet with a header of {Length, Time, Opcode} and a zero payload; the caller owns it.
PacketBuffer* Make(std::uint32_t opcode, std::uint16_t length, std::uint32_t time = 0);

// Writes the sequence number and turns the host-order header into wire order: Crc receives the
// opcode big-endian (a placeholder the codec overwrites), Sequence, Length, Time and Opcode are
// byte-swapped.
void ToNetworkOrder(PacketBuffer& packet, std::uint16_t sequence);
// Byte-swaps the five header fields from wire order back to host order.
void ToHostOrder(PacketBuffer& packet);

} // namespace Network::PacketHeader
