/*
 * Checks that the fixed-size arrays start zeroed, copy through to the last element and, keyed by
 * an enum, take enumerators and plain numbers alike.
 */
#include "framework/common/array.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Framework::Basis::Array;
using Framework::Basis::ArrayEnum;

struct E_DIR {
    enum DIR { FRONT, BACK, LEFT, RIGHT, MAX };
};

TEST(ArrayTest, HoldsNZeroedElementsAndCopiesThemAll)
{
    Array<7, int> values;
    for (std::uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(values[i], 0);
    values[6] = 42;
    const Array<7, int> copy = values;
    EXPECT_EQ(copy[6], 42);
    static_assert(sizeof(Array<7, int>) >= 7 * sizeof(int));
}

TEST(ArrayEnumTest, OneElementPerEnumerator)
{
    ArrayEnum<E_DIR::DIR, std::uint16_t> defeat;
    static_assert(sizeof(defeat) >= E_DIR::MAX * sizeof(std::uint16_t));
    defeat[E_DIR::LEFT] = 30;
    defeat[3u] = 40; // loaders fill the elements by number as well
    // LEFT is 2 and RIGHT is 3, so each value is read back by the other kind of index than wrote
    // it.
    EXPECT_EQ(defeat[2u], 30);
    EXPECT_EQ(defeat[E_DIR::RIGHT], 40);
    EXPECT_EQ(defeat[E_DIR::FRONT], 0);
}

} // namespace
