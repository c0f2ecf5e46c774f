/*
 * Applies the server's world packets to the client's actors and posts the model messages that
 * follow from them. Handle finds the opcode in kHandlers and runs its handler only on a view that
 * reaches the entry's end; the action broadcast has a branch of its own because its length depends
 * on its action type. Handlers that make creatures share one path: check that the id is free,
 * lease a logic object, fill it, let the factory build the actor, and Register it. EnterPC is the
 * separate way in for characters that the enter queue has assembled. Services are reached through
 * instance pointers that may be null.
 */
#include "module/gamehandler/guild.h"
#include "module/gamehandler/servant.h"
#include "module/modelcenter/model2/event/eventhandler/worldpackets.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/logmanager.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/model2/actor/factory/actorfactory.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/iactorstate.h"
#include "module/modelcenter/model2/actor/localplayer.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/actor/state/states.h"
#include "module/modelcenter/model2/event/eventhandler/enterqueue.h"
#include "module/modelcenter/model2/event/eventhandler/networkeventhandler.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/modelcenter/model2/gamefield/mapopen.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/model2/holder/holder.h"
#include "module/modelcenter/model2/message/actormsg.h"
#include "module/modelcenter/model2/message/noticemsg.h"
#include "module/modelcenter/model2/message/usermsg.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/itemrecord.h"
#include "share/logicobject/creature/iminipc.h"
#include "share/logicobject/creature/imonster.h"
#include "share/logicobject/creature/inpc.h"
#include "share/logicobject/creature/iservant.h"
#include "share/logicprocess/perform/character.h"
#include "share/packet/actionpacket.h"
#include "share/packet/catalogue.h"
#include "share/packet/sector.h"
#include "share/sequence/idirector.h"

