/*
 * Answers for a monster's or servant's speeds, name and sounds from its table row, and keeps its
 * points in the logic object. The base class posts the label's creation and removal, while the
 * derived classes hold the logic object and give it back to its factory. A hit stored with SetHit
 * waits until a time message reaches a controlled creature; CheckHit then sends it once it is due
 * and marks it as sent. Point updates and blows arrive as messages too and are matched by actor
 * id.
 */
#include "module/modelcenter/model2/actor/info/creatureinfo.h"

#include <bit>
#include <cmath>
#include <optional>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorstate.h"
#include "module/modelcenter/model2/actor/info/attacksound.h"
#include "module/modelcenter/model2/actor/info/creaturebody.h"
#include "module/modelcenter/model2/actor/info/label.h"
#include "module/modelcenter/model2/actor/logicstate.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/message/noticemsg.h"
#include "module/modelcenter/model2/remotedoll/remotebody/remotebody.h"
#include "module/modelcenter/model2/remotedoll/remotecontroller.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "share/collision/facade.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/creature/imonster.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/creature/iservant.h"
#include "share/packet/actionrecord.h"

namespace Framework::ModelCenter::Model2::Actor::Info {

namespace {

using Framework::Creature::Shared::Body;

// The sound groups of the row sounds.
constexpr std::uint32_t kMonsterSounds = 1;
constexpr std::uint32_t kServantSounds = 2;
// The walking speed of a creature without a row.
constexpr float kSpeedWithoutRow = 0.1f;
// The class value of monsters that cry when they attack.
constexpr int kCryingClass = 3;
// A blow within this distance beyond the monster's radius leaves a blood trace.
constexpr float kTraceReach = 2.0f;

// The local player's level; nothing without a local player.
std::optional<std::uint16_t> LocalLevel()
{
    // Each link of this chain can be missing, so each is tested before the next is used. The empty
    // optional keeps "no level known" apart from a real level number.
    const ::Model::IConnect* connect = ::Model::IConnect::ms_pInstance;
    const Framework::Creature::IPC* character = connect != nullptr ? connect->GetCharacter() : nullptr;
    auto* level = character != nullptr ? character->GetArticleOf<Framework::Article::ILevel::IManager>() : nullptr;
    if (level == nullptr || level->GetValue() == nullptr)
        return std::nullopt;
    return level->GetValue()->GetLevel();
}

// Worked out once, while the monster's information is constructed. A later level change of the
// local player does not recolour the label through this code.
std::uint32_t MonsterColour(const Framework::Creature::IMonster* monster)
{
    const Body* row = monster != nullptr ? monster->GetStock() : nullptr;
    return row != nullptr ? MonsterLabelColour(LocalLevel(), row->wLevel) : kLabelWhite;
}

void Print(const char* text)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->PrintConsole(text);
}

// The row's byte of the attack entry that the hit packets carry; 0 without a row or for an index
// past the eight entries.
template <typename Stock>
std::uint8_t AttackByte(const Stock* row, std::uint8_t attack)
{
    constexpr std::uint8_t kAttacks = 8;
    // The index comes from the stored hit, so it is checked before it reaches the array: 7 reads
    // the last entry, 8 gives 0.
    return row != nullptr && attack < kAttacks ? row->stAttack[attack].byValueA : 0;
}

RemoteDoll::CRemoteBody* MainBodyOf(RemoteDoll::CRemoteDoll& doll)
{
    RemoteDoll::CRemoteBodyMgr* bodies = doll.GetBodyMgr();
    return bodies != nullptr ? bodies->FindMainBody() : nullptr;
}

} // namespace

// The derived part does not exist yet, so virtual calls made here reach this class's own versions.
// GetName is usable because it needs only the row; the logic object cannot be asked for anything
// at this point.
CCreatureInfo::CCreatureInfo(std::uint32_t id, const Body* row, std::uint32_t labelColour, std::uint32_t soundGroup)
    : m_dwId(id), m_pRow(row), m_dwSoundGroup(soundGroup)
{
    std::string name;
    GetName(name);
    PostMessageToKernel(new Framework::GameHandler::Message::Chat::CreateBubble(
        Framework::GameHandler::Message::Chat::BUBBLE_NPC, m_dwId, labelColour, name));
}

// Runs after the derived destructor has released the logic object, so it relies on the id alone,
// the same id the label was created under.
CCreatureInfo::~CCreatureInfo()
{
    PostMessageToKernel(new Framework::GameHandler::Message::Chat::DestroyBubble(m_dwId));
}

float CCreatureInfo::GetMoveSpeed(bool running) const
{
    if (m_pRow == nullptr)
        return kSpeedWithoutRow;
    return running ? RowColumn::RunSpeed(*m_pRow) : m_pRow->fWalkSpeed;
}

