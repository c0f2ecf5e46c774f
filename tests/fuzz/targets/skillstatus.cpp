// The skill, belt, status and stat packets as the game-handler chain takes them, with every
// game-handler family made by the registry and a local player who has learned a skill (in the
// quick slot), carries no status yet and sees a monster that this client controls. Each part of the
// input is one packet: its first byte picks one of the received opcodes of the four features, its
// second byte how many 16 ms steps the tick after it moves the clock on (so that polls and expiries
// come), and its other bytes are the payload from byte 16 on, the packet being exactly that long
// (cut at 1024 bytes); parts are separated by the bytes 0xFF 0xFE 0xFD. Every request sent must
// have a length of 16 to 1024 and an opcode of the catalogue; the destroy-all leaves no member
// behind.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/process.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/gamehandler/status.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/istatus.h"
#include "share/logicobject/article/status/flyweight/container.h"
#include "share/logicobject/article/status/provider.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/support/config/provider.h"
#include "share/packet/catalogue.h"
#include "share/sequence/actor/provider.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/packets.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/tables.h"
#include "tests/support/actor_stubs.h"
#include "tests/support/capturing_sender.h"
#include "tests/support/packet_builder.h"
#include "tests/support/skill_sheets.h"

namespace Fuzz::SkillStatus {

namespace {

namespace Model2 = Framework::ModelCenter::Model2;
using Learned = Framework::Article::ISkill;

constexpr std::uint32_t kOwnId = 0x00010001;
constexpr std::uint32_t kMonsterId = 0x00030003;
constexpr std::uint16_t kStrike = 40;
constexpr std::uint16_t kHaste = 5;
constexpr std::uint8_t kHasteIcon = 12;

// The received opcodes of the skill, belt, status and stat features.
constexpr std::uint32_t kOpcodes[] = {
    SKILLPACKETS::SN_Learn,         SKILLPACKETS::SA_LevelUp,     SKILLPACKETS::SA_SetSlot,       SKILLPACKETS::SA_ClearSlot,
    SKILLPACKETS::SN_Consume,       SKILLPACKETS::SN_FORCESTOP,   SKILLPACKETS::SN_ResetInfo,     SKILLPACKETS::SA_Reset,
    BELTPACKETS::SA_Use,            STATUSPACKETS::SN_Insert,     STATUSPACKETS::SN_Delete,       STATUSPACKETS::SN_IconInsert,
    STATUSPACKETS::SN_IconDelete,   CHARACTERPACKETS::SA_StatPoint,
};

// Effect events that all last 100 ms and play nowhere.
class Events final : public CEventEffect {
public:
    std::uint32_t FireEvent(const EventKey&) override { return 0; }
    void FireEventSecond(const EventKey&) override {}
    void FireEventBetween(const EventKey&, std::uint32_t) override {}
    void FireEventWithValue(const EventKey&, std::uint32_t) override {}
    void FireEventWithTarget(const EventKey&, const std::string&) override {}
    std::optional<std::uint32_t> FindDuration(const EventKey&) const override { return 100; }
    void QueueEvent(const EventKey&, std::uint32_t) override {}
};

// The local player with a learned skill in his quick slot, his actor, and a monster over another
// character, controlled by this client.
class World final : public Model2::IGameUser {
public:
    World()
    {
        TableBuilder();
        auto row = SkillServices::MakeRow(kStrike, Learned::IFlyweight::TYPE_ACTION, 3, 100, 0, 0, 1000, {500});
        row.strName = "Strike";
        row.dwTarget = 1;
        m_Skills.rows.Insert(row);
        Framework::Article::Status::Stock haste;
        haste.wCode = kHaste;
        haste.strName = "Haste";
        haste.byIcon = kHasteIcon;
        haste.bShowIcon = 1;
        m_StatusRows.Insert(haste);
        m_pPC = m_PCs.Create(1, nullptr);
        m_pPC->SetObjectId(kOwnId);
        m_pOther = m_PCs.Create(1, nullptr);
        auto* skills = m_pPC->GetArticleOf<Learned::IManager>();
        Learned* strike = m_Skills.skills.Create(Learned::Word(kStrike, 1));
        if (skills == nullptr || !skills->GetTree()->Add(strike))
            Fail("the fuzz character did not learn his skill");
        skills->GetQuickSlot()->Set({0, 0}, strike);
        skills->GetQuickSlot()->SetCurrentSlot(0);
        auto* own = new StubActor(Model2::AT_PC, kOwnId);
        own->info.creature = m_pPC;
        auto* monster = new StubActor(Model2::AT_MONSTER, kMonsterId);
        monster->info.creature = m_pOther;
        if (!m_Actors.Add(kOwnId, own) || !m_Actors.Add(kMonsterId, monster))
            Fail("the fuzz actors were not filed");
        m_pOwn = own;
        m_Trees.GetControlled()->Insert(kMonsterId, nullptr);
        Register(this);
    }
    ~World() override
    {
        Unregister();
        for (Framework::Creature::IPC* pc : {m_pPC, m_pOther}) {
            pc->Reset();
            m_PCs.Release(1, pc);
        }
    }
    void Init() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Framework::Creature::IPC* GetPC() const override { return m_pPC; }
    Model2::IActor* GetActor() const override { return m_pOwn; }
    std::uint32_t GetId() const override { return kOwnId; }

private:
    Framework::Support::Config::Provider m_Config;
    Framework::Article::Factory::Provider m_Articles;
    SkillServices m_Skills;
    std::unique_ptr<Framework::Article::Status::Factory::Provider> m_pStatuses = std::make_unique<Framework::Article::Status::Factory::Provider>();
    Framework::Article::Status::Flyweight::Container m_StatusRows;
    Framework::Creature::PC::Factory m_PCs;
    Framework::Creature::IPC* m_pPC = nullptr;
    Framework::Creature::IPC* m_pOther = nullptr;
    Model2::Actor::Repository::Provider m_Actors;
    Model2::IActor* m_pOwn = nullptr;
    Framework::Sequence::Actor::Tree::Container m_Trees;
    Events m_Events;
};

// The part of the packet: its opcode's place among kOpcodes, the tick steps, its payload.
std::string Part(const PacketBuilder& packet, std::uint8_t steps = 1)
{
    const auto* at = std::find(std::begin(kOpcodes), std::end(kOpcodes), packet.GetOpcode());
    const std::unique_ptr<Network::PacketBuffer> bytes(packet.Build());
    const std::size_t length = std::min<std::size_t>(packet.GetLength(), Network::kPacketSize);
    return std::string{static_cast<char>(at - std::begin(kOpcodes)), static_cast<char>(steps)} +
           std::string(reinterpret_cast<const char*>(bytes->bytes) + Network::kHeaderSize, length - Network::kHeaderSize);
}

} // namespace

bool Run(std::string_view input)
{
    MessageDrain drain;
    World world;
    CSenderSelector selector;
    CapturingSender& sent = CapturingSender::InstallIn(selector);
    Framework::GameHandler::CreateAll();
    if (Framework::GameHandler::IProcess::ms_pInstance == nullptr)
        Fail("the create-all made no chain");
    std::uint32_t now = 1000000;
    const bool any = TakePayloadParts(input, kOpcodes, [&](CReceivePacketMsg& message, std::uint8_t steps) {
        Framework::GameHandler::IProcess::ms_pInstance->OnMessage(&message);
        now += 16u * steps;
        CTimeMsg tick(16, now, now);
        Framework::GameHandler::IProcess::ms_pInstance->OnMessage(&tick);
    });
    CheckRequests(sent, IsCatalogued, "a request went out with an opcode outside the catalogue");
    Framework::GameHandler::DestroyAll();
    if (Framework::GameHandler::IProcess::ms_pInstance != nullptr || Framework::GameHandler::IStatus::IUIHandler::ms_pInstance != nullptr ||
        Framework::GameHandler::ISkill::IHandler::ms_pInstance != nullptr)
        Fail("the destroy-all left a member behind");
    return any;
}

Seeds MakeSeeds()
{
    const auto status = [](std::uint32_t end) { return PacketBuilder(STATUSPACKETS::SN_Insert).U16(kHaste).U16(0).U32(0).U32(end); };
    const auto icon = [](std::uint32_t opcode, std::uint32_t actor) {
        return std::move(PacketBuilder(opcode).U32(actor).I32(345).F32(2.5f).U8(70).U8(80).U8(kHasteIcon));
    };
    return {
        // A status that expires after a poll, one deleted, one without a row, a record cut short, and
        // one by its index alone.
        JoinParts({Part(status(1000000 + 1200)), Part(icon(STATUSPACKETS::SN_IconInsert, kMonsterId), 70), Part(status(0), 10),
              Part(PacketBuilder(STATUSPACKETS::SN_Delete).U16(kHaste)), Part(PacketBuilder(STATUSPACKETS::SN_Insert).U16(9).U16(0).U32(0).U32(5)),
              Part(PacketBuilder(STATUSPACKETS::SN_Insert).U16(kHaste).U16(0)), Part(PacketBuilder(STATUSPACKETS::SN_Insert).U16(kHaste))}),
        // Icons on the monster, the player and an unknown actor, and one cut before its number.
        JoinParts({Part(icon(STATUSPACKETS::SN_IconInsert, kOwnId)), Part(icon(STATUSPACKETS::SN_IconDelete, kOwnId)),
              Part(icon(STATUSPACKETS::SN_IconInsert, 0x0badbad0)), Part(icon(STATUSPACKETS::SN_IconDelete, kMonsterId), 63),
              Part(PacketBuilder(STATUSPACKETS::SN_IconInsert).U32(kMonsterId).I32(345).F32(2.5f).U8(70).U8(80))}),
        // The skill answers and notices, each also cut short.
        JoinParts({Part(PacketBuilder(SKILLPACKETS::SA_SetSlot).U8(0)), Part(PacketBuilder(SKILLPACKETS::SA_ClearSlot).U8(1)),
              Part(PacketBuilder(SKILLPACKETS::SA_SetSlot)), Part(PacketBuilder(SKILLPACKETS::SN_FORCESTOP).U8(2)),
              Part(PacketBuilder(SKILLPACKETS::SN_ResetInfo).U32(0).U32(700).U8(3)), Part(PacketBuilder(SKILLPACKETS::SN_ResetInfo).U32(0).U32(700)),
              Part(PacketBuilder(SKILLPACKETS::SA_Reset).U32(1234).U8(0)), Part(PacketBuilder(SKILLPACKETS::SA_Reset).U32(5).U8(3)),
              Part(PacketBuilder(SKILLPACKETS::SA_LevelUp).U32(0))}),
        // The belt's answers from a belt place and from the bag, one cut short, and the stat answers.
        JoinParts({Part(PacketBuilder(BELTPACKETS::SA_Use).U32(0).U16(15)), Part(PacketBuilder(BELTPACKETS::SA_Use).U32(1).U32(0).U8(0).U8(0)),
              Part(PacketBuilder(BELTPACKETS::SA_Use).U16(0)), Part(PacketBuilder(CHARACTERPACKETS::SA_StatPoint).U32(0)),
              Part(PacketBuilder(CHARACTERPACKETS::SA_StatPoint).U16(0))}),
    };
}

} // namespace Fuzz::SkillStatus