namespace Framework::ModelCenter::Model2::Event::EventHandler::WorldPackets {

namespace {

using Actor::IsLocalPlayer;
using Actor::ServerNow;
using Actor::TimeAhead;

// The opcodes handled here.
enum Opcode : std::uint32_t {
    kItemEnter = ITEMPACKETS::SN_Enter,
    kMoneyEnter = MONEYPACKETS::SN_Enter,
    kMonsterEnter = MONSTERPACKETS::SN_Enter,
    kNPCEnter = NPCPACKETS::SN_Enter,
    kShapeChange = SHAPEPACKETS::SN_Change,
    kLevelUp = POINTPACKETS::SN_LevelUp,
    kPointChange = POINTPACKETS::SN_Point,
    kExperienceUp = POINTPACKETS::SN_Experience,
    kActionBroadcast = ACTIONPACKETS::Action,
    kMonsterControl = ACTIONPACKETS::SN_MonsterControl,
    kCreaturesLeave = ACTIONPACKETS::SN_Leave,
    kMapChange = MAPPACKETS::SN_MapChange,
    kServantEnter = SERVANTPACKETS::SN_Enter,
    kServantSummonEffect = SERVANTPACKETS::SN_Points,
    kRemoteEnter = 0x06020000,
};

// The remote attack's time-out report.
constexpr std::uint32_t kRemoteTimeOutOpcode = ACTORPACKETS::CN_RemoteTimeOut;
// How old a servant's death or leave and a remote attack may be and still be shown.
constexpr std::uint32_t kServantRecordAge = 60000;
// In server milliseconds: 30 seconds here, 60 seconds for the servant's limit above.
constexpr std::uint32_t kRemoteRecordAge = 30000;
// The effect event kinds: a status shown on an actor, and a creature's appearance.
constexpr std::int32_t kStatusEvent = 19;
constexpr std::int32_t kAppearanceEvent = 25;
// The statuses an enter packet carries.
constexpr std::uint32_t kStatusCount = 8;

void LogLevel2(const std::string& text)
{
    if (IDriverKernel::ms_pInstance != nullptr && IDriverKernel::ms_pInstance->GetLogManager() != nullptr)
        IDriverKernel::ms_pInstance->GetLogManager()->Log(2, text);
}

void PrintConsole(const std::string& text)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->PrintConsole(text);
}

IActor::IRepository* Actors() { return IActor::IRepository::ms_pInstance; }

// Without a repository every id looks free; Register then deletes the new actor instead of
// entering it.
IActor* FindActor(std::uint32_t id) { return Actors() != nullptr ? Actors()->Find(id) : nullptr; }

// True, with the "New Enter" report, when an actor of the id is registered already: nothing of the
// new one is made.
bool EnteredBefore(std::uint32_t id, const char* kind)
{
    if (FindActor(id) == nullptr)
        return false;
    LogLevel2(Util::Format("New Enter : %s( %08X )", kind, id));
    return true;
}

// Enters the new actor (null: nothing was made) and answers it, or null when it was not entered.
// The id was free when the packet was read and nothing registers meanwhile, so a refused actor
// touches no registered one and is only deleted.
IActor* Register(std::uint32_t id, IActor* actor, const char* kind)
{
    // Covers both failures at once, since deleting a null pointer does nothing.
    if (actor == nullptr || Actors() == nullptr) {
        delete actor;
        return nullptr;
    }
    // The repository owns the actor only after Add succeeds. After a refusal it still belongs to
    // this function, so it is deleted and the caller gets null, which tells it to skip all further
    // setup.
    if (!Actors()->Add(id, actor)) {
        LogLevel2(Util::Format("New Enter : %s( %08X )", kind, id));
        delete actor;
        return nullptr;
    }
    return actor;
}

// Takes the four bytes as a float's bit pattern. Converting the integer would give its numeric
// value instead: the bits 0x3F800000 must become 1.0, not 1065353216.0. The copy through memcpy
// does this without breaking the aliasing rules.
float FloatAt(const PacketView& view, std::uint32_t at)
{
    const std::uint32_t bits = view.U32(at);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

IActorFactory* Factory() { return IActorFactory::ms_pInstance; }

// Answers 0 when there is no connection.
std::uint16_t MapId() { return Model::IConnect::ms_pInstance != nullptr ? Model::IConnect::ms_pInstance->GetMapId() : 0; }

// A logic object taken from its pool, given back unless handed on.
template <typename Creature>
class Leased {
public:
    // The pointer stays null when there is no factory or the pool gives nothing, so users test
    // Get() before they open the object.
    Leased()
        : m_pCreature(Creature::IFactory::ms_pInstance != nullptr ? Creature::IFactory::ms_pInstance->Create(1, nullptr)
                                                                   : nullptr)
    {
    }
    // Lets the enter handlers return early, for example on an unknown type, without leaking the
    // object. It goes back with the same first argument, 1, that Create was given.
    ~Leased()
    {
        if (m_pCreature != nullptr)
            Creature::IFactory::ms_pInstance->Release(1, m_pCreature);
    }
    // A copy would give the same object back twice.
    Leased(const Leased&) = delete;
    Leased& operator=(const Leased&) = delete;

    Creature* Get() const { return m_pCreature; }
    // Hands ownership on and leaves the lease empty, so the destructor then does nothing. Get()
    // answers null from here on; whatever is needed from the object must be read before, or
    // through the new actor afterwards.
    Creature* Release() { return std::exchange(m_pCreature, nullptr); }

private:
    Creature* m_pCreature;
};

// Adds the statuses of an enter packet to the logic object and plays their events on the actor.
void ShowStatuses(std::uint32_t id, Framework::ICreature* creature, const std::uint8_t* statuses)
{
    // A status byte of 0 is an empty slot: the bytes 5, 0, 7 give two statuses, not three. The
    // caller must supply kStatusCount bytes. With a null creature no icon is added, but the events
    // still play for the id.
    for (std::uint32_t i = 0; i < kStatusCount; ++i) {
        if (statuses[i] == 0)
            continue;
        if (creature != nullptr)
            Framework::Perform::AddStatusIcon(*creature, statuses[i]);
        PlayEventEffect(kStatusEvent, statuses[i], 0, 2, id);
    }
}

// Null when the actor, its info or its logic object is missing, which ShowStatuses accepts.
Framework::ICreature* LogicOf(IActor* actor)
{
    return actor != nullptr && actor->GetInfo() != nullptr ? actor->GetInfo()->GetLogicCreature() : nullptr;
}

// The first point value, the regeneration clock and the action of a new monster or servant.
void PrepareCreature(Framework::ICreature& creature, std::uint32_t id, std::int32_t point,
                     const Packet::ActionRecord& record)
{
    // Runs before the factory receives the creature, so the actor is built on a logic object that
    // already has its id, points and action. A creature without a point manager or an action just
    // skips that part.
    if (auto* points = creature.GetArticleOf<Framework::Article::IPoint::IManager>()) {
        points->GetValue()->SetHP(static_cast<float>(point));
        // The regeneration clock starts now, at the moment the point value was set, so no time
        // before the entry counts.
        points->SetLastRegen(ServerNow());
    }
    creature.SetObjectId(id);
    auto* actions = creature.GetArticleOf<Framework::Article::IAction::IManager>();
    if (actions != nullptr && actions->GetAction() != nullptr)
        actions->GetAction()->SetAction(record);
}

void SetRegeneration(IActor* actor, float rate)
{
    // Does nothing for a null actor or for a state that is not a creature's.
    if (auto* state = actor != nullptr ? dynamic_cast<Actor::State::CCreatureState*>(actor->GetState()) : nullptr)
        state->SetRegeneration(rate);
}

// A position and facing of the 5-byte wire position at the offset.
struct Placed {
    Platform::Vector2 position;
    Platform::Vector2 facing;
};

// Reads two 16-bit values and one byte: at offset 20 these are bytes 20 to 24. The decoded yaw is
// turned into a direction vector, the form in which the factory takes a facing.
Placed PlacedAt(const PacketView& view, std::uint32_t at)
{
    const Packet::Position decoded = Packet::DecodePosition(Packet::WirePosition{view.U16(at), view.U16(at + 2), view.U8(at + 4)});
    return {{decoded.fX, decoded.fY}, Math::DirectionFromYaw(decoded.fDirection)};
}

// True when the record's time lies before now by more than the age.
bool OlderThan(const Packet::ActionRecord& record, std::uint32_t age)
{
    // Positive when the record lies in the past. The sign is tested before the cast because a
    // record ahead of now would otherwise turn into a huge age. The limit itself still passes:
    // with an age of 30000, a record 30000 old is accepted and one 30001 old is not.
    const std::int32_t ahead = TimeAhead(ServerNow(), record.GetTime());
    return ahead > 0 && static_cast<std::uint32_t>(ahead) > age;
}

void ItemEnter(const PacketView& view)
{
    const std::uint32_t id = view.U32(16);
    if (EnteredBefore(id, "Item") || Factory() == nullptr)
        return;
    const Placed placed = PlacedAt(view, 20);
    Framework::Article::ItemRecord record;
    // Only the item's index comes from the packet; the rest of the record keeps its defaults.
    record.wIndex = view.U16(26);
    Register(id, Factory()->CreateItem(id, placed.position, placed.facing, record), "Item");
}

void MoneyEnter(const PacketView& view)
{
    const std::uint32_t id = view.U32(16);
    if (EnteredBefore(id, "Money") || Factory() == nullptr)
        return;
    const Placed placed = PlacedAt(view, 20);
    // The money's time is the one in the packet's header, not the time at which the packet is
    // handled, which may be later for a queued packet.
    const std::uint32_t time = Network::PacketHeader::GetTime(view.GetPacket());
    Register(id, Factory()->CreateMoney(id, time, placed.position, placed.facing, view.U32(28)), "Money");
}

void MonsterEnter(const PacketView& view)
{
    const std::uint32_t id = view.U32(16);
    if (EnteredBefore(id, "Monster") || Factory() == nullptr)
        return;
    Leased<Framework::Creature::IMonster> monster;
    const std::uint16_t type = view.U16(20);
    // A type that cannot be opened for the current map makes no actor; the lease gives the object
    // back on return.
    if (monster.Get() == nullptr || !monster.Get()->Open(MapId(), type)) {
        LogLevel2(Util::Format("Unknown Monster : %u( %08X )", type, id));
        return;
    }
    PrepareCreature(*monster.Get(), id, view.I32(24), view.Record(32));
    // The lease is empty after this line, so the code below reaches the logic object through the
    // actor.
    IActor* actor = Register(id, Factory()->CreateMonster(id, monster.Release()), "Monster");
    if (actor == nullptr)
        return;
    // Regeneration and statuses need an entered actor, so they wait until Register has succeeded.
    // The eight statuses at 57 end at 65, the end that the table requires for this packet.
    SetRegeneration(actor, FloatAt(view, 28));
    ShowStatuses(id, LogicOf(actor), view.Bytes(57, kStatusCount));
}

void NPCEnter(const PacketView& view)
{
    const std::uint32_t id = view.U32(16);
    if (EnteredBefore(id, "NPC") || Factory() == nullptr)
        return;
    Leased<Framework::Creature::INPC> npc;
    Framework::Creature::INPC::NPCRecord record;
    // The NPC is opened from the whole record, not from a type alone as a monster is, so these
    // fields are filled in before Open.
    record.wIndex = view.U16(20);
    record.wX = view.U16(22);
    record.wY = view.U16(24);
    record.wValue = view.U16(26);
    if (npc.Get() == nullptr || !npc.Get()->Open(MapId(), record))
        return;
    // Set before Release empties the lease. An NPC gets neither points nor an action here, so
    // PrepareCreature is not used.
    npc.Get()->SetObjectId(id);
    Register(id, Factory()->CreateNPC(id, npc.Release()), "NPC");
}

void ShapeChange(const PacketView& view)
{
    const std::uint32_t id = view.U32(16);
    // A shape change that names the local player is dropped here.
    if (IsLocalPlayer(id))
        return;
    auto* shape = new Model::Message::Actor::ChangeShape(id);
    if (const std::uint8_t* appearance = view.Bytes(20, sizeof shape->m_byAppearance))
        std::copy(appearance, appearance + sizeof shape->m_byAppearance, shape->m_byAppearance);
    shape->m_wValue = view.U16(52);
    shape->m_byClass = view.U8(54);
    shape->m_byValue = view.U8(55);
    shape->m_wValueA = view.U16(56);
    shape->m_wValueB = view.U16(58);
    // The name begins at 60, just where the table's required length ends, so only the fields
    // before it are certain to be present. Text gets kNameRoom as its limit to keep the copy
    // within the message's name field.
    const std::string name = view.Text(60, Model::Message::Actor::ChangeShape::kNameRoom);
    std::copy(name.begin(), name.end(), shape->m_szName);
    PostMessageToKernel(shape);
}

// The message goes out for whichever actor rose a level; the guild window is told only about the
// local player.
void LevelUp(const PacketView& view)
{
    const std::uint32_t id = view.U32(16);
    PostMessageToKernel(new CActorLevelUpMsg(id));
    if (IsLocalPlayer(id) && Framework::GameHandler::IGuild::IUIHandler::ms_pInstance != nullptr)
        Framework::GameHandler::IGuild::IUIHandler::ms_pInstance->NotifyLevelUp();
}

void PointChange(const PacketView& view)
{
    const std::uint32_t id = view.U32(16);
    const std::uint8_t kind = view.U8(20);
    const std::uint32_t value = view.U32(24);
    const std::uint32_t maximum = view.U32(28);
    // Posted for the local player too, who then gets a second message that updates the user's own
    // points.
    PostMessageToKernel(new CChangePointMsg(id, kind, value, maximum));
    if (!IsLocalPlayer(id))
        return;
    // The casts match the %d in the format and print the values as signed: 0xFFFFFFFF shows as -1.
    PrintConsole(Util::Format("ChangePointPacket : %d %d", static_cast<std::int32_t>(value), static_cast<std::int32_t>(maximum)));
    PostMessageToKernel(new CUpdateUserPCPointMsg(value, maximum, kind));
}

// No actor id is read: the value at 16 goes straight into a message for the user.
void ExperienceUp(const PacketView& view) { PostMessageToKernel(new Model::Message::User::ExpUp(view.U32(16))); }

void ActionBroadcast(const CReceivePacketMsg& message, const PacketView& view)
{
    const std::uint32_t id = view.U32(Packet::Action::kActorIdAt);
    // The type is read before the record because it decides how long the record is. Handle has
    // only checked the part common to all types, so a second view checks the full length before
    // Record is called.
    const auto type = static_cast<Packet::ActionType>(view.U8(Packet::Action::kRecordAt + Packet::ActionRecord::kTypeAt));
    const std::uint32_t length = Packet::ActionRecord::GetLength(type);
    // A record that runs past the packet is malformed (and reported by its own view).
    if (length != 0 && !PacketView(message, Packet::Action::kRecordAt + length))
        return;
    // A packet that ends at or before the text's offset carries no text. The bubble message is
    // still posted, with an empty string, and also for a type whose record length is 0.
    const std::string text = view.GetLength() > Packet::Action::kTextAt ? view.Text(Packet::Action::kTextAt) : std::string();
    PostMessageToKernel(new Framework::GameHandler::Message::Chat::BubbleDesc(id, text));
    // A type without a record length has no action to apply, so the bubble is all it brings.
    if (length == 0)
        return;
    const Packet::ActionRecord record = view.Record(Packet::Action::kRecordAt);
    const bool local = IsLocalPlayer(id);
    switch (type) {
    case Packet::ActionType::DEFEAT:
    case Packet::ActionType::DEAD:
        // Their effects come with the battle results.
        break;
    case Packet::ActionType::OPENMARKET:
    case Packet::ActionType::CLOSEMARKET:
        // Unlike the default case, this one posts the action for the local player as well and then
        // interrupts its prediction with the same record.
        PostMessageToKernel(new Model::Message::Actor::Action(id, record));
        if (local)
            CNetworkEventHandler::ApplyActorRule(id, record);
        break;
    default:
        // The local player predicts its own actions.
        if (!local)
            PostMessageToKernel(new Model::Message::Actor::Action(id, record));
        break;
    }
    // Reached for each type that has a record, including the two whose action is not posted above.
    if (Framework::Sequence::IDirector::ms_pInstance != nullptr)
        Framework::Sequence::IDirector::ms_pInstance->Wake(id);
}

void MonsterControl(const PacketView& view)
{
    const std::uint32_t controller = view.U32(16);
    const std::uint32_t id = view.U32(20);
    // False when the control went to somebody else. The handler still runs to its end then,
    // because this client may have controlled the monster until now and must give it up.
    const bool mine = IsLocalPlayer(controller);
    IActor* monster = FindActor(id);
    if (monster == nullptr) {
        Util::NullLog("-----------------------------------");
        Util::NullLog("-- Unhandled Monster Control Packet Received");
        Util::NullLog("-----------------------------------");
        return;
    }
    // An id that belongs to another kind of actor is only logged; its control flags stay as they
    // are.
    if (monster->GetKind() != AT_MONSTER) {
        Util::NullLog(Util::Format("%X Controlled by %X", id, controller));
        return;
    }
    if (Actor::IActorState* state = monster->GetState()) {
        // The sector applies to any actor state, the two speeds only to a creature's state.
        state->SetSector(view.U16(24));
        if (auto* creature = dynamic_cast<Actor::State::CCreatureState*>(state)) {
            creature->SetAttackSpeed(view.U8(26));
            creature->SetMoveSpeed(view.U8(27));
        }
    }
    // The actor and its AI each keep a flag, and both must agree: ApplyActorRule asks the AI's
    // flag before it drops an unsent hit.
    monster->SetControlled(mine);
    if (IActor::IAI* ai = monster->GetAI())
        ai->SetControlled(mine);
}

void ForgetServant(std::uint32_t id)
{
    IGameUser* user = IGameUser::ms_pInstance;
    // An id of 0 stands for no servant, so it must not match a user who has none. An id other than
    // the current servant's changes nothing.
    if (user == nullptr || id == 0 || user->GetServant() != id)
        return;
    user->SetServant(0);
    if (Framework::GameHandler::IServant::IUIHandler::ms_pInstance != nullptr)
        Framework::GameHandler::IServant::IUIHandler::ms_pInstance->Hide();
}

// The creatures that leave the view go; the local player is never one of them (a list that names
// it is reported, and its other ids are taken).
void CreaturesLeave(const PacketView& view)
{
    // The number of ids follows from the packet's length, which is why the table requires only 16
    // bytes for this packet.
    const std::uint32_t count = Packet::SectorIdList::GetCount(view.GetLength());
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::uint32_t id = Packet::SectorIdList::GetId(view.GetPacket(), index);
        if (IsLocalPlayer(id)) {
            Util::FormatDebug("SN_Leave names the player's own id %X: the player stays", static_cast<unsigned>(id));
            continue;
        }
        // The leave message is posted only when the repository had no such actor to remove, or
        // when there is no repository.
        if (Actors() == nullptr || !Actors()->Remove(id))
            PostMessageToKernel(new CCreatureLeaveMsg(id));
        // Runs whether or not an actor was removed, so the user's servant and its window are
        // cleared even if the servant was never registered here.
        ForgetServant(id);
    }
}

void MapChange(const PacketView& view)
{
    // A value of 1 in the first field ends the handling: no change is posted.
    if (view.U32(16) == 1)
        return;
    // Checked before posting, so a map that is not listed never reaches the state message.
    if (!GameField::IsListedMap(view.U16(20))) {
        Util::FormatDebug("SN_MapChange refused: map %u is not in the map list", static_cast<unsigned>(view.U16(20)));
        return;
    }
    PostMessageToKernel(new Model::Message::State::ChangeMap(view.U16(20), view.U16(22), view.U16(24)));
}

// The summon effect of a servant's table row.
struct SummonEffect {
    // All fields stay 0 when a servant has no table row. ServantSummonEffect takes a 0 in first or
    // second as nothing to start.
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    std::uint32_t duration = 0;
    std::uint16_t model = 0;
};

SummonEffect SummonEffectOf(const Framework::Creature::IServant* servant)
{
    const Framework::Creature::Servant::Stock* stock = servant != nullptr ? servant->GetStock() : nullptr;
    if (stock == nullptr)
        return {};
    return {stock->wValue151, stock->wValue152, static_cast<std::uint32_t>(stock->nValue153), stock->wValue154};
}

void ServantEnter(const PacketView& view)
{
    const std::uint32_t master = view.U32(16);
    const std::uint32_t id = view.U32(20);
    // The record is read before anything is made because its type and time can rule the servant
    // out.
    const Packet::ActionRecord record = view.Record(36);
    const Packet::ActionType type = record.GetType();
    // Age matters only for a servant that is dead or leaving; with another action it is made
    // however old the record is.
    if ((type == Packet::ActionType::DEAD || type == Packet::ActionType::LEAVE) && OlderThan(record, kServantRecordAge))
        return;
    if (EnteredBefore(id, "Servant") || Factory() == nullptr)
        return;
    Leased<Framework::Creature::IServant> servant;
    const std::uint16_t kind = view.U16(24);
    if (servant.Get() == nullptr || !servant.Get()->Open(MapId(), kind)) {
        LogLevel2(Util::Format("Unknown Servant : %u( %08X )", kind, id));
        return;
    }
    PrepareCreature(*servant.Get(), id, view.I32(28), record);
    // Taken from the servant while the lease still holds it, since Release in the next statement
    // empties the lease.
    const std::uint16_t model = SummonEffectOf(servant.Get()).model;
    IActor* actor = Register(id, Factory()->CreateServant(id, master, servant.Release()), "Servant");
    if (actor == nullptr)
        return;
    // Plays only after the actor is registered, as the event refers to it by id.
    PlayEventEffect(kAppearanceEvent, 2, 1, model, id);
    SetRegeneration(actor, FloatAt(view, 32));
    ShowStatuses(id, LogicOf(actor), view.Bytes(61, kStatusCount));
    // The user's servant id is set before the window is refreshed, so a refresh that asks for the
    // servant finds the new one. ForgetServant undoes both steps.
    if (IsLocalPlayer(master)) {
        if (IGameUser::ms_pInstance != nullptr)
            IGameUser::ms_pInstance->SetServant(id);
        if (Framework::GameHandler::IServant::IUIHandler::ms_pInstance != nullptr)
            Framework::GameHandler::IServant::IUIHandler::ms_pInstance->ShowAndRefresh();
    }
}

void ServantSummonEffect(const PacketView& view)
{
    const std::uint32_t id = view.U32(20);
    IActor* servant = FindActor(id);
    if (servant == nullptr) {
        Util::NullLog("-----------------------------------");
        Util::NullLog("-- Servant No Find -- ");
        Util::NullLog("-----------------------------------");
        return;
    }
    if (servant->GetKind() != AT_SERVANT)
        return;
    // A missing or different logic object makes the cast null, and SummonEffectOf then answers all
    // zeros.
    const SummonEffect effect = SummonEffectOf(dynamic_cast<Framework::Creature::IServant*>(LogicOf(servant)));
    // A 0 here plays the appearance event with 0 as its third argument, where ServantEnter passes
    // 1; no holder is started.
    if (view.U8(24) == 0) {
        PlayEventEffect(kAppearanceEvent, 2, 0, effect.model, id);
        return;
    }
    if (effect.first == 0 || effect.second == 0)
        return;
    Holder::Record holder;
    holder.effect = effect.first;
    holder.skill = effect.second;
    const Platform::Vector2 position = servant->GetPosition();
    const Platform::Vector2 direction = servant->GetDirection();
    // The map lies flat, so its y becomes the third coordinate and the height goes in the middle:
    // a servant at (10, 20) with height 3 gives 10, 3, 20.
    holder.position[0] = position.x;
    holder.position[1] = servant->GetHeight();
    holder.position[2] = position.y;
    holder.direction[0] = direction.x;
    holder.direction[1] = direction.y;
    const std::uint32_t now = ServerNow();
    holder.start = now;
    // The duration is added to the same time that is the start: a start of 5000 with a duration of
    // 3000 ends at 8000.
    holder.end = now + effect.duration;
    Holder::Start(holder, now);
}

void RemoteEnter(const PacketView& view)
{
    const std::uint32_t owner = view.U32(16);
    const std::uint32_t id = view.U32(20);
    const Packet::ActionRecord record = view.Record(32);
    // Tested before the id is looked up, so a late remote attack is reported to the server even if
    // its id is already registered. The reply is 20 bytes long, with the id in its last four.
    if (OlderThan(record, kRemoteRecordAge)) {
        Network::PacketBuffer* timeOut = Network::PacketHeader::Make(kRemoteTimeOutOpcode, 20, ServerNow());
        Network::PutU32(*timeOut, 16, id);
        CSenderSelector::SendThroughInstance(timeOut);
        Util::NullLog(Util::Format("********************* Actor Deleted due to Time OUT!! ID: %d", static_cast<std::int32_t>(id)));
        return;
    }
    if (EnteredBefore(id, "Remote") || Factory() == nullptr)
        return;
    // The 40 bytes run from 24 to 63 and so take in the record that begins at 32. The table's end
    // of 64 makes sure that they are all there.
    std::uint8_t description[40];
    const std::uint8_t* bytes = view.Bytes(24, sizeof description);
    std::copy(bytes, bytes + sizeof description, description);
    Register(id, Factory()->CreateRemote(id, owner, description, record), "Remote");
}

// Each handler with the byte after the last field it reads.
struct Entry {
    std::uint32_t opcode;
    std::uint32_t end;
    void (*handle)(const PacketView&);
};

// Each end is the last fixed field's offset plus its size: an item's 16-bit index at 26 gives 28,
// a point change's 32-bit maximum at 28 gives 32. A handler changed to read further needs its end
// raised with it, since the handlers do not check the length themselves. An opcode should stand
// here once, because the search stops at the first match.
constexpr std::array kHandlers{
    Entry{kItemEnter, 28, ItemEnter},
    Entry{kMoneyEnter, 32, MoneyEnter},
    Entry{kMonsterEnter, 65, MonsterEnter},
    Entry{kNPCEnter, 28, NPCEnter},
    Entry{kShapeChange, 60, ShapeChange},
    Entry{kLevelUp, 20, LevelUp},
    Entry{kPointChange, 32, PointChange},
    Entry{kExperienceUp, 20, ExperienceUp},
    Entry{kMonsterControl, 28, MonsterControl},
    Entry{kCreaturesLeave, 16, CreaturesLeave},
    Entry{kMapChange, 26, MapChange},
    Entry{kServantEnter, 69, ServantEnter},
    Entry{kServantSummonEffect, 25, ServantSummonEffect},
    Entry{kRemoteEnter, 64, RemoteEnter},
};

} // namespace

