/*
 * Walks a step-driven animator through its modes and checks value, counter and phase. Start sets
 * the mode, the two ends and the number of steps; Step then moves the counter by the elapsed
 * amount, and Value reads the current result. The value follows the counter's share of the steps,
 * so from 0 to 10 over 100 steps a counter of 60 gives 6. At an end the mode decides whether the
 * animator turns round, starts over or holds.
 */
#include "module/system/math/value_animator.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

// elapsed is the input of one Step call; the other fields are the state expected right after it.
struct StepExpectation {
    std::int32_t elapsed;
    std::int32_t counter;
    std::int32_t phase;
    float value;
};

// Starts an animator from 0 to 10 over 100 steps in the given mode and walks the steps.
void Walk(std::int32_t mode, std::initializer_list<StepExpectation> steps)
{
    ValueAnimator animator;
    animator.Start(mode, 0.0f, 10.0f, 100);
    int i = 0;
    for (const StepExpectation& s : steps) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << ", step " << i++);
        EXPECT_FLOAT_EQ(animator.Step(s.elapsed), s.value);
        // Value must repeat what Step returned without moving the counter on.
        EXPECT_FLOAT_EQ(animator.Value(), s.value);
        EXPECT_EQ(animator.Counter(), s.counter);
        EXPECT_EQ(animator.Phase(), s.phase);
    }
}

TEST(ValueAnimator, StartsByMode)
{
    struct Case {
        std::int32_t mode;
        std::int32_t phase;
        std::int32_t counter;
        float value;
    };
    // Falling modes begin with the counter at the full step count and so at the upper value 8, the
    // others at 0 and the value 2.
    const Case cases[] = {
        {ValueAnimator::kLoopUp, ValueAnimator::kRising, 0, 2.0f},
        {ValueAnimator::kLoopDown, ValueAnimator::kFalling, 100, 8.0f},
        {ValueAnimator::kPingPong, ValueAnimator::kRising, 0, 2.0f},
        {ValueAnimator::kRiseOnce, ValueAnimator::kRising, 0, 2.0f},
        {ValueAnimator::kFallOnce, ValueAnimator::kFalling, 100, 8.0f},
        {ValueAnimator::kHold, ValueAnimator::kHeld, 0, 2.0f},
        {9, ValueAnimator::kFalling, 100, 8.0f}, // unknown modes fall and start over
    };
    for (const Case& c : cases) {
        ValueAnimator animator;
        animator.Start(c.mode, 2.0f, 8.0f, 100);
        EXPECT_EQ(animator.Phase(), c.phase) << c.mode;
        EXPECT_EQ(animator.Counter(), c.counter) << c.mode;
        EXPECT_EQ(animator.Value(), c.value) << c.mode;
    }
}

TEST(ValueAnimator, PingPongTurnsAtBothEnds)
{
    // 60 + 60 overshoots, so the counter stops at 100 and the phase flips. The excess 20 is
    // dropped, which is why the next 60 leads to 40 and not to 20.
    Walk(ValueAnimator::kPingPong, {{60, 60, ValueAnimator::kRising, 6.0f},
                                    {60, 100, ValueAnimator::kFalling, 10.0f},
                                    {60, 40, ValueAnimator::kFalling, 4.0f},
                                    {60, 0, ValueAnimator::kRising, 0.0f},
                                    {30, 30, ValueAnimator::kRising, 3.0f}});
}

TEST(ValueAnimator, LoopsStartOverAndDropTheExcess)
{
    // Landing exactly on 100 does not restart the loop; passing it does, and at 0 whatever the
    // overshoot was.
    Walk(ValueAnimator::kLoopUp, {{50, 50, ValueAnimator::kRising, 5.0f},
                                  {50, 100, ValueAnimator::kRising, 10.0f}, // the end itself is kept
                                  {70, 0, ValueAnimator::kRising, 0.0f},
                                  {20, 20, ValueAnimator::kRising, 2.0f}});
    // The mirror case: 0 is shown once, then the next 10 steps jump to 100 and not to 90.
    Walk(ValueAnimator::kLoopDown, {{30, 70, ValueAnimator::kFalling, 7.0f},
                                    {70, 0, ValueAnimator::kFalling, 0.0f},
                                    {10, 100, ValueAnimator::kFalling, 10.0f},
                                    {10, 90, ValueAnimator::kFalling, 9.0f}});
}

TEST(ValueAnimator, OnceModesHoldAtTheirEnd)
{
    // The overshoot is cut to the end value, and once held, further steps change nothing.
    Walk(ValueAnimator::kRiseOnce, {{150, 100, ValueAnimator::kHeld, 10.0f}, {50, 100, ValueAnimator::kHeld, 10.0f}});
    Walk(ValueAnimator::kFallOnce, {{150, 0, ValueAnimator::kHeld, 0.0f}, {50, 0, ValueAnimator::kHeld, 0.0f}});
    Walk(ValueAnimator::kHold, {{50, 0, ValueAnimator::kHeld, 0.0f}});
}

TEST(ValueAnimator, RunsFromFromOverTheRange)
{
    // The value runs from `from` upward by |to − from|, also when to is below from.
    ValueAnimator animator;
    animator.Start(ValueAnimator::kLoopUp, 10.0f, 0.0f, 10);
    // The range is |0 − 10| = 10 and half of the steps are done, so the value is 10 + 5.
    EXPECT_FLOAT_EQ(animator.Step(5), 15.0f);

    // Fewer than one step counts as one.
    animator.Start(ValueAnimator::kRiseOnce, 0.0f, 4.0f, 0);
    EXPECT_FLOAT_EQ(animator.Step(1), 4.0f);
    // The single step lands exactly on the end, which is not yet past it, so the phase is still
    // rising. The next step overshoots and switches to held.
    EXPECT_EQ(animator.Phase(), ValueAnimator::kRising);
    EXPECT_FLOAT_EQ(animator.Step(1), 4.0f);
    EXPECT_EQ(animator.Phase(), ValueAnimator::kHeld);
}

TEST(ValueAnimator, ExtremeElapsedTimesDoNotOverflow)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    ValueAnimator animator;
    animator.Start(ValueAnimator::kLoopUp, 0.0f, 1.0f, kMax);
    animator.Step(kMax);
    // The counter is already at kMax, so the sum would be 2 · kMax. Saturated at kMax it equals
    // the end without passing it, and the loop does not start over.
    EXPECT_FLOAT_EQ(animator.Step(kMax), 1.0f);
    EXPECT_EQ(animator.Counter(), kMax);

    animator.Start(ValueAnimator::kLoopDown, 0.0f, 1.0f, kMax);
    animator.Step(kMin); // falling by a negative time climbs, saturated
    EXPECT_EQ(animator.Counter(), kMax);
}

} // namespace
