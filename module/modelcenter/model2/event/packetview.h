#pragma once
// A received world packet as the game model's packet handlers read it: one bounded view, checked
// once against the last byte the handler reads, through which every field is read. A packet whose
// header length lies outside 16 to 1024 bytes or stops short of that byte is malformed: the view
// is empty, the log manager gets "Malformed packet %08X (%u bytes)" with the opcode and the header
// length at level 2, and the handler takes the message and changes nothing.

#include <cstdint>
#include <string>

#include "share/packet/actionrecord.h"

class CReceivePacketMsg;
namespace Network {
struct PacketBuffer;
}

namespace Framework::ModelCenter::Model2::Event {

class PacketView {
public:
    // The shortest packet (the header alone) and the longest.
    static constexpr std::uint32_t kMinLength = 16;
    static constexpr std::uint32_t kMaxLength = 1024;

    // Views the message's packet, which must reach at least `end` bytes (the byte after the last
    // field the handler reads). A message without a packet is malformed with length 0.
    PacketView(const CReceivePacketMsg& message, std::uint32_t end);
    // The same for a packet and the opcode it was received under.
    PacketView(const Network::PacketBuffer* packet, std::uint32_t opcode, std::uint32_t end);

    // Reports a malformed packet of the opcode and header length as a view does.
    static void ReportMalformed(std::uint32_t opcode, std::uint32_t length);

    // False for a malformed packet (already reported).
    bool IsValid() const { return m_pPacket != nullptr; }
    explicit operator bool() const { return IsValid(); }

    std::uint32_t GetOpcode() const { return m_dwOpcode; }
    // The header length: 16 to 1024 and at least `end` for a valid view, 0 for an empty one.
    std::uint32_t GetLength() const { return m_dwLength; }

    // Little-endian fields at a byte offset. A field that does not lie wholly inside the header
    // length reads as 0 (an empty view reads 0 everywhere).
    std::uint8_t U8(std::uint32_t at) const;
    std::uint16_t U16(std::uint32_t at) const;
    std::uint32_t U32(std::uint32_t at) const;
    std::int32_t I32(std::uint32_t at) const { return static_cast<std::int32_t>(U32(at)); }
    // The `count` bytes from `at`, or null when they do not lie wholly inside the header length.
    const std::uint8_t* Bytes(std::uint32_t at, std::uint32_t count) const;
    // The text from `at` up to its first zero byte, or up to the header length when no zero comes
    // first; empty when `at` lies at or past the length.
    std::string Text(std::uint32_t at) const;
    // Text cut to at most `room` bytes, never inside a UTF-8 character.
    std::string Text(std::uint32_t at, std::uint32_t room) const;
    // The action record at `at`: only its type's length of bytes is copied and the rest stays
    // zero; a type byte that names no type, or a record that runs past the length, gives the zero
    // record.
    Packet::ActionRecord Record(std::uint32_t at) const;
    // The whole packet; valid views only.
    const Network::PacketBuffer& GetPacket() const { return *m_pPacket; }

private:
    bool Covers(std::uint32_t at, std::uint32_t count) const;

    const Network::PacketBuffer* m_pPacket = nullptr;
    std::uint32_t m_dwOpcode = 0;
    std::uint32_t m_dwLength = 0;
};

} // namespace Framework::ModelCenter::Model2::Event