// The result tells whether the opcode belongs here, not whether the packet could be read: one that
// is too short is still taken, so Dispatch does not offer it to the battle handlers. An opcode not
// in the table gives false, and Dispatch goes on.
bool Handle(const CReceivePacketMsg& message)
{
    if (message.m_dwOpcode == kActionBroadcast) {
        // Requires only the part of the record that all types share; ActionBroadcast checks the
        // rest once it knows the type.
        if (const PacketView view(message, Packet::Action::kRecordAt + Packet::ActionRecord::kCommonLength); view)
            ActionBroadcast(message, view);
        return true;
    }
    const auto entry = std::find_if(kHandlers.begin(), kHandlers.end(),
                                    [&message](const Entry& handler) { return handler.opcode == message.m_dwOpcode; });
    if (entry == kHandlers.end())
        return false;
    if (const PacketView view(message, entry->end); view)
        entry->handle(view);
    return true;
}

// Enters a character from the finished record that the enter queue passes on. The bubble and the
// status effects follow in every case, even when the id was taken or no character could be opened;
// only the status icons depend on a successful entry.
void EnterPC(const EnterRecord& record)
{
    const std::uint32_t id = record.dwActorId;
    // The statuses go to the character that entered; an actor already registered under the id
    // keeps its own icons and only plays the effects.
    Framework::ICreature* entered = nullptr;
    if (FindActor(id) != nullptr) {
        LogLevel2(Util::Format("New Enter : PC( %08X )", id));
    } else if (Factory() != nullptr) {
        if (Framework::Creature::IMiniPC* character = ActorFactory::OpenEnteredPC(record))
            entered = LogicOf(Register(id, Factory()->CreatePC(id, character), "PC"));
    }
    PostMessageToKernel(new Framework::GameHandler::Message::Chat::BubbleDesc(id, record.strBubble));
    ShowStatuses(id, entered, record.byStatus.data());
}

} // namespace Framework::ModelCenter::Model2::Event::EventHandler::WorldPackets