int CCreatureInfo::GetClassValue() const { return m_pRow != nullptr ? RowColumn::ClassValue(*m_pRow) : 1; }

int CCreatureInfo::GetSoundClass() const
{
    return m_pRow != nullptr ? static_cast<int>(RowColumn::SoundClass(*m_pRow)) : 0;
}

// The stored kind is shown only while a connection exists and its login flag is not zero;
// otherwise the answer is 0. TraceHit sends this answer with its blood trace.
std::uint8_t CCreatureInfo::GetBloodKind() const
{
    const ::Model::IConnect* connect = ::Model::IConnect::ms_pInstance;
    return connect != nullptr && connect->GetLoginFlag() != 0 ? m_byBloodKind : 0;
}

void CCreatureInfo::GetName(std::string& name) const { name = m_pRow != nullptr ? m_pRow->szName.c_str() : ""; }

// One call stands for half a second of regeneration. With 95 points, a rate of 20 and a row
// maximum of 100, the sum of 105 is capped to 100. Without a row there is no maximum to cap with,
// so nothing changes.
void CCreatureInfo::UpdateBody(float rate)
{
    if (rate == 0.0f || m_pRow == nullptr)
        return;
    Framework::ICreature* creature = GetLogicCreature();
    SetPointValue(creature, RegeneratedPoints(PointValue(creature), rate, static_cast<float>(m_pRow->nMaxHP)));
}

void CCreatureInfo::SplitBody(const Platform::Vector2& direction, std::uint32_t value, std::uint8_t a, std::uint8_t b,
                              std::uint8_t kind, RemoteDoll::CRemoteDoll* doll)
{
    const ModelBody body = LoadModelBody(m_pRow != nullptr ? RowColumn::ModelDescription(*m_pRow) : std::string());
    const std::uint8_t splitKind = SplitKind(kind);
    RemoteDoll::CRemoteController* controller = doll != nullptr ? doll->GetController() : nullptr;
    if (controller != nullptr) {
        // The points are those at the current server time, cut to a whole number because the
        // controller takes an integer.
        const float points = std::trunc(PointValueAt(GetLogicCreature(), ServerNow()));
        // The direction travels as the raw bits of its floats, not as rounded numbers: 1.0 is
        // passed as 0x3F800000. A plain cast would lose every fraction of the unit vector.
        controller->Split(body.mesh, body.texture, {std::bit_cast<std::uint32_t>(direction.x), std::bit_cast<std::uint32_t>(direction.y)},
                          a, splitKind, b, value, static_cast<std::uint32_t>(points));
    }
    // Played even when there is no doll or controller to split. The variant is left to the derived
    // class, which gets the converted split kind and not the original byte.
    PlayEventEffect(7, static_cast<std::uint32_t>(GetSoundClass()), SplitVariant(splitKind), 0, m_dwId);
}

void CCreatureInfo::RefreshDoll(RemoteDoll::CRemoteDoll* doll)
{
    if (doll == nullptr)
        return;
    // From here each path must reach EndBatch, so a doll without a main body skips only the mesh
    // change and does not return early.
    doll->BeginBatch();
    const ModelBody body = LoadModelBody(m_pRow != nullptr ? RowColumn::ModelDescription(*m_pRow) : std::string());
    if (RemoteDoll::CRemoteBody* main = MainBodyOf(*doll))
        main->SetMeshes({{body.mesh, body.texture, 0}});
    doll->EndBatch();
}

// The first number after the leading 0 selects the occasion: 2 idle, 3 hurt, 4 death, 5 attack.
// The sound group then separates monsters from servants that share a sound class.
void CCreatureInfo::PlayRowSound(std::uint32_t a) const
{
    PlayEventEffect(0, a, m_dwSoundGroup, static_cast<std::uint32_t>(GetSoundClass()), m_dwId);
}

void CCreatureInfo::PlayRowSound(std::uint32_t a, std::uint32_t variant) const
{
    PlayEventEffectBetween({0, a, m_dwSoundGroup, static_cast<std::uint32_t>(GetSoundClass()), m_dwId}, variant);
}

void CCreatureInfo::PlayIdleSound() { PlayRowSound(2); }

void CCreatureInfo::PlayDeathSound() { PlayRowSound(4); }

void CCreatureInfo::PlayGuardSound(int kind)
{
    // The qualifier is needed: inside the class the plain name finds this one-argument method and
    // hides the free function.
    Info::PlayGuardSound(m_dwId, static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(GetSoundClass()), GuardSparks());
}

