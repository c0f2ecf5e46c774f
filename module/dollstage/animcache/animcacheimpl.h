#pragma once
// The animation cache the stage makes. It is made switched off and nothing in the program turns it
// on: every lookup misses and every store is ignored, so the samplers always compute.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "module/dollstage/animcache.h"

namespace Framework::DollStage::AnimCache {

class AnimCacheImpl final : public IAnimCache {
public:
    // Slots a second, and slots kept.
    static constexpr int kSlotsPerSecond = 60;
    static constexpr int kSlotCount = 60;

    AnimCacheImpl();
    ~AnimCacheImpl() override;

    bool Has(const Animation* animation, std::uint32_t index, float time) const override;
    void Store(const Animation* animation, std::uint32_t index, float time, const Platform::Matrix& matrix) override;
    const Platform::Matrix& Get(const Animation* animation, std::uint32_t index, float time) const override;
    void RemoveAnimation(const Animation* animation) override;

    // The slot of a time in seconds: 0 before 0 (and for what is not a number), the time x 60
    // truncated, at most 59.
    static int SlotOf(float time);
    // Switches the cache on or off; off drops nothing already stored.
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabled() const { return m_bEnabled; }

private:
    struct TimeTable {
        std::array<Platform::Matrix, kSlotCount> matrices{};
        std::array<std::uint8_t, kSlotCount> filled{};
    };
    using Key = std::pair<const Animation*, std::uint32_t>;

    bool m_bEnabled = false;
    std::map<Key, std::unique_ptr<TimeTable>> m_Tables;
};

} // namespace Framework::DollStage::AnimCache
