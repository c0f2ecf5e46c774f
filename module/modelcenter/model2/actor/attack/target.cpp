/*
 * Answers hit tests for one actor and keeps the targets in a hash map by id. A Provider reads
 * position, radius and life from its actor at each call, so a registered target follows the actor
 * without updates. The Repository owns what it is given and has a single cursor shared by First
 * and Next, so only one walk can run at a time.
 */
#include "module/modelcenter/model2/actor/attack/target.h"

#include <cmath>

#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/iactorstate.h"

namespace Framework::ModelCenter::Model2::Actor::Attack::Target {

namespace {

// True when an attack of the side hits an actor of the kind (ActorKind).
bool SideHits(std::uint32_t side, int kind)
{
    const bool players = kind == AT_PC || kind == AT_SERVANT;
    switch (side) {
    case kSidePlayers: return players;
    case kSideMonsters: return kind == AT_MONSTER;
    case kSideAll: return players || kind == AT_MONSTER;
    default: return false;
    }
}

} // namespace

Platform::Vector2 Provider::GetPosition() const
{
    return m_pActor->GetPosition();
}

float Provider::GetHeight() const
{
    return m_pActor->GetHeight();
}

std::uint32_t Provider::GetId() const
{
    const IActorInfo* info = m_pActor->GetInfo();
    // Without actor information the id is 0.
    return info != nullptr ? info->GetId() : 0;
}

float Provider::GetRadius() const
{
    const IActorState* state = m_pActor->GetState();
    // A missing state still leaves a radius of 1.0.
    return (state != nullptr ? state->GetTableValue() : 0.0f) + 1.0f;
}

bool Provider::IsAlive() const
{
    return m_pActor->IsAlive();
}

bool Provider::IsInRange(float x, float y, float extra, std::uint32_t side) const
{
    // The side is tested first, so a wrong kind misses at any distance. Life is not looked at
    // here; IsAlive answers that separately.
    if (!SideHits(side, m_pActor->GetKind()))
        return false;
    const Platform::Vector2 position = GetPosition();
    const float distance = std::hypot(position.x - x, position.y - y);
    // The edge itself misses: with a table value of 0.5 and an extra of 2.0 the limit is 3.5, and
    // a distance of exactly 3.5 is no hit.
    return distance < GetRadius() + extra;
}

// Takes ownership in every case: a target whose id is already registered is deleted, so the caller
// must not use it after false.
bool Repository::Add(ITarget* target)
{
    if (target == nullptr)
        return false;
    const std::size_t buckets = m_Targets.bucket_count();
    auto [entry, added] = m_Targets.try_emplace(target->GetId());
    if (!added) {
        delete target;
        return false;
    }
    entry->second.reset(target);
    // A rehash moves every entry: a walk cannot go on.
    if (m_Targets.bucket_count() != buckets)
        m_Cursor = m_Targets.end();
    return true;
}

void Repository::Remove(std::uint32_t id)
{
    auto found = m_Targets.find(id);
    if (found == m_Targets.end())
        return;
    m_Targets.erase(found);
    // Removing any entry ends the walk, not just the one under the cursor; Next then returns null
    // until First is called again. An unknown id leaves the walk alone.
    m_Cursor = m_Targets.end();
}

ITarget* Repository::Find(std::uint32_t id)
{
    auto found = m_Targets.find(id);
    return found != m_Targets.end() ? found->second.get() : nullptr;
}

ITarget* Repository::First()
{
    m_Cursor = m_Targets.begin();
    return m_Cursor != m_Targets.end() ? m_Cursor->second.get() : nullptr;
}

ITarget* Repository::Next()
{
    // Stepping past the end iterator is undefined, so a finished or never started walk stays at
    // null.
    if (m_Cursor == m_Targets.end())
        return nullptr;
    ++m_Cursor;
    return m_Cursor != m_Targets.end() ? m_Cursor->second.get() : nullptr;
}

} // namespace Framework::ModelCenter::Model2::Actor::Attack::Target