// A creature without an action at that time counts as standing, so the hit check always has an
// action type to work with.
std::uint8_t CCreatureInfo::ActionTypeAt(std::uint32_t now) const
{
    const Packet::ActionRecord* action = ActionAt(GetLogicCreature(), now);
    return static_cast<std::uint8_t>(action != nullptr ? action->GetType() : Packet::ActionType::STAND);
}

// Both the message type and the actor id must match, since the same message is offered to other
// actors. The maximum comes from the message and not from the row, unlike in UpdateBody. The text
// needs two %f places, for the value and the maximum in that order.
bool CCreatureInfo::TakePointUpdate(Framework::System::IMessage* message, const char* text)
{
    if (message->GetType() != CUpdateMonsterPointMsg::kType)
        return false;
    const auto& update = *static_cast<const CUpdateMonsterPointMsg*>(message);
    if (update.m_dwActor != m_dwId)
        return false;
    const float value = static_cast<float>(update.m_dwValue);
    const float maximum = static_cast<float>(update.m_dwMaximum);
    SetPointValue(GetLogicCreature(), value, maximum);
    Util::FormatDebug(text, value, maximum);
    return true;
}

// True means the message was a time message, not that a hit was sent; a creature this client does
// not control gives true as well and leaves its hit alone. CheckHit is the derived class's own.
bool CCreatureInfo::CheckHitOnTick(Framework::System::IMessage* message, const Context& context)
{
    if (message->GetType() != CTimeMsg::kType)
        return false;
    if (context.state != nullptr && context.state->IsControlled())
        CheckHit(static_cast<const CTimeMsg*>(message)->m_dwServerTime);
    return true;
}

// The base is built before m_pMonster is set, so its arguments must use the parameter. A null
// monster is accepted and gives a creature without a row and with a white label.
CMonsterInfo::CMonsterInfo(std::uint32_t id, Framework::Creature::IMonster* monster)
    : CCreatureInfo(id, monster != nullptr ? monster->GetStock() : nullptr, MonsterColour(monster), kMonsterSounds),
      m_pMonster(monster)
{
}

// The logic object goes back through its factory and is not deleted here. When the factory no
// longer exists, nothing is called.
CMonsterInfo::~CMonsterInfo()
{
    if (m_pMonster != nullptr && Framework::Creature::IMonster::IFactory::ms_pInstance != nullptr)
        Framework::Creature::IMonster::IFactory::ms_pInstance->Release(1, m_pMonster);
}

int CMonsterInfo::GetKind() const { return AT_MONSTER; }

Framework::ICreature* CMonsterInfo::GetLogicCreature() const { return m_pMonster; }

bool CMonsterInfo::OnMessage(Framework::System::IMessage* message, const Context& context)
{
    // A time message is answered with false although it was handled: a taken message ends the walk
    // over the actors, and those after this one would miss the tick.
    if (message == nullptr || CheckHitOnTick(message, context))
        return false;
    if (message->GetType() == CMonsterHitmanMsg::kType) {
        const auto& blow = *static_cast<const CMonsterHitmanMsg*>(message);
        if (blow.m_dwTarget != m_dwId)
            return false;
        // The blow counts as taken even when TraceHit decides to leave no trace, because it was
        // addressed to this monster and no other actor needs it.
        TraceHit(blow.m_dwAttacker, blow.m_dwDamage);
        return true;
    }
    return TakePointUpdate(message, "Update Monster HPMP : %f %f");
}

void CMonsterInfo::PlayHurtSound()
{
    // The variant flips between 0 and 1 after each hurt sound, so two in a row differ. Attack
    // sounds keep a counter of their own and do not disturb this one.
    PlayRowSound(3, m_dwHurtVariant);
    m_dwHurtVariant ^= 1;
}

void CMonsterInfo::PlayAttackSound()
{
    // Other classes stay silent, and their variant does not move either.
    if (GetClassValue() != kCryingClass)
        return;
    PlayRowSound(5, m_dwAttackVariant);
    m_dwAttackVariant ^= 1;
}

// Takes ownership and only stores the hit. Sending is left to CheckHit on a later time message, so
// the hit stays unsent while the creature is not controlled.
void CMonsterInfo::SetHit(std::unique_ptr<MonsterHit> hit)
{
    m_Hit.Set(std::move(hit));
    Print("              >>>>>>>>>>>>> Set Monster Hit");
}

std::uint32_t CMonsterInfo::SplitVariant(std::uint8_t) const
{
    // The split kind is ignored. Truncation gives 0, 1 or 2, but 2 covers only the range from 2.0
    // to 2.5, so with an even spread it comes up half as often as either of the others.
    return static_cast<std::uint32_t>(Math::RandomRange(0.0f, 2.5f));
}

