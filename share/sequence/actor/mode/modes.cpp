/*
 * Decides what an AI actor does in each of the eight modes and reports it to the observer as a
 * stand, move, follow, attack, call or summon request. The modes keep no lasting state of an
 * actor: target, home and pursuit values sit in its memento, the activity and its end time in its
 * action pair. Except for calling and summoning, a tick that acts first passes a check, then sets
 * the activity with a new end time and sends the request. Pursuit, attacks and avoidance switch
 * the actor to Explore when its target is no longer found.
 */
#include "share/sequence/actor/mode/modes.h"

#include "share/navigator/map.h"
#include "share/packet/truncate.h"
#include "share/sequence/actor/iflyweight.h"
#include "share/sequence/director/operations.h"
#include "share/sequence/iactor.h"
#include "share/sequence/iobserver.h"

namespace Framework::Sequence::Actor::Mode {

namespace {

namespace Ops = Framework::Sequence::Director;
using Framework::Navigator::Path;
using Ops::OneOf;
using Ops::SetActivity;
using Framework::Navigator::PosFloat;

// Avoid does nothing while the target is farther off than this, whatever the kind's AvoidRange.
constexpr std::int32_t kAvoidReach = 12;
// Random cells that Avoid and Summon try in one tick before giving up.
constexpr std::int32_t kTries = 5;

std::int32_t Activity(const IActor* actor) { return actor->GetAction()->Activity; }

std::uint32_t Self(const IActor* actor) { return actor->GetIds()->SelfId; }
// Looked up by id on each call, so the result can be null on any tick and callers test it before
// use.
IActor* Target(const IActor* actor) { return Ops::FindKnown(const_cast<IActor*>(actor)->GetMemento()->GetTarget()); }
IActor* Master(const IActor* actor) { return Ops::FindKnown(actor->GetIds()->MasterId); }
PosFloat Position(const IActor* actor) { return {actor->GetStatus()->PosX, actor->GetStatus()->PosY}; }
// Widened to 64 bits so that adding ranges and offsets to a coordinate cannot overflow; 12.9 gives
// 12.
std::int64_t Trunc(float value) { return Packet::TruncateToInt32(value); }

// Explore ignores the argument; the target stays in the memento over the switch until, for
// example, Wander sets it to 0.
void ToExplore(IActor* actor, std::uint32_t time)
{
    actor->SetMode(Ops::ModeOf(ACTION_EXPLORE), time, actor->GetMemento()->GetTarget());
}

// Each attack that passes its check counts as a fresh pursuit, with the kind's full range and the
// clock at now.
void RestartPursuit(IActor* actor, std::uint32_t time)
{
    actor->GetMemento()->SetPersuitRange(actor->GetInfo()->PersuitRange);
    actor->GetMemento()->SetPersuitSince(time);
}

// A path of at least two points between cells inside the grid, or false (out then empty).
bool FindPath(const PosFloat& from, const PosFloat& to, Path& out)
{
    out.SetSize(0);
    auto* finder = Framework::Navigator::IPathFinder::ms_pInstance;
    if (finder == nullptr || !Ops::IsPassable(Trunc(to.x), Trunc(to.y)) || !Ops::IsPassable(Trunc(from.x), Trunc(from.y)))
        return false;
    // Callers move to the second point, out[1], so a path of one point is as useless as none.
    if (!finder->FindPath(from, to, out) || out.GetCount() < 2) {
        out.SetSize(0);
        return false;
    }
    return true;
}

// Without an observer the request is dropped, but the activity set by the caller stands. The same
// holds for Move.
void Stand(IActor* actor, std::uint32_t time)
{
    if (IObserver* observer = IObserver::ms_pInstance) {
        const StandRequest request{time, Self(actor), actor->GetStatus()->PosX, actor->GetStatus()->PosY};
        observer->Stand(&request);
    }
}

// The flag is 0 for wandering and 1 for following the master, chasing, coming back and avoiding.
void Move(IActor* actor, std::uint32_t time, std::uint8_t flag, const PosFloat& point)
{
    if (IObserver* observer = IObserver::ms_pInstance) {
        const MoveRequest request{time, Self(actor), flag, point.x, point.y};
        observer->Move(&request);
    }
}

// A wait drawn from [0.5, 1.5) times the wander delay.
std::uint32_t WanderWait(const IActor* actor)
{
    // A delay of 3000 draws from 1500 to 4499. The casts pass through the signed type because a
    // double of -1 or less has no defined conversion to an unsigned one.
    const double delay = actor->GetInfo()->WanderDelay;
    return Ops::Random(static_cast<std::uint32_t>(static_cast<std::int32_t>(0.5 * delay)),
                       static_cast<std::uint32_t>(static_cast<std::int32_t>(1.5 * delay)));
}

// -- Explore

bool ExploreCheck(const IActor* actor, std::uint32_t time)
{
    const AIActionPair& action = *actor->GetAction();
    // The end time must have passed: with Until at 5000 the actor explores from 5001 on, whereas
    // PersuitCheck already lets it act at 5000.
    return const_cast<IActor*>(actor)->GetPattern() != nullptr && actor->GetWake() == 1 &&
           action.Activity != ACTIVITY_DEAD && action.Until < time && !IsForced(action.Activity);
}

// Both sides must name each other; a servant whose master has another servant id wanders like an
// actor without a master.
bool ServantLink(const IActor* actor)
{
    const IActor* master = Master(actor);
    return master != nullptr && master->GetIds()->ServantId == Self(actor);
}

void Rest(IActor* actor, std::uint32_t time)
{
    const std::int32_t activity = Activity(actor);
    // An idle actor gets no second stand request, and its wake flag and end time stay as they are,
    // so the next tick checks again.
    if (activity == ACTIVITY_IDLE)
        return;
    const AIInfoRecord& info = *actor->GetInfo();
    const auto wait = static_cast<std::uint32_t>(Master(actor) != nullptr ? info.StandTime : info.RestTime);
    // A stopped actor stays stopped; resting must not release it.
    SetActivity(actor, activity == ACTIVITY_STOPPED ? ACTIVITY_STOPPED : ACTIVITY_IDLE, time + wait);
    actor->SetWake(0);
    Stand(actor, time);
}

// The grid coordinate clamped into 0 .. side - 1.
float ClampInto(std::int64_t value, std::uint16_t side)
{
    if (value < 0)
        return 0.0f;
    if (value >= side)
        return static_cast<float>(static_cast<std::int32_t>(side) - 1);
    return static_cast<float>(value);
}

void Wander(IActor* actor, std::uint32_t time)
{
    IMemento* memento = actor->GetMemento();
    const AIStatus& status = *actor->GetStatus();
    memento->SetTarget(0);
    // Home is taken anew at the start of each wander, so ComeBack leads to where the last one
    // began, not to a fixed spawn point.
    memento->SetHome(status.PosX, status.PosY);
    const std::int64_t range = actor->GetInfo()->ExploreRange;
    // A range of 5 gives a span of 11, a draw of 0 to 10 and so an offset of -5 to 5 on each axis.
    const auto span = static_cast<std::uint32_t>(2 * range + 1);
    const std::int64_t gx = Trunc(status.PosX) + Ops::Random(0, span) - range;
    const std::int64_t gy = Trunc(status.PosY) + Ops::Random(0, span) - range;
    Framework::Navigator::IMap::Size size;
    if (const auto* map = Framework::Navigator::IMap::ms_pInstance)
        size = map->GetSize();
    const PosFloat goal{ClampInto(gx, size.width), ClampInto(gy, size.height)};
    Path path;
    // When Update came here the actor is idle, so Rest returns at once and the next due tick draws
    // another goal.
    if (!FindPath(Position(actor), goal, path)) {
        Rest(actor, time);
        return;
    }
    SetActivity(actor, ACTIVITY_MOVE, time + WanderWait(actor));
    actor->SetWake(0);
    Move(actor, time, 0, path[1]);
}

// Searches no path: the request carries only the master's cell. Used when the master is too far
// off or the path too long or missing.
void FollowStep(IActor* actor, const IActor* master, std::uint32_t time)
{
    const std::uint32_t wait = WanderWait(actor);
    SetActivity(actor, Activity(actor) == ACTIVITY_STOPPED ? ACTIVITY_STOPPED : ACTIVITY_FOLLOW, time + wait);
    actor->SetWake(0);
    if (IObserver* observer = IObserver::ms_pInstance) {
        const FollowRequest request{time, Self(actor), static_cast<float>(Trunc(master->GetStatus()->PosX)),
                                    static_cast<float>(Trunc(master->GetStatus()->PosY))};
        observer->Follow(&request);
    }
}

// Needs a known master, which ServantLink has established. With FollowRange 3 and WarpRange 12, a
// master 2 cells away lets the servant rest, one 20 away leads to FollowStep, and one 7 away to a
// path search.
void FollowMaster(IActor* actor, std::uint32_t time)
{
    const IActor* master = Master(actor);
    const AIInfoRecord& info = *actor->GetInfo();
    if (Ops::InRange(actor, master, info.FollowRange)) {
        Rest(actor, time);
        return;
    }
    if (!Ops::InRange(actor, master, info.WarpRange)) {
        FollowStep(actor, master, time);
        return;
    }
    if (Activity(actor) == ACTIVITY_STOPPED) {
        Rest(actor, time);
        return;
    }
    const PosFloat from{static_cast<float>(Trunc(actor->GetStatus()->PosX)), static_cast<float>(Trunc(actor->GetStatus()->PosY))};
    const PosFloat to{static_cast<float>(Trunc(master->GetStatus()->PosX)), static_cast<float>(Trunc(master->GetStatus()->PosY))};
    Path path;
    // A near master can still be a long walk away: with WarpRange 12 a path of 12 points or more
    // falls through to FollowStep.
    if (FindPath(from, to, path) && static_cast<std::int64_t>(path.GetCount()) < info.WarpRange) {
        SetActivity(actor, ACTIVITY_MOVE, time + static_cast<std::uint32_t>(info.MoveTime));
        actor->SetWake(0);
        Move(actor, time, 1, path[1]);
        return;
    }
    FollowStep(actor, master, time);
}

// -- Persuit

bool PersuitCheck(IActor* actor, std::uint32_t time)
{
    const AIActionPair& action = *actor->GetAction();
    if (!(action.Until <= time && actor->GetWake() == 1 && actor->GetPattern() != nullptr && action.Activity != ACTIVITY_STOPPED))
        return false;
    const IActor* target = Target(actor);
    if (target == nullptr) {
        ToExplore(actor, time);
        return false;
    }
    // A dead target that is still known does not end the mode; the actor merely does nothing on
    // this tick.
    if (Activity(target) == ACTIVITY_DEAD)
        return false;
    Ops::LimitPursuers(Self(actor), actor->GetMemento()->GetTarget(), actor->GetInfo()->MaxPersuers, time);
    return true;
}

// Call only after PersuitCheck returned true, because the target's position is read here without a
// null test.
void Chase(IActor* actor, std::uint32_t time)
{
    const AIInfoRecord& info = *actor->GetInfo();
    Path path;
    if (!FindPath(Position(actor), Position(Target(actor)), path)) {
        // Without a path the actor waits for StandTime, and the search is repeated on a later tick
        // while the mode lasts.
        SetActivity(actor, ACTIVITY_IDLE, time + static_cast<std::uint32_t>(info.StandTime));
        actor->SetWake(0);
        Stand(actor, time);
        return;
    }
    // A forced pursuit stays forced from step to step; otherwise the activity would turn into the
    // free one.
    SetActivity(actor, IsForced(Activity(actor)) ? ACTIVITY_FORCED_PERSUIT : ACTIVITY_PERSUIT, time + static_cast<std::uint32_t>(info.MoveTime));
    actor->SetWake(0);
    Move(actor, time, 1, path[1]);
}

// -- Attacks

// The attack slots of one kind of attack: the pairs of normal, first and second special, their
// attack kinds, the forced and free activities and the chances of the specials.
struct Attacks {
    std::int32_t pair[3];
    std::uint32_t kind[3];
    std::int32_t forced;
    std::int32_t free;
};

// The kinds of the two specials are crossed against their slots: the first melee special takes
// range and delay from slot 1 but is sent as kind 2, and the second range special uses slot 5 and
// is sent as kind 4.
constexpr Attacks kMelee{{0, 1, 2}, {0, 2, 1}, ACTIVITY_FORCED_MELEE, ACTIVITY_MELEE_ATTACK};
constexpr Attacks kRange{{3, 4, 5}, {3, 5, 4}, ACTIVITY_FORCED_RANGE, ACTIVITY_RANGE_ATTACK};

// False means no attack on this tick; the actor may by then already be in Explore, so the caller
// must leave at once.
bool AttackCheck(IActor* actor, std::uint32_t time, const Attacks& attacks)
{
    const AIActionPair& action = *actor->GetAction();
    if (!(actor->GetPattern() != nullptr && action.Until < time && actor->GetWake() == 1 && action.Activity != ACTIVITY_STOPPED) ||
        IActor::ITree::IContainer::ms_pInstance == nullptr)
        return false;
    const IActor* target = Target(actor);
    if (target == nullptr) {
        ToExplore(actor, time);
        return false;
    }
    if (Activity(target) == ACTIVITY_DEAD)
        return false;
    // The normal attack's range decides for the specials too: one that reaches farther still waits
    // until the target is within normal range.
    return Ops::InRange(actor, target, actor->GetCombat()->Attack[attacks.pair[0]].Range);
}

// 1 when an actor of side 0 with a known master attacks another creature of side 0 that is not
// this master, such as a servant against another player character.
std::uint8_t AssistFlag(const IActor* actor)
{
    const IActor* master = Master(actor);
    const IActor* target = Target(actor);
    return actor->GetStatus()->Side == 0 && master != nullptr && target != nullptr && target != master &&
                   target->GetStatus()->Side == 0
               ? 1
               : 0;
}

// 0 normal, 1 first special, 2 second special.
int ChooseAttack(const IActor* actor, bool melee, const Attacks& attacks)
{
    const IActor* target = Target(actor);
    if (target == nullptr)
        return 0;
    const AIInfoRecord& info = *actor->GetInfo();
    const AICombat& combat = *actor->GetCombat();
    // Once the first special's HP and range conditions hold, it alone is rolled for; a failed roll
    // gives the normal attack and the second special is not considered.
    if (info.Special1HP != 0 && Ops::HPAtOrBelow(actor, info.Special1HP) &&
        Ops::InRange(actor, target, combat.Attack[attacks.pair[1]].Range)) {
        const auto rate = static_cast<std::uint32_t>(melee ? info.Special1MeleeRate : info.Special1RangeRate);
        // The draw is 0 to 100, so a rate of 30 succeeds on 0 to 29.
        if (rate != 0 && Ops::Random(0, 101) < rate)
            return 1;
        return 0;
    }
    if (info.Special2HP != 0 && Ops::HPAtOrBelow(actor, info.Special2HP) &&
        Ops::InRange(actor, target, combat.Attack[attacks.pair[2]].Range)) {
        const auto rate = static_cast<std::uint32_t>(melee ? info.Special2MeleeRate : info.Special2RangeRate);
        if (rate != 0 && Ops::Random(0, 101) < rate)
            return 2;
    }
    return 0;
}

void AttackUpdate(IActor* actor, std::uint32_t time, bool melee)
{
    const Attacks& attacks = melee ? kMelee : kRange;
    // Set before the check, so the actor counts as engaged even on ticks without an attack.
    actor->GetMemento()->SetEngaged(1);
    if (!AttackCheck(actor, time, attacks))
        return;
    RestartPursuit(actor, time);
    const std::uint8_t assist = AssistFlag(actor);
    const int choice = ChooseAttack(actor, melee, attacks);
    // An assisting attack is a forced one even if the actor was acting freely before.
    const std::int32_t activity = IsForced(Activity(actor)) || assist == 1 ? attacks.forced : attacks.free;
    const AIAttack& attack = actor->GetCombat()->Attack[attacks.pair[choice]];
    SetActivity(actor, activity, time + static_cast<std::uint32_t>(attack.Delay));
    actor->SetWake(0);
    if (IObserver* observer = IObserver::ms_pInstance) {
        // The second special is sent with an assist flag of 0, though the flag has already made
        // the activity forced.
        const AttackRequest request{time, Self(actor), actor->GetMemento()->GetTarget(), attacks.kind[choice],
                                    static_cast<std::uint8_t>(choice == 2 ? 0 : assist)};
        observer->Attack(&request);
    }
}

void AttackEnter(IActor* actor, std::uint32_t time, std::uint32_t target, bool melee)
{
    actor->GetMemento()->SetTarget(target);
    actor->GetMemento()->SetEngaged(1);
    AttackUpdate(actor, time, melee);
}

// -- Call and summon

void Call(IActor* actor, std::uint32_t time)
{
    const std::uint32_t targetId = actor->GetMemento()->GetTarget();
    if (Ops::FindKnown(targetId) == nullptr)
        return;
    // Counted once before the loop, so all mates are measured against the same number. With a
    // limit of 3 and a count of 2, every mate that fits is called.
    const auto n = static_cast<std::int64_t>(Ops::CountTargeting(targetId));
    const AIInfoRecord& info = *actor->GetInfo();
    if (n >= info.CallTeamLimit)
        return;
    IActor::ITree* controlled = IActor::ITree::IContainer::ms_pInstance->GetControlled();
    for (auto* node = controlled->First(); node != nullptr; node = controlled->Next(node)) {
        IActor* mate = node->m_pData->m_Value;
        if (mate == nullptr || mate == actor || n >= mate->GetInfo()->MaxPersuers ||
            mate->GetStatus()->Side != actor->GetStatus()->Side || !Ops::InRange(actor, mate, info.CallTeamRange))
            continue;
        // Mates that are already fighting, pursuing, dead or stopped are left alone.
        if (OneOf(Activity(mate), {ACTIVITY_MELEE_ATTACK, ACTIVITY_RANGE_ATTACK, ACTIVITY_PERSUIT, ACTIVITY_DEAD,
                                   ACTIVITY_FORCED_RANGE, ACTIVITY_FORCED_MELEE, ACTIVITY_STOPPED, ACTIVITY_FORCED_PERSUIT}))
            continue;
        if (IObserver* observer = IObserver::ms_pInstance) {
            // Only a request goes out; the mate's own target and mode are not changed here.
            const CallRequest request{time, node->m_pData->m_Key, targetId};
            observer->Call(&request);
        }
    }
}

void Summon(IActor* actor, std::uint32_t time)
{
    const std::int64_t range = actor->GetInfo()->SummonRange;
    // A range of 2 gives a span of 5 and offsets of -2 to 2 on each axis.
    const auto span = static_cast<std::uint32_t>(2 * range + 1);
    for (std::int32_t tries = 0; tries < kTries; ++tries) {
        const std::int64_t dx = static_cast<std::int64_t>(Ops::Random28() % span) - range;
        const std::int64_t dy = static_cast<std::int64_t>(Ops::Random28() % span) - range;
        // The cell is narrowed before the test: -1 becomes 65535, which lies past the last cell of
        // the map.
        const auto x = static_cast<std::uint16_t>(Trunc(actor->GetStatus()->PosX) + dx);
        const auto y = static_cast<std::uint16_t>(Trunc(actor->GetStatus()->PosY) + dy);
        if (!Ops::IsPassable(x, y))
            continue;
        if (IObserver* observer = IObserver::ms_pInstance) {
            const SummonRequest request{time, Self(actor), static_cast<float>(x), static_cast<float>(y)};
            observer->Summon(&request);
        }
        // Recorded only when a passable cell was found; after five failures the old time stays.
        actor->GetMemento()->SetLastSummon(time);
        return;
    }
}

} // namespace

void Explore::Enter(std::uint32_t time, IActor* actor, std::uint32_t)
{
    // Done ahead of the check, so the range is refilled even when the actor is not yet due to act.
    actor->GetMemento()->SetPersuitRange(actor->GetInfo()->PersuitRange);
    if (!ExploreCheck(actor, time))
        return;
    if (ServantLink(actor))
        FollowMaster(actor, time);
    else
        Wander(actor, time);
}

// For an actor without a master, idle leads to Wander and moving leads to Rest, so the two
// alternate.
void Explore::Update(std::uint32_t time, IActor* actor)
{
    if (!ExploreCheck(actor, time))
        return;
    if (ServantLink(actor))
        FollowMaster(actor, time);
    else if (Activity(actor) == ACTIVITY_IDLE)
        Wander(actor, time);
    else if (Activity(actor) != ACTIVITY_STOPPED)
        Rest(actor, time);
}

void Persuit::Enter(std::uint32_t time, IActor* actor, std::uint32_t argument)
{
    // The target must be stored before Update, which reads it from the memento.
    actor->GetMemento()->SetTarget(argument);
    actor->GetMemento()->SetEngaged(1);
    Update(time, actor);
}

void Persuit::Update(std::uint32_t time, IActor* actor)
{
    if (PersuitCheck(actor, time))
        Chase(actor, time);
}

void MeleeAttack::Enter(std::uint32_t time, IActor* actor, std::uint32_t argument) { AttackEnter(actor, time, argument, true); }
void MeleeAttack::Update(std::uint32_t time, IActor* actor) { AttackUpdate(actor, time, true); }
void RangeAttack::Enter(std::uint32_t time, IActor* actor, std::uint32_t argument) { AttackEnter(actor, time, argument, false); }
void RangeAttack::Update(std::uint32_t time, IActor* actor) { AttackUpdate(actor, time, false); }

void ComeBack::Enter(std::uint32_t time, IActor* actor, std::uint32_t argument)
{
    actor->GetMemento()->SetTarget(argument);
    Update(time, actor);
}

void ComeBack::Update(std::uint32_t time, IActor* actor)
{
    // Unlike the pursuit and attack checks, this one does not ask for the wake flag, and nothing
    // below clears it; the end time alone sets the pace.
    if (!(actor->GetAction()->Until <= time && actor->GetPattern() != nullptr && Activity(actor) != ACTIVITY_DEAD &&
          IActor::ITree::IContainer::ms_pInstance != nullptr))
        return;
    const AIInfoRecord& info = *actor->GetInfo();
    const PosFloat home{actor->GetStatus()->HomeX, actor->GetStatus()->HomeY};
    if (!FindPath(Position(actor), home, m_Path)) {
        SetActivity(actor, ACTIVITY_IDLE, time + static_cast<std::uint32_t>(info.StandTime));
        Stand(actor, time);
    } else {
        SetActivity(actor, ACTIVITY_MOVE, time + static_cast<std::uint32_t>(info.MoveTime));
        Move(actor, time, 1, m_Path[1]);
    }
    // One mode object serves all actors, so the path is emptied rather than left over for the next
    // one.
    m_Path.SetSize(0);
}

void Avoid::Enter(std::uint32_t time, IActor* actor, std::uint32_t argument)
{
    actor->GetMemento()->SetTarget(argument);
    actor->GetMemento()->SetEngaged(1);
    Update(time, actor);
}

void Avoid::Update(std::uint32_t time, IActor* actor)
{
    if (Activity(actor) == ACTIVITY_DEAD || actor->GetPattern() == nullptr)
        return;
    const IActor* target = Target(actor);
    // A target on the actor's own side is no threat, so it is treated like a missing one.
    if (target == nullptr || target->GetStatus()->Side == actor->GetStatus()->Side) {
        ToExplore(actor, time);
        return;
    }
    // An actor already avoiding, or standing after a failed try, gets no new move; its activity
    // must change first.
    if (Activity(target) == ACTIVITY_DEAD || !Ops::InRange(actor, target, kAvoidReach) ||
        OneOf(Activity(actor), {ACTIVITY_AVOID, ACTIVITY_AVOID_STAND}))
        return;
    const AIInfoRecord& info = *actor->GetInfo();
    const PosFloat from = Position(actor);
    const PosFloat away = Position(target);
    const std::int64_t range = info.AvoidRange;
    // An AvoidRange of 5 gives a span of 31 and offsets of -15 to 15, ten cells more than the
    // range on each side.
    const auto span = static_cast<std::uint32_t>(2 * range + 21);
    for (std::int32_t tries = 0; tries < kTries; ++tries) {
        const std::int64_t dx = static_cast<std::int64_t>(Ops::Random28() % span) - range - 10;
        const std::int64_t dy = static_cast<std::int64_t>(Ops::Random28() % span) - range - 10;
        const PosFloat candidate{from.x + static_cast<float>(dx), from.y + static_cast<float>(dy)};
        // Negative when the candidate lies on the side away from the target. With the actor at
        // (10, 10) and the target at (13, 10), (6, 12) gives 3 * -4 + 0 * 2 = -12 and is tried,
        // while (12, 10) gives 6 and is skipped.
        const float dot = (away.x - from.x) * (candidate.x - from.x) + (away.y - from.y) * (candidate.y - from.y);
        if (!(dot < 0.0f) || !FindPath(from, candidate, m_Path))
            continue;
        SetActivity(actor, ACTIVITY_AVOID, time + static_cast<std::uint32_t>(info.MoveTime) + 1000);
        Move(actor, time, 1, m_Path[1]);
        m_Path.SetSize(0);
        return;
    }
    // Reached when no try gave a cell with a path. That is certain when both stand on the same
    // point, since the product is then 0.
    SetActivity(actor, ACTIVITY_AVOID_STAND, time + static_cast<std::uint32_t>(info.StandTime));
    Stand(actor, time);
}

void CallTeam::Enter(std::uint32_t time, IActor* actor, std::uint32_t argument)
{
    // Tested before the memento is written, so a dead actor keeps its target and engaged flag.
    if (Activity(actor) == ACTIVITY_DEAD)
        return;
    actor->GetMemento()->SetEngaged(1);
    actor->GetMemento()->SetTarget(argument);
    Call(actor, time);
}

void CallTeam::Update(std::uint32_t time, IActor* actor) { Call(actor, time); }

void Summons::Enter(std::uint32_t time, IActor* actor, std::uint32_t)
{
    if (Activity(actor) != ACTIVITY_DEAD && Ops::MaySummon(actor, time))
        Summon(actor, time);
}

void Summons::Update(std::uint32_t time, IActor* actor)
{
    if (Ops::MaySummon(actor, time))
        Summon(actor, time);
}

} // namespace Framework::Sequence::Actor::Mode
