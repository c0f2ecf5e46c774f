// The fade producer stepping a fade script's line to its target.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/modelcenter/producer/fadeproducer.h"

namespace {

struct FadeCase {
    const char* line;
    std::uint32_t mode;      // reported once the target is reached
    std::int32_t target;     // the alpha it ends at
    int steps;               // 100 ms updates until then
};

TEST(FadeProducerTest, AFadeLineMovesTheAlphaToItsTargetInsideZeroTo255)
{
    const FadeCase cases[] = {
        {"fade_in 255 0 510 0", CFadeProducer::kFadeIn, 0, 5},
        {"fade_out 0 255 1000 0", CFadeProducer::kFadeOut, 255, 3},
        // Alphas outside the range are brought into it, so the fade still ends.
        {"fade_in -13 -13 100 0", CFadeProducer::kFadeIn, 0, 1},
        {"fade_out 300 900 100 0", CFadeProducer::kFadeOut, 255, 1},
        // Half an alpha unit a step: the fractions add up.
        {"fade_in 255 0 5 0", CFadeProducer::kFadeIn, 0, 510},
        // The alpha moves toward the target whatever the word.
        {"fade_in 0 255 100 0", CFadeProducer::kFadeIn, 255, 26},
        {"fade_out 200 20 1000 0", CFadeProducer::kFadeOut, 20, 2},
        // No speed is needed where the fade starts at its target.
        {"fade_out 40 40 0 0", CFadeProducer::kFadeOut, 40, 1},
        {"fade_in 0 0 -13 0", CFadeProducer::kFadeIn, 0, 1},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.line);
        CFadeProducer producer(800, 600, 1);
        ASSERT_EQ(producer.RunLines({"; a comment", c.line, "fade_in 1 2 3"}), 1u);
        std::uint32_t result = 0;
        int steps = 0;
        while (result == 0 && steps < 1000) {
            result = producer.Update(100);
            ++steps;
            EXPECT_GE(producer.GetAlpha(), 0);
            EXPECT_LE(producer.GetAlpha(), 255);
        }
        EXPECT_EQ(result, c.mode);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(producer.GetAlpha(), c.target);
        EXPECT_EQ(producer.Update(100), c.mode);
    }
}

} // namespace

TEST(FadeProducerTest, AFadeThatCouldNeverEndIsNotTaken)
{
    for (const char* line : {"fade_in 255 0 0 0", "fade_out 0 255 -40 0"}) {
        SCOPED_TRACE(line);
        CFadeProducer producer(800, 600, 1);
        EXPECT_EQ(producer.RunLines({line}), 0u);
        EXPECT_EQ(producer.Update(100), CFadeProducer::kNone);
        EXPECT_EQ(producer.GetAlpha(), 255) << "the paper stays as it was";
    }
}
