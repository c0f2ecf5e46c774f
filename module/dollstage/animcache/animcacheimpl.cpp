/*
 * Keeps sampled matrices in a map from animation and index to a table of time slots, each with a
 * filled flag. SlotOf picks the slot for Has, Store and Get alike, so the three agree on where a
 * matrix lies. The enabled switch gates Has and Store, while Get and RemoveAnimation work on
 * whatever is stored.
 */
#include "module/dollstage/animcache/animcacheimpl.h"

namespace Framework::DollStage::AnimCache {

AnimCacheImpl::AnimCacheImpl() { Register(this); }

AnimCacheImpl::~AnimCacheImpl() { Unregister(); }

int AnimCacheImpl::SlotOf(float time)
{
    // The negated test also catches NaN, which fails every comparison and has no defined
    // conversion to int.
    if (!(time >= 0.0f))
        return 0;
    const float scaled = time * static_cast<float>(kSlotsPerSecond);
    // The limit is applied to the float before the conversion, so a huge time cannot overflow the
    // int. A time of 0.5 gives slot 30; 0.99 (59.4) and 5.0 both give 59.
    return scaled >= static_cast<float>(kSlotCount - 1) ? kSlotCount - 1 : static_cast<int>(scaled);
}

bool AnimCacheImpl::Has(const Animation* animation, std::uint32_t index, float time) const
{
    if (!m_bEnabled)
        return false;
    const auto found = m_Tables.find({animation, index});
    return found != m_Tables.end() && found->second->filled[static_cast<std::size_t>(SlotOf(time))] == 1;
}

void AnimCacheImpl::Store(const Animation* animation, std::uint32_t index, float time, const Platform::Matrix& matrix)
{
    if (!m_bEnabled)
        return;
    // The lookup inserts an empty pointer for a new key, so the table is allocated on the first
    // store for that animation and index.
    std::unique_ptr<TimeTable>& table = m_Tables[{animation, index}];
    if (table == nullptr)
        table = std::make_unique<TimeTable>();
    const auto slot = static_cast<std::size_t>(SlotOf(time));
    table->matrices[slot] = matrix;
    table->filled[slot] = 1;
}

const Platform::Matrix& AnimCacheImpl::Get(const Animation* animation, std::uint32_t index, float time) const
{
    // Asked only after Has answered true; a miss still answers a matrix rather than failing.
    static const Platform::Matrix kNone{};
    const auto found = m_Tables.find({animation, index});
    // The reference points into the stored table: a later Store to the same slot changes what it
    // shows, and RemoveAnimation for this animation leaves it dangling.
    return found != m_Tables.end() ? found->second->matrices[static_cast<std::size_t>(SlotOf(time))] : kNone;
}

void AnimCacheImpl::RemoveAnimation(const Animation* animation)
{
    // Keys sort by animation first, so its tables lie together.
    auto first = m_Tables.lower_bound({animation, 0});
    auto last = first;
    while (last != m_Tables.end() && last->first.first == animation)
        ++last;
    m_Tables.erase(first, last);
}

} // namespace Framework::DollStage::AnimCache
