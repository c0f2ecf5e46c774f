/*
 * Sends the developer requests, handles the level-up answer and runs the "/dev" chat command. A
 * request is laid out by offset in a buffer from Request::Begin, whose length argument leaves out
 * the 16-byte header, and goes out through Request::Send. The dummy commands fill the same kind of
 * buffer but post it to the kernel as a received packet, so the server is not asked for the actor.
 * Provider owns the net handler and the command, and hands its messages to the net handler. The
 * command remembers the id and place of its one dummy between calls.
 */
#include "module/gamehandler/developer/provider.h"

#include <algorithm>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/gamehandler/minimap.h"
#include "module/gamehandler/request.h"
#include "module/modelcenter/message/systemmsg.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/modelcenter/model2/message/usermsg.h"
#include "module/network/packet.h"
#include "module/system/util/util.h"
#include "share/logicobject/creature/monster/iflyweight.h"
#include "share/logicobject/creature/npc/iflyweight.h"
#include "share/logicobject/creature/servant/iflyweight.h"
#include "share/packet/catalogue.h"
#include "share/packet/position.h"

namespace Framework::GameHandler::Developer {

namespace {

// The position in its 6-byte wire form at the offset.
void PutPosition(Network::PacketBuffer& packet, std::uint32_t at, float x, float y)
{
    Packet::EncodePosition(x, y, 0.0f).Write(packet.bytes + at);
}

} // namespace

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || message->GetType() != CReceivePacketMsg::kType)
        return false;
    const auto& packet = *static_cast<const CReceivePacketMsg*>(message);
    if (packet.m_dwOpcode != DEVELOPERPACKETS::SA_LevelUp)
        return false;
    // The 20 bytes include the 4-byte level at 16. A shorter packet is still taken, since its
    // opcode belongs to this handler.
    const Framework::ModelCenter::Model2::Event::PacketView view(packet, 20);
    if (!view)
        return true;
    const std::uint32_t level = view.U32(16);
    // The message holds the level in one byte, so it is capped, not wrapped: 300 is posted as 255,
    // where a plain cast would give 44. The chat line below still shows 300.
    PostMessageToKernel(new ::Model::Message::User::LevelUp(static_cast<std::uint8_t>(std::min<std::uint32_t>(level, 0xFF))));
    if (IChat::IUIHandler::ms_pInstance != nullptr)
        IChat::IUIHandler::ms_pInstance->AddLine(IChat::kSystemLine, Util::Format("Debug LevelUp %u OK", level));
    return true;
}

Provider::Provider()
    : m_pNetHandler(std::make_unique<NetHandler>()), m_Command(std::make_unique<Chat::Command::Developer>())
{
    // Comes last, so that the instance can be reached only once both members exist.
    Register(this);
}

Provider::~Provider() { Unregister(); }

bool Provider::OnMessage(Framework::System::IMessage* message) { return m_pNetHandler->OnMessage(message); }

void Provider::DropItem(float x, float y, const std::array<std::uint8_t, 40>& block)
{
    // 48 bytes after the header make 64: the position takes 16 to 21 and the 40-byte block 24 to
    // 63.
    Network::PacketBuffer* request = Request::Begin(DEVELOPERPACKETS::CQ_DropItem, 48);
    PutPosition(*request, 16, x, y);
    std::copy(block.begin(), block.end(), request->bytes + 24);
    Request::Send(request);
}

void Provider::DropMoney(float x, float y, std::uint32_t value)
{
    Network::PacketBuffer* request = Request::Begin(DEVELOPERPACKETS::CQ_DropMoney, 12);
    PutPosition(*request, 16, x, y);
    Network::PutU32(*request, 24, value);
    Request::Send(request);
}

void Provider::PlaceValue(float x, float y, std::uint16_t value)
{
    // The value comes first here and takes 16 and 17, so the position follows at 18 without a gap
    // and ends the 24-byte packet.
    Network::PacketBuffer* request = Request::Begin(DEVELOPERPACKETS::CQ_PlaceValue, 8);
    Network::PutU16(*request, 16, value);
    PutPosition(*request, 18, x, y);
    Request::Send(request);
}

void Provider::LevelUp(std::uint32_t value)
{
    Network::PacketBuffer* request = Request::Begin(DEVELOPERPACKETS::CQ_LevelUp, 4);
    Network::PutU32(*request, 16, value);
    Request::Send(request);
}

} // namespace Framework::GameHandler::Developer

