#pragma once
// The opcodes of the game packets. An opcode is the u32 at header offset 12, 0xSSGGCCCC: SS the
// service, GG the group within it, CCCC the command. Each group is a namespace of its own
// (`TRADEPACKETS::CQ_Ok`); names tell the direction: CQ_ a client request, SA_ the server's answer
// to it, SN_ a server notice, CN_ a client notice that expects no answer, no prefix a packet that
// travels both ways. Every opcode is written once, in catalogue.def; the payloads belong to the
// features that send or take them.

#include <cstdint>

// The services: the top byte of an opcode. 0x0001 and 0x0002 in the top 16 bits are the network
// layer's own (Network::kControlGroup, Network::kSessionGroup).
namespace E_PACKETSERVICE {
enum SERVICE : std::uint8_t {
    CHARACTER = 0x02,  // character list and record parts
    ACCOUNT = 0x03,    // login, logout, check-out and check-in, character creation and deletion
    SESSION = 0x04,    // lock, unlock, keep-alive, enter queue
    SECTOR = 0x05,     // the game world
    BATTLE = 0x06,     // attack results, remote attacks, skill effects
    GAMEMASTER = 0x07, // game-master commands and answers
    DEVELOPER = 0x08,  // developer commands and answers
    GUILD = 0x09,      // guild creation, information, joining
    GUILDORG = 0x11,   // guild organisation: members, management, membership, chat
};
} // namespace E_PACKETSERVICE

#define PACKET_GROUP(space, service, group)
#define PACKET_OPCODE(space, name, opcode)                                                                     \
    namespace space {                                                                                                  \
    inline constexpr std::uint32_t name = opcode;                                                                      \
    }
#include "share/packet/catalogue.def"
#undef PACKET_OPCODE
#undef PACKET_GROUP

namespace E_PACKETSERVICE {

// True for an opcode of a service that the catalogue lists groups of: the game features' packets,
// which only the game server's session carries.
constexpr bool IsGameFeature(std::uint32_t opcode)
{
    const std::uint32_t service = opcode >> 24;
#define PACKET_GROUP(space, service_name, group)                                                                       \
    if (service == SERVICE::service_name)                                                                              \
        return true;
#define PACKET_OPCODE(space, name, opcode)
#include "share/packet/catalogue.def"
#undef PACKET_OPCODE
#undef PACKET_GROUP
    return false;
}

} // namespace E_PACKETSERVICE
