#pragma once
// What the harnesses of received packets share: the input cut into parts, one packet each, and the
// check of the requests the handlers sent on the way.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/network/packet.h"
#include "share/packet/catalogue.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/support/capturing_sender.h"

namespace Fuzz {

// The bytes between two parts of a packet input.
constexpr std::string_view kPartSeparator = "\xFF\xFE\xFD";

// The parts joined into one input, with the separator between two.
inline std::string JoinParts(std::initializer_list<std::string> parts)
{
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : std::string(kPartSeparator)) + part;
    return joined;
}

// For each part of the input of at least two bytes, in order: the received packet whose opcode
// the part's first byte picks among the opcodes (modulo their count) and whose payload, from byte
// 16 on, is the part from its third byte (cut to fit 1024 bytes; the packet's length is exactly
// header and payload), handed to take (message, the part's second byte). True when a part was
// taken.
template <std::size_t N, typename Take>
bool TakePayloadParts(std::string_view input, const std::uint32_t (&opcodes)[N], Take take)
{
    bool any = false;
    while (!input.empty()) {
        const std::size_t cut = input.find(kPartSeparator);
        const std::string_view part = input.substr(0, cut);
        input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + kPartSeparator.size());
        if (part.size() < 2)
            continue;
        const std::uint32_t opcode = opcodes[static_cast<std::uint8_t>(part[0]) % N];
        const std::string_view payload = part.substr(2, Network::kPacketSize - Network::kHeaderSize);
        auto packet = std::make_unique<Network::PacketBuffer>();
        std::memcpy(packet->bytes + Network::kHeaderSize, payload.data(), payload.size());
        Network::PutU32(*packet, Network::PacketHeader::kOpcodeAt, opcode);
        Network::PutU16(*packet, Network::PacketHeader::kLengthAt, static_cast<std::uint16_t>(Network::kHeaderSize + payload.size()));
        CReceivePacketMsg message(opcode, packet.release());
        take(message, static_cast<std::uint8_t>(part[1]));
        any = true;
    }
    return any;
}

// Every opcode of the catalogue, once each, in catalogue order.
inline const std::vector<std::uint32_t>& CatalogueOpcodes()
{
    static const std::vector<std::uint32_t> opcodes = [] {
        std::vector<std::uint32_t> all;
#define PACKET_GROUP(space, service, group)
#define PACKET_OPCODE(space, name, opcode)                                                                             \
    if (std::find(all.begin(), all.end(), space::name) == all.end())                                                  \
        all.push_back(space::name);
#include "share/packet/catalogue.def"
#undef PACKET_OPCODE
#undef PACKET_GROUP
        return all;
    }();
    return opcodes;
}

// Whether the opcode is one of the catalogue's.
inline bool IsCatalogued(std::uint32_t opcode)
{
    const std::vector<std::uint32_t>& all = CatalogueOpcodes();
    return std::find(all.begin(), all.end(), opcode) != all.end();
}

// A finding when a request sent went out with a length outside 16 to 1024, or with an opcode that
// allowed refuses (the refusal is the finding's text).
template <typename Allowed>
void CheckRequests(const CapturingSender& sent, Allowed allowed, const char* refusal)
{
    for (std::size_t i = 0; i < sent.Count(); ++i) {
        const std::uint16_t length = Network::PacketHeader::GetLength(sent.Packet(i));
        if (length < Network::kHeaderSize || length > Network::kPacketSize)
            Fail("a request went out with a length outside 16 to 1024");
        if (!allowed(Network::PacketHeader::GetOpcode(sent.Packet(i))))
            Fail(refusal);
    }
}

} // namespace Fuzz