namespace Framework::GameHandler::Chat::Command {

namespace {

// The 20-byte removal of the actor.
constexpr std::uint32_t kRemovalPayload = 4;
// The appearance packets' lengths without the header.
constexpr std::uint32_t kMonsterPayload = 52;
// Filled exactly by id, index and position: 4 + 2 + 6 = 12.
constexpr std::uint32_t kNPCPayload = 12;
constexpr std::uint32_t kServantPayload = 56;
// Where the monster's and the servant's action records start.
constexpr std::uint32_t kMonsterRecordAt = 32;
// A record takes 12 bytes (time 4, position 6, action 1, type 1), so this one covers 36 to 47 of
// the 72-byte packet.
constexpr std::uint32_t kServantRecordAt = 36;

// Run tests for these same words, so a word added here needs its branch there.
Prefixed::Help DeveloperHelp()
{
    return {
        {"dummymon", "/DEV DUMMYMON [Monster Index]"},
        {"dummynpc", "/DEV DUMMYNPC [NPC Index]"},
        {"dummysrv", "/DEV DUMMYSRV [Servant Index]"},
        {"openconsole", "/DEV OPENCONSOLE"},
    };
}

// Posts the buffer (from Request::Begin, which fills the header) as a packet received from the
// server, so that the game model handles it like one.
void PostReceived(Network::PacketBuffer* packet) { PostMessageToKernel(new CReceivePacketMsg(Network::PacketHeader::GetOpcode(*packet), packet)); }

// The standing action record at the offset: the header's server time, the position, action 0,
// record type 1; its other bytes stay 0.
void PutStanding(Network::PacketBuffer& packet, std::uint32_t at, float x, float y)
{
    // Read back from the packet's own header, so Request::Begin must have filled it before.
    Network::PutU32(packet, at, Network::PacketHeader::GetTime(packet));
    Framework::GameHandler::Developer::PutPosition(packet, at + 4, x, y);
    packet.bytes[at + 10] = 0;
    packet.bytes[at + 11] = 1;
}

bool HasRow(std::uint16_t index, bool monster, bool npc)
{
    if (monster) {
        auto* rows = Framework::Creature::Monster::IFlyweight::IContainer::ms_pInstance;
        return rows != nullptr && rows->Find(index) != nullptr;
    }
    if (npc) {
        auto* rows = Framework::Creature::NPC::IFlyweight::IContainer::ms_pInstance;
        return rows != nullptr && rows->Find(index) != nullptr;
    }
    // Neither flag set means a servant. As with the other kinds, a missing table counts as having
    // no row, and the spawn is refused.
    auto* rows = Framework::Creature::Servant::IFlyweight::IContainer::ms_pInstance;
    return rows != nullptr && rows->Find(index) != nullptr;
}

} // namespace

Developer::Developer() : Prefixed("/dev", DeveloperHelp()) {}

Developer::~Developer() { RemoveDummy(); }

bool Developer::Run(const std::string& word, const Arguments& arguments)
{
    if (word == "dummymon")
        return Spawn(Kind::Monster, arguments);
    if (word == "dummynpc")
        return Spawn(Kind::NPC, arguments);
    if (word == "dummysrv")
        return Spawn(Kind::Servant, arguments);
    if (word == "openconsole") {
        PostMessageToKernel(new Framework::Model::Message::System::OpenConsole());
        return true;
    }
    return false;
}

void Developer::RemoveDummy()
{
    if (m_nDummyId == -1)
        return;
    Network::PacketBuffer* removal = Request::Begin(ACTIONPACKETS::SN_Leave, kRemovalPayload);
    Network::PutU32(*removal, Request::kPayloadAt, static_cast<std::uint32_t>(m_nDummyId));
    PostReceived(removal);
    // Cleared so that a second call, such as the destructor's after a removal, posts nothing.
    m_nDummyId = -1;
}

bool Developer::Spawn(Kind kind, const Arguments& arguments)
{
    if (arguments.empty())
        return false;
    const int number = Util::ToIntClamped(arguments[0]);
    // Tested before the narrowing to 16 bits, which would turn 65537 into row 1.
    if (number < 0 || number > 0xFFFF)
        return false;
    const auto index = static_cast<std::uint16_t>(number);
    // The argument checks come before the removal below, so a wrong index leaves the live dummy
    // standing.
    if (!HasRow(index, kind == Kind::Monster, kind == Kind::NPC))
        return false;
    // The place is read only while no dummy lives; later dummies reuse it. This has to run before
    // RemoveDummy, which sets the id to -1: after it the test would always hold, and each dummy
    // would appear at the player's current place.
    if (m_nDummyId == -1) {
        const IMinimap::IUIHandler* map = IMinimap::IUIHandler::ms_pInstance;
        Framework::ModelCenter::Model2::IActor* player = map != nullptr ? map->GetPlayerActor() : nullptr;
        const Platform::Vector2 at = player != nullptr ? player->GetPosition() : Platform::Vector2{};
        m_fDummyX = at.x;
        m_fDummyY = at.y;
    }
    // Posts the old dummy's leave packet before the new one's enter packet.
    RemoveDummy();
    IIDFactory* ids = IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetIDFactory() : nullptr;
    const std::uint32_t id = ids != nullptr ? ids->Generate(0, __FILE__, __LINE__) : 0;
    // 0 means that no id was to be had. The old dummy is already removed by then, and the command
    // still counts as done, with m_nDummyId left at -1.
    if (id == 0)
        return true;
    m_nDummyId = static_cast<std::int32_t>(id);
    Network::PacketBuffer* packet = nullptr;
    switch (kind) {
    case Kind::Monster:
        packet = Request::Begin(MONSTERPACKETS::SN_Enter, kMonsterPayload);
        Network::PutU32(*packet, 16, id);
        Network::PutU16(*packet, 20, index);
        Network::PutU32(*packet, 24, 1);
        PutStanding(*packet, kMonsterRecordAt, m_fDummyX, m_fDummyY);
        break;
    case Kind::NPC:
        packet = Request::Begin(NPCPACKETS::SN_Enter, kNPCPayload);
        Network::PutU32(*packet, 16, id);
        Network::PutU16(*packet, 20, index);
        Framework::GameHandler::Developer::PutPosition(*packet, 22, m_fDummyX, m_fDummyY);
        break;
    case Kind::Servant:
        packet = Request::Begin(SERVANTPACKETS::SN_Enter, kServantPayload);
        // This extra leading field moves the others 4 bytes further than in the monster packet:
        // the id to 20, the index to 24 and the record to 36.
        Network::PutU32(*packet, 16, 0xFFFFFFFF);
        Network::PutU32(*packet, 20, id);
        Network::PutU16(*packet, 24, index);
        Network::PutU32(*packet, 28, 1);
        PutStanding(*packet, kServantRecordAt, m_fDummyX, m_fDummyY);
        break;
    }
    PostReceived(packet);
    return true;
}

} // namespace Framework::GameHandler::Chat::Command
