/*
 * Finds effect instances by id and hands play, stop and tick calls on to them. The table answers
 * lookups and the list keeps the tick order, so Register and Unregister change both together. An
 * instance has to be registered before a play call can reach it, and from then on it gets the time
 * messages whether it plays or not. Destroy and Clear give instances back to the factory, while
 * Unregister leaves that to the caller.
 */
#include "module/dollstage/effect/reference.h"

#include <algorithm>
#include <utility>

#include "module/controller/message/timemsg.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"

namespace Framework::DollStage::Effect {

namespace {

constexpr const char* kEffectReferenceNotFound = "해당 effect를 찾을수 없습니다.";
constexpr const char* kEffectReferenceStopUnknown = "존재 하지 않은 Effect 를 삭제 하려 합니다. /Effect/Reference";

// With the factory already gone there is no pool to give the instance back to, and the call does
// nothing.
void ReleaseEffectInstance(IEffect* instance)
{
    if (IEffect::IFactory* factory = IEffect::IFactory::ms_pInstance)
        factory->Release(instance);
}

} // namespace

Reference::Reference()
{
    Framework::Common::Singleton<IEffect::IReference>::Register(this);
}

Reference::~Reference()
{
    // The singleton is emptied before Clear, so code that runs during the releases cannot reach,
    // through it, a reference that is being destroyed.
    Framework::Common::Singleton<IEffect::IReference>::Unregister();
    Clear();
}

bool Reference::OnMessage(Framework::System::IMessage* message)
{
    if (message->GetType() != CTimeMsg::kType)
        return false;
    // By index: an instance's tick never files or removes instances, but the walk stays in
    // bounds if one ever does.
    for (std::size_t i = 0; i < m_List.size(); ++i)
        m_List[i]->OnTick(message);
    // False for time messages too, so the result does not tell whether the instances ticked.
    return false;
}

void Reference::Play(std::uint32_t id, std::uint32_t scene, std::uint32_t loop, std::uint32_t start, std::uint32_t lifetime)
{
    // The instance takes loop and start before scene, while this call takes scene first. All are
    // plain 32-bit numbers, so the compiler would not notice a swap.
    if (IEffect* instance = Find(id))
        instance->Play(loop, start, scene, lifetime);
    else
        Util::NullLog(kEffectReferenceNotFound);
}

void Reference::PlayActor(std::uint32_t id, std::uint32_t scene, std::uint32_t loop, std::uint32_t start, std::uint32_t lifetime)
{
    if (IEffect* instance = Find(id))
        instance->PlayActor(loop, start, scene, lifetime);
    else
        Util::NullLog(kEffectReferenceNotFound);
}

void Reference::PlayStand(std::uint32_t id, std::uint32_t scene, std::uint32_t loop, std::uint32_t start, std::uint32_t lifetime)
{
    // An id that is not filed is passed over here without the log line that Play, PlayActor and
    // Stop write; the PlayPos calls do the same.
    if (IEffect* instance = Find(id))
        instance->PlayStand(loop, start, scene, lifetime);
}

void Reference::Stop(std::uint32_t id)
{
    if (IEffect* instance = Find(id))
        instance->Stop();
    else
        Util::NullLog(kEffectReferenceStopUnknown);
}

void Reference::PlayPos(std::uint32_t id, std::uint32_t scene, const Platform::Vector3& position,
                        const Platform::Vector3& direction, std::uint32_t loop, std::uint32_t start, std::uint32_t lifetime)
{
    if (IEffect* instance = Find(id))
        instance->PlayPos(loop, start, scene, lifetime, position, direction);
}

void Reference::PlayPosToPos(std::uint32_t id, std::uint32_t scene, const Platform::Vector3& from, const Platform::Vector3& to,
                             std::uint32_t start, std::uint32_t lifetime, std::uint32_t flyTime)
{
    if (IEffect* instance = Find(id))
        instance->PlayPosToPos(from, to, start, scene, lifetime, flyTime);
}

void Reference::PlayPosToDoll(std::uint32_t id, std::uint32_t scene, const Platform::Vector3& from, std::uint32_t targetDoll,
                              std::uint32_t start, std::uint32_t lifetime, std::uint32_t flyTime)
{
    if (IEffect* instance = Find(id))
        instance->PlayPosToDoll(from, targetDoll, start, scene, lifetime, flyTime);
}

IEffect* Reference::Find(std::uint32_t id) const
{
    const auto found = m_Table.find(id);
    return found != m_Table.end() ? found->second : nullptr;
}

void Reference::Clear()
{
    // Forgotten first: an instance's end must not find itself still filed.
    std::vector<IEffect*> instances = std::move(m_List);
    m_List.clear();
    m_Table.clear();
    for (IEffect* instance : instances)
        ReleaseEffectInstance(instance);
}

bool Reference::Register(std::uint32_t id, IEffect* instance)
{
    // emplace leaves an existing entry alone: registering id 7 twice keeps the first instance and
    // returns false, and the second instance is not filed, so its pool reference stays the
    // caller's concern.
    if (instance == nullptr || !m_Table.emplace(id, instance).second)
        return false;
    m_List.push_back(instance);
    return true;
}

IEffect* Reference::Unregister(std::uint32_t id)
{
    const auto found = m_Table.find(id);
    if (found == m_Table.end())
        return nullptr;
    IEffect* instance = found->second;
    m_Table.erase(found);
    // Erasing in place keeps the order of the others, and with it the order of their ticks.
    if (const auto listed = std::find(m_List.begin(), m_List.end(), instance); listed != m_List.end())
        m_List.erase(listed);
    // The pool reference held for the filed instance passes to the caller, who has to release it.
    return instance;
}

void Reference::Destroy(std::uint32_t id)
{
    // Unfiled before it is released, so Find no longer returns the instance while it ends. An
    // unknown id does nothing.
    if (IEffect* instance = Unregister(id))
        ReleaseEffectInstance(instance);
}

} // namespace Framework::DollStage::Effect
