// The world packets, battle results and skill-effect notices as the network event handler
// dispatches them, in a row, over one actor registry and the monster AI: each part of the input is one packet whose first byte picks its opcode among the
// handler's own and whose other bytes are the packet from its first byte on (its Length field
// included, cut at 1024 bytes); parts are separated by the bytes 0xFF 0xFE 0xFD. Every packet must
// be taken, and every registered actor must be one that a packet brought in.

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/model2/event/eventhandler/networkeventhandler.h"
#include "module/network/packet.h"
#include "module/system/message/eventlistener.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/packet/actionpacket.h"
#include "share/sequence/construct.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/support/character_connect.h"
#include "tests/support/creature_stand_ins.h"

namespace Fuzz::WorldDispatch {

namespace {

using Framework::ModelCenter::Model2::Event::EventHandler::CNetworkEventHandler;

constexpr std::string_view kSeparator = "\xFF\xFE\xFD";
constexpr std::uint32_t kLocalId = 0x01000001;

// The opcodes the handler takes, the enter queue's first.
constexpr std::array<std::uint32_t, 30> kOpcodes{
    0x05070000, 0x05080000, 0x05090000, 0x05020000, 0x05030002, 0x05040000, 0x05050000, 0x05080001,
    0x05090001, 0x05090003, 0x05090004, 0x050D0000, 0x050D0004, 0x050D0005, 0x05160001, 0x05190000,
    0x05190003, 0x06020000, 0x06000001, 0x06000002, 0x06000003, 0x06000004, 0x06000005, 0x06000006,
    0x06000007, 0x06000008, 0x06000009, 0x06000100, 0x06030006, 0x06030007,
};

// Where an enter packet carries its actor's id (the servant's and the remote attack's at 20, every
// other's at 16); 0 for a packet that brings no actor.
std::uint32_t EnteringIdAt(std::uint32_t opcode)
{
    switch (opcode) {
    case 0x05080000:
    case 0x05020000:
    case 0x05030002:
    case 0x05040000:
    case 0x05050000: return 16;
    case 0x05190000:
    case 0x06020000: return 20;
    default: return 0;
    }
}

std::string Part(std::uint8_t pick, const Network::PacketBuffer& packet)
{
    return std::string(1, static_cast<char>(pick)) +
           std::string(reinterpret_cast<const char*>(packet.bytes), Network::PacketHeader::GetLength(packet));
}

std::uint8_t Pick(std::uint32_t opcode)
{
    return static_cast<std::uint8_t>(std::find(kOpcodes.begin(), kOpcodes.end(), opcode) - kOpcodes.begin());
}

} // namespace

bool Run(std::string_view input)
{
    MessageDrain drain;
    Framework::Creature::PC::Provider character;
    character.SetObjectId(kLocalId);
    CharacterConnect connect(&character);
    StandIn::Pool<Framework::Creature::IMonster, StandIn::Monster> monsters;
    StandIn::Pool<Framework::Creature::IServant, StandIn::Servant> servants;
    StandIn::Pool<Framework::Creature::INPC, StandIn::NPC> npcs;
    Framework::ModelCenter::Model2::Actor::Repository::Provider actors;
    StandIn::Factory factory;
    Framework::Sequence::SquenceConstruct::Provider ai;
    CNetworkEventHandler handler;

    std::set<std::uint32_t> entering;
    bool any = false;
    while (input.size() > 1) {
        const std::size_t cut = input.find(kSeparator);
        const std::string_view part = input.substr(0, cut);
        input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + kSeparator.size());
        if (part.empty())
            continue;
        const std::uint32_t opcode = kOpcodes[static_cast<std::uint8_t>(part[0]) % kOpcodes.size()];
        const std::string_view bytes = part.substr(1, Network::kPacketSize);
        auto packet = std::make_unique<Network::PacketBuffer>();
        std::memcpy(packet->bytes, bytes.data(), bytes.size());
        Network::PutU32(*packet, Network::PacketHeader::kOpcodeAt, opcode);
        if (const std::uint32_t at = EnteringIdAt(opcode))
            entering.insert(Network::GetU32(*packet, at));
        CReceivePacketMsg message(opcode, packet.release());
        if (!handler.Dispatch(message))
            Fail("a world packet was not taken");
        any = true;
    }
    for (auto* actor = actors.First(); actor != nullptr; actor = actors.Next()) {
        if (entering.count(actor->GetInfo()->GetId()) == 0)
            Fail("an actor is registered that no packet brought in");
    }
    if (monsters.out + servants.out + npcs.out != 0)
        Fail("a logic object is lost");
    return any;
}

