// The local player's attack sounds: the occasional voice and the weapon's swing.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "effect_recorders.h"
#include "module/modelcenter/model2/actor/info/attacksound.h"
#include "module/system/math/math_util.h"

namespace {

namespace Info = Framework::ModelCenter::Model2::Actor::Info;

constexpr std::uint32_t kAttackerId = 0x1001;

TEST(AttackSoundTest, TheSwingAlternatesAndTheVoiceComesNowAndThen)
{
    RecordingEventEffect events;
    Math::SeedRandom(7);
    std::uint32_t variant = 0;
    int voices = 0;
    std::vector<std::uint32_t> swingIndexes;
    for (int i = 0; i < 40; ++i) {
        events.calls.clear();
        Info::PlayPCAttackSound(kAttackerId, 2, 30, variant);
        for (const EffectCall& call : events.calls) {
            if (call.op == "FireEvent") {
                ++voices;
                EXPECT_EQ(std::vector<std::uint32_t>(call.args.begin(), call.args.begin() + 3), (std::vector<std::uint32_t>{0, 5, 2}));
                EXPECT_TRUE(call.args[3] == 1 || call.args[3] == 2) << call.args[3];
                EXPECT_EQ(call.args[4], kAttackerId);
            } else {
                ASSERT_EQ(call.op, "FireEventBetween");
                EXPECT_EQ(std::vector<std::uint32_t>(call.args.begin(), call.args.begin() + 3), (std::vector<std::uint32_t>{6, 30, 1}));
                EXPECT_EQ(call.args[4], 0u); // on the local player
                swingIndexes.push_back(call.args[5]);
            }
        }
    }
    EXPECT_GT(voices, 5);
    EXPECT_LT(voices, 35);
    ASSERT_EQ(swingIndexes.size(), 40u);
    for (std::size_t i = 0; i < swingIndexes.size(); ++i)
        EXPECT_EQ(swingIndexes[i], i % 2);
}

TEST(AttackSoundTest, WeaponsOfSoundFourteenToTwentySixDoNotSwing)
{
    for (const std::uint32_t sound : {14u, 20u, 26u}) {
        RecordingEventEffect events;
        std::uint32_t variant = 0;
        for (int i = 0; i < 10; ++i)
            Info::PlayPCAttackSound(kAttackerId, 0, sound, variant);
        for (const EffectCall& call : events.calls)
            EXPECT_EQ(call.op, "FireEvent") << sound;
        EXPECT_EQ(variant, 0u);
    }
}

} // namespace
