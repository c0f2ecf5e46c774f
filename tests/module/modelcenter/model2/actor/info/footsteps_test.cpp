// The paced footstep and rustle sounds of a walking or running character.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "effect_recorders.h"
#include "module/modelcenter/model2/actor/info/footsteps.h"

namespace {

namespace Info = Framework::ModelCenter::Model2::Actor::Info;

// Feeds elapsed times to a Footsteps object and compares the events that fall due. The object adds
// the times up and keeps its counters from call to call, so a test takes a new one where it needs
// them at zero. Steps come at 550 while walking and 450 while running, rustles at 200, and the
// times are chosen so that the two can be told apart.
constexpr std::uint32_t kWalkerId = 0x1001;

Info::Footsteps::Walker LocalWalker(std::uint8_t classByte = 2)
{
    return {kWalkerId, true, classByte, 40};
}

TEST(FootstepsTest, StepsAlternateAtTheirPaceForWalkingAndRunning)
{
    RecordingEventEffect events;
    Info::Footsteps steps;
    // The second field is false: a walker who is not the local player does not rustle, so only
    // steps can appear in the list.
    Info::Footsteps::Walker other{kWalkerId, false, 2, 40};
    // 549 is one short of a walking step and the next call adds the missing 1. The running step
    // follows in the same way with 449 and 1, which also shows that the time starts again after a
    // step.
    steps.Play(other, true, 1, 549);
    EXPECT_TRUE(events.calls.empty());
    steps.Play(other, true, 1, 1);
    steps.Play(other, false, 1, 449);
    steps.Play(other, false, 1, 1);
    // The first number changes from 1 to 2 with the foot, and the fourth is 0 for walking and 1
    // for running.
    const std::vector<EffectCall> expected = {
        {"FireEvent", {1, 40, 1, 0, kWalkerId}},
        {"FireEvent", {2, 40, 1, 1, kWalkerId}},
    };
    EXPECT_EQ(events.calls, expected);
}

TEST(FootstepsTest, OnlyTheLocalPlayerRustlesAndNotOnSilentGround)
{
    for (const std::uint32_t ground : {5u, 10u}) {
        RecordingEventEffect events;
        Info::Footsteps steps;
        // 300 is past the rustle's 200 but short of a step's 550, so the silence comes from the
        // ground.
        steps.Play(LocalWalker(), true, ground, 300);
        EXPECT_TRUE(events.calls.empty()) << ground;
    }
    RecordingEventEffect events;
    Info::Footsteps steps;
    steps.Play(LocalWalker(), true, 1, 199);
    EXPECT_TRUE(events.calls.empty());
    steps.Play(LocalWalker(), true, 1, 1);
    // Due at 199 + 1. Only the rustle is in the list, since 200 is too early for a step.
    const std::vector<EffectCall> expected = {{"FireEventBetween", {16, 1, 1, 0, kWalkerId, 0}}};
    EXPECT_EQ(events.calls, expected);
}

TEST(FootstepsTest, RustleCountersWrapAndRunningAddsTheSecondEvent)
{
    RecordingEventEffect events;
    Info::Footsteps steps;
    // Class bytes 0 and 3 wear the other cloth.
    for (int i = 0; i < 8; ++i)
        steps.Play(LocalWalker(3), true, 6, 200);
    std::vector<std::uint32_t> indexes;
    std::vector<std::uint32_t> variants;
    for (const EffectCall& call : events.calls) {
        // Eight calls of 200 make 1600, enough for steps to fall due as well; they are passed over
        // here.
        if (call.op != "FireEventBetween")
            continue;
        EXPECT_EQ(call.args[1], 0u);
        variants.push_back(call.args[3]);
        indexes.push_back(call.args[5]);
    }
    // The index runs through seven values and the variant through two, each with its own counter,
    // so the eighth rustle has index 0 but variant 1.
    EXPECT_EQ(indexes, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(variants, (std::vector<std::uint32_t>{0, 1, 0, 1, 0, 1, 0, 1}));

    events.calls.clear();
    Info::Footsteps running;
    running.Play(LocalWalker(), false, 6, 200);
    // While running, one due rustle fires two events, 16 and then 17.
    const std::vector<EffectCall> expected = {
        {"FireEventBetween", {16, 1, 6, 0, kWalkerId, 0}},
        {"FireEventBetween", {17, 0, 6, 0, kWalkerId, 0}},
    };
    EXPECT_EQ(events.calls, expected);
    for (int i = 0; i < 5; ++i)
        running.Play(LocalWalker(), false, 6, 200);
    std::vector<std::uint32_t> runIndexes;
    for (const EffectCall& call : events.calls)
        if (call.op == "FireEventBetween" && call.args[0] == 17)
            runIndexes.push_back(call.args[5]);
    // The first run event is still in the list, so these are six in all. Their index wraps after
    // five values, not after seven like the other.
    EXPECT_EQ(runIndexes, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 0}));
}

} // namespace
