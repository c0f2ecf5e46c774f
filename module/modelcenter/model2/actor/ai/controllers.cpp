/*
 * Connects world actors to the shared AI through the static AI actor pool and the known and
 * controlled trees, where an actor is found by its id. A constructor takes an AI actor, fills it
 * and inserts it; Tick copies the position across; the destructor undoes the insertions before the
 * AI actor goes back to the pool. In the other direction an AI request passes the m_bControlled
 * check, becomes an ActionRecord stamped with server time and leaves through Creature::Send.
 * Attacks and summons share FindAttack and SendAttack, which also hands the blow to the kind's own
 * Pend.
 */
#include "module/modelcenter/model2/actor/ai/controllers.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/logmanager.h"
#include "module/modelcenter/model2/actor/command/queue.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/iactorstate.h"
#include "module/modelcenter/model2/actor/info/creatureinfo.h"
#include "module/modelcenter/model2/actor/localplayer.h"
#include "module/modelcenter/model2/actor/logicstate.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/actor/state/states.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/system/console/commandmsg.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/action/iflyweight.h"
#include "share/logicobject/creature/imonster.h"
#include "share/logicobject/creature/iservant.h"
#include "share/packet/actionpacket.h"
#include "share/packet/actionrecord.h"
#include "share/packet/position.h"
#include "share/sequence/actor/flyweight/container.h"
#include "share/sequence/actor/pattern/provider.h"
#include "share/sequence/director/operations.h"
#include "share/sequence/director/provider.h"
#include "share/sequence/iactor.h"
#include "share/sequence/iobserver.h"

