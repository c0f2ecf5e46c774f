// Party, quest, NPC-dialog and teleport packets of any length through the game-handler chain, with
// every game-handler family made by the registry over the small tables of dialog_tables.h and an
// actor registry holding an NPC and another player. Each part of the input
// is one packet whose first byte picks its opcode among the feature's received ones (or keeps the
// packet's own opcode past the end), and whose other bytes are the packet from its first byte on
// (its Length field included, cut at 1024 bytes); parts are separated by the bytes 0xFF 0xFE 0xFD.
// Every request sent on the way must have a length of 16 to 1024; the destroy-all leaves no
// member behind.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/npcdialog.h"
#include "module/gamehandler/party.h"
#include "module/gamehandler/pcdialog.h"
#include "module/gamehandler/process.h"
#include "module/gamehandler/quest.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "share/packet/catalogue.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/support/actor_stubs.h"
#include "tests/support/capturing_sender.h"
#include "tests/support/dialog_tables.h"
#include "tests/support/packet_builder.h"

namespace Fuzz::PartyDialog {

namespace {

namespace Model2 = Framework::ModelCenter::Model2;

constexpr std::string_view kSeparator = "\xFF\xFE\xFD";
constexpr std::uint32_t kNPCActor = 500;
constexpr std::uint32_t kPlayerActor = 600;
constexpr std::uint16_t kNPCIndex = DialogTables::kNPCIndex;

// The received opcodes of the four features, and the creature-leave notice's stand-in (last).
constexpr std::uint32_t kOpcodes[] = {
    PARTYSETUPPACKETS::SA_Create,     PARTYSETUPPACKETS::SN_Fail,    PARTYSETUPPACKETS::SN_Answer,
    PARTYSETUPPACKETS::SN_Join,       PARTYSETUPPACKETS::SA_Leave,   PARTYSETUPPACKETS::SN_Member,
    PARTYSETUPPACKETS::CN_GETITEMWAY, PARTYPACKETS::SN_Rename,       PARTYPACKETS::SN_FreeCount,
    PARTYPACKETS::SN_Out,             PARTYPACKETS::SN_Leader,       PARTYPACKETS::SN_MemberHP,
    PARTYPACKETS::SN_MemberLevel,     PARTYPACKETS::SN_MemberStatus, PARTYPACKETS::SN_MemberPosition,
    PARTYPACKETS::SN_MemberMap,       PARTYPACKETS::SN_ItemGet,      QUESTPACKETS::SN_Cancel,
    QUESTPACKETS::SN_Start,           QUESTPACKETS::SN_Count,        QUESTPACKETS::SN_State,
    QUESTPACKETS::SN_Finish,          QUESTPACKETS::SN_Record,       QUESTPACKETS::SN_Delete,
    QUESTPACKETS::SN_DialogLine,      QUESTPACKETS::SN_Dialog,       NPCPACKETS::SN_Menu,
    NPCPACKETS::SN_EndTalk,           TELEPORTPACKETS::SN_Open,      TELEPORTPACKETS::SA_Select,
};
constexpr std::size_t kOpcodeCount = sizeof kOpcodes / sizeof kOpcodes[0];

// The tables and actors the dialogs read.
class World {
public:
    World()
    {
        auto* npcActor = new StubActor(Model2::AT_NPC, kNPCActor);
        npcActor->info.creature = &m_NPCLogic;
        m_Actors.Add(kNPCActor, npcActor);
        auto* player = new StubActor(Model2::AT_PC, kPlayerActor);
        player->info.name = "Mira";
        m_Actors.Add(kPlayerActor, player);
    }

private:
    DialogTables::Tables m_Tables;
    DialogTables::TalkingNPC m_NPCLogic{DialogTables::kNPCIndex};
    Model2::Actor::Repository::Provider m_Actors;
};

std::uint8_t Pick(std::uint32_t opcode)
{
    for (std::size_t i = 0; i < kOpcodeCount; ++i) {
        if (kOpcodes[i] == opcode)
            return static_cast<std::uint8_t>(i);
    }
    return static_cast<std::uint8_t>(kOpcodeCount);
}

std::string Part(const PacketBuilder& packet)
{
    const std::unique_ptr<Network::PacketBuffer> bytes(packet.Build());
    return std::string(1, static_cast<char>(Pick(packet.GetOpcode()))) +
           std::string(reinterpret_cast<const char*>(bytes->bytes), std::min<std::size_t>(packet.GetLength(), Network::kPacketSize));
}

std::string Joined(const std::vector<PacketBuilder>& packets)
{
    std::string seed;
    for (const PacketBuilder& packet : packets)
        seed += (seed.empty() ? "" : std::string(kSeparator)) + Part(packet);
    return seed;
}

} // namespace

bool Run(std::string_view input)
{
    MessageDrain drain;
    World world;
    CSenderSelector selector;
    CapturingSender& sent = CapturingSender::InstallIn(selector);
    Framework::GameHandler::CreateAll();
    auto* chain = Framework::GameHandler::IProcess::ms_pInstance;
    if (chain == nullptr)
        Fail("the create-all made no chain");
    bool any = false;
    while (input.size() > 1) {
        const std::size_t cut = input.find(kSeparator);
        const std::string_view part = input.substr(0, cut);
        input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + kSeparator.size());
        if (part.size() < 1)
            continue;
        const std::size_t pick = static_cast<std::uint8_t>(part[0]) % (kOpcodeCount + 1);
        const std::string_view bytes = part.substr(1, Network::kPacketSize);
        auto packet = std::make_unique<Network::PacketBuffer>();
        std::memcpy(packet->bytes, bytes.data(), bytes.size());
        if (pick < kOpcodeCount)
            Network::PutU32(*packet, Network::PacketHeader::kOpcodeAt, kOpcodes[pick]);
        const std::uint32_t opcode = Network::PacketHeader::GetOpcode(*packet);
        CReceivePacketMsg message(opcode, packet.release());
        chain->OnMessage(&message);
        // Answer whatever dialog is open, then end the talk, so the send paths run too.
        if (auto* dialog = Framework::GameHandler::INPCDialog::IUIHandler::ms_pInstance; dialog != nullptr && dialog->IsShown()) {
            dialog->Choose(static_cast<std::uint8_t>(bytes.empty() ? 0 : bytes.back()));
            dialog->CloseDialog();
        }
        any = true;
    }
    if (auto* menu = Framework::GameHandler::IPCDialog::IUIHandler::ms_pInstance) {
        menu->Open(kPlayerActor);
        for (std::uint32_t command = 0; command < 6; ++command)
            menu->Execute(command);
    }
    for (std::size_t i = 0; i < sent.Count(); ++i) {
        const std::uint16_t length = Network::PacketHeader::GetLength(sent.Packet(i));
        if (length < Network::kHeaderSize || length > Network::kPacketSize)
            Fail("a request went out with a length outside 16 to 1024");
    }
    Framework::GameHandler::DestroyAll();
    if (chain != Framework::GameHandler::IProcess::ms_pInstance && Framework::GameHandler::IProcess::ms_pInstance != nullptr)
        Fail("the destroy-all left the chain behind");
    if (Framework::GameHandler::IParty::IReference::ms_pInstance != nullptr ||
        Framework::GameHandler::IQuest::IReference::ms_pInstance != nullptr ||
        Framework::GameHandler::INPCDialog::IReference::ms_pInstance != nullptr)
        Fail("the destroy-all left a member behind");
    return any;
}

