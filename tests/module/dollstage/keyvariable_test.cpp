// The key-framed parameter: its intervals, the blend within one, the boundary between two, the
// wrap at the length and the elapsed-time base.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "module/dollstage/effect/keyvariable.h"
#include "platform/math/math3d.h"

namespace KeyVariableTesting {

using FloatKeys = Framework::DollStage::Effect::KeyVariable<float>;

TEST(KeyVariable, SetKeysBuildsIntervalsUpToTheEndless)
{
    FloatKeys keys;
    keys.SetKeys(false, 1000, {{0, 0.0f}, {500, 1.0f}, {700, 3.0f}});
    const auto& spans = keys.GetSpans();
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans.at(0).end, 500);
    EXPECT_EQ(spans.at(500).end, 700);
    EXPECT_EQ(spans.at(700).end, 10000000);
    EXPECT_FLOAT_EQ(keys.GetValue(), 0.0f);

    keys.SetKeys(true, 200, {{0, 5.0f}});
    EXPECT_EQ(keys.GetSpans().size(), 1u);
    EXPECT_TRUE(keys.IsElapsedBase());
    EXPECT_EQ(keys.GetLength(), 200);
}

TEST(KeyVariable, GetByKeyTime)
{
    struct Case {
        bool elapsedBase;
        std::int32_t length;
        std::vector<FloatKeys::Key> keys;
        std::int32_t keyTime;
        std::int32_t elapsed;
        float expected;
    };
    const std::vector<Case> cases = {
        {false, 1000, {{0, 7.0f}}, 999, 5000, 7.0f},                  // one key: the constant
        {false, 1000, {}, 300, 0, 0.0f},                                // no keys: the constant
        {false, 1000, {{0, 0.0f}, {500, 1.0f}}, 250, 0, 0.5f},          // blend
        {false, 1000, {{0, 0.0f}, {500, 1.0f}}, 500, 0, 1.0f},          // boundary: the later key
        {false, 1000, {{0, 0.0f}, {500, 1.0f}}, 999, 0, 1.0f},          // the last key holds
        {false, 1000, {{0, 0.0f}, {500, 1.0f}, {1000, 3.0f}}, 750, 0, 2.0f},
        {true, 1000, {{0, 0.0f}, {500, 1.0f}}, 0, 2500, 1.0f},          // elapsed 2500 reads 500
        {true, 1000, {{0, 0.0f}, {500, 1.0f}}, 0, 1250, 0.5f},
        {false, 0, {{0, 0.0f}, {500, 1.0f}}, 2500, 0, 1.0f},            // length 0 never divides
        {false, 1000, {{100, 4.0f}, {500, 1.0f}}, 50, 0, 4.0f},         // before the first key
        {false, 0, {{-2147483647 - 1, 0.0f}, {2147483647, 2.0f}}, 0, 0, 1.0f}, // the whole 32-bit range
    };
    for (const Case& c : cases) {
        FloatKeys keys;
        keys.SetKeys(c.elapsedBase, c.length, c.keys);
        EXPECT_FLOAT_EQ(keys.Get(c.keyTime, c.elapsed), c.expected) << "key time " << c.keyTime << " elapsed " << c.elapsed;
    }
}

TEST(KeyVariable, VectorsBlendEachComponent)
{
    Framework::DollStage::Effect::KeyVariable<Platform::Vector3> keys;
    keys.SetKeys(false, 1000, {{0, {0.0f, 2.0f, 4.0f}}, {1000, {2.0f, 2.0f, 0.0f}}});
    const Platform::Vector3 half = keys.Get(500, 0);
    EXPECT_FLOAT_EQ(half.x, 1.0f);
    EXPECT_FLOAT_EQ(half.y, 2.0f);
    EXPECT_FLOAT_EQ(half.z, 2.0f);
}

} // namespace KeyVariableTesting
