/*
 * Carries out the local player's commands: walking, following, casting, attacking, picking up,
 * visiting and showing emotions. The controller asks IsReady, calls Start and then Update; a Start
 * that comes too early usually queues an approach and a fresh copy of its command. Targets are
 * kept as ids and looked up again in each call, since an actor can vanish between two ticks. Mover
 * gathers the player's actor and action object for one call, and new action records are tested
 * with CanChangeTo before they are used.
 */
#include "module/modelcenter/model2/gameuser/command/commands.h"

#include <algorithm>
#include <memory>

#include "module/gamehandler/auction.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/operation.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/model2/actor/command/queue.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorstate.h"
#include "module/modelcenter/model2/actor/pc/body.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/gameuser/command/icommand.h"
#include "module/modelcenter/model2/gameuser/dataholder.h"
#include "module/modelcenter/model2/gameuser/gameuser.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/model2/gameuser/packetsender.h"
#include "module/modelcenter/model2/gameuser/pendinghit.h"
#include "module/modelcenter/model2/gameuser/userdirector.h"
#include "module/modelcenter/model2/message/actormsg.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/action/iflyweight.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/istyle.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicprocess/perform/item.h"
#include "share/navigator/pathfinder.h"
#include "share/packet/truncate.h"

namespace Framework::ModelCenter::Model2::GameUser {

// Two lookups: the doll's category picks the row, then style, action type and index pick the entry
// in it. For an attack the index is the combo step. Null is an ordinary result, and PlanBlow has
// fallback values for it.
const Framework::Article::Action::IFlyweight::Action* FindActionEntry(IActor* actor, std::uint8_t style, Packet::ActionType type,
                                                                      std::uint32_t index)
{
    using Framework::Article::Action::IFlyweight;
    IFlyweight::IContainer* table = IFlyweight::IContainer::GetInstance();
    RemoteDoll::CRemoteDoll* doll = actor != nullptr ? actor->GetRemoteDoll() : nullptr;
    if (table == nullptr || doll == nullptr)
        return nullptr;
    const IFlyweight* row = table->Find({static_cast<std::int32_t>(doll->GetCategory().kind), doll->GetCategory().type});
    return row != nullptr ? row->Find({style, static_cast<std::int32_t>(type), index}) : nullptr;
}

void ShowNoAmmunition()
{
    // The event effect of a bow or crossbow without ammunition.
    constexpr std::int32_t kNoAmmunitionEffect = 22;
    // Without a data holder the effect is still played, with item kind 0.
    const IDataHolder* holder = IDataHolder::ms_pInstance;
    PlayEventEffect(kNoAmmunitionEffect, 0, holder != nullptr ? holder->GetHandItemKind(0) : 0, 0, 0);
}

} // namespace Framework::ModelCenter::Model2::GameUser

namespace Framework::ModelCenter::Model2::GameUser::Command {

namespace {

// Follow and reach distances.
constexpr float kFollowDistance = 1.0f;
// Closer than this a destination has no direction of its own.
constexpr float kNoDistance = 0.000001f;

// What the movement commands read of the local player.
struct Mover {
    // Each pointer is null when the one it comes from is null, so a Mover can be built from a null
    // director. Build it anew in each call rather than keep it, because it holds raw pointers.
    explicit Mover(IUserDirector* director)
        : player(director != nullptr ? director->GetPlayer() : nullptr), self(player != nullptr ? player->GetActor() : nullptr),
          pc(player != nullptr ? player->GetPC() : nullptr)
    {
        auto* actions = pc != nullptr ? pc->GetArticleOf<Framework::Article::IAction::IManager>() : nullptr;
        action = actions != nullptr ? actions->GetAction() : nullptr;
    }
    // An actor implies a player, and an action object implies a creature. After Ready returns
    // true, Id, Position and the action object can therefore be used without further checks.
    bool Ready() const { return self != nullptr && action != nullptr; }
    std::uint32_t Id() const { return player->GetId(); }
    // Needs self: callers test Ready or self first, as this does not check.
    Platform::Vector2 Position() const { return self->GetPosition(); }
    static std::uint8_t Style()
    {
        return IDataHolder::ms_pInstance != nullptr ? IDataHolder::ms_pInstance->GetStyle() : 0;
    }
    // The live actor of the id, or null.
    static IActor* Find(std::uint32_t id)
    {
        return IActor::IRepository::ms_pInstance != nullptr ? IActor::IRepository::ms_pInstance->Find(id) : nullptr;
    }
    float DistanceTo(const Platform::Vector2& point) const { return Platform::Vec2Length(point - Position()); }

