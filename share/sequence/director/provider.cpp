/*
 * Drives the AI on each Update call: it refreshes the mementos of the known actors, then walks the
 * controlled ones and turns distance, target and master checks into events sent to the actor
 * itself. An event is handled inside the call that sends it. Send borrows a header, SendEvent
 * looks up the receiver, and a receiver with a pattern reacts at once; one without passes the
 * event to its servant through Relay, or takes a plain death or revival. The actor's mode is
 * updated last, after those events have been handled.
 */
#include "share/sequence/director/provider.h"

#include <algorithm>
#include <limits>

#include "share/sequence/actor/iflyweight.h"
#include "share/sequence/aisetting/provider.h"
#include "share/sequence/director/operations.h"
#include "share/sequence/iobserver.h"

namespace Framework::Sequence::Director {

namespace {

// The reset of an actor that died or whose master died: dead, resting, without target, awake.
void Die(IActor* actor, std::uint32_t until)
{
    SetActivity(actor, ACTIVITY_DEAD, until);
    const std::int32_t rest = REST;
    actor->SetMood(&rest);
    actor->GetMemento()->SetTarget(0);
    actor->GetMemento()->SetScratch1(0);
    actor->GetMemento()->SetEngaged(0);
    actor->SetWake(1);
}

// An actor without a master has MasterId 0, for which FindKnown returns null.
IActor* MasterOf(const IActor* actor) { return FindKnown(actor->GetIds()->MasterId); }

} // namespace

void SendEvent::Send(std::int32_t type, std::uint32_t time, std::uint32_t target, std::uint32_t source)
{
    auto* events = Event::IFactory::ms_pInstance;
    auto* director = IDirector::ms_pInstance;
    if (events == nullptr || director == nullptr)
        return;
    // The header is only borrowed for this call. SendEvent has returned before it is released, so
    // a receiver must copy whatever it wants to keep of the event. Create and Release must be
    // given the same first argument.
    Evented::Header* header = events->Create(1, nullptr);
    header->event = Event{type, time, source};
    director->SendEvent(target, header->event);
    events->Release(1, header);
}

void SendEvent::SightIn(std::uint32_t t, std::uint32_t target, std::uint32_t s) { Send(SIGHT_IN, t, target, s); }
void SendEvent::PersuitIn(std::uint32_t t, std::uint32_t target, std::uint32_t s) { Send(PERSUIT_IN, t, target, s); }
void SendEvent::PersuitOut(std::uint32_t t, std::uint32_t target, std::uint32_t s) { Send(PERSUIT_OUT, t, target, s); }
void SendEvent::MeleeAttackIn(std::uint32_t t, std::uint32_t target, std::uint32_t s) { Send(MELEE_ATTACK_IN, t, target, s); }
void SendEvent::RangeAttackIn(std::uint32_t t, std::uint32_t target, std::uint32_t s) { Send(RANGE_ATTACK_IN, t, target, s); }
void SendEvent::MasterUnderAttack(std::uint32_t t, std::uint32_t target, std::uint32_t s)
{
    Send(MASTER_UNDER_ATTACK, t, target, s);
}
void SendEvent::MasterDefeat(std::uint32_t t, std::uint32_t target, std::uint32_t s) { Send(MASTER_DEFEAT, t, target, s); }
void SendEvent::MasterBlocking(std::uint32_t t, std::uint32_t target, std::uint32_t s) { Send(MASTER_BLOCKING, t, target, s); }
void SendEvent::MasterBlocked(std::uint32_t t, std::uint32_t target, std::uint32_t s) { Send(MASTER_BLOCKED, t, target, s); }
void SendEvent::MasterSlide(std::uint32_t t, std::uint32_t target, std::uint32_t s) { Send(MASTER_SLIDE, t, target, s); }
void SendEvent::MasterFollowRange(std::uint32_t t, std::uint32_t target, std::uint32_t s)
{
    Send(MASTER_FOLLOW_RANGE, t, target, s);
}
void SendEvent::MasterWarpRange(std::uint32_t t, std::uint32_t target, std::uint32_t s)
{
    Send(MASTER_WARP_RANGE, t, target, s);
}

// Unlike Send, this delivers nothing: the caller receives the header, must give it back through
// the factory's Release, and must expect null when there is no factory.
Evented::Header* MakeFollowEvent(std::uint32_t time, std::uint32_t source)
{
    auto* events = Event::IFactory::ms_pInstance;
    if (events == nullptr)
        return nullptr;
    Evented::Header* header = events->Create(1, nullptr);
    header->event = Event{MASTER_FOLLOW_RANGE, time, source};
    return header;
}

// An awake actor is due as soon as its current action has run out. A sleeping one waits 5000
// longer and is woken by the check itself: with an Until of 20000 it is not due at 24999, but is
// due and awake at 25000.
bool Provider::IsDue(IActor* actor, std::uint32_t time)
{
    const std::uint32_t until = actor->GetAction()->Until;
    if (actor->GetWake() == 1)
        return time >= until;
    if (time - until < 5000)
        return false;
    actor->SetWake(1);
    return true;
}

std::int32_t Provider::ShrinkPursuit(IActor* actor, std::int32_t range, std::uint32_t time)
{
    const auto* settings = AISetting::Provider::ms_pInstance;
    const std::int32_t step = settings != nullptr ? settings->Setting2 : 0;
    const std::uint32_t interval = settings != nullptr ? static_cast<std::uint32_t>(settings->Setting3) : 0;
    Actor::IMemento* memento = actor->GetMemento();
    // The range holds until a full interval has passed since the last step. With a range of 10, a
    // step of 2, an interval of 1000 and the last step at 5000, the time 5999 still gives 10 and
    // 6000 gives 8. Without settings both values are 0 and nothing is taken off.
    if (memento->GetPersuitSince() + interval > time)
        return range;
    // The step comes unchecked from the settings table: a negative one widens the range, and the
    // difference is held at the ends of the 32-bit range instead of wrapping.
    const std::int64_t wide = std::int64_t{range} - step;
    const auto shrunk = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        wide, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    const std::int32_t next = range > step ? shrunk : 0;
    const AICombat& combat = *actor->GetCombat();
    // An attack range acts as a floor for the pursuit, with entry 3 asked before entry 0. If 10
    // would shrink to 8 and entry 3 reaches 9, the result is 9. Nothing is stored in that case, so
    // the next call starts again from 10 and the old time.
    if (combat.Attack[3].Range != 0 && combat.Attack[3].Range >= next)
        return combat.Attack[3].Range;
    if (combat.Attack[0].Range != 0 && combat.Attack[0].Range >= next)
        return combat.Attack[0].Range;
    memento->SetPersuitRange(shrunk);
    memento->SetPersuitSince(time);
    return shrunk;
}

void Provider::Update(std::uint32_t time)
{
    auto* registry = IActor::ITree::IContainer::ms_pInstance;
    auto* modes = Actor::IMode::IContainer::ms_pInstance;
    if (registry == nullptr)
        return;
    // The refresh covers the known actors before any controlled actor decides, so decisions later
    // in the walk do not rest on a half-refreshed set.
    if (IObserver* observer = IObserver::ms_pInstance) {
        IActor::ITree* known = registry->GetKnown();
        for (auto* n = known->First(); n != nullptr; n = known->Next(n)) {
            if (n->m_pData->m_Value != nullptr)
                observer->Refresh(time, n->m_pData->m_Value->GetMemento());
        }
    }
    IActor::ITree* controlled = registry->GetControlled();
    for (auto* n = controlled->First(); n != nullptr; n = controlled->Next(n)) {
        IActor* actor = n->m_pData->m_Value;
        if (actor == nullptr || actor->GetAction()->Activity == ACTIVITY_DEAD)
            continue;
        const AIInfoRecord& info = *actor->GetInfo();
        Actor::IMemento* memento = actor->GetMemento();
        // Both mode changes come before the due test, so an actor still busy or asleep can call
        // its team or summon. A CallTeamHP of 0 turns the call off.
        if (info.CallTeamHP != 0 && HPAtOrBelow(actor, info.CallTeamHP) && modes != nullptr)
            actor->SetMode(modes->Get(ACTION_CALLTEAM), time, memento->GetTarget());
        if (MaySummon(actor, time) && modes != nullptr)
            actor->SetMode(modes->Get(ACTION_SUMMONS), time, memento->GetTarget());
        if (!IsDue(actor, time))
            continue;
        if (actor->GetStatus()->Engaged == 0)
            Acquire(actor, time);
        else
            CheckTarget(actor, time);
        if (IActor* master = MasterOf(actor))
            ServantFollow(actor, master, time);
        if (Actor::IMode* mode = actor->GetMode())
            mode->Update(time, actor);
    }
}

void Provider::Acquire(IActor* actor, std::uint32_t time)
{
    const std::int32_t activity = actor->GetAction()->Activity;
    if (activity == ACTIVITY_STOPPED || IsForced(activity))
        return;
    IActor* master = MasterOf(actor);
    const AIInfoRecord& info = *actor->GetInfo();
    m_Candidates.SetSize(0);
    IActor::ITree* known = IActor::ITree::IContainer::ms_pInstance->GetKnown();
    // The candidate list is a member with a fixed capacity, emptied before use. Once it is full
    // the walk ends, and actors later in the tree are not considered.
    for (auto* n = known->First(); n != nullptr && m_Candidates.GetCount() < m_Candidates.Capacity(); n = known->Next(n)) {
        IActor* r = n->m_pData->m_Value;
        if (r == nullptr || r == actor || r == master || activity == ACTIVITY_DEAD ||
            r->GetStatus()->Side == actor->GetStatus()->Side)
            continue;
        // A target that already has its full number of pursuers is left out; a MaxPersuers of 0
        // therefore rules out everyone.
        if (static_cast<std::int64_t>(CountTargeting(n->m_pData->m_Key)) >= info.MaxPersuers)
            continue;
        // A servant looks for enemies around its master, not around itself, which keeps it from
        // being drawn away.
        const bool reach = master != nullptr ? InRange(master, r, info.AssistRange) : InRange(actor, r, info.Sight);
        if (!reach)
            continue;
        const std::uint32_t count = m_Candidates.GetCount();
        m_Candidates.SetSize(count + 1);
        m_Candidates[count] = n->m_pData->m_Key;
    }
    const std::uint32_t count = m_Candidates.GetCount();
    // Random(0, 0) returns 0, which would read the first entry of an empty list.
    if (count == 0)
        return;
    // The id is copied out and the list emptied before the event goes out, because the event is
    // handled at once. It goes to the actor itself, with the picked id as its source.
    const std::uint32_t picked = m_Candidates[Random(0, count)];
    m_Candidates.SetSize(0);
    SendEvent::SightIn(time, actor->GetIds()->SelfId, picked);
}

void Provider::CheckTarget(IActor* actor, std::uint32_t time)
{
    if (actor->GetAction()->Activity == ACTIVITY_STOPPED)
        return;
    Actor::IMemento* memento = actor->GetMemento();
    const std::uint32_t self = actor->GetIds()->SelfId;
    const std::uint32_t targetId = memento->GetTarget();
    IActor* target = FindKnown(targetId);
    // A target that is no longer known ends the chase. The actor is set awake so that its next
    // turn is not held back by the sleep delay, and the event carries source 0 because there is no
    // target to name.
    if (target == nullptr) {
        SetActivity(actor, ACTIVITY_IDLE, time);
        memento->SetEngaged(0);
        actor->SetWake(1);
        SendEvent::PersuitOut(time, self, 0);
        return;
    }
    // A dead target can still be in the tree, so its id is cleared here; otherwise CountTargeting
    // would go on counting this actor as a pursuer.
    if (target->GetAction()->Activity == ACTIVITY_DEAD) {
        SetActivity(actor, ACTIVITY_IDLE, time);
        actor->SetWake(1);
        const std::int32_t rest = REST;
        actor->SetMood(&rest);
        memento->SetTarget(0);
        memento->SetEngaged(0);
        SendEvent::PersuitOut(time, self, 0);
        target->GetMemento()->SetScratch1(0);
        return;
    }
    IActor* master = MasterOf(actor);
    if (target == actor || (master != nullptr && target == master))
        return;
    const AICombat& combat = *actor->GetCombat();
    // Melee is tried before the ranged attack and needs no clear line. An attack range of 0 means
    // the actor lacks that attack.
    if (combat.Attack[0].Range != 0 && InRange(actor, target, combat.Attack[0].Range)) {
        SendEvent::MeleeAttackIn(time, self, targetId);
        return;
    }
    const AIStatus& own = *actor->GetStatus();
    const AIStatus& their = *target->GetStatus();
    if (LineClear(own.PosX, own.PosY, their.PosX, their.PosY) && combat.Attack[3].Range != 0 &&
        InRange(actor, target, combat.Attack[3].Range)) {
        SendEvent::RangeAttackIn(time, self, targetId);
        return;
    }
    std::int32_t reach = memento->GetPersuitRange();
    bool in = false;
    // For a servant the distance that counts is from master to target, and its own pursuit range
    // is not shrunk, only required not to be 0. An actor without a master is measured from itself,
    // with the range that ShrinkPursuit returns.
    if (master != nullptr) {
        in = InRange(master, target, actor->GetInfo()->AssistRange);
    } else {
        reach = ShrinkPursuit(actor, reach, time);
        in = InRange(actor, target, reach);
    }
    // A forced activity keeps the pursuit going whatever the distance.
    if ((in && reach != 0) || IsForced(actor->GetAction()->Activity)) {
        SendEvent::PersuitIn(time, self, targetId);
    } else {
        memento->SetEngaged(0);
        SendEvent::PersuitOut(time, self, targetId);
    }
}

// Sorts the distance to the master into three bands. With FollowRange 5, AssistRange 10 and
// WarpRange 20, a servant 8 away follows unless it is fighting or pursuing, one 15 away follows
// even then, and one 25 away gets the warp event even while stopped or forced.
void Provider::ServantFollow(IActor* actor, IActor* master, std::uint32_t time)
{
    const AIInfoRecord& info = *actor->GetInfo();
    const bool near = InRange(actor, master, info.FollowRange) || InRange(actor, master, info.FollowRange + 2) ||
                      InRange(actor, master, info.AssistRange);
    const bool within = InRange(actor, master, info.WarpRange);
    const std::int32_t activity = actor->GetAction()->Activity;
    const std::uint32_t self = actor->GetIds()->SelfId;
    const std::uint32_t masterId = actor->GetIds()->MasterId;
    const bool forcedOrStopped = activity == ACTIVITY_STOPPED || IsForced(activity);
    if (near) {
        if (!forcedOrStopped && !OneOf(activity, {ACTIVITY_MELEE_ATTACK, ACTIVITY_RANGE_ATTACK, ACTIVITY_PERSUIT}))
            SendEvent::MasterFollowRange(time, self, masterId);
    } else if (within) {
        if (!forcedOrStopped)
            SendEvent::MasterFollowRange(time, self, masterId);
    } else {
        SendEvent::MasterWarpRange(time, self, masterId);
    }
}

void Provider::Wake(std::uint32_t actorId)
{
    // An actor woken here is due once its Until has passed, without the extra 5000 of a sleeping
    // one.
    if (IActor* actor = FindKnown(actorId))
        actor->SetWake(1);
}

void Provider::SendEvent(std::uint32_t targetId, const Event& event)
{
    IActor* target = FindKnown(targetId);
    if (target == nullptr)
        return;
    if ((event.type >= UNDER_ATTACK && event.type <= 5) || event.type == DEAD) {
        target->SetWake(1);
        if (IActor* source = FindKnown(event.source))
            source->SetWake(1);
    }
    // An actor with a pattern handles the event itself. If the source has a known servant, that
    // servant is told afterwards, with the receiver as the other party.
    if (target->GetPattern() != nullptr) {
        target->OnEvent(event);
        if (IActor* source = FindKnown(event.source); source != nullptr && source->GetIds()->ServantId != 0 &&
                                                      FindKnown(source->GetIds()->ServantId) != nullptr)
            Relay(source->GetIds()->ServantId, targetId, event);
        return;
    }
    const std::uint32_t servantId = target->GetIds()->ServantId;
    // The servant's Relay replaces the plain handling below, so the death or revival of a master
    // with a known servant is carried out there, for both of them.
    if (servantId != 0 && FindKnown(servantId) != nullptr) {
        Relay(servantId, event.source, event);
        return;
    }
    Unpatterned(target, event);
}

void Provider::Unpatterned(IActor* target, const Event& event)
{
    if (event.type == DEAD) {
        Die(target, 0);
    } else if (event.type == REVIVE) {
        SetActivity(target, ACTIVITY_REVIVED, 0);
    }
}

void Provider::Relay(std::uint32_t servantId, std::uint32_t otherId, const Event& event)
{
    IActor* servant = FindKnown(servantId);
    // The master is looked up from the servant's own MasterId, so a servant whose master is not
    // known gets nothing.
    IActor* master = servant != nullptr ? MasterOf(servant) : nullptr;
    if (master == nullptr)
        return;
    switch (event.type) {
    case UNDER_ATTACK:
        SendEvent::MasterUnderAttack(event.time, servantId, otherId);
        break;
    case DEFEAT:
        SendEvent::MasterDefeat(event.time, servantId, otherId);
        break;
    case BLOCKING:
        SendEvent::MasterBlocked(event.time, servantId, otherId);
        break;
    case BLOCKED:
        SendEvent::MasterBlocking(event.time, servantId, otherId);
        break;
    case SLIDE:
        SendEvent::MasterSlide(event.time, servantId, otherId);
        break;
    case DEAD:
        // Death and revival are applied directly to both actors and no event is sent, so the
        // servant's pattern is not consulted.
        Die(servant, event.time);
        Die(master, event.time);
        break;
    case REVIVE:
        SetActivity(servant, ACTIVITY_REVIVED, event.time);
        SetActivity(master, ACTIVITY_REVIVED, event.time);
        break;
    default:
        // Other event types do not concern a servant and end here.
        break;
    }
}

} // namespace Framework::Sequence::Director