Seeds MakeSeeds()
{
    const auto make = [](std::uint32_t opcode, std::uint16_t length) {
        return std::unique_ptr<Network::PacketBuffer>(Network::PacketHeader::Make(opcode, length));
    };
    Packet::ActionRecord stand;
    Packet::ActionRecord::InitStand(stand, 0, 0);
    stand.SetPosition(Packet::EncodePosition(100.0f, 120.0f, 1.0f));

    const auto monster = make(0x05040000, 65);
    Network::PutU32(*monster, 16, 0x00400010);
    Network::PutU16(*monster, 20, 3);
    std::memcpy(monster->bytes + 32, stand.byData, stand.GetLength());
    monster->bytes[57] = 4;
    const std::unique_ptr<Network::PacketBuffer> action(Packet::Action::Make(0x00400010, stand, 0));
    const auto leave = make(0x050D0005, 24);
    Network::PutU32(*leave, 16, 0x00400010);
    Network::PutU32(*leave, 20, 0x00400099);
    const auto servant = make(0x05190000, 69);
    Network::PutU32(*servant, 16, kLocalId);
    Network::PutU32(*servant, 20, 0x00500001);
    const auto npc = make(0x05050000, 28);
    Network::PutU32(*npc, 16, 0x00600001);
    const auto shape = make(0x05080001, 80);
    std::memcpy(shape->bytes + 60, "Aria", 4);
    const auto control = make(0x050D0004, 28);
    Network::PutU32(*control, 16, kLocalId);
    Network::PutU32(*control, 20, 0x00400010);

    // A knock-down of the monster held a second ahead, its death, and two skill-effect notices.
    Packet::ActionRecord defeat;
    Packet::ActionRecord::InitDefeat(defeat, 1000, 0);
    const auto knockDown = make(0x06000004, 63);
    Network::PutU32(*knockDown, 20, kLocalId);
    Network::PutU32(*knockDown, 24, 0x00400010);
    Network::PutU32(*knockDown, 28, 25);
    std::memcpy(knockDown->bytes + 42, defeat.byData, defeat.GetLength());
    Packet::ActionRecord dead;
    Packet::ActionRecord::InitDead(dead, 0, 0);
    dead.byData[Packet::ActionRecord::kDeadStyleAt] = 4;
    const auto death = make(0x06000005, 52);
    Network::PutU32(*death, 16, kLocalId);
    Network::PutU32(*death, 24, 0x00400010);
    std::memcpy(death->bytes + 33, dead.byData, dead.GetLength());
    const auto placed = make(0x06030006, 33);
    Network::PutU16(*placed, 16, 21);
    Network::PutU16(*placed, 18, 305);
    Network::PutU16(*placed, 28, 100 * 128);
    const auto onActor = make(0x06030007, 32);
    Network::PutU16(*onActor, 16, 21);
    Network::PutU16(*onActor, 18, 305);
    Network::PutU32(*onActor, 28, 0x00400010);

    const std::string separator(kSeparator);
    return {Part(Pick(0x05040000), *monster) + separator + Part(Pick(0x06000004), *knockDown) + separator +
                Part(Pick(0x06000005), *death) + separator + Part(Pick(0x06030006), *placed) + separator +
                Part(Pick(0x06030007), *onActor),
            Part(Pick(0x05040000), *monster) + separator + Part(Pick(0x050D0000), *action) + separator +
                Part(Pick(0x050D0004), *control) + separator + Part(Pick(0x050D0005), *leave),
            Part(Pick(0x05190000), *servant) + separator + Part(Pick(0x05050000), *npc) + separator +
                Part(Pick(0x05080001), *shape)};
}

} // namespace Fuzz::WorldDispatch
