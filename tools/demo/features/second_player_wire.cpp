/*
 * Packs short texts into a packet and unpacks them again. One length byte per text stands at 16 to
 * 19, so a packet carries at most four.
 */
#include "tools/demo/features/second_player_wire.h"

#include <algorithm>
#include <cstring>

#include "tools/demo/wire.h"

namespace Demo {

namespace {

constexpr std::size_t kTextsAt = 20;
constexpr std::size_t kLongestText = 255;

} // namespace

Network::PacketBuffer Texts(std::uint32_t opcode, const std::vector<std::string>& texts)
{
    Network::PacketBuffer packet = Answer(opcode, static_cast<std::uint16_t>(kTextsAt));
    std::size_t at = kTextsAt;
    for (std::size_t i = 0; i < texts.size() && 16 + i < kTextsAt; ++i) {
        // A text that does not fit is cut to the room left, down to nothing, so the copy stays
        // inside the packet.
        const std::size_t length = std::min({texts[i].size(), kLongestText, Network::kPacketSize - at});
        packet.bytes[16 + i] = static_cast<std::uint8_t>(length);
        std::memcpy(packet.bytes + at, texts[i].data(), length);
        at += length;
    }
    // The true length is known only now: texts of 3 and 5 bytes make it 28.
    Network::PutU16(packet, Network::PacketHeader::kLengthAt, static_cast<std::uint16_t>(at));
    return packet;
}

bool ReadTexts(const Network::PacketBuffer& packet, std::size_t count, std::vector<std::string>& texts)
{
    texts.clear();
    const std::size_t length = std::min<std::size_t>(Network::PacketHeader::GetLength(packet), Network::kPacketSize);
    std::size_t at = kTextsAt;
    for (std::size_t i = 0; i < count && 16 + i < kTextsAt; ++i) {
        const std::size_t size = packet.bytes[16 + i];
        // The texts read before this one stay in the list.
        if (at + size > length)
            return false;
        texts.emplace_back(reinterpret_cast<const char*>(packet.bytes + at), size);
        at += size;
    }
    return at > kTextsAt;
}

} // namespace Demo
