#include "module/network/session/cipher.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace Network::Session {

namespace {

// The low bytes of the standard reflected CRC-32 table (polynomial 0xEDB88320).
constexpr std::array<std::uint8_t, 256> MakeScrambleMask()
{
    std::array<std::uint8_t, 256> mask{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        mask[n] = static_cast<std::uint8_t>(c);
    }
    return mask;
}

constexpr std::array<std::uint8_t, 256> kScrambleMask = MakeScrambleMask();

// zlib's CRC-32 of the bytes, continuing from crc.
std::uint32_t Crc32(std::uint32_t crc, const std::uint8_t* bytes, std::uint32_t count)
{
    return static_cast<std::uint32_t>(crc32(crc, bytes, count));
}

// Bytes from..to-1 scrambled with the key byte, or unscrambled: the operation is its own inverse.
// In runs that stay within one turn of the 256-byte mask; each run eight bytes at a time as one
// 64-bit word (the client's optimisation level turns no byte loop of unknown length into vector
// code), the last few bytes one by one.
void Scramble(std::uint8_t* bytes, std::uint32_t from, std::uint32_t to, std::uint8_t key)
{
    const std::uint64_t keys = 0x0101010101010101u * key;
    while (from < to) {
        const std::uint32_t offset = from & 0xFFu;
        const std::uint32_t count = std::min(to - from, 256u - offset);
        std::uint8_t* out = bytes + from;
        const std::uint8_t* mask = kScrambleMask.data() + offset;
        std::uint32_t i = 0;
        for (; i + 8 <= count; i += 8) {
            std::uint64_t word = 0, masks = 0;
            std::memcpy(&word, out + i, 8);
            std::memcpy(&masks, mask + i, 8);
            word ^= masks ^ keys;
            std::memcpy(out + i, &word, 8);
        }
        for (; i < count; ++i)
            out[i] ^= static_cast<std::uint8_t>(mask[i] ^ key);
        from += count;
    }
}

} // namespace

} // namespace Network::Session

namespace Network::Session::Cipher {

TCP::TCP(const std::uint8_t* key) : m_pKey(key) {}

TCP::~TCP() { Free(); }

IoBuffer* TCP::GetReceiveBuffer()
{
    if (m_pBuffer == nullptr || m_dwEnd >= kPacketSize)
        return nullptr;
    m_Io.length = kPacketSize - m_dwEnd;
    m_Io.data = m_pBuffer->bytes + m_dwEnd;
    return &m_Io;
}

void TCP::CommitReceived()
{
    if (m_pBuffer == nullptr)
        return;
    m_dwEnd += std::min(m_Io.length, kPacketSize - m_dwEnd);
}

void TCP::Encode(std::uint16_t sequence, PacketBuffer& packet)
{
    const std::uint8_t key = KeyByte();
    const std::uint32_t length = std::min<std::uint32_t>(PacketHeader::GetLength(packet), kPacketSize);
    PacketHeader::ToNetworkOrder(packet, sequence);
    std::uint32_t crc = 0;
    if (length > 4) {
        Scramble(packet.bytes, 4, length, key);
        crc = Crc32(0, packet.bytes + 4, length - 4);
    }
    PutU32BE(packet, PacketHeader::kCrcAt, crc);
}

PacketBuffer* TCP::Decode()
{
    if (m_pBuffer == nullptr || m_bBroken || m_dwEnd < kHeaderSize)
        return nullptr;
    const std::uint8_t key = KeyByte();
    PacketBuffer& packet = *m_pBuffer;
    if (m_dwPosition < kHeaderSize) {
        m_dwCrc = Crc32(m_dwCrc, packet.bytes + m_dwPosition, kHeaderSize - m_dwPosition);
        Scramble(packet.bytes, m_dwPosition, kHeaderSize, key);
        m_dwPosition = kHeaderSize;
        PacketHeader::ToHostOrder(packet);
    }
    const std::uint32_t length = PacketHeader::GetLength(packet);
    if (length < kHeaderSize || length > kPacketSize) {
        m_bBroken = true;
        return nullptr;
    }
    // The bytes of the packet received so far; the rest waits for more reads.
    const std::uint32_t end = std::min(length, m_dwEnd);
    if (m_dwPosition < end) {
        m_dwCrc = Crc32(m_dwCrc, packet.bytes + m_dwPosition, end - m_dwPosition);
        Scramble(packet.bytes, m_dwPosition, end, key);
        m_dwPosition = end;
    }
    if (m_dwPosition < length)
        return nullptr;
    if (m_dwCrc != PacketHeader::GetCrc(packet)) {
        m_bBroken = true;
        return nullptr;
    }
    // The packet keeps its buffer; the bytes behind it move, still scrambled, to a new one.
    auto* next = new PacketBuffer;
    const std::uint32_t rest = m_dwEnd - length;
    std::memcpy(next->bytes, packet.bytes + length, rest);
    m_pBuffer = next;
    m_dwEnd = rest;
    m_dwPosition = 4;
    m_dwCrc = 0;
    return &packet;
}

void TCP::Init()
{
    Free();
    m_pBuffer = new PacketBuffer;
    m_dwEnd = 0;
    m_dwPosition = 4;
    m_dwCrc = 0;
    m_bBroken = false;
}

void TCP::Free()
{
    delete m_pBuffer;
    m_pBuffer = nullptr;
    m_dwEnd = 0;
}

} // namespace Network::Session::Cipher