    // The MOVE record toward the destination, at the run flag's speed.
    Packet::ActionRecord MoveToward(const Platform::Vector2& to, std::uint32_t now, std::uint8_t& run, float& speed) const
    {
        return MoveAlong(Toward(to), now, run, speed);
    }
    Packet::ActionRecord MoveAlong(const Platform::Vector2& direction, std::uint32_t now, std::uint8_t& run, float& speed) const
    {
        // run and speed are results for the caller, who puts the same values into the walk
        // message. A walk speed of 3.0 gives 6.0 when running.
        run = Framework::GameHandler::LocalRunMode() != 0 ? 1 : 0;
        speed = Framework::GameHandler::LocalWalkSpeed() * (run != 0 ? 2.0f : 1.0f);
        return Actor::Queue::MakeMove(now, Position(), direction, Style(), run, speed);
    }
    bool CanMoveToward(const Platform::Vector2& to) const
    {
        std::uint8_t run = 0;
        float speed = 0.0f;
        // The record is built only as a question to the action object; it and the two local values
        // are thrown away.
        return Ready() && action->CanChangeTo(MoveToward(to, Actor::ServerNow(), run, speed));
    }
    // The walk to the point when the move may start.
    void MoveTo(const Platform::Vector2& to, std::uint8_t passOn) const
    {
        if (!Ready())
            return;
        const std::uint32_t now = Actor::ServerNow();
        std::uint8_t run = 0;
        float speed = 0.0f;
        const Packet::ActionRecord move = MoveToward(to, now, run, speed);
        // A refused move changes nothing, so the chase and follow commands can call this on every
        // update.
        if (!action->CanChangeTo(move))
            return;
        action->SetAction(move);
        // The message repeats the time, speed and run flag of the record just set, so that the
        // action object and the actor follow the same walk.
        auto* walk = new CActorMoveDestMsg(Id());
        walk->m_From = Position();
        walk->m_To = to;
        walk->m_fSpeed = speed;
        walk->m_dwStyle = Style();
        walk->m_dwStart = now;
        walk->m_byRun = run;
        walk->m_byPassOn = passOn;
        Actor::PC::Post(walk);
    }

    // The direction from the player toward the point, or his facing when he stands on it.
    Platform::Vector2 Toward(const Platform::Vector2& point) const
    {
        const Platform::Vector2 way = point - Position();
        // A vector of nearly zero length cannot be normalized, so the facing stands in for it.
        // Callers always get a usable direction.
        return Platform::Vec2Length(way) < kNoDistance ? self->GetDirection() : Platform::Vec2Normalize(way);
    }
    // A STAND record where the player stands, facing as he faces.
    Packet::ActionRecord StandHere(std::uint32_t now) const
    {
        return Actor::Queue::MakeStand(now, Position(), self->GetDirection(), Style());
    }

