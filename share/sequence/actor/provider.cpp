/*
 * Implements an AI actor that reacts to events by looking up its mood and the event in its
 * pattern. The task found supplies the next mood and the mode to enter, while OnEvent itself works
 * out the new activity and its Until time from the present action and the attacks the actor has.
 * The values live in the memento, action and info objects the actor owns; its mode is only pointed
 * to, and its pattern is borrowed from a pool and given back through SetPattern. The trees at the
 * end index actors by id, and an event is dropped unless its source is known there.
 */
#include "share/sequence/actor/provider.h"

#include "platform/debug.h"
#include "share/sequence/actor/pattern/provider.h"
#include "share/sequence/director/operations.h"
#include "share/sequence/iobserver.h"

namespace Framework::Sequence::Actor {

namespace {

using Director::ModeOf;

bool Either(std::int32_t activity, std::int32_t a, std::int32_t b) { return activity == a || activity == b; }

// The activity an attack-type reaction turns to: a stop or forced attack stays; a forced pursuit
// becomes the forced attack the actor has; anything else becomes `free`.
std::int32_t AttackActivity(std::int32_t activity, const AICombat& combat, std::int32_t free)
{
    // The order of the tests matters: stopped and forced attacks return before the attack ranges
    // are looked at. A Range of 0 means the actor lacks that attack; entry 0 stands for melee and
    // entry 3 for range. A forced pursuit with ranges 0 and 12 thus becomes ACTIVITY_FORCED_RANGE,
    // and with 0 and 0 ACTIVITY_NONE.
    if (activity == ACTIVITY_STOPPED || Either(activity, ACTIVITY_FORCED_MELEE, ACTIVITY_FORCED_RANGE))
        return activity;
    if (activity == ACTIVITY_FORCED_PERSUIT) {
        if (combat.Attack[0].Range != 0)
            return ACTIVITY_FORCED_MELEE;
        return combat.Attack[3].Range != 0 ? ACTIVITY_FORCED_RANGE : ACTIVITY_NONE;
    }
    return free;
}

// Melee when the actor has a melee attack, else range when it has one, else `neither`.
std::int32_t MeleeFirst(const AICombat& combat, std::int32_t neither)
{
    if (combat.Attack[0].Range != 0)
        return ACTIVITY_MELEE_ATTACK;
    return combat.Attack[3].Range != 0 ? ACTIVITY_RANGE_ATTACK : neither;
}

// Pursuit, free or forced, does not count as attacking.
bool IsAttacking(std::int32_t activity)
{
    return Either(activity, ACTIVITY_MELEE_ATTACK, ACTIVITY_RANGE_ATTACK) ||
           Either(activity, ACTIVITY_FORCED_MELEE, ACTIVITY_FORCED_RANGE);
}

// The events a forced actor takes only from its target.
bool TurnsForcedActor(std::int32_t type)
{
    // The two range tests rely on UNDER_ATTACK to SLIDE and MASTER_UNDER_ATTACK to MASTER_SLIDE
    // being consecutive enum values; an event inserted between them would be included too.
    return (type >= UNDER_ATTACK && type <= SLIDE) || type == SIGHT_IN || type == PERSUIT_IN || type == MELEE_ATTACK_IN ||
           type == RANGE_ATTACK_IN || (type >= MASTER_UNDER_ATTACK && type <= MASTER_SLIDE);
}

} // namespace

Provider::Provider()
    : m_pMemento(std::make_unique<Memento::Provider>()), m_pAction(std::make_unique<Action::Provider>()),
      m_pInfo(std::make_unique<Flyweight::Provider>())
{
}

// Harmless after OnPoolRelease, because the pattern pointer is then already null.
Provider::~Provider() { SetPattern(nullptr); }

void Provider::SetMode(IMode* mode, std::uint32_t time, std::uint32_t argument)
{
    // Stored before Enter runs, so that GetMode already gives the new mode inside Enter and a
    // nested SetMode call there is not overwritten afterwards.
    m_pMode = mode;
    if (mode != nullptr)
        mode->Enter(time, this, argument);
}

void Provider::SetPattern(IPattern* pattern)
{
    // The actor holds its pattern exclusively, and the old one goes back to the factory before the
    // new one is stored. The cast requires that each pattern set here came from that factory. When
    // the factory no longer exists, the pointer is simply dropped.
    if (m_pPattern != nullptr && IPattern::IFactory::ms_pInstance != nullptr)
        IPattern::IFactory::ms_pInstance->Release(1, static_cast<Pattern::Provider*>(m_pPattern));
    m_pPattern = pattern;
}

void Provider::OnPoolCreate()
{
    // A pooled actor may carry the values of its previous use, so they are cleared before SetMode
    // passes the actor to Explore's Enter.
    IMemento* m = m_pMemento.get();
    m->SetHP(0);
    m->SetMaxHP(0);
    m->SetStatus4(0);
    m->SetStatus5(0);
    m->SetKind(0);
    m->SetPos(0.0f, 0.0f);
    m->SetHome(0.0f, 0.0f);
    m->SetEngaged(0);
    m->SetControlled(0);
    m->SetTarget(0);
    m->SetScratch1(0);
    m->SetScratch2(0);
    m->SetLastSummon(0);
    m->SetCombat(AICombat{});
    const AIActionPair idle{ACTIVITY_IDLE, 0};
    SetAction(&idle);
    SetWake(1);
    m_Mood = REST;
    SetMode(ModeOf(ACTION_EXPLORE), 0, 0);
    IPattern* pattern = nullptr;
    if (IPattern::IFactory::ms_pInstance != nullptr) {
        pattern = IPattern::IFactory::ms_pInstance->Create(1, nullptr);
        // Id 0 gives the empty table, so the actor finds no task and ignores events until a real
        // table is set on its pattern.
        if (Pattern::Flyweight::Container::ms_pInstance != nullptr)
            pattern->SetTable(Pattern::Flyweight::Container::ms_pInstance->Find(0));
    }
    SetPattern(pattern);
}

void Provider::OnPoolRelease() { SetPattern(nullptr); }

bool Provider::Accepts(const Event& event) const
{
    if (Director::FindKnown(event.source) == nullptr)
        return false;
    // An actor forced onto target 7 ignores UNDER_ATTACK from 9 but takes it from 7. Events
    // outside TurnsForcedActor pass from any known source.
    if (TurnsForcedActor(event.type) && IsForced(GetAction()->Activity) && event.source != m_pMemento->GetTarget()) {
        Platform::DebugOutput(" COMPULSION return NULL \n");
        return false;
    }
    return true;
}

void Provider::OnEvent(const Event& event)
{
    // A copy, because SetAction overwrites the pair that GetAction points to and the cases below
    // still compare against the old values.
    const AIActionPair now = *GetAction();
    if (now.Activity == ACTIVITY_DEAD && event.type != REVIVE)
        return;
    // The mood is part of the key, so the same event can lead to different tasks. DEAD and REVIVE
    // need a valid task as well, although their cases use neither its mood nor its action.
    const IPattern::Task* task = m_pPattern != nullptr ? m_pPattern->Find({m_Mood, event.type}) : nullptr;
    if (task == nullptr || task->action == AIACTION_UNKNOWN || task->nextMood == AIMOOD_UNKNOWN) {
        Platform::DebugOutput(" pTask return NULL \n");
        return;
    }
    if (!Accepts(event))
        return;
    IMemento* m = m_pMemento.get();
    const AIInfoRecord& info = *GetInfo();
    // Runs for each accepted event, even when the case below then leaves the actor unchanged.
    Director::LimitPursuers(GetIds()->SelfId, m->GetTarget(), info.MaxPersuers, event.time);
    IMode* mode = ModeOf(task->action);
    if (mode == nullptr)
        return;

    const AICombat& combat = *GetCombat();
    AIActionPair next = now;
    // Mood and mode of the task; engaged first for the fighting reactions.
    auto react = [&](bool engage) {
        SetAction(&next);
        if (engage)
            m->SetEngaged(1);
        m_Mood = task->nextMood;
        SetMode(mode, event.time, event.source);
    };
    auto later = [](std::uint32_t a, std::uint32_t b) { return a > b ? a : b; };
    auto earlier = [](std::uint32_t a, std::uint32_t b) { return a < b ? a : b; };

    switch (event.type) {
    case UNDER_ATTACK:
    case DEFEAT:
    case BLOCKING:
    case BLOCKED:
    case SLIDE:
        m->SetPersuitRange(info.PersuitRange);
        m->SetPersuitSince(event.time);
        if (event.type == BLOCKED) {
            // A forced actor keeps its activity here, even a forced pursuit, which AttackActivity
            // would turn into an attack.
            next.Activity = IsForced(now.Activity) ? now.Activity : MeleeFirst(combat, ACTIVITY_MELEE_ATTACK);
            // Only the low byte of the setting counts. When it is 0, Until drops to 0 instead of
            // keeping the running time.
            next.Until = (info.BlockedKeepsBusy & 0xFF) != 0 ? now.Until : 0;
        } else if (event.type == SLIDE) {
            // Until is left as it was. Unlike the branch below, an actor with neither attack gets
            // ACTIVITY_NONE rather than melee.
            next.Activity = AttackActivity(now.Activity, combat, MeleeFirst(combat, ACTIVITY_NONE));
        } else {
            next.Activity = AttackActivity(now.Activity, combat, ACTIVITY_MELEE_ATTACK);
            next.Until = event.time;
            // While attacking, DEFEAT never shortens Until and BLOCKING never extends it. With
            // Until 1500 and an event at 1000, DEFEAT keeps 1500 and BLOCKING gives 1000; with
            // Until 800, DEFEAT gives 1000 and BLOCKING keeps 800.
            if (event.type != UNDER_ATTACK && IsAttacking(now.Activity))
                next.Until = event.type == DEFEAT ? later(now.Until, event.time) : earlier(now.Until, event.time);
        }
        react(true);
        break;
    case DEAD:
        // Mood and mode stay as they are. From here on the check at the top of OnEvent lets only
        // REVIVE through.
        m->SetTarget(0);
        next = {ACTIVITY_DEAD, event.time};
        SetAction(&next);
        m->SetScratch1(0);
        break;
    case REVIVE:
        next = {ACTIVITY_REVIVED, event.time};
        SetAction(&next);
        break;
    // Range events matter only for the current target; one from another actor changes neither mood
    // nor mode.
    case PERSUIT_IN:
        if (event.source != m->GetTarget())
            break;
        if (IsForced(now.Activity))
            next.Until = event.time;
        react(false);
        break;
    case MELEE_ATTACK_IN:
    case RANGE_ATTACK_IN:
        if (event.source != m->GetTarget())
            break;
        // The chase is over, so its Until is cleared; an actor in another activity keeps its time.
        if (Either(now.Activity, ACTIVITY_PERSUIT, ACTIVITY_FORCED_PERSUIT))
            next.Until = 0;
        react(false);
        break;
    case MASTER_UNDER_ATTACK:
    case MASTER_DEFEAT:
    case MASTER_BLOCKING:
    case MASTER_BLOCKED:
    case MASTER_SLIDE:
        if (IsForced(now.Activity))
            break;
        // Range is preferred when helping the master, the reverse of MeleeFirst.
        next.Activity = combat.Attack[3].Range != 0 ? ACTIVITY_RANGE_ATTACK
                        : combat.Attack[0].Range != 0 ? ACTIVITY_MELEE_ATTACK
                                                      : ACTIVITY_NONE;
        // An actor already fighting or chasing keeps its time: melee with Until 1400 stays at 1400
        // for an event at 1000, while an idle actor gets 1000.
        if (!(Either(now.Activity, ACTIVITY_MELEE_ATTACK, ACTIVITY_RANGE_ATTACK) || now.Activity == ACTIVITY_PERSUIT))
            next.Until = event.time;
        react(true);
        break;
    case MASTER_FOLLOW_RANGE:
        if (IsForced(now.Activity) || now.Activity == ACTIVITY_STOPPED)
            break;
        // A moving or idle actor keeps its action and changes only mood and mode.
        if (!Either(now.Activity, ACTIVITY_MOVE, ACTIVITY_IDLE)) {
            next = {ACTIVITY_FOLLOW, 0};
            SetAction(&next);
        }
        m_Mood = task->nextMood;
        SetMode(mode, event.time, event.source);
        break;
    case MASTER_WARP_RANGE:
        // Even a forced activity ends here; only a stopped actor keeps its activity, with Until
        // set to 0.
        next = {now.Activity == ACTIVITY_STOPPED ? ACTIVITY_STOPPED : ACTIVITY_IDLE, 0};
        react(false);
        break;
    case COMPULSION_UNDERATTACK:
        // Repeating the order for the same target must not restart the attack. An order for
        // another target goes on, but keeps the running Until of a forced actor.
        if (IsForced(now.Activity) && event.source == m->GetTarget())
            break;
        next.Until = IsForced(now.Activity) ? now.Until : event.time;
        next.Activity = combat.Attack[3].Range != 0 ? ACTIVITY_FORCED_RANGE
                        : combat.Attack[0].Range != 0 ? ACTIVITY_FORCED_MELEE
                                                      : ACTIVITY_NONE;
        react(true);
        break;
    case COMPULSION_STOP:
        // A repeated stop is ignored, so the observer is not told to stand again.
        if (now.Activity == ACTIVITY_STOPPED)
            break;
        next = {ACTIVITY_STOPPED, event.time};
        SetAction(&next);
        SetWake(0);
        if (IObserver::ms_pInstance != nullptr) {
            const StandRequest stand{event.time, GetIds()->SelfId, GetStatus()->PosX, GetStatus()->PosY};
            IObserver::ms_pInstance->Stand(&stand);
        }
        break;
    default:
        // The remaining events change mood and mode but leave activity, Until and engagement
        // alone.
        m_Mood = task->nextMood;
        SetMode(mode, event.time, event.source);
        break;
    }
}

namespace Tree {

void Provider::Insert(std::uint32_t id, IActor* actor)
{
    auto* pair = m_Pairs.Create(1, nullptr);
    pair->m_Key = id;
    pair->m_Value = actor;
    // An id already present keeps its actor: the new pair goes back to the pool and the rejected
    // actor's own id is not touched.
    if (m_Tree.Insert(pair) != nullptr) {
        m_Pairs.Release(1, pair);
        return;
    }
    if (actor != nullptr)
        actor->GetMemento()->SetSelfId(id);
}

// Drops only the entry, not the actor; an id that is not in the tree is ignored.
void Provider::Remove(std::uint32_t id)
{
    ActorEntry probe;
    probe.m_Key = id;
    if (auto* found = m_Tree.Find(&probe))
        m_Tree.EraseAndRelease(found);
}

} // namespace Tree

} // namespace Framework::Sequence::Actor
