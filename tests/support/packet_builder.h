#pragma once
// Packets for the game-handler tests, built field by field: a zeroed 1024-byte buffer with the
// header's length, time and opcode and a payload written little-endian from byte 16; and its
// offer to a message entry (the game-handler chain or one handler) as a received packet.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/network/packet.h"

class PacketBuilder {
public:
    // An empty packet of the opcode: time 0, writing position 16 (the payload's first byte).
    explicit PacketBuilder(std::uint32_t opcode) { Network::PutU32(m_packet, Network::PacketHeader::kOpcodeAt, opcode); }

    // Fields at the writing position, which moves past them. A field beyond the 1024 bytes throws
    // std::out_of_range (a fault of the test).
    PacketBuilder& U8(std::uint8_t value) { return Put(&value, 1); }
    PacketBuilder& U16(std::uint16_t value)
    {
        Room(2);
        Network::PutU16(m_packet, m_dwAt, value);
        return Advance(2);
    }
    PacketBuilder& U32(std::uint32_t value)
    {
        Room(4);
        Network::PutU32(m_packet, m_dwAt, value);
        return Advance(4);
    }
    PacketBuilder& I32(std::int32_t value) { return U32(static_cast<std::uint32_t>(value)); }
    PacketBuilder& F32(float value)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return U32(bits);
    }
    PacketBuilder& Bytes(const void* bytes, std::size_t count) { return Put(bytes, count); }
    // The text and its terminating zero.
    PacketBuilder& Text(std::string_view text)
    {
        Put(text.data(), text.size());
        return U8(0);
    }
    // A field of `width` bytes: the text's first `width` bytes, then zeros; a text of `width`
    // bytes or more has no terminator.
    PacketBuilder& Text(std::string_view text, std::size_t width)
    {
        const std::size_t count = std::min(text.size(), width);
        Put(text.data(), count);
        return Skip(width - count);
    }
    // `count` bytes left as they are (zero unless written before).
    PacketBuilder& Skip(std::size_t count)
    {
        Room(count);
        return Advance(count);
    }
    // Moves the writing position to a byte offset of the packet.
    PacketBuilder& At(std::size_t offset)
    {
        if (offset > Network::kPacketSize)
            throw std::out_of_range("packet offset past 1024 bytes");
        m_dwAt = static_cast<std::uint32_t>(offset);
        return *this;
    }
    // The header's time field (the server time of the packet).
    PacketBuilder& Time(std::uint32_t time)
    {
        Network::PutU32(m_packet, Network::PacketHeader::kTimeAt, time);
        return *this;
    }
    // Fixes the header's length field, also to values outside 16..1024 for malformed packets;
    // without it the length is the end of the furthest field written, at least 16.
    PacketBuilder& Length(std::uint16_t length)
    {
        m_wLength = length;
        m_bFixedLength = true;
        return *this;
    }

    std::uint32_t GetOpcode() const { return Network::PacketHeader::GetOpcode(m_packet); }
    std::uint16_t GetLength() const { return m_bFixedLength ? m_wLength : static_cast<std::uint16_t>(m_dwEnd); }

    // A new buffer with the header's length written; the caller owns it.
    Network::PacketBuffer* Build() const
    {
        auto* packet = new Network::PacketBuffer(m_packet);
        Network::PutU16(*packet, Network::PacketHeader::kLengthAt, GetLength());
        return packet;
    }
    // The packet as received: a message owning a new buffer, under the header's opcode.
    std::unique_ptr<CReceivePacketMsg> Received() const { return std::make_unique<CReceivePacketMsg>(GetOpcode(), Build()); }
    // The bytes that go out for this packet as a request: bytes 0 to the length − 1 with the
    // length written (bytes 0 to 5 are the transport's and stay 0).
    std::vector<std::uint8_t> Wire() const
    {
        std::unique_ptr<Network::PacketBuffer> packet(Build());
        const std::size_t length = std::min<std::size_t>(GetLength(), Network::kPacketSize);
        return std::vector<std::uint8_t>(packet->bytes, packet->bytes + length);
    }
    // The payload as received: bytes 16 to the length − 1 (empty for a length within the header).
    std::string Payload() const
    {
        const std::size_t end = std::min<std::size_t>(GetLength(), Network::kPacketSize);
        if (end <= Network::kHeaderSize)
            return {};
        std::unique_ptr<Network::PacketBuffer> packet(Build());
        return std::string(reinterpret_cast<const char*>(packet->bytes) + Network::kHeaderSize, end - Network::kHeaderSize);
    }

private:
    void Room(std::size_t count) const
    {
        if (count > Network::kPacketSize - m_dwAt)
            throw std::out_of_range("packet field past 1024 bytes");
    }
    PacketBuilder& Put(const void* bytes, std::size_t count)
    {
        Room(count);
        if (count != 0)
            std::memcpy(m_packet.bytes + m_dwAt, bytes, count);
        return Advance(count);
    }
    PacketBuilder& Advance(std::size_t count)
    {
        m_dwAt += static_cast<std::uint32_t>(count);
        m_dwEnd = std::max(m_dwEnd, m_dwAt);
        return *this;
    }

    Network::PacketBuffer m_packet;
    std::uint32_t m_dwAt = Network::kHeaderSize;
    std::uint32_t m_dwEnd = Network::kHeaderSize;
    std::uint16_t m_wLength = 0;
    bool m_bFixedLength = false;
};

// Offers the packet as a received-packet message to a message entry: any object whose
// OnMessage takes a message pointer (the chain, one handler); returns what the entry returns.
// The message, and the packet unless the entry took it out, are deleted afterwards.
template <typename Entry>
bool Inject(Entry& entry, const PacketBuilder& packet)
{
    std::unique_ptr<CReceivePacketMsg> message = packet.Received();
    return entry.OnMessage(message.get());
}