    // Must stay declared before self and pc: members are initialized in the order of declaration,
    // and both of those read player.
    IGameUser* player;
    IActor* self;
    Framework::Creature::IPC* pc;
    Framework::Article::IAction* action = nullptr;
};

using SkillHandler = Framework::GameHandler::ISkill::IHandler;

std::uint32_t UseState()
{
    // Without a handler the answer is kNoSkill, at which the casts return before they use the
    // handler's instance.
    return SkillHandler::ms_pInstance != nullptr ? SkillHandler::ms_pInstance->CheckUse() : SkillHandler::kNoSkill;
}

// The use request toward the point, with the unit vector from the player to it.
SkillHandler::UseRequest UseToward(const Mover& mover, const Platform::Vector2& point, std::uint8_t kind, std::uint32_t target,
                                   std::uint8_t argument)
{
    SkillHandler::UseRequest request;
    request.targetKind = kind;
    request.target = target;
    request.argument = argument;
    // Only a cast at a point carries coordinates; for the other kinds the point keeps the
    // request's initial values.
    if (kind == SkillHandler::kAtPoint) {
        request.point[0] = point.x;
        request.point[1] = point.y;
    }
    const Platform::Vector2 way = point - mover.Position();
    // When the player stands on the point the direction keeps its initial value, unlike Toward,
    // which falls back to his facing.
    if (Platform::Vec2Length(way) >= kNoDistance) {
        const Platform::Vector2 direction = Platform::Vec2Normalize(way);
        request.direction[0] = direction.x;
        request.direction[1] = direction.y;
    }
    return request;
}

// Takes ownership in every case: the controller gets the command, or it is deleted here. Callers
// can therefore pass a newly created command without keeping a pointer to it.
void Queue(IUserDirector* director, ICommand* command)
{
    if (IActionController* controller = director != nullptr ? director->GetActionController() : nullptr)
        controller->Push(command);
    else
        delete command;
}

// The normal attack that a skill cast interrupted runs on right after the use request.
void ResumeAttack(IUserDirector* director)
{
    // Execute accepts the null that comes back when no attack is remembered. When there is one,
    // Execute stores a new copy of it, so the next cast can resume it as well.
    if (IActionController* controller = director != nullptr ? director->GetActionController() : nullptr)
        controller->Execute(controller->TakeRememberedAttack());
}

// Reaches of picking up, and of talking and store visits.
constexpr float kPickReach = 2.0f;
constexpr float kVisitReach = 3.0f;

// The target's table value, 0 without the target.
float RadiusOf(std::uint32_t target)
{
    // The attacks' Create functions read this once and keep the result, so the radius stays the
    // same for the life of the command and its hit.
    IActor* actor = Mover::Find(target);
    const Actor::IActorState* state = actor != nullptr ? actor->GetState() : nullptr;
    return state != nullptr ? state->GetTableValue() : 0.0f;
}

// Whether the actor lies within the reach of the player.
bool WithinReach(const Mover& mover, IActor* target, float reach)
{
    // Measured from position to position without the target's radius, and a distance equal to the
    // reach still counts.
    return target != nullptr && mover.self != nullptr && mover.DistanceTo(target->GetPosition()) <= reach;
}

// ---- Attacks ---------------------------------------------------------------------------------

// Blows of a combo by weapon style: 4 bare-handed and with a shield, 2 with short sword, staff,
// wand and shield with short sword, 1 with bow and crossbow, 5 with everything else.
std::uint8_t ComboSteps(std::uint8_t style)
{
    using Style = Framework::Article::IStyle;
    switch (style) {
    case Style::BAREHANDS:
    case Style::SHIELD:
        return 4;
    case Style::SHORTSWORD:
    case Style::STAFF:
    case Style::WAND:
    case Style::SHIELD_SHORTSWORD:
        return 2;
    // With a single blow the step wraps to 0 each time, so these styles never get the doubled
    // reach that PlanBlow gives to later blows.
    case Style::BOW:
    case Style::CROSS_BOW:
        return 1;
    default:
        return 5;
    }
}

// The time a combo's next blow may follow the end of the last one.
constexpr std::uint32_t kComboWindow = 200;
// How far short of the target an attacker stops, beyond its radius.
constexpr float kAttackStandOff = 0.8f;
// The end of an attack that has no action-table row.
constexpr std::uint32_t kDefaultAttackTime = 1000;
// The text shown when a blocked cell lies between the player and his target.
constexpr std::uint32_t kBlockedText = 0x280005;

// The player's next blow toward a point: its record, the hit it leaves, and what decides whether
// it may start.
struct Blow {
    Packet::ActionRecord record;
    PendingHit hit;
    // CNormalAttack compares these two to choose between striking and chasing; DirectionAttack
    // ignores them.
    float reach = 0.0f;
    float distance = 0.0f;
};

// The reach byte of the player's state now (the grade byte that the worn weapons give it); 0
// without a state.
std::uint8_t ReachByte(Framework::Creature::IPC* pc, std::uint32_t now)
{
    auto* states = pc != nullptr ? pc->GetArticleOf<Framework::Article::IState::IManager>() : nullptr;
    const Framework::Article::IState* state = states != nullptr ? states->GetState(now) : nullptr;
    const Framework::Article::StateRecord* record = state != nullptr ? state->GetRecord() : nullptr;
    return record != nullptr ? record->byGrade : 0;
}

// Only computes and changes nothing, so IsReady can call it on every tick and Start can call it
// again for the blow it really makes. It needs a mover that is Ready, since it uses the player and
// the actor unchecked.
Blow PlanBlow(const Mover& mover, const Platform::Vector2& point, std::uint32_t target, float radius, std::uint8_t argument,
              std::uint32_t now)
{
    Blow blow;
    const std::uint8_t style = Mover::Style();
    const PendingHit* last = mover.player->GetPendingHit();
    // If the last blow was step 1 and ended at 10000, a blow planned up to 10200 is step 2, and
    // one at 10201 is step 0 again. A last blow that has not ended yet also counts as continued.
    std::uint8_t step = last != nullptr && last->end + kComboWindow >= now ? static_cast<std::uint8_t>(last->combo + 1) : 0;
    // With four blows the steps run 0, 1, 2, 3 and then start over.
    if (step >= ComboSteps(style))
        step = 0;
    const auto* entry = FindActionEntry(mover.self, style, Packet::ActionType::ATTACK, step);
    const std::uint32_t duration =
        entry != nullptr ? Packet::TruncateToSpan(entry->fValue6 * Framework::GameHandler::LocalAttackSpeed()) : kDefaultAttackTime;
    // The hit falls at a fraction of the blow's duration: fValue6 800 at attack speed 1.5 lasts
    // 1200, and fValue9 0.5 puts the hit 600 after the start. Without an entry the hit is due at
    // once.
    const std::uint32_t hitOffset = entry != nullptr ? Packet::TruncateToSpan(entry->fValue9 * static_cast<float>(duration)) : 0;
    // Radius 0.5 with a reach byte of 2 gives 2.5 for the first blow and 4.5 for the later ones.
    blow.reach = radius + static_cast<float>(ReachByte(mover.pc, now)) * (step == 0 ? 1.0f : 2.0f);
    blow.distance = mover.DistanceTo(point);

    const float yaw = Math::YawFromDirection(mover.Toward(point));
    const Platform::Vector2 from = mover.Position();
    Packet::ActionRecord::InitAttack(blow.record, now, style);
    blow.record.SetPosition(Packet::EncodePosition(from.x, from.y, yaw));
    // The distance left to cover before the attacker stops: 3.0 away from a radius of 0.5 leaves
    // 1.7. At 1.0 away the result would be -0.3, so it is held at 0.
    blow.record.SetU16<Packet::ActionRecord::kAttackDistanceAt>(
        Packet::EncodeCoordinate(std::max(0.0f, blow.distance - (radius + kAttackStandOff))));
    blow.record.SetU8<Packet::ActionRecord::kAttackStepAt>(step);
    blow.record.SetU32<Packet::ActionRecord::kAttackEndAt>(now + duration);

    PendingHit& hit = blow.hit;
    // The hit shares its start and end with the record, and the end is what the next PlanBlow
    // measures the combo window from.
    hit.start = now;
    hit.end = now + duration;
    hit.hit = now + hitOffset;
    hit.target = target;
    hit.point[0] = point.x;
    hit.point[1] = point.y;
    hit.argument = argument;
    hit.melee = IDataHolder::IsRanged(style) ? 0 : 1;
    hit.rowA = entry != nullptr ? entry->byValue7 : 0;
    hit.rowB = entry != nullptr ? entry->byValue8 : 0;
    hit.style = style;
    hit.combo = step;
    hit.direction = Packet::EncodeDirection(Packet::NormalizeAngle(yaw));
    // A planned reach of 2.5 is stored as 3.0, so the hit carries a wider limit than the one
    // tested when the blow starts.
    hit.reach = blow.reach * 1.2f;
    return blow;
}

bool HasAmmunition(const Mover& mover) { return mover.pc != nullptr && Framework::Perform::HasAmmunition(*mover.pc); }

// The blow becomes the player's action: the action object takes it, the server and the own actor
// are told.
void Strike(const Mover& mover, const Blow& blow)
{
    // Call only after CanChangeTo has accepted the record, as nothing is tested here. The server
    // and the own actor receive the same record that the action object took.
    mover.action->SetAction(blow.record);
    CPacketSender::SendAction(mover.Id(), blow.record);
    Actor::PC::Post(new ::Model::Message::Actor::Action(mover.Id(), blow.record));
}

// The blow's hit waits for its time (and goes at once when it is due).
void LeaveHit(const Mover& mover, const Blow& blow, std::uint32_t now)
{
    // The player's pending hit is also the memory of the combo: PlanBlow reads its end and step to
    // number the next blow, so a blow that leaves no hit does not advance the combo.
    mover.player->SetPendingHit(new PendingHit(blow.hit));
    mover.player->UpdatePendingHit(now);
}

// Whether a blocked cell of the path grid lies on the straight line from the player to the point.
bool IsLineBlocked(const Mover& mover, const Platform::Vector2& point)
{
    Framework::Navigator::IPathFinder* finder = Framework::Navigator::IPathFinder::GetInstance();
    // Without a path finder no line counts as blocked, so attacks still work.
    if (finder == nullptr)
        return false;
    const auto cell = [](const Platform::Vector2& at) {
        return Framework::Navigator::PosCell{static_cast<std::uint16_t>(Packet::TruncateToInt32(at.x)),
                                             static_cast<std::uint16_t>(Packet::TruncateToInt32(at.y)), at.x, at.y};
    };
    Framework::Navigator::PosCell reached;
    // The return value alone is the answer; the cell where the step ended is not used.
    return finder->MoveStep(cell(mover.Position()), cell(point), reached, 1);
}

} // namespace

bool CChaseTarget::IsReady()
{
    const Mover mover(m_pDirector);
    IActor* target = Mover::Find(m_dwTarget);
    // The move itself is part of the test, so a chase waits in the queue while the current action
    // cannot give way to walking.
    return target != nullptr && target->IsAlive() && mover.CanMoveToward(target->GetPosition());
}

void CChaseTarget::Start()
{
    if (IActor* target = Mover::Find(m_dwTarget))
        Mover(m_pDirector).MoveTo(target->GetPosition(), 1);
}

bool CChaseTarget::Update(std::uint32_t)
{
    IActor* target = Mover::Find(m_dwTarget);
    if (target == nullptr || !target->IsAlive())
        return false;
    // The walk is aimed again on each update because the target may have moved. Reaching the
    // target does not end the chase; it lasts until the target is gone or dead, or the controller
    // replaces it with another command.
    Mover(m_pDirector).MoveTo(target->GetPosition(), 1);
    return true;
}

bool FollowTarget::IsReady()
{
    const Mover mover(m_pDirector);
    IActor* target = Mover::Find(m_dwTarget);
    // Unlike the chase, this does not ask whether the target is alive or whether the move may
    // start, only whether it is more than 1.0 away.
    return target != nullptr && mover.self != nullptr && mover.DistanceTo(target->GetPosition()) > kFollowDistance;
}

void FollowTarget::Start()
{
    m_byStarted = 1;
    if (IActor* target = Mover::Find(m_dwTarget))
        Mover(m_pDirector).MoveTo(target->GetPosition(), 1);
}

bool FollowTarget::Update(std::uint32_t)
{
    IActor* target = Mover::Find(m_dwTarget);
    if (target == nullptr)
        return false;
    const Mover mover(m_pDirector);
    if (mover.self != nullptr && mover.DistanceTo(target->GetPosition()) > kFollowDistance)
        mover.MoveTo(target->GetPosition(), 1);
    // Within 1.0 no new walk is started, but the command stays current, so following resumes when
    // the target moves off.
    return true;
}

void CMovePosition::Start()
{
    const Mover mover(m_pDirector);
    // A move that cannot start is either queued anew for the same point or dropped, as m_byRetry
    // says.
    if (mover.CanMoveToward(m_Point))
        mover.MoveTo(m_Point, m_byPassOn);
    else if (m_byRetry != 0)
        Queue(m_pDirector, Create(m_pDirector, m_Point, 1, 0));
}

void MoveDir::Start()
{
    const Mover mover(m_pDirector);
    const std::uint32_t now = Actor::ServerNow();
    Packet::ActionRecord probe;
    Packet::ActionRecord::InitMove(probe, now, Mover::Style());
    // A bare record is enough to ask whether walking is allowed. Ready comes first because the
    // action object may be null.
    if (!mover.Ready() || !mover.action->CanChangeTo(probe)) {
        // A copy has to be queued because the controller may delete this command as soon as Start
        // returns.
        Queue(m_pDirector, Create(m_pDirector, m_Direction));
        return;
    }
    std::uint8_t run = 0;
    float speed = 0.0f;
    const Packet::ActionRecord move = mover.MoveAlong(m_Direction, now, run, speed);
    mover.action->SetAction(move);
    // There is no destination to announce, so the actor gets the move record itself instead of the
    // walk message that MoveTo posts.
    Actor::PC::Post(new ::Model::Message::Actor::Action(mover.Id(), move));
}

void Stand::Start()
{
    const Mover mover(m_pDirector);
    const std::uint32_t now = Actor::ServerNow();
    Packet::ActionRecord probe;
    Packet::ActionRecord::InitStand(probe, now, Mover::Style());
    // A player who is already standing is treated like one who cannot stand yet: the running STAND
    // is not replaced, and a new command waits in the queue.
    if (!mover.Ready() || !mover.action->CanChangeTo(probe) || mover.action->GetType() == Packet::ActionType::STAND) {
        Queue(m_pDirector, Create(m_pDirector));
        return;
    }
    const Packet::ActionRecord stand = mover.StandHere(now);
    mover.action->SetAction(stand);
    Actor::PC::Post(new ::Model::Message::Actor::Action(mover.Id(), stand));
}

} // namespace Framework::ModelCenter::Model2::GameUser::Command

