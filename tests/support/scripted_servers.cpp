/*
 * Plays the server side of the login and game connections from fixed answers chosen by opcode.
 * Each Step lets the peer work, then walks the packets not yet answered, so the servers move only
 * when the test steps them. Character records are made by InfoPart through the program's own
 * record parser, which must exist by then. A character created on the login server joins the list
 * that later list requests are answered from.
 */
#include "scripted_servers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/section/isection.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicprocess/parser/iparser.h"

namespace Testing {

namespace {

namespace Header = Network::PacketHeader;

// A packet of the opcode and length with u32 fields (host order) from 16.
Network::PacketBuffer Answer(std::uint32_t opcode, std::uint16_t length, std::vector<std::uint32_t> fields = {})
{
    Network::PacketBuffer packet;
    Network::PutU16(packet, Header::kLengthAt, length);
    Network::PutU32(packet, Header::kOpcodeAt, opcode);
    // Field i lands at 16 + 4 * i, so three fields fill 16 to 27. The length is not worked out
    // from them: the caller passes one that covers them, such as 20 for a single field.
    for (std::size_t i = 0; i < fields.size(); ++i)
        Network::PutU32(packet, static_cast<std::uint32_t>(16 + 4 * i), fields[i]);
    return packet;
}

} // namespace

// Fills a few fields of a record and returns the bytes the parser saves for it. Without a parser
// the test fails and the result is empty.
std::vector<std::uint8_t> InfoPart(std::uint8_t classId, std::uint16_t level, std::uint16_t map)
{
    Framework::Creature::InfoRecord record;
    record.HP = 120;
    record.MP = 30;
    record.POS_X = 10;
    record.POS_Y = 20;
    record.MAPINDEX = map;
    record.LEVEL = level;
    record.PCCLASS = classId;
    std::vector<std::uint8_t> bytes(128);
    // The block points into the vector, whose 128 bytes are the room for saving, so the vector
    // must not be resized until SaveInfo has returned.
    const Framework::SectionBlock block{static_cast<std::uint32_t>(bytes.size()), bytes.data()};
    if (Framework::IParser::ms_pInstance == nullptr) {
        ADD_FAILURE() << "no record parser";
        return {};
    }
    bytes.resize(Framework::IParser::ms_pInstance->SaveInfo(&block, record));
    EXPECT_FALSE(bytes.empty());
    return bytes;
}

// Keeps the opcodes whose top byte is not zero, in order: 0x03000000 stays, 0x00000005 is dropped.
std::vector<std::uint32_t> ApplicationOpcodes(const std::vector<Network::PacketBuffer>& received)
{
    std::vector<std::uint32_t> opcodes;
    for (const Network::PacketBuffer& packet : received) {
        const std::uint32_t opcode = Header::GetOpcode(packet);
        if ((opcode & 0xFF000000u) != 0)
            opcodes.push_back(opcode);
    }
    return opcodes;
}

void ScriptedLoginServer::Step(int waitMs)
{
    m_Peer.Step(waitMs);
    const std::vector<Network::PacketBuffer>& received = m_Peer.Received();
    // m_Answered lives on between steps, so each packet is handled once. This relies on the
    // received list only growing.
    for (; m_Answered < received.size(); ++m_Answered) {
        switch (Header::GetOpcode(received[m_Answered])) {
        case 0x03000000: {
            Network::PacketBuffer answer = Answer(0x03000001, 44, {serialKey, 0, sessionServerId});
            // The three fields end at 27, so the user number takes 28 to 41, padded with zeros
            // when shorter than 14, and the flag sits in the last byte, 43.
            std::strncpy(reinterpret_cast<char*>(answer.bytes + 28), userNumber.c_str(), 14);
            answer.bytes[43] = loginFlag;
            m_Peer.Send(answer);
            break;
        }
        case 0x03000002: m_Peer.Send(Answer(0x03000003, 20, {0})); break;
        case 0x03010000: m_Peer.Send(Answer(0x03010001, 20, {0})); break;
        case 0x02060000:
            // The list goes out as an opening packet, an info and a name packet for each
            // character, and a closing packet. With no characters only the opening and closing
            // ones are sent.
            m_Peer.Send(Answer(0x02060001, 16));
            for (const Listed& character : characters) {
                Network::PacketBuffer info = Answer(0x02040000, static_cast<std::uint16_t>(24 + character.infoPart.size()));
                std::memcpy(info.bytes + 24, character.infoPart.data(), character.infoPart.size());
                m_Peer.Send(info);
                Network::PacketBuffer named = Answer(0x02060002, 24 + 25);
                std::strncpy(reinterpret_cast<char*>(named.bytes + 24), character.name.c_str(), 24);
                m_Peer.Send(named);
            }
            m_Peer.Send(Answer(0x02060003, 16));
            break;
        case 0x03010002: m_Peer.Send(Answer(0x03010003, 20, {0})); break;
        case 0x03020000: {
            const Network::PacketBuffer& request = received[m_Answered];
            // A negative result refuses: nothing is added, and -1 goes out as 0xFFFFFFFF.
            // Otherwise the class comes from byte 42 and the name from the 25 bytes at 16, where
            // strnlen stops the read if no terminator is found.
            if (createResult >= 0) {
                const char* field = reinterpret_cast<const char*>(request.bytes + 16);
                characters.push_back({InfoPart(request.bytes[42], 1, createdMap), std::string(field, strnlen(field, 25))});
            }
            m_Peer.Send(Answer(0x03020001, 20, {static_cast<std::uint32_t>(createResult)}));
            break;
        }
        // Other opcodes get no answer but still count as handled.
        default: break;
        }
    }
}

void ScriptedGameServer::Step(int waitMs)
{
    m_Peer.Step(waitMs);
    const std::vector<Network::PacketBuffer>& received = m_Peer.Received();
    for (; m_Answered < received.size(); ++m_Answered) {
        switch (Header::GetOpcode(received[m_Answered])) {
        // Entry is answered with four packets in a fixed order, the one with the object id last.
        case 0x04000000: {
            m_Peer.Send(Answer(0x04000002, 20, {0}));
            Send(0x02040000, [this] {
                std::vector<std::uint8_t> payload(8);  // the part starts at 24
                payload.insert(payload.end(), infoPart.begin(), infoPart.end());
                return payload;
            }());
            // The name starts at 18 here, not at 24 as in the login server's packet of this
            // opcode; 18 + 25 gives the length 43.
            Network::PacketBuffer named = Answer(0x02060002, 43);
            std::strncpy(reinterpret_cast<char*>(named.bytes + 18), name.c_str(), 24);
            m_Peer.Send(named);
            m_Peer.Send(Answer(0x04000003, 20, {objectId}));
            break;
        }
        case 0x04000006: m_Peer.Send(Answer(0x04000007, 16)); break;
        default: break;
        }
    }
}

// Sends at once, outside the request loop, with the payload placed at 16. The payload has to fit
// the packet buffer, and the total has to fit the 16-bit length.
void ScriptedGameServer::Send(std::uint32_t opcode, const std::vector<std::uint8_t>& payload)
{
    Network::PacketBuffer packet = Answer(opcode, static_cast<std::uint16_t>(16 + payload.size()));
    // An empty vector may give a null data pointer, which memcpy must not get even for zero bytes.
    if (!payload.empty())
        std::memcpy(packet.bytes + 16, payload.data(), payload.size());
    m_Peer.Send(packet);
}

} // namespace Testing
