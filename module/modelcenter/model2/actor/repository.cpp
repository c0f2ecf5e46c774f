/*
 * Owns the game model's actors in a map ordered by id and offers lookup by id or character name
 * and two ways to walk them. Adding and removing raise a version shared by all registries, so a
 * caller can tell that an actor pointer it kept may be stale. Both walks remember an id instead of
 * a map iterator, so the map may change between steps.
 */
#include "module/modelcenter/model2/actor/repository.h"

#include <cstring>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/logmanager.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/system/time/time.h"
#include "module/system/util/util.h"
#include "share/logicobject/creature/iminipc.h"
#include "share/logicobject/creature/ipc.h"

namespace Framework::ModelCenter::Model2::Actor::Repository {

namespace {

// The character name a player character's logic object holds now; null when it holds none.
const char* CharacterName(IActor& actor)
{
    Actor::IActorInfo* info = actor.GetInfo();
    Framework::ICreature* creature = info != nullptr ? info->GetLogicCreature() : nullptr;
    if (auto* other = dynamic_cast<Framework::Creature::IMiniPC*>(creature)) {
        const std::uint32_t now = Framework::System::ITime::ms_pInstance != nullptr
                                      ? Framework::System::ITime::ms_pInstance->GetServerTime()
                                      : 0;
        // The record is asked for at the current server time, or at 0 while there is no clock.
        const Framework::Creature::IMiniPC::MiniPCRecord* record = other->GetRecord(now);
        return record != nullptr ? record->szName : nullptr;
    }
    if (auto* own = dynamic_cast<Framework::Creature::IPC*>(creature)) {
        const Framework::Creature::Info* held = own->GetInfo();
        return held != nullptr ? held->szName : nullptr;
    }
    return nullptr;
}

// Compares a name held in a fixed room of `size` bytes with the whole of `name`.
template <std::size_t Size>
bool SameName(const char* held, const std::string& name)
{
    // The length is bounded by the room, so a name that fills it without a terminator is still
    // read correctly. Comparing lengths first rejects prefixes: a held "Anna" (4) does not match
    // "Ann" (3).
    return held != nullptr && ::strnlen(held, Size) == name.size() && std::memcmp(held, name.data(), name.size()) == 0;
}

} // namespace

std::uint64_t Provider::ms_Version = 1;

Provider::Provider() { ++ms_Version; }

Provider::~Provider()
{
    // Each entry leaves the map before its actor is deleted, so a destructor that looks into the
    // registry finds neither itself nor a deleted actor.
    while (!m_Actors.empty()) {
        IActor* actor = m_Actors.begin()->second;
        m_Actors.erase(m_Actors.begin());
        ++ms_Version;
        delete actor;
    }
    // Raised once more so that the end of an empty registry also changes the version.
    ++ms_Version;
}

bool Provider::Add(std::uint32_t id, IActor* actor)
{
    // A taken id keeps its first actor. The refused one is neither stored nor deleted, so it stays
    // with the caller.
    if (IActor* held = Find(id)) {
        if (IDriverKernel::ms_pInstance != nullptr && IDriverKernel::ms_pInstance->GetLogManager() != nullptr)
            IDriverKernel::ms_pInstance->GetLogManager()->Log(
                2, Util::Format("Already Exist : %08X - ", id) + ActorKindName(held->GetKind()));
        return false;
    }
    m_Actors.emplace(id, actor);
    ++ms_Version;
    return true;
}

bool Provider::Remove(std::uint32_t id)
{
    const auto found = m_Actors.find(id);
    if (found == m_Actors.end())
        return false;
    IActor* actor = found->second;
    m_Actors.erase(found);
    ++ms_Version;
    delete actor;
    return true;
}

IActor* Provider::Find(std::uint32_t id)
{
    const auto found = m_Actors.find(id);
    return found != m_Actors.end() ? found->second : nullptr;
}

std::uint32_t Provider::FindByName(const std::string& name)
{
    // Walks in ascending id order, so the lowest id wins if two characters hold the same name; 0
    // means no match.
    for (const auto& [id, actor] : m_Actors) {
        if (actor->GetKind() == AT_PC &&
            SameName<Framework::Creature::Info::kNameSize>(CharacterName(*actor), name))
            return id;
    }
    return 0;
}

IActor* Provider::First()
{
    // There is one cursor per registry, so a walk begun inside another moves the outer one as
    // well.
    m_bCursor = !m_Actors.empty();
    if (!m_bCursor)
        return nullptr;
    m_dwCursor = m_Actors.begin()->first;
    return m_Actors.begin()->second;
}

IActor* Provider::Next()
{
    if (!m_bCursor)
        return nullptr;
    // Looks for the first id above the last answered, which need not exist any more: with 3, 7 and
    // 9 held and the cursor at 7, removing 7 still leads to 9. Past the end the cursor is dropped,
    // and Next answers null until First is called again.
    const auto next = m_Actors.upper_bound(m_dwCursor);
    m_bCursor = next != m_Actors.end();
    if (!m_bCursor)
        return nullptr;
    m_dwCursor = next->first;
    return next->second;
}

IActor* Provider::FindFrom(std::uint32_t& id)
{
    // Answers the first actor at or above the id and writes its id back: with 3 and 7 held, 4
    // becomes 7. To go on, the caller must raise the id itself. When nothing is found the id stays
    // unchanged.
    const auto found = m_Actors.lower_bound(id);
    if (found == m_Actors.end())
        return nullptr;
    id = found->first;
    return found->second;
}

} // namespace Framework::ModelCenter::Model2::Actor::Repository