namespace Framework::ModelCenter::Model2::GameUser::Command {

bool CCastSkillToTarget::IsReady()
{
    const Mover mover(m_pDirector);
    IActor* target = Mover::Find(m_dwTarget);
    // The range must exceed the distance, so a target at exactly the range is still too far. Start
    // uses the same comparison, so a command found ready does not fall back to chasing at the
    // edge.
    return UseState() == SkillHandler::kUsable && target != nullptr && target->IsAlive() && mover.self != nullptr &&
           m_Skill.range > mover.DistanceTo(target->GetPosition());
}

void CCastSkillToTarget::Start()
{
    const std::uint32_t state = UseState();
    // kNotYet goes on, because the cast can wait in the queue; with other states than these two
    // the command ends here.
    if (state != SkillHandler::kUsable && state != SkillHandler::kNotYet)
        return;
    const Mover mover(m_pDirector);
    IActor* target = Mover::Find(m_dwTarget);
    if (target == nullptr || !target->IsAlive() || mover.self == nullptr)
        return;
    const bool inRange = m_Skill.range > mover.DistanceTo(target->GetPosition());
    if (state == SkillHandler::kUsable && inRange) {
        // After the use request this command is finished and queues no copy of itself; only the
        // remembered attack goes on.
        SkillHandler::ms_pInstance->Use(UseToward(mover, target->GetPosition(), SkillHandler::kAtActor, m_dwTarget, m_byArgument));
        ResumeAttack(m_pDirector);
        return;
    }
    if (!inRange)
        Queue(m_pDirector, CChaseTarget::Create(m_pDirector, m_dwTarget));
    // The copy must be queued after the chase. The controller looks at the newest command first,
    // so the chase runs while the cast is not ready, and once it is, the cast takes over. When the
    // target is in range and only the time is missing, the copy waits alone.
    Queue(m_pDirector, Create(m_pDirector, m_byArgument, m_Skill, m_dwTarget));
}

bool CCastSkillToPosition::IsReady()
{
    const Mover mover(m_pDirector);
    return UseState() == SkillHandler::kUsable && mover.self != nullptr && m_Skill.range > mover.DistanceTo(m_Point);
}

void CCastSkillToPosition::Start()
{
    const std::uint32_t state = UseState();
    if (state != SkillHandler::kUsable && state != SkillHandler::kNotYet)
        return;
    const Mover mover(m_pDirector);
    if (mover.self == nullptr)
        return;
    // The distance is measured to the fixed point, so no target has to exist or be alive.
    const bool inRange = m_Skill.range > mover.DistanceTo(m_Point);
    if (state == SkillHandler::kUsable && inRange) {
        SkillHandler::ms_pInstance->Use(UseToward(mover, m_Point, SkillHandler::kAtPoint, 0, m_byArgument));
        ResumeAttack(m_pDirector);
        return;
    }
    // The approach is a single walk to the point instead of a chase. It is queued before the cast
    // for the same reason as with a target: the newer cast wins as soon as it is ready.
    if (!inRange)
        Queue(m_pDirector, CMovePosition::Create(m_pDirector, m_Point, 0, 1));
    Queue(m_pDirector, Create(m_pDirector, m_byArgument, m_Point, m_Skill));
}

} // namespace Framework::ModelCenter::Model2::GameUser::Command