void CMonsterInfo::CheckHit(std::uint32_t now)
{
    MonsterHit* hit = m_Hit.Due(now, ActionTypeAt(now));
    if (hit == nullptr)
        return;
    // The target is looked up at sending time, not when the hit was stored. Without one the method
    // leaves before the hit is marked, so it is not recorded as sent.
    const std::optional<Framework::Support::ITarget::Record> target = MonsterHitTarget(*hit);
    if (!target)
        return;
    const Framework::Creature::Monster::Stock* row = m_pMonster != nullptr ? m_pMonster->GetStock() : nullptr;
    CSenderSelector::SendThroughInstance(MakeMonsterHit(m_dwId, *hit, AttackByte(row, hit->attack), *target));
    // Written to the hit that m_Hit handed out, after the packet was passed on. This mark is what
    // tells a sent hit from a waiting one, so it must follow every send.
    hit->sent = true;
    Print("              >>>>>>>>>>>>> Send Monster Hit");
}

void CMonsterInfo::TraceHit(std::uint32_t attacker, std::uint32_t damage)
{
    IActor::IRepository* actors = IActor::IRepository::ms_pInstance;
    // The information object holds no position, so both sides are looked up in the registry, the
    // monster itself included. If either is not registered, there is no distance to measure and no
    // trace.
    IActor* striker = actors != nullptr ? actors->Find(attacker) : nullptr;
    IActor* self = actors != nullptr ? actors->Find(m_dwId) : nullptr;
    if (striker == nullptr || self == nullptr)
        return;
    Framework::Collision::IFacade* facade = Framework::Collision::IFacade::ms_pInstance;
    const float radius = facade != nullptr ? facade->GetRadius(m_dwId) : 0.0f;
    const Platform::Vector2 from = striker->GetPosition();
    const Platform::Vector2 to = self->GetPosition();
    // Distance is measured between the centres on the ground plane. With a radius of 1.5, a
    // striker 3.5 away still leaves a trace and one 4 away does not; without the collision facade
    // the radius is 0 and the limit is 2.
    if (std::hypot(to.x - from.x, to.y - from.y) > radius + kTraceReach)
        return;
    auto* trace = new CBloodTraceEffectMsg(attacker);
    trace->m_fLength = radius;
    trace->m_byBloodKind = GetBloodKind();
    // A blow without damage still posts a trace, told apart by this byte: 1 for zero damage, 0 for
    // any other amount.
    trace->m_byExtra = damage == 0 ? 1 : 0;
    trace->m_byOn = 1;
    PostMessageToKernel(trace);
}

// The label is white whatever the servant's level, so the local player's level is not consulted
// here.
CServantInfo::CServantInfo(std::uint32_t id, Framework::Creature::IServant* servant)
    : CCreatureInfo(id, servant != nullptr ? servant->GetStock() : nullptr, kLabelWhite, kServantSounds), m_pServant(servant)
{
}

CServantInfo::~CServantInfo()
{
    if (m_pServant != nullptr && Framework::Creature::IServant::IFactory::ms_pInstance != nullptr)
        Framework::Creature::IServant::IFactory::ms_pInstance->Release(1, m_pServant);
}

int CServantInfo::GetKind() const { return AT_SERVANT; }

Framework::ICreature* CServantInfo::GetLogicCreature() const { return m_pServant; }

bool CServantInfo::OnMessage(Framework::System::IMessage* message, const Context& context)
{
    // As for monsters, time messages are handled but reported as not taken. Point updates for
    // servants use the same message type as those for monsters, and the id alone decides whose
    // they are; blow messages are not handled here.
    if (message == nullptr || CheckHitOnTick(message, context))
        return false;
    return TakePointUpdate(message, "Update Servant HPMP : %f %f");
}

// Servant sounds neither alternate between variants nor depend on the class value, so they need no
// counters.
void CServantInfo::PlayHurtSound() { PlayRowSound(3); }

void CServantInfo::PlayAttackSound() { PlayRowSound(5); }

void CServantInfo::SetHit(std::unique_ptr<ServantHit> hit)
{
    m_Hit.Set(std::move(hit));
    Print("              >>>>>>>>>>>>> Set Servant Hit");
}

void CServantInfo::CheckHit(std::uint32_t now)
{
    // Unlike a monster's hit, this one needs no target lookup: once it is due, it is sent and
    // marked in the same call.
    ServantHit* hit = m_Hit.Due(now, ActionTypeAt(now));
    if (hit == nullptr)
        return;
    const Framework::Creature::Servant::Stock* row = m_pServant != nullptr ? m_pServant->GetStock() : nullptr;
    CSenderSelector::SendThroughInstance(MakeServantHit(m_dwId, *hit, AttackByte(row, hit->attack)));
    hit->sent = true;
    Print("              >>>>>>>>>>>>> Send Servant Hit");
}

} // namespace Framework::ModelCenter::Model2::Actor::Info