// The packets the feature tests send: a party founded and filled, its notices and a member cut
// short; quests started, counted, finished; an NPC menu, a quest talk and a teleport list with
// their answers; and every opcode with no payload at all.
Seeds MakeSeeds()
{
    const auto member = [](std::uint32_t id, std::uint16_t map, const char* name) {
        return std::move(PacketBuilder(PARTYSETUPPACKETS::SN_Member).U32(id).U16(map).Skip(6).Text(name, 25).U8(1).U8(50).Skip(1).U16(9).Skip(8));
    };
    const std::uint8_t icons[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::uint8_t slots[] = {0, 1, 2, 3, 9};
    std::vector<PacketBuilder> party = {
        PacketBuilder(PARTYSETUPPACKETS::SA_Create).U8(0).Skip(3).U32(1).U8(2).Skip(3).Text("Band"),
        member(1, 7, "Hero"),
        member(2, 8, "Bo"),
        member(3, 99, "Cy").Length(65),
        PacketBuilder(PARTYSETUPPACKETS::SN_Fail).U8(2),
        PacketBuilder(PARTYSETUPPACKETS::SN_Answer).U8(0).U8(40).Skip(2).Text(std::string(40, 'n'), 40),
        PacketBuilder(PARTYSETUPPACKETS::CN_GETITEMWAY).U8(2),
        PacketBuilder(PARTYPACKETS::SN_Rename).Text("Wolves"),
        PacketBuilder(PARTYPACKETS::SN_FreeCount).U8(9),
        PacketBuilder(PARTYPACKETS::SN_MemberHP).U32(2).U8(40),
        PacketBuilder(PARTYPACKETS::SN_MemberLevel).U32(2).U16(33),
        PacketBuilder(PARTYPACKETS::SN_MemberStatus).U32(2).Bytes(icons, 8),
        PacketBuilder(PARTYPACKETS::SN_MemberPosition).U32(2).U16(120).U16(340).U8(1),
        PacketBuilder(PARTYPACKETS::SN_MemberMap).U32(2).U16(98),
        PacketBuilder(PARTYPACKETS::SN_ItemGet).U8(0).Skip(3).U32(2).U16(101),
        PacketBuilder(PARTYPACKETS::SN_Leader).U32(2),
        PacketBuilder(PARTYPACKETS::SN_Out).U32(2),
        PacketBuilder(PARTYPACKETS::SN_Out).U32(1),
        PacketBuilder(PARTYSETUPPACKETS::SN_Join).U8(4).Skip(3).U32(9).U32(1).U8(2).Skip(3).Text("Crew"),
        PacketBuilder(PARTYSETUPPACKETS::SA_Leave).U8(0),
    };
    std::vector<PacketBuilder> quests = {
        PacketBuilder(QUESTPACKETS::SN_Start).U16(12),
        PacketBuilder(QUESTPACKETS::SN_Count).U16(12).U8(2).U8(7),
        PacketBuilder(QUESTPACKETS::SN_Count).U16(12).U8(4).U8(7),
        PacketBuilder(QUESTPACKETS::SN_State).U16(12).U8(1),
        PacketBuilder(QUESTPACKETS::SN_Cancel).U16(12).U8(1),
        PacketBuilder(QUESTPACKETS::SN_Finish).U16(12),
        PacketBuilder(QUESTPACKETS::SN_Record).U16(12),
        PacketBuilder(QUESTPACKETS::SN_Delete).U16(12),
        PacketBuilder(QUESTPACKETS::SN_DialogLine).U16(11).U16(2),
    };
    std::vector<PacketBuilder> talks = {
        PacketBuilder(NPCPACKETS::SN_Menu).U32(kNPCActor).U8(5).Bytes(slots, sizeof slots),
        PacketBuilder(NPCPACKETS::SN_Menu).U32(kNPCActor).U8(200).U8(0),
        PacketBuilder(NPCPACKETS::SN_EndTalk),
        PacketBuilder(QUESTPACKETS::SN_Dialog).U32(kNPCActor).U16(11).U16(1),
        PacketBuilder(QUESTPACKETS::SN_Dialog).U32(kNPCActor).U16(11).U16(8),
        PacketBuilder(TELEPORTPACKETS::SN_Open).U16(kNPCIndex).U16(5),
        PacketBuilder(TELEPORTPACKETS::SN_Open).U16(kNPCIndex).U16(66),
        PacketBuilder(TELEPORTPACKETS::SA_Select).U32(0).U16(8).U16(30).U16(40).Skip(2).U32(150),
        PacketBuilder(TELEPORTPACKETS::SA_Select).U32(2).Length(31),
    };
    std::vector<PacketBuilder> bare;
    for (std::uint32_t opcode : kOpcodes)
        bare.emplace_back(opcode);
    return {Joined(party), Joined(quests), Joined(talks), Joined(bare)};
}

} // namespace Fuzz::PartyDialog