namespace Framework::ModelCenter::Model2::GameUser::Command {

CNormalAttack* CNormalAttack::Create(IUserDirector* director, std::uint8_t argument, std::uint32_t target)
{
    // Radius 0 is kept when the target is missing at this moment; IsReady and Start look the
    // target up again themselves.
    return new CNormalAttack(director, argument, target, RadiusOf(target));
}

bool CNormalAttack::IsReady()
{
    const Mover mover(m_pDirector);
    IActor* target = Mover::Find(m_dwTarget);
    if (!mover.Ready() || target == nullptr || !target->IsAlive() || Mover::Style() == Framework::Article::IStyle::FREE)
        return false;
    const Blow blow = PlanBlow(mover, target->GetPosition(), m_dwTarget, m_fRadius, m_byArgument, Actor::ServerNow());
    // Both are needed: the target within the reach of the next combo step, and an action object
    // that accepts the blow. The time is taken anew, so the step can differ between two calls.
    return blow.reach >= blow.distance && mover.action->CanChangeTo(blow.record);
}

void CNormalAttack::Start()
{
    const Mover mover(m_pDirector);
    IActor* target = Mover::Find(m_dwTarget);
    if (!mover.Ready() || target == nullptr || !target->IsAlive() || Mover::Style() == Framework::Article::IStyle::FREE)
        return;
    // A blocked line ends the attack for good: this return comes before the copy at the end is
    // queued.
    if (IsLineBlocked(mover, target->GetPosition())) {
        ShowSystemText(kBlockedText);
        return;
    }
    const std::uint32_t now = Actor::ServerNow();
    const Blow blow = PlanBlow(mover, target->GetPosition(), m_dwTarget, m_fRadius, m_byArgument, now);
    // Three outcomes: in reach and accepted strikes, out of reach queues a chase, and in reach but
    // refused, as can happen while another action runs, only queues the copy to try again.
    if (blow.reach >= blow.distance && mover.action->CanChangeTo(blow.record)) {
        Strike(mover, blow);
        // A ranged blow without ammunition has already been shown and sent at this point, but
        // leaves no hit behind.
        if (IDataHolder::IsRanged(blow.hit.style) && !HasAmmunition(mover))
            ShowNoAmmunition();
        else
            LeaveHit(mover, blow, now);
    } else if (blow.reach < blow.distance) {
        Queue(m_pDirector, CChaseTarget::Create(m_pDirector, m_dwTarget));
    }
    // The attack goes on for as long as the target lives.
    Queue(m_pDirector, Clone());
}

DirectionAttack* DirectionAttack::Create(IUserDirector* director, const Platform::Vector2& point, std::uint32_t target,
                                         std::uint8_t argument)
{
    return new DirectionAttack(director, point, target, RadiusOf(target), argument);
}

bool DirectionAttack::IsReady()
{
    const Mover mover(m_pDirector);
    if (!mover.Ready() || Mover::Style() == Framework::Article::IStyle::FREE)
        return false;
    // The distance plays no part: the player strikes toward the point even when nothing is in
    // reach.
    return mover.action->CanChangeTo(PlanBlow(mover, m_Point, m_dwTarget, m_fRadius, m_byArgument, Actor::ServerNow()).record);
}

void DirectionAttack::Start()
{
    const Mover mover(m_pDirector);
    const std::uint8_t style = Mover::Style();
    if (style == Framework::Article::IStyle::FREE)
        return;
    // Checked before anything is planned, so here no blow is shown without ammunition.
    // HasAmmunition is also false without a creature, so a ranged style then ends here as well.
    if (IDataHolder::IsRanged(style) && !HasAmmunition(mover)) {
        ShowNoAmmunition();
        return;
    }
    if (mover.pc == nullptr) {
        Util::FormatDebug(".\\Model2\\GameUser\\Command\\DirectionAttack(87) : Cannot Find LogicObject::Creature::IPC");
        return;
    }
    if (mover.action == nullptr) {
        Util::FormatDebug(".\\Model2\\GameUser\\Command\\DirectionAttack(95) : Cannot Find LogicObject::Article::IAction");
        return;
    }
    if (mover.self == nullptr)
        return;
    const std::uint32_t now = Actor::ServerNow();
    const Blow blow = PlanBlow(mover, m_Point, m_dwTarget, m_fRadius, m_byArgument, now);
    // The attack is made once: a refused blow is dropped, and a successful one queues no copy.
    if (!mover.action->CanChangeTo(blow.record))
        return;
    Strike(mover, blow);
    LeaveHit(mover, blow, now);
}

bool CPickItem::IsReady()
{
    IActor* target = Mover::Find(m_dwTarget);
    // The kind is tested as well as the id, so an actor of another kind under that id is not
    // picked up.
    return target != nullptr && (target->GetKind() == AT_ITEM || target->GetKind() == AT_MONEY) &&
           WithinReach(Mover(m_pDirector), target, kPickReach);
}

void CPickItem::Start()
{
    IActor* target = Mover::Find(m_dwTarget);
    if (target == nullptr || (target->GetKind() != AT_ITEM && target->GetKind() != AT_MONEY)) {
        // The same command that the controller's Stop pushes.
        Queue(m_pDirector, NullCommand::Create());
        return;
    }
    if (!WithinReach(Mover(m_pDirector), target, kPickReach)) {
        // The chase goes first and the pick-up second, so that the newer pick-up takes over once
        // the item is within 2.0.
        Queue(m_pDirector, CChaseTarget::Create(m_pDirector, m_dwTarget));
        Queue(m_pDirector, Create(m_pDirector, m_dwTarget));
        return;
    }
    using Inventory = Framework::GameHandler::IInven::IUIHandler;
    Inventory* inventory = Inventory::ms_pInstance;
    if (inventory == nullptr)
        return;
    if (target->GetKind() == AT_MONEY)
        inventory->CQPick_Money(m_dwTarget);
    else
        // Onto the cursor while the inventory window is open, else straight into equipment or bag.
        inventory->CQPick_Item(inventory->IsWindowShown() == 1 ? 0 : 1, m_dwTarget);
}

namespace {

// A talk or a store visit: the target of the kind within 3.0 is visited and the player shows himself
// standing where he is; farther away he goes there first; a vanished target or one of another kind
// stops him.
template <typename Visit>
void VisitTarget(IUserDirector* director, std::uint32_t target, int kind, ICommand* again, Visit visit)
{
    // Owns the prepared copy from the start, so the paths that do not queue it delete it on
    // return.
    std::unique_ptr<ICommand> next(again);
    IActor* actor = Mover::Find(target);
    if (actor == nullptr || actor->GetKind() != kind) {
        Queue(director, NullCommand::Create());
        return;
    }
    const Mover mover(director);
    if (!WithinReach(mover, actor, kVisitReach)) {
        Queue(director, CChaseTarget::Create(director, target));
        // Ownership passes to Queue, which deletes the command when there is no controller.
        Queue(director, next.release());
        return;
    }
    // The visit comes before the standing pose, so it takes place even when the action object
    // refuses to stand.
    visit();
    if (!mover.Ready())
        return;
    const Packet::ActionRecord stand = mover.StandHere(Actor::ServerNow());
    if (mover.action->CanChangeTo(stand))
        Actor::PC::Post(new ::Model::Message::Actor::Action(mover.Id(), stand));
}

// Tests the same kind and distance as VisitTarget, so a command chosen as ready goes straight to
// the visit unless the target changes in between.
bool IsVisitReady(IUserDirector* director, std::uint32_t target, int kind)
{
    IActor* actor = Mover::Find(target);
    return actor != nullptr && actor->GetKind() == kind && WithinReach(Mover(director), actor, kVisitReach);
}

} // namespace

bool TalkNPC::IsReady() { return IsVisitReady(m_pDirector, m_dwTarget, AT_NPC); }

void TalkNPC::Start()
{
    // The copy is made before it is known to be needed, and VisitTarget disposes of it. The lambda
    // may hold this because it runs inside the call and is not stored.
    VisitTarget(m_pDirector, m_dwTarget, AT_NPC, Create(m_pDirector, m_dwTarget), [this] { CPacketSender::SendTalk(m_dwTarget); });
}

bool OpenMarket::IsReady() { return IsVisitReady(m_pDirector, m_dwTarget, AT_PC); }

void OpenMarket::Start()
{
    VisitTarget(m_pDirector, m_dwTarget, AT_PC, Create(m_pDirector, m_dwTarget), [this] {
        // Without an auction handler the visit itself does nothing, but the player is still shown
        // standing.
        if (Framework::GameHandler::IAuction::ms_pInstance != nullptr)
            Framework::GameHandler::IAuction::ms_pInstance->Visit(m_dwTarget);
    });
}

namespace {

// The MOTION record of the emotion; time and position are filled by the caller when it is played.
Packet::ActionRecord MotionOf(std::uint32_t number, std::uint32_t time)
{
    Packet::ActionRecord motion;
    Packet::ActionRecord::InitMotion(motion, time, 0);
    // The record holds the number in one byte, so only 0 to 255 survive: 259 would be stored as 3.
    motion.SetU8<Packet::ActionRecord::kMotionAt>(static_cast<std::uint8_t>(number));
    return motion;
}

} // namespace

bool CEmotimotion::IsReady()
{
    const Mover mover(m_pDirector);
    // The record has no position yet, which is enough for the question of whether the motion may
    // start.
    return mover.action != nullptr && mover.action->CanChangeTo(MotionOf(m_dwNumber, Actor::ServerNow()));
}

void CEmotimotion::Start()
{
    const Mover mover(m_pDirector);
    const std::uint32_t now = Actor::ServerNow();
    Packet::ActionRecord motion = MotionOf(m_dwNumber, now);
    // A refused emotion is dropped and not queued again.
    if (!mover.Ready() || !mover.action->CanChangeTo(motion))
        return;
    const Platform::Vector2 at = mover.Position();
    // Filled in only after the motion is accepted, since Position and the facing need the actor
    // that Ready has just confirmed.
    motion.SetPosition(Packet::EncodePosition(at.x, at.y, Math::YawFromDirection(mover.self->GetDirection())));
    Actor::PC::Post(new ::Model::Message::Actor::Action(mover.Id(), motion));
    CPacketSender::SendAction(mover.Id(), motion);
}

} // namespace Framework::ModelCenter::Model2::GameUser::Command
