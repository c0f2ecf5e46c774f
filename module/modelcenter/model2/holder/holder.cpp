/*
 * Plays announced skill effects and cleans up after those placed on the ground. Start builds an
 * Effect, whose constructor does the playing; one on an actor is deleted again at once, while a
 * placed one goes into the repository under its doll's id. Handler::Tick later erases the holders
 * whose end has passed, and the Effect destructor then takes the doll down.
 */
#include "module/modelcenter/model2/holder/holder.h"

#include <algorithm>

#include "module/dollstage/message/dollmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/modelcenter/effect/ieffect.h"
#include "share/logicobject/gametime.h"

namespace Framework::ModelCenter::Model2::Holder {

namespace {

// The object ids of effect dolls are of kind 0.
constexpr std::uint32_t kIdKind = 0;

IIDFactory* IdFactory()
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    return kernel != nullptr ? kernel->GetIDFactory() : nullptr;
}

// The milliseconds from `from` to `to`, 0 when `to` is not after `from`.
std::uint32_t Span(std::uint32_t from, std::uint32_t to)
{
    return static_cast<std::uint32_t>(std::max(Framework::GameTime::Since(from, to), 0));
}

} // namespace

Effect::Effect(const Record& record, std::uint32_t now) : m_Record(record), m_dwDoll(record.target)
{
    const std::uint32_t key = SkillEffectKey(m_Record.effect);
    const std::uint32_t duration = Span(m_Record.start, m_Record.end);
    // With start 5000, end 8000 and now 6000 the duration is 3000 and the elapsed part 1000, so a
    // late effect joins midway. Before its start, elapsed is 0.
    const std::uint32_t elapsed = Span(m_Record.start, now);
    Framework::ModelCenter::IEffect::IHandler* effects = Framework::ModelCenter::IEffect::IHandler::ms_pInstance;

    if (HasTarget()) {
        if (effects != nullptr)
            effects->PlayStandAt(0, m_Record.target, key, m_Record.skill, duration, elapsed, 1);
        return;
    }

    IIDFactory* ids = IdFactory();
    m_dwDoll = ids != nullptr ? ids->Generate(kIdKind, __FILE__, __LINE__) : 0;
    // Id 0 means that no doll was made, and the destructor relies on it to skip the cleanup.
    if (m_dwDoll == 0)
        return;
    auto* doll = new CCreateFlyObjectDollMsg(m_dwDoll);
    for (int axis = 0; axis < 3; ++axis) {
        // Both ends of the flight are the same point, so the doll stays in place.
        doll->m_fFrom[axis] = m_Record.position[axis];
        doll->m_fTo[axis] = m_Record.position[axis];
    }
    // Axis 1 is the height, so the two ground components go to axes 0 and 2.
    doll->m_fDirection[0] = m_Record.direction[0];
    doll->m_fDirection[2] = m_Record.direction[1];
    PostMessageToKernel(doll);
    if (effects != nullptr)
        effects->Play(m_dwDoll, key, m_Record.skill, duration, elapsed, 1);
}

Effect::~Effect()
{
    // With a target, m_dwDoll is the actor's own id, which must be neither destroyed nor released
    // here.
    if (HasTarget() || m_dwDoll == 0)
        return;
    if (Framework::ModelCenter::IEffect::IReference* reference = Framework::ModelCenter::IEffect::IReference::ms_pInstance)
        reference->RemoveDoll(m_dwDoll);
    PostMessageToKernel(new CDestroyDollMsg(m_dwDoll));
    // The id is released last, so it cannot be given out again before the doll's destruction is
    // posted.
    if (IIDFactory* ids = IdFactory())
        ids->Release(kIdKind, m_dwDoll);
}

bool Effect::IsAlive(std::uint32_t now) const
{
    return !Framework::GameTime::IsBefore(m_Record.end, now);
}

void Start(const Record& record, std::uint32_t now)
{
    if (record.effect == 0 || record.skill == 0)
        return;
    auto* holder = new Effect(record, now);
    IHolder::IRepository* holders = IHolder::IRepository::ms_pInstance;
    // Deleting a holder with a target only frees the object, as its effect is already playing.
    // Without a registry a placed effect loses its doll again right away, since nothing would end
    // it later.
    if (holder->HasTarget() || holders == nullptr) {
        delete holder;
        return;
    }
    holders->Add(holder);
}

void Repository::Add(IHolder* holder)
{
    if (holder != nullptr)
        m_Holders.emplace(holder->GetId(), holder);
}

void Handler::Tick(std::uint32_t now)
{
    IHolder::IRepository* holders = IHolder::IRepository::ms_pInstance;
    if (holders == nullptr)
        return;
    // Erase returns the next position, so the loop steps forward itself only past living holders.
    for (IHolder::IRepository::Iterator position = holders->Begin(); position != holders->End();) {
        if (position->second->IsAlive(now))
            ++position;
        else
            position = holders->Erase(position);
    }
}

} // namespace Framework::ModelCenter::Model2::Holder
