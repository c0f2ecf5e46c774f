/*
 * Builds packets in host order and converts their headers in place, leaving the payload alone. The
 * codec calls ToNetworkOrder before it scrambles a packet and ToHostOrder once the 16 header bytes
 * are unscrambled.
 */
#include "module/network/packet.h"

namespace Network::PacketHeader {

PacketBuffer* Make(std::uint32_t opcode, std::uint16_t length, std::uint32_t time)
{
    auto* packet = new PacketBuffer();
    PutU16(*packet, kLengthAt, length);
    PutU32(*packet, kTimeAt, time);
    PutU32(*packet, kOpcodeAt, opcode);
    return packet;
}

void ToNetworkOrder(PacketBuffer& packet, std::uint16_t sequence)
{
    const std::uint32_t opcode = GetOpcode(packet);
    PutU32BE(packet, kCrcAt, opcode);
    PutU16BE(packet, kSequenceAt, sequence);
    // Each field is read before it is overwritten: a length of 20 goes from bytes 14 00 to 00 14.
    PutU16BE(packet, kLengthAt, GetLength(packet));
    PutU32BE(packet, kTimeAt, GetTime(packet));
    PutU32BE(packet, kOpcodeAt, opcode);
}

void ToHostOrder(PacketBuffer& packet)
{
    PutU32(packet, kCrcAt, GetU32BE(packet, kCrcAt));
    PutU16(packet, kSequenceAt, GetU16BE(packet, kSequenceAt));
    PutU16(packet, kLengthAt, GetU16BE(packet, kLengthAt));
    PutU32(packet, kTimeAt, GetU32BE(packet, kTimeAt));
    PutU32(packet, kOpcodeAt, GetU32BE(packet, kOpcodeAt));
}

} // namespace Network::PacketHeader