namespace Framework::ModelCenter::Model2::Actor::AI {

namespace {

namespace Sequence = Framework::Sequence;
using Packet::ActionRecord;

constexpr const char* kEnemyMonsterWord = "enemy_monster";
constexpr const char* kTracePrefix = "------------------------------";
// The attack number of a summon, and the target id of a hit that lands on a point.
constexpr std::uint32_t kSummonAttack = 7;
// An aim this close to the actor keeps its facing.
constexpr float kNearestAim = 0.000001f;
// The sides of the AI: monsters, and player characters with their servants.
constexpr std::int32_t kMonsterSide = 1;
constexpr std::int32_t kPlayerSide = 0;

// Null when the tree container does not exist, so callers test the result before each use.
Sequence::IActor::ITree* KnownTree()
{
    auto* trees = Sequence::IActor::ITree::IContainer::ms_pInstance;
    return trees != nullptr ? trees->GetKnown() : nullptr;
}

Sequence::IActor::ITree* ControlledTree()
{
    auto* trees = Sequence::IActor::ITree::IContainer::ms_pInstance;
    return trees != nullptr ? trees->GetControlled() : nullptr;
}

// The argument 1 must match the one GiveBack passes to Release. The result may be null, and every
// controller has to work without an AI actor.
Sequence::IActor* TakeAIActor()
{
    auto* pool = Sequence::IActor::IFactory::ms_pInstance;
    return pool != nullptr ? pool->Create(1, nullptr) : nullptr;
}

void GiveBack(Sequence::IActor* actor)
{
    if (actor != nullptr && Sequence::IActor::IFactory::ms_pInstance != nullptr)
        Sequence::IActor::IFactory::ms_pInstance->Release(1, actor);
}

void Report(const std::string& text)
{
    if (IDriverKernel::ms_pInstance != nullptr && IDriverKernel::ms_pInstance->GetLogManager() != nullptr)
        IDriverKernel::ms_pInstance->GetLogManager()->Log(2, text);
}

// An actor without information gets id 0.
std::uint32_t IdOf(IActor* actor) { return actor->GetInfo() != nullptr ? actor->GetInfo()->GetId() : 0; }

// Accepts a null AI actor, which lets both Tick methods call it without a check of their own.
void PositionTo(IActor* actor, Sequence::IActor* ai)
{
    if (ai == nullptr)
        return;
    const Platform::Vector2 position = actor->GetPosition();
    ai->GetMemento()->SetPos(position.x, position.y);
}

// The speed percentages of the actor's state; 100 each without a creature state.
std::int32_t AttackPercent(IActor* actor)
{
    const auto* state = dynamic_cast<const State::CCreatureState*>(actor->GetState());
    return state != nullptr ? state->GetAttackSpeed() : 100;
}

std::int32_t MovePercent(IActor* actor)
{
    const auto* state = dynamic_cast<const State::CCreatureState*>(actor->GetState());
    return state != nullptr ? state->GetMoveSpeed() : 100;
}

// The attack entry of the number in the action table row of the actor's doll category; null
// without one.
const Creature::AttackRow* AttackEntry(IActor* actor, std::uint32_t attack)
{
    using Framework::Article::Action::IFlyweight;
    IFlyweight::IContainer* table = IFlyweight::IContainer::ms_pInstance;
    const RemoteDoll::CRemoteDoll* doll = actor->GetRemoteDoll();
    if (table == nullptr || doll == nullptr)
        return nullptr;
    const DollCategory& category = doll->GetCategory();
    // The row depends on the doll's kind and type, the entry inside it on style, action type and
    // attack number. Without information style 0 is used, so the lookup still runs.
    const IFlyweight* row = table->Find({static_cast<std::int32_t>(category.kind), category.type});
    const std::uint8_t style = actor->GetInfo() != nullptr ? actor->GetInfo()->GetStyle() : 0;
    return row != nullptr ? row->Find({style, static_cast<std::int32_t>(Packet::ActionType::ATTACK), attack}) : nullptr;
}

// The yaw is normalized before it is encoded, as the math helper's range need not be the one the
// encoder works on.
std::uint8_t DirectionByte(const Platform::Vector2& facing)
{
    return Packet::EncodeDirection(Packet::NormalizeAngle(Math::YawFromDirection(facing)));
}

} // namespace

// Both branches meet near 1.0 at 100 percent. For example 50 gives 0.01 + 0.495 = 0.505, 150 gives
// 1.0 + 0.495 = 1.495, and 200 reaches the upper bound 1.99. Negative or larger percentages are
// clamped, so the factor stays above zero.
float MoveSpeedFactor(std::int32_t percent)
{
    const float factor = percent < 100 ? 0.01f + 0.0099f * static_cast<float>(percent)
                                       : 1.0f + 0.0099f * static_cast<float>(percent - 100);
    return std::clamp(factor, 0.01f, 1.99f);
}

// Works on a duration, so a higher percentage gives a smaller factor: 50 gives 1.5, 100 gives 1.0,
// 150 gives 0.705 and 200 reaches the lower bound 0.41. Slowing stops at twice the duration, at 0
// percent.
float AttackSpeedFactor(std::int32_t percent)
{
    const float factor = percent < 100 ? 2.0f - 0.01f * static_cast<float>(percent)
                                       : 1.0f - 0.0059f * static_cast<float>(percent - 100);
    return std::clamp(factor, 0.41f, 2.0f);
}

// ---- player characters ----

PC::PC(IActor* actor) : m_pActor(actor), m_dwId(IdOf(actor)), m_pAIActor(TakeAIActor())
{
    if (m_pAIActor == nullptr)
        return;
    // Position, side and control flag are set before Register, so the entry is already filled when
    // others can find it in the known tree.
    Sequence::Actor::IMemento* memento = m_pAIActor->GetMemento();
    PositionTo(m_pActor, m_pAIActor);
    memento->SetControlled(0);
    memento->SetSide(kPlayerSide);
    m_pAIActor->SetPattern(nullptr);
    // Enters the tree without looking at the doll; the first Tick with a hidden doll takes it out
    // again.
    Register();
    Framework::ICreature* creature = m_pActor->GetInfo() != nullptr ? m_pActor->GetInfo()->GetLogicCreature() : nullptr;
    const ActionRecord* action = ActionAt(creature, ServerNow());
    // The event carries the time of the death action, not the current time, so a character met
    // long after dying is not reported as dying now.
    if (action != nullptr && action->GetType() == Packet::ActionType::DEAD)
        Sequence::Director::SendEvent::Send(Sequence::DEAD, action->GetTime(), m_dwId, m_dwId);
}

PC::~PC()
{
    // Must come before GiveBack, or the known tree would keep a pointer to an AI actor that is
    // back in the pool.
    Unregister();
    GiveBack(m_pAIActor);
}

void PC::Register()
{
    Sequence::IActor::ITree* known = KnownTree();
    // Does nothing when the id is already known, so an entry made by someone else is not replaced.
    // m_bRegistered then stays false, and Tick tries again while the doll is visible.
    if (m_bRegistered || m_pAIActor == nullptr || known == nullptr || Sequence::Director::FindKnown(m_dwId) != nullptr)
        return;
    known->Insert(m_dwId, m_pAIActor);
    m_bRegistered = true;
}

void PC::Unregister()
{
    // Only an entry this controller inserted is removed; another holder of the same id keeps its
    // place.
    if (!m_bRegistered)
        return;
    if (Sequence::IActor::ITree* known = KnownTree())
        known->Remove(m_dwId);
    m_bRegistered = false;
}

void PC::Tick()
{
    PositionTo(m_pActor, m_pAIActor);
    const RemoteDoll::CRemoteDoll* doll = m_pActor->GetRemoteDoll();
    // Without a doll the visibility is unknown, and the registration stays as it is.
    if (doll == nullptr)
        return;
    if (doll->IsVisible())
        Register();
    else
        Unregister();
}

// ---- monsters and servants ----

Creature::Creature(IActor* actor, std::int32_t side) : m_pActor(actor), m_dwId(IdOf(actor)), m_nSide(side) {}

Creature::~Creature()
{
    if (m_pAIActor == nullptr)
        return;
    // Both trees are left before the AI actor is released, so neither keeps a pointer to a pooled
    // object. The removals use the stored id and do not touch m_pActor.
    if (m_bControlled) {
        if (Sequence::IActor::ITree* controlled = ControlledTree())
            controlled->Remove(m_dwId);
    }
    if (Sequence::IActor::ITree* known = KnownTree())
        known->Remove(m_dwId);
    GiveBack(m_pAIActor);
    m_bControlled = false;
}

// Works for any row type with wIndex, nMaxHP, wPattern and stAttack, here the monster and servant
// stocks. When the pool gives nothing, m_pAIActor stays null and no tree is touched, so callers
// must test it before using it.
template <typename Stock>
void Creature::Enter(const Stock& row, std::uint32_t master, float hp)
{
    m_pAIActor = TakeAIActor();
    if (m_pAIActor == nullptr)
        return;
    Sequence::Actor::IMemento* memento = m_pAIActor->GetMemento();
    memento->SetIds({m_dwId, master, 0});

    Sequence::AIStatus status;
    status.Kind = static_cast<std::int16_t>(row.wIndex);
    status.Side = m_nSide;
    // Current health comes from the logic creature as a float and loses its fraction; the maximum
    // comes from the table row.
    status.HP = Packet::TruncateToInt32(hp);
    status.MaxHP = row.nMaxHP;
    const Platform::Vector2 position = m_pActor->GetPosition();
    status.PosX = position.x;
    status.PosY = position.y;
    memento->SetStatus(status);

    // The AI's attack slots follow its own numbering; slots 6 and 7 are carried only.
    constexpr std::uint32_t kEntryOfSlot[8] = {0, 2, 1, 3, 5, 4, 4, 7};
    Sequence::AICombat combat;
    for (std::uint32_t slot = 0; slot < 8; ++slot) {
        // Slot 1 reads entry 2 and slot 2 reads entry 1, slot 4 reads entry 5, and slots 5 and 6
        // both read entry 4. Entry 6 is not read.
        const auto& attack = row.stAttack[kEntryOfSlot[slot]];
        combat.Attack[slot] = {attack.byValueB, attack.nValueC};
    }
    memento->SetCombat(combat);

    if (auto* patterns = Sequence::Actor::Pattern::Flyweight::Container::ms_pInstance; patterns != nullptr && m_pAIActor->GetPattern() != nullptr)
        m_pAIActor->GetPattern()->SetTable(patterns->Find(row.wPattern));
    // Without a container or a row for this index, the AI actor keeps the information it came
    // with.
    if (auto* infos = Sequence::Actor::Flyweight::Container::ms_pInstance) {
        if (const Sequence::Actor::IFlyweight* info = infos->Find(row.wIndex))
            m_pAIActor->SetInfo(*info->Get());
    }
    // Inserted last, once ids, status, attacks and pattern are in place.
    if (Sequence::IActor::ITree* known = KnownTree())
        known->Insert(m_dwId, m_pAIActor);
}

void Creature::SetControlled(bool controlled)
{
    if (m_pAIActor == nullptr)
        return;
    m_pAIActor->GetMemento()->SetControlled(controlled ? 1 : 0);
    Sequence::IActor::ITree* tree = ControlledTree();
    if (tree == nullptr)
        return;
    // The tree changes only when the state does, so repeating the same value neither inserts twice
    // nor removes twice.
    if (!m_bControlled && controlled) {
        m_pAIActor->GetMemento()->SetSide(m_nSide);
        tree->Insert(m_dwId, m_pAIActor);
    } else if (m_bControlled && !controlled) {
        tree->Remove(m_dwId);
    }
    // Reached only when the tree exists, so a true flag means there is an entry in the controlled
    // tree that the destructor has to remove. The request methods test this same flag.
    m_bControlled = controlled;
}

void Creature::Tick() { PositionTo(m_pActor, m_pAIActor); }

// Does not test control itself; the public request methods do so before they build a record. The
// packet takes its time from the record, so the two agree.
void Creature::Send(const ActionRecord& record, const std::string& trace) const
{
    CSenderSelector::SendThroughInstance(Packet::Action::Make(m_dwId, record, record.GetTime()));
    Util::NullLog(trace);
}

void Creature::Stand(const Sequence::StandRequest& request)
{
    if (!m_bControlled)
        return;
    // The position is the one requested, not the actor's own, while the facing stays the actor's.
    Send(Queue::MakeStand(ServerNow(), {request.X, request.Y}, m_pActor->GetDirection(), 0),
         Util::Format("%s%s Stand Send", kTracePrefix, Name()));
}

void Creature::MovePos(const Sequence::MoveRequest& request)
{
    if (!m_bControlled)
        return;
    const Platform::Vector2 position = m_pActor->GetPosition();
    Platform::Vector2 toward{request.X - position.x, request.Y - position.y};
    const float length = std::sqrt(toward.x * toward.x + toward.y * toward.y);
    // A request for the spot the actor stands on gives a zero vector instead of a division by
    // zero.
    toward = length > 0.0f ? Platform::Vector2{toward.x / length, toward.y / length} : Platform::Vector2{};
    const std::int32_t percent = MovePercent(m_pActor);
    const IActorInfo* info = m_pActor->GetInfo();
    // Slowed below normal, a creature walks whatever the AI asked for.
    const bool running = percent >= 100 && request.MoveFlag == 1;
    // At 50 percent a request to run uses the walking speed times 0.505; at 150 percent it uses
    // the running speed times 1.495. Without information the speed is 0.
    const float speed = MoveSpeedFactor(percent) * (info != nullptr ? info->GetMoveSpeed(running) : 0.0f);
    if (percent < 100 && m_nSide == kMonsterSide)
        Util::NullLog(Util::Format("%.1f speed set", static_cast<double>(speed)));
    // The move flag in the record follows the request alone; slowing the creature changes the
    // speed, not this flag.
    Send(Queue::MakeMove(ServerNow(), position, toward, 0, request.MoveFlag == 1 ? 1 : 0, speed),
         Util::Format("%s%s MovePos Send", kTracePrefix, Name()));
}

void Creature::Attack(const Sequence::AttackRequest& request)
{
    if (!m_bControlled)
        return;
    // The entry is looked up before the target, so a missing entry is reported even if the target
    // is gone too. A missing target ends the request silently.
    const AttackRow* entry = FindAttack(request.AttackKind);
    IActor* target = entry != nullptr ? IActor::IRepository::FindRegistered(request.TargetId) : nullptr;
    if (target != nullptr)
        SendAttack(*entry, request.AttackKind, {request.TargetId, target->GetPosition()}, AttackTrace(request.Time));
}

const Creature::AttackRow* Creature::FindAttack(std::uint32_t attack) const
{
    const AttackRow* entry = AttackEntry(m_pActor, attack);
    if (entry == nullptr) {
        const RemoteDoll::CRemoteDoll* doll = m_pActor->GetRemoteDoll();
        Report(Util::Format("Cannot Find %u(Monster %u) Attack Action", attack, doll != nullptr ? doll->GetCategory().type : 0u));
    }
    return entry;
}

// Callers check control and supply a non-null entry. The server time is read once, so the record's
// start, its end and the blow's time all count from the same moment.
void Creature::SendAttack(const AttackRow& entry, std::uint32_t attack, const Aim& aim, const std::string& trace)
{
    const std::uint32_t now = ServerNow();
    const Platform::Vector2 position = m_pActor->GetPosition();
    const Platform::Vector2 toward{aim.point.x - position.x, aim.point.y - position.y};
    const float length = std::sqrt(toward.x * toward.x + toward.y * toward.y);
    // The threshold also prevents a division by zero when the aim is the actor's own position.
    const Platform::Vector2 facing = length > kNearestAim ? Platform::Vector2{toward.x / length, toward.y / length}
                                                          : m_pActor->GetDirection();
    ActionRecord record;
    ActionRecord::InitAttack(record, now, 0);
    record.SetPosition(Packet::EncodePosition(position.x, position.y, Math::YawFromDirection(facing)));
    record.SetU16<ActionRecord::kAttackDistanceAt>(0);
    record.SetU8<ActionRecord::kAttackStepAt>(static_cast<std::uint8_t>(attack));
    // The speed factor stretches the entry's fValue6: with fValue6 at 2.0 and an attack speed of
    // 50 percent, 1.5 * 2.0 = 3.0 goes into Milliseconds and is added to now.
    record.SetU32<ActionRecord::kAttackEndAt>(now + Milliseconds(AttackSpeedFactor(AttackPercent(m_pActor)) * entry.fValue6));
    Send(record, trace);

    Blow blow;
    blow.target = aim.target;
    blow.a = entry.byValue7;
    blow.b = entry.byValue8;
    // Taken from the same facing as the record's position, so packet and pending hit point the
    // same way.
    blow.c = DirectionByte(facing);
    blow.attack = static_cast<std::uint8_t>(attack);
    // Uses fValue9 times fValue6 without the speed factor: with 0.5 and 2.0, Milliseconds gets 1.0
    // at any attack speed.
    blow.time = now + Milliseconds(entry.fValue9 * entry.fValue6);
    // Called after the packet has gone out, so a Pend that finds no suitable information drops the
    // hit but not the attack.
    Pend(blow, aim.point);
}

// ---- monsters ----

Monster::Monster(IActor* actor) : Creature(actor, kMonsterSide)
{
    IActorInfo* info = actor->GetInfo();
    const auto* monster = dynamic_cast<const Framework::Creature::IMonster*>(info != nullptr ? info->GetLogicCreature() : nullptr);
    const Framework::Creature::Monster::Stock* row = monster != nullptr ? monster->GetStock() : nullptr;
    if (row == nullptr) {
        Report("Invalid Actor Info");
        return;
    }
    // A row can only come from existing information, so info needs no further check here. Master 0
    // stands for no owner.
    Enter(*row, 0, PointValue(info->GetLogicCreature()));
}

bool Monster::OnMessage(Framework::System::IMessage* message)
{
    // The type test has to come first, because the static_cast is valid only for a console command
    // message. The method just answers whether the word matches and changes nothing.
    return message != nullptr && message->GetType() == CConsoleCommandMsg::kType &&
           static_cast<const CConsoleCommandMsg*>(message)->word == kEnemyMonsterWord;
}

void Monster::CallTeam(const Sequence::CallRequest& request)
{
    // The lookup uses the controlled tree, so a mate that this client does not control is left
    // alone. The caller's own control flag is not tested.
    Sequence::IActor* mate = Sequence::Director::FindControlled(request.MateId);
    if (mate == nullptr)
        return;
    const std::int32_t berserk = Sequence::BERSERK;
    mate->SetMood(&berserk);
    Sequence::Director::SendEvent::PersuitIn(request.Time, request.MateId, request.TargetId);
}

void Monster::Summons(const Sequence::SummonRequest& request)
{
    if (!m_bControlled)
        return;
    // The position marker takes the place of a target id, so no target actor is looked up, and
    // Pend recognises the marker and stores the point.
    if (const AttackRow* entry = FindAttack(kSummonAttack))
        SendAttack(*entry, kSummonAttack, {Info::MonsterHit::kPositionTarget, {request.X, request.Y}},
                   Util::Format("%sMonster Summons Send", kTracePrefix));
}

std::string Monster::AttackTrace(std::uint32_t) const { return Util::Format("%sMonster Attack Send", kTracePrefix); }

void Monster::Pend(const Blow& blow, const Platform::Vector2& point)
{
    auto* info = dynamic_cast<Info::CMonsterInfo*>(m_pActor->GetInfo());
    if (info == nullptr)
        return;
    auto hit = std::make_unique<Info::MonsterHit>();
    // Copies only the part common to both kinds of hit; the point is filled in separately below.
    static_cast<Info::HitBase&>(*hit) = blow;
    // For a normal target x and y keep their initial values, since the target id says where the
    // hit lands.
    if (blow.target == Info::MonsterHit::kPositionTarget) {
        hit->x = point.x;
        hit->y = point.y;
    }
    info->SetHit(std::move(hit));
}

// ---- servants ----

Servant::Servant(IActor* actor) : Creature(actor, kPlayerSide)
{
    IActorInfo* info = actor->GetInfo();
    const auto* servant = dynamic_cast<const Framework::Creature::IServant*>(info != nullptr ? info->GetLogicCreature() : nullptr);
    const Framework::Creature::Servant::Stock* row = servant != nullptr ? servant->GetStock() : nullptr;
    const auto* servantInfo = dynamic_cast<const Info::CServantInfo*>(info);
    // The table row and the servant information are both required: the first fills the AI actor,
    // the second names the owner.
    if (row == nullptr || servantInfo == nullptr) {
        Report("Invalid Actor Info");
        return;
    }
    const std::uint32_t owner = servantInfo->GetOwner();
    Enter(*row, owner, PointValue(info->GetLogicCreature()));
    if (m_pAIActor == nullptr)
        return;
    // The link from master to servant is made only if the owner is in the known tree at this
    // moment.
    if (Sequence::IActor* master = Sequence::Director::FindKnown(owner))
        master->GetMemento()->SetServantId(m_dwId);
    if (IsLocalPlayer(owner)) {
        // The flag is set only together with the insertion, which keeps the rule that a controlled
        // creature has an entry in the controlled tree.
        if (Sequence::IActor::ITree* controlled = ControlledTree()) {
            m_bControlled = true;
            controlled->Insert(m_dwId, m_pAIActor);
        }
    }
}

void Servant::Warp(const Sequence::FollowRequest& request)
{
    if (!m_bControlled)
        return;
    Send(Queue::MakeStand(ServerNow(), {request.X, request.Y}, m_pActor->GetDirection(), 0),
         Util::Format("%sServant Warp Send", kTracePrefix));
}

std::string Servant::AttackTrace(std::uint32_t time) const
{
    return Util::Format("%sSERVANT ATTACK Send [ Tick : %d] ", kTracePrefix, static_cast<std::int32_t>(time));
}

// The point is ignored, because a servant's hit is stored with its target id alone. Ownership of
// the hit passes to the information.
void Servant::Pend(const Blow& blow, const Platform::Vector2&)
{
    auto* info = dynamic_cast<Info::CServantInfo*>(m_pActor->GetInfo());
    if (info == nullptr)
        return;
    auto hit = std::make_unique<Info::ServantHit>();
    static_cast<Info::HitBase&>(*hit) = blow;
    info->SetHit(std::move(hit));
}

} // namespace Framework::ModelCenter::Model2::Actor::AI
