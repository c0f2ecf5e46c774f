/*
 * Makes the actors of the game world, one creation method per kind. A null logic object or an id
 * already registered ends the attempt; otherwise an information object takes the logic object over
 * and joins a state in a new actor. The state is placed from the creature's current action, the
 * NPC's or attack's record, or the given position. Characters, monsters and servants then receive
 * their first action and an AI, in that order, while items and money play a drop sound. Failure
 * checks stand before the information is made, because GiveBack only fits an object without an
 * owner.
 */
#include "module/modelcenter/model2/actor/factory/actorfactory.h"

#include <cstring>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/logmanager.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/model2/actor/ai/controllers.h"
#include "module/modelcenter/model2/actor/decodedaction.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/info/creaturebody.h"
#include "module/modelcenter/model2/actor/info/creatureinfo.h"
#include "module/modelcenter/model2/actor/info/pcinfo.h"
#include "module/modelcenter/model2/actor/localplayer.h"
#include "module/modelcenter/model2/actor/logicstate.h"
#include "module/modelcenter/model2/actor/networkdecorator.h"
#include "module/modelcenter/model2/actor/pc/pc.h"
#include "module/modelcenter/model2/actor/remote/assault.h"
#include "module/modelcenter/model2/actor/remote/remote.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/actor/simple/ground.h"
#include "module/modelcenter/model2/actor/state/states.h"
#include "module/modelcenter/model2/event/eventhandler/enterqueue.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/iitem.h"
#include "share/logicobject/creature/iitem.h"
#include "share/logicobject/creature/iminipc.h"
#include "share/logicobject/creature/imoney.h"
#include "share/logicobject/creature/imonster.h"
#include "share/logicobject/creature/inpc.h"
#include "share/logicobject/creature/iremote.h"
#include "share/logicobject/creature/iservant.h"
#include "share/packet/actionrecord.h"
#include "share/packet/position.h"
#include "share/sequence/director/operations.h"

