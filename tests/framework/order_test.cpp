/*
 * Checks the comparison types and the key-value pair that ordered containers can build on. Less
 * compares by value and answers -1, 0 or 1, while Heap compares addresses and so treats equal
 * contents in different places as different. The pair is ordered by its key and can be built from
 * a text alone to serve as a search probe.
 */
#include "framework/common/manager/imanager.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/common/coupler.h"
#include "framework/common/string.h"

namespace {

using Framework::Basis::Heap;
using Framework::Basis::Less;
using Framework::Common::Coupler;
using Text = Framework::Common::String<256>;

// Compare takes addresses, so the copies made here let the tests pass plain values.
template <typename T>
int Compare(T a, T b)
{
    return Less<T>{}.Compare(&a, &b);
}

// The negative value makes the sign matter: read as unsigned, -2 would sort above 0.
enum Kind { kNegative = -2, kZero = 0, kPositive = 3 };

TEST(LessTest, BuiltInTypesCompareInTheirNaturalOrder)
{
    EXPECT_EQ(Compare<unsigned char>(0x80, 0x7F), 1);       // unsigned: 0x80 is large
    EXPECT_EQ(Compare<unsigned short>(1, 0xFFFF), -1);
    EXPECT_EQ(Compare<unsigned int>(0xFFFFFFFFu, 0), 1);
    EXPECT_EQ(Compare<unsigned long>(5, 5), 0);
    EXPECT_EQ(Compare<int>(-1, 0), -1);                      // signed
    EXPECT_EQ(Compare<signed char>(-128, 127), -1);
    EXPECT_EQ(Compare<Kind>(kNegative, kZero), -1);          // enumerations as signed numbers
    EXPECT_EQ(Compare<Kind>(kPositive, kNegative), 1);
}

TEST(LessTest, PairsCompareByTheirKeysAlone)
{
    using Pair = Coupler<int, int>;
    Pair a;
    Pair b;
    a.m_Key = 1;
    // The values run against the keys, so an order that looked at them would give the opposite
    // answer.
    a.m_Value = 99;
    b.m_Key = 2;
    b.m_Value = -99;
    const Less<Pair> less;
    EXPECT_TRUE(less(&a, &b));
    EXPECT_EQ(less.Compare(&b, &a), 1);
    b.m_Key = 1; // equal keys, different values: equal
    EXPECT_EQ(less.Compare(&a, &b), 0);
}

TEST(LessTest, TextsCompareAsSignedBytes)
{
    Text shorter;
    Text longer;
    shorter = "ab";
    // As a signed byte 0x80 is -128, which is below the 0 that ends the shorter text. The longer
    // text therefore sorts first, whereas 'c' (99) puts it last.
    longer = "ab\x80";
    EXPECT_EQ(Compare(longer, shorter), -1);
    longer = "abc";
    EXPECT_EQ(Compare(longer, shorter), 1);
}

TEST(HeapTest, OrdersByAddressAndMatchesOnlyTheSameObject)
{
    // Equal contents at neighbouring addresses; the first element has the lower address.
    int objects[2] = {7, 7};
    const Heap<int> order;
    EXPECT_EQ(order.Compare(&objects[0], &objects[1]), -1);
    EXPECT_EQ(order.Compare(&objects[1], &objects[0]), 1);
    EXPECT_EQ(order.Compare(&objects[0], &objects[0]), 0);
}

TEST(CouplerTest, StartsZeroedAndATextProbeSetsOnlyItsKey)
{
    const Coupler<unsigned short, int*> numbers;
    EXPECT_EQ(numbers.m_Key, 0);
    EXPECT_EQ(numbers.m_Value, nullptr);

    using Texts = Coupler<Text, Text>;
    const Texts probe("SKILL_MAX");
    EXPECT_STREQ(probe.m_Key.c_str(), "SKILL_MAX");
    EXPECT_STREQ(probe.m_Value.c_str(), "");

    const std::string tooLong(256, 'x'); // 256 characters do not fit: the key stays empty
    EXPECT_STREQ(Texts(tooLong.c_str()).m_Key.c_str(), "");
    // 255 characters and the terminating zero fill the 256 places exactly.
    const std::string longest(255, 'x');
    EXPECT_EQ(std::string(Texts(longest.c_str()).m_Key.c_str()), longest);
}

} // namespace
