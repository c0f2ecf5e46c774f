// The animation cache: time slots, the switch it is made with, and dropping an animation.

#include <gtest/gtest.h>

#include <limits>

#include "module/dollstage/animcache/animcacheimpl.h"

namespace AnimCacheTesting {

using Framework::DollStage::AnimCache::AnimCacheImpl;
using Framework::DollStage::IAnimCache;

// Stand-ins for two animations: the cache compares them by address only.
const auto* const kWalk = reinterpret_cast<const IAnimCache::Animation*>(0x1000);
const auto* const kRun = reinterpret_cast<const IAnimCache::Animation*>(0x2000);

// The value goes into the x translation and every other element stays as a default matrix has it,
// so two results differ exactly when their values do.
Platform::Matrix Filled(float value)
{
    Platform::Matrix m;
    m.m[3][0] = value;
    return m;
}

TEST(AnimCacheTest, TimesFallIntoSixtySlotsOfOneSecond)
{
    // The expected slots fit the time multiplied by sixty, cut to a whole number and held to 0
    // through 59: 0.016 gives 0.96 and slot 0, 0.017 gives 1.02 and slot 1, and 1.0 would give 60
    // but is held at 59.
    const struct {
        float time;
        int slot;
    } cases[] = {{0.0f, 0}, {0.5f, 30}, {1.0f, 59}, {2.0f, 59}, {-1.0f, 0}, {0.999f, 59}, {0.016f, 0}, {0.017f, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(AnimCacheImpl::SlotOf(c.time), c.slot) << c.time;
    // Converting NaN or infinity to an integer is undefined in C++, so both need a settled slot
    // before any cast.
    EXPECT_EQ(AnimCacheImpl::SlotOf(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(AnimCacheImpl::SlotOf(std::numeric_limits<float>::infinity()), 59);
}

TEST(AnimCacheTest, AsMadeItKeepsNothing)
{
    AnimCacheImpl cache;
    EXPECT_EQ(IAnimCache::ms_pInstance, &cache);
    EXPECT_FALSE(cache.IsEnabled());
    cache.Store(kWalk, 3, 0.5f, Filled(7));
    EXPECT_FALSE(cache.Has(kWalk, 3, 0.5f));
}

TEST(AnimCacheTest, SwitchedOnItAnswersWhatWasStoredInTheSlot)
{
    AnimCacheImpl cache;
    cache.SetEnabled(true);
    cache.Store(kWalk, 3, 0.5f, Filled(7));
    EXPECT_TRUE(cache.Has(kWalk, 3, 0.5f));
    EXPECT_TRUE(cache.Has(kWalk, 3, 0.51f));  // the same slot
    // 0.5 and 0.51 give 30 and 30.6, both slot 30, while 0.6 falls into slot 36.
    EXPECT_FALSE(cache.Has(kWalk, 3, 0.6f));
    EXPECT_FALSE(cache.Has(kWalk, 4, 0.5f));
    EXPECT_FALSE(cache.Has(kRun, 3, 0.5f));
    EXPECT_EQ(cache.Get(kWalk, 3, 0.5f), Filled(7));
    cache.Store(kWalk, 3, 0.5f, Filled(9));
    EXPECT_EQ(cache.Get(kWalk, 3, 0.5f), Filled(9));
    // Every time past the last slot shares it.
    cache.Store(kWalk, 3, 5.0f, Filled(11));
    // 5.0 and 1.0 both end in slot 59, so the read at 1.0 sees the matrix stored at 5.0.
    EXPECT_EQ(cache.Get(kWalk, 3, 1.0f), Filled(11));
}

TEST(AnimCacheTest, RemovingAnAnimationDropsEveryIndexOfItAndKeepsTheOthers)
{
    AnimCacheImpl cache;
    cache.SetEnabled(true);
    // The indices are far apart because bone keys need not be small or consecutive. Both
    // animations use the same indices and slot, so only the animation can tell their entries
    // apart.
    for (std::uint32_t index : {0u, 5u, 999999u}) {
        cache.Store(kWalk, index, 0.0f, Filled(1));
        cache.Store(kRun, index, 0.0f, Filled(2));
    }
    cache.RemoveAnimation(kWalk);
    for (std::uint32_t index : {0u, 5u, 999999u}) {
        EXPECT_FALSE(cache.Has(kWalk, index, 0.0f)) << index;
        EXPECT_TRUE(cache.Has(kRun, index, 0.0f)) << index;
    }
    cache.RemoveAnimation(kWalk);  // nothing left of it: nothing happens
    EXPECT_TRUE(cache.Has(kRun, 5, 0.0f));
}

TEST(AnimCacheTest, DestroyingTheCacheClearsTheInstance)
{
    {
        // The inner scope ends the cache's life before the instance pointer is checked.
        AnimCacheImpl cache;
        cache.SetEnabled(true);
        cache.Store(kWalk, 1, 0.0f, Filled(1));
    }
    EXPECT_EQ(IAnimCache::ms_pInstance, nullptr);
}

} // namespace AnimCacheTesting
