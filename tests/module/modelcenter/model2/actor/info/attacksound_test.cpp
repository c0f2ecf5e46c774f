// The sounds of blows: the local player's attack (the occasional voice and the weapon's swing) and
// the guard of every fighter.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "effect_recorders.h"
#include "module/modelcenter/model2/actor/info/attacksound.h"
#include "module/system/math/math_util.h"

namespace {

namespace Info = Framework::ModelCenter::Model2::Actor::Info;

// Plays attack and guard sounds while a recorder is alive and compares the events they fire. A
// voice or guard arrives as FireEvent with the fighter's id, a swing or spark as FireEventBetween.
// The swing's variant belongs to the caller and goes in by reference, which is how the alternation
// lasts from one blow to the next.
constexpr std::uint32_t kAttackerId = 0x1001;

TEST(AttackSoundTest, TheSwingAlternatesAndTheVoiceComesNowAndThen)
{
    RecordingEventEffect events;
    // A fixed seed makes the random choice of voices the same on every run.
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
                // The third number is the 2 passed in above. The fourth is one of two voices, so
                // both 1 and 2 are accepted.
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
    // The bounds are wide on purpose: 6 to 34 voices in 40 blows shows that the voice is neither
    // missing nor tied to each blow.
    EXPECT_GT(voices, 5);
    EXPECT_LT(voices, 35);
    // Every blow swings, whether or not a voice came with it, so the indexes run 0, 1, 0, 1
    // without a gap.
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
        // A voice may still come, but no swing, and the variant stays 0 because only a swing moves
        // it.
        for (const EffectCall& call : events.calls)
            EXPECT_EQ(call.op, "FireEvent") << sound;
        EXPECT_EQ(variant, 0u);
    }
}

TEST(AttackSoundTest, AGuardSparksForKindsThreeToElevenWhenTheFighterSparks)
{
    struct Case {
        std::uint32_t kind;
        bool spark;
        bool sparked;
    };
    // Kinds 2 and 12 lie just outside the range, 3 and 11 are its ends. Kind 5 lies inside but has
    // the flag off, so both conditions are needed.
    const Case cases[] = {
        {2, true, false}, {3, true, true}, {11, true, true}, {12, true, false}, {5, false, false},
    };
    for (const Case& c : cases) {
        RecordingEventEffect events;
        Info::PlayGuardSound(kAttackerId, c.kind, 9, c.spark);
        // The guard event comes first for every kind, and the spark follows it. Comparing the
        // whole list also rules out further events.
        std::vector<EffectCall> expected{{"FireEvent", {3, c.kind, 9, 0, kAttackerId}}};
        if (c.sparked)
            expected.push_back({"FireEventBetween", {21, 2, 0, 0, kAttackerId, 0}});
        EXPECT_EQ(events.calls, expected) << c.kind << " " << c.spark;
    }
}

} // namespace