namespace Framework::ModelCenter::Model2::ActorFactory {

namespace {

using RemoteDoll::CRemoteDoll;

// The effect event that money plays when it lands.
constexpr std::uint32_t kMoneySound = 44;
constexpr std::int32_t kDropEvent = 9;
constexpr std::int32_t kAppearanceEvent = 25;

std::uint16_t CurrentMapId()
{
    // Without a connection the map is 0, and logic objects are still opened with it.
    const ::Model::IConnect* connect = ::Model::IConnect::ms_pInstance;
    return connect != nullptr ? connect->GetMapId() : 0;
}

bool BloodShown()
{
    const ::Model::IConnect* connect = ::Model::IConnect::ms_pInstance;
    return connect != nullptr && connect->GetLoginFlag() != 0;
}

bool IsRegistered(std::uint32_t id)
{
    // Without a registry no id counts as taken, so creation goes ahead.
    IActor::IRepository* actors = IActor::IRepository::ms_pInstance;
    return actors != nullptr && actors->Find(id) != nullptr;
}

void Report(const std::string& text)
{
    // Without the kernel or its log manager the text is dropped.
    if (IDriverKernel::ms_pInstance != nullptr && IDriverKernel::ms_pInstance->GetLogManager() != nullptr)
        IDriverKernel::ms_pInstance->GetLogManager()->Log(2, text);
}

// Gives a logic object that no actor took back to its pool.
template <typename Creature>
std::nullptr_t GiveBack(Creature* creature)
{
    // Null is accepted, so a caller can test for a null object and a taken id in one condition and
    // return through here either way.
    if (creature != nullptr && Creature::IFactory::ms_pInstance != nullptr)
        Creature::IFactory::ms_pInstance->Release(1, creature);
    return nullptr;
}

// Where the creature's current action puts it; the origin facing (0, 0) without an action.
Actor::RecordPlace CurrentPlace(Framework::ICreature* creature, const Packet::ActionRecord*& action)
{
    // The caller gets the action back as well, null when there is none, so it can tell a real
    // place from the default one.
    action = Actor::ActionAt(creature, Actor::ServerNow());
    return action != nullptr ? Actor::PlaceOf(*action) : Actor::RecordPlace{};
}

// The state's first place: no aux value, ground height 0, at the position facing the direction.
void Place(Actor::IActorState& state, const Actor::RecordPlace& place)
{
    state.SetAuxValue(0.0f);
    state.SetHeight(0.0f);
    state.SetPosition(place.position);
    state.SetDirection(place.direction);
}

// The appearance effect that the monster's model description names, fired on the actor.
void PlayAppearanceEffect(std::uint32_t id, const Framework::Creature::Shared::Body& row)
{
    if (const std::optional<std::uint32_t> effect = Actor::Info::LoadAppearanceEffect(Actor::Info::RowColumn::ModelDescription(row)))
        PlayEventEffect(kAppearanceEvent, 1, 1, *effect, id);
}

// The rest of a monster's or servant's creation once its information exists: its doll, body,
// place, first action.
template <typename Stock>
void SetUpCreature(Actor::PC::PC& actor, Actor::Info::CCreatureInfo& info, const Stock& row, DollCategory category)
{
    const std::uint32_t id = info.GetId();
    // The choice is made once and goes to both the information and the doll, so the two agree;
    // with blood hidden it is 0 whatever the row says.
    const std::uint8_t blood = BloodShown() ? Actor::Info::RowColumn::BloodKind(row) : 0;
    info.SetBloodKind(blood);
    const Packet::ActionRecord* action = nullptr;
    // Only the place is used here; the creation methods look the action up again when they apply
    // it, after the doll and the place are set.
    const Actor::RecordPlace place = CurrentPlace(info.GetLogicCreature(), action);
    actor.GetRemoteDoll()->CreateHuman(id, place.position, place.direction, 0.0f, 1.0f, category, CRemoteDoll::kClassCreature,
                                       true, Actor::Info::RowColumn::DisplayByte(row), blood);
    // Servants come through here too, but get no appearance effect.
    if (category.kind == DollCategory::MONSTER)
        PlayAppearanceEffect(id, row);
    actor.RefreshDoll();
    actor.GetState()->SetTableValue(Actor::Info::RowColumn::TableValue(row));
    Place(*actor.GetState(), place);
}

// The drop sound of the item that the record makes, fired on the actor; nothing when the record
// makes no item.
void PlayDropSound(std::uint32_t id, const Framework::Article::ItemRecord& record)
{
    using Instance = Framework::Article::IItem;
    // This item exists only to reach the table row that holds the sound; it is never given to an
    // actor.
    Instance::IFactory* pool = Instance::IFactory::ms_pInstance;
    Instance* instance = pool != nullptr ? pool->Create(1, nullptr) : nullptr;
    if (instance == nullptr)
        return;
    if (instance->Open(record) && instance->GetRow() != nullptr)
        PlayEventEffect(kDropEvent, instance->GetRow()->dwSound, 0, 0, id);
    // Reached whether or not the record opened, so the borrowed object goes back to the pool on
    // both paths.
    instance->Close();
    pool->Release(1, instance);
}

} // namespace

Framework::Creature::IMiniPC* OpenEnteredPC(const Event::EventHandler::EnterRecord& record)
{
    using Framework::Creature::IMiniPC;
    IMiniPC* pc = IMiniPC::IFactory::ms_pInstance != nullptr ? IMiniPC::IFactory::ms_pInstance->Create(1, nullptr) : nullptr;
    if (pc == nullptr)
        return nullptr;
    IMiniPC::MiniPCRecord opening;
    // The length is the destination's size, so byAppearance must hold at least that many bytes;
    // the action copy below follows the same rule.
    std::memcpy(opening.stLook.byShape, record.byAppearance.data(), sizeof opening.stLook.byShape);
    opening.stLook.byClass = record.byClass;
    opening.stLook.byValue = record.byValue;
    // The source sets the count here, so fPoint must have room for every value. Conversion to
    // float keeps whole numbers exact up to 16777216; 16777217 would become 16777216.
    for (std::size_t i = 0; i < record.dwValues.size(); ++i)
        opening.fPoint[i] = static_cast<float>(record.dwValues[i]);
    std::memcpy(opening.byAction, record.stAction.byData, sizeof opening.byAction);
    if (!pc->Open(CurrentMapId(), opening))
        return GiveBack(pc);
    // Name and id are set only after a successful open, so an object that fails to open goes back
    // to the pool with neither.
    pc->SetName(record.strName);
    pc->SetObjectId(record.dwActorId);
    return pc;
}

IActor* CActorFactory::CreatePC(std::uint32_t id, Framework::Creature::IMiniPC* pc)
{
    if (pc == nullptr || IsRegistered(id))
        return GiveBack(pc);
    // From here the information holds the logic object, so GiveBack must no longer be called on
    // it.
    auto* actor = new Actor::PC::PC(new Actor::Info::CPCInfo(id, pc), new Actor::State::CPCState());
    const Packet::ActionRecord* action = nullptr;
    const Actor::RecordPlace place = CurrentPlace(pc, action);
    // A missing record is tolerated: the doll category then carries class 0.
    const Framework::Creature::IMiniPC::MiniPCRecord* record = pc->GetRecord(Actor::ServerNow());
    const DollCategory category{DollCategory::PC, static_cast<std::uint16_t>(record != nullptr ? record->stLook.byClass : 0)};
    // The negated test makes the doll pickable by the mouse for other players and not for the
    // local one.
    actor->GetRemoteDoll()->CreateHuman(id, place.position, place.direction, 0.0f, 1.0f, category, CRemoteDoll::kClassCharacter,
                                        !Actor::IsLocalPlayer(id), 1, 1);
    actor->RefreshDoll();
    Place(*actor->GetState(), place);
    // The local player's own actor reports its moves to the server through its wrapper.
    IActor* made = Actor::IsLocalPlayer(id) ? static_cast<IActor*>(new Actor::CNetworkDecorator(actor)) : actor;
    // Applied through the outer actor, so the local player's first action passes through its
    // decorator; the AI below is built on the same pointer.
    if (action != nullptr)
        made->OnAction(*action);
    made->SetAI(new Actor::AI::PC(made));
    return made;
}

IActor* CActorFactory::CreateMonster(std::uint32_t id, Framework::Creature::IMonster* monster)
{
    if (monster == nullptr || IsRegistered(id))
        return GiveBack(monster);
    const Framework::Creature::Monster::Stock* row = monster->GetStock();
    if (row == nullptr) {
        // The report comes before GiveBack because it reads the index from the object that is
        // about to be released.
        Report(Util::Format("No monster row %u : ( %08X )", monster->GetIndex(), id));
        return GiveBack(monster);
    }
    auto* info = new Actor::Info::CMonsterInfo(id, monster);
    auto* actor = new Actor::PC::PC(info, new Actor::State::CMonsterState());
    SetUpCreature(*actor, *info, *row, {DollCategory::MONSTER, monster->GetIndex()});
    // Built before the first action but attached after it, so the actor handles that action
    // without this AI set.
    auto* ai = new Actor::AI::Monster(actor);
    if (const Packet::ActionRecord* action = Actor::ActionAt(monster, Actor::ServerNow()))
        actor->OnAction(*action);
    actor->SetAI(ai);
    return actor;
}

IActor* CActorFactory::CreateServant(std::uint32_t id, std::uint32_t owner, Framework::Creature::IServant* servant)
{
    if (servant == nullptr || IsRegistered(id))
        return GiveBack(servant);
    const Framework::Creature::Servant::Stock* row = servant->GetStock();
    if (row == nullptr) {
        Report(Util::Format("No servant row %u : ( %08X )", servant->GetIndex(), id));
        return GiveBack(servant);
    }
    auto* info = new Actor::Info::CServantInfo(id, servant);
    auto* actor = new Actor::PC::PC(info, new Actor::State::CServantState());
    SetUpCreature(*actor, *info, *row, {DollCategory::SERVANT, servant->GetIndex()});
    // The owner is set before the AI is constructed and the first action applied, so it is already
    // in place for both.
    info->SetOwner(owner);
    auto* ai = new Actor::AI::Servant(actor);
    if (const Packet::ActionRecord* action = Actor::ActionAt(servant, Actor::ServerNow()))
        actor->OnAction(*action);
    actor->SetAI(ai);
    return actor;
}

IActor* CActorFactory::CreateNPC(std::uint32_t id, Framework::Creature::INPC* npc)
{
    if (npc == nullptr || IsRegistered(id))
        return GiveBack(npc);
    const Framework::Creature::INPC::NPCRecord* record = npc->GetRecord();
    // Copied before MakeNPC, which takes the object over and may return it to its pool; the record
    // pointer must not be relied on after that call. Without a record a default-constructed one
    // serves.
    const Framework::Creature::INPC::NPCRecord placement = record != nullptr ? *record : Framework::Creature::INPC::NPCRecord{};
    IActor* actor = MakeNPC(id, npc);
    // MakeNPC has already returned the object to its pool in this case, so a GiveBack here would
    // release it twice.
    if (actor == nullptr)
        return nullptr;
    // The wire position: x, y and the direction byte that follow the NPC number.
    const std::uint8_t wire[Packet::WirePosition::kReadSize] = {
        static_cast<std::uint8_t>(placement.wX), static_cast<std::uint8_t>(placement.wX >> 8),
        static_cast<std::uint8_t>(placement.wY), static_cast<std::uint8_t>(placement.wY >> 8),
        static_cast<std::uint8_t>(placement.wValue)};
    // The array holds each coordinate low byte first: a wX of 0x1234 becomes 0x34, 0x12. Of wValue
    // only the low byte is kept, as the direction.
    const Packet::Position decoded = Packet::DecodePosition(wire);
    const Actor::RecordPlace place{{decoded.fX, decoded.fY}, Math::DirectionFromYaw(decoded.fDirection)};
    // The doll gets the character class, not the creature class of monsters and servants, and its
    // place comes from the copied record rather than from an action.
    actor->GetRemoteDoll()->CreateHuman(id, place.position, place.direction, 0.0f, 1.0f, {DollCategory::NPC, placement.wIndex},
                                        CRemoteDoll::kClassCharacter, true, 1, 1);
    Place(*actor->GetState(), place);
    actor->RefreshDoll();
    return actor;
}

IActor* CActorFactory::CreateRemote(std::uint32_t id, std::uint32_t owner, const std::uint8_t (&wire)[40],
                                    const Packet::ActionRecord& record)
{
    using Framework::Creature::IRemote;
    IRemote* remote = IRemote::IFactory::ms_pInstance != nullptr ? IRemote::IFactory::ms_pInstance->Create(1, nullptr) : nullptr;
    if (remote == nullptr || IsRegistered(id))
        return GiveBack(remote);
    IRemote::RemoteRecord opening;
    // The index occupies the first bytes of the wire block, in the machine's own byte order, and
    // the data follows without a gap; both sizes together must stay within the 40 bytes.
    std::memcpy(&opening.wIndex, wire, sizeof opening.wIndex);
    std::memcpy(opening.byData, wire + sizeof opening.wIndex, sizeof opening.byData);
    if (!remote->Open(CurrentMapId(), opening)) {
        Report(Util::Format("No remote row %u : ( %08X )", opening.wIndex, id));
        return GiveBack(remote);
    }
    remote->SetObjectId(id);
    // The record becomes the logic object's own action only if that object has one to set; the
    // actor receives the record in its constructor regardless.
    if (auto* actions = remote->GetArticleOf<Framework::Article::IAction::IManager>(); actions != nullptr && actions->GetAction() != nullptr)
        actions->GetAction()->SetAction(record);

    auto* state = new Actor::State::Remote2();
    auto* actor = new Actor::Remote2(new Actor::Info::Remote2(id, owner, remote), state, record);
    const Actor::RecordPlace place = Actor::PlaceOf(record);
    // Unlike Place, this also sets the sector and leaves the aux value alone; the sector comes
    // straight from the wire position, without a trip through decoded coordinates.
    state->SetPosition(place.position);
    state->SetSector(Actor::SectorOf(record.GetPosition()));
    state->SetDirection(place.direction);
    state->SetHeight(0.0f);
    // The attacks of the local player and of the creatures this client drives are this client's.
    const bool mine = Actor::IsLocalPlayer(owner) || Framework::Sequence::Director::FindControlled(owner) != nullptr;
    using namespace Actor::Attack::Assault2;
    switch (record.GetType()) {
    case Packet::ActionType::FLY: actor->SetAssault(new Fly(*actor, mine)); break;
    case Packet::ActionType::HOMING: actor->SetAssault(new Homing(*actor, mine)); break;
    case Packet::ActionType::TRAP: actor->SetAssault(new Trap(*actor, mine)); break;
    case Packet::ActionType::TIMER: actor->SetAssault(new Timer(*actor, mine)); break;
    default: break;
    }
    actor->RefreshDoll();
    return actor;
}

IActor* CActorFactory::CreateItem(std::uint32_t id, const Platform::Vector2& position, const Platform::Vector2& direction,
                                  const Framework::Article::ItemRecord& record)
{
    using Framework::Creature::IItem;
    IItem* item = IItem::IFactory::ms_pInstance != nullptr ? IItem::IFactory::ms_pInstance->Create(1, nullptr) : nullptr;
    if (item == nullptr || IsRegistered(id))
        return GiveBack(item);
    item->Open(CurrentMapId(), record);
    auto* state = new Actor::State::CItemState();
    auto* actor = new Actor::CItem(new Actor::Info::CItemInfo(id, item), state, Actor::ServerNow(), Actor::CItem::RandomLifetime());
    Place(*state, {position, direction});
    actor->RefreshDoll();

    // Works on a second, temporary item opened from the same record, so the actor's own item is
    // not involved.
    PlayDropSound(id, record);
    return actor;
}

IActor* CActorFactory::CreateMoney(std::uint32_t id, std::uint32_t, const Platform::Vector2& position,
                                   const Platform::Vector2& direction, std::uint32_t amount)
{
    using Framework::Creature::IMoney;
    IMoney* money = IMoney::IFactory::ms_pInstance != nullptr ? IMoney::IFactory::ms_pInstance->Create(1, nullptr) : nullptr;
    if (money == nullptr || IsRegistered(id))
        return GiveBack(money);
    money->Open(CurrentMapId(), amount);
    auto* state = new Actor::State::CMoneyState();
    auto* actor = new Actor::CMoney(new Actor::Info::CMoneyInfo(id, money), state);
    Place(*state, {position, direction});
    actor->RefreshDoll();
    // The sound is a constant, so unlike an item's it needs no temporary object and no table row.
    PlayEventEffect(kDropEvent, kMoneySound, 0, 0, id);
    return actor;
}

} // namespace Framework::ModelCenter::Model2::ActorFactory
