/*
 * Exercises an unsigned 96-bit integer whose six 16-bit words are read from Word(0), the lowest,
 * up to Word(5). Values come in as decimal text or as a 32-bit number with a shift, and results
 * are compared as whole values, as words or as decimal strings. Add, Subtract, the shifts, Divide
 * and Remainder change the object they are called on, while Multiply, Modulo and Negated return
 * their result and leave it alone. Operands needed after a changing call are therefore copied
 * first.
 */
#include "module/system/math/uint96.h"

#include <gtest/gtest.h>

namespace {

UInt96 FromText(const char* text)
{
    UInt96 v;
    v.FromDecimalText(text);
    return v;
}

// The shift acts on the 96-bit value, not on the 32-bit argument, so FromU32(1, 95) can reach the
// top bit. A built-in shift of a 32-bit number by 32 or more would be undefined.
UInt96 FromU32(std::uint32_t value, std::uint32_t shift = 0)
{
    UInt96 v;
    v.Set(value, shift);
    return v;
}

UInt96 AllOnes()
{
    UInt96 v;
    // A default-constructed value is zero, so taking 1 away borrows through all six words and
    // leaves 2^96 − 1.
    v.Subtract(FromU32(1));
    return v;
}

TEST(UInt96, ArithmeticWrapsModulo2To96)
{
    UInt96 v = AllOnes();
    for (int i = 0; i < UInt96::kWords; ++i)
        EXPECT_EQ(v.Word(i), 0xFFFF) << i;
    v.Add(FromU32(1));
    EXPECT_EQ(v, UInt96());

    // 5 − 7 is the two's complement of 2.
    UInt96 d = FromU32(5);
    d.Subtract(FromU32(7));
    // 2^96 is 79228162514264337593543950336, and 2 less ends in 334.
    EXPECT_EQ(d.ToDecimalString(), "79228162514264337593543950334");
    EXPECT_EQ(d.Negated(), FromU32(2));
    EXPECT_EQ(d.ToDecimalString(), "79228162514264337593543950334"); // Negated leaves the value

    // Carries run across every word.
    UInt96 c = FromU32(0xFFFFFFFFu);
    // Words 0 and 1 are both 0xFFFF here. They turn to zero and the carry lands in word 2, which
    // is 2^32.
    c.Add(FromU32(1));
    EXPECT_EQ(c, FromU32(1, 32));
}

TEST(UInt96, Shifts)
{
    const UInt96 top = FromU32(1, 95);
    // Bit 95 is 5 · 16 + 15, the highest bit of word 5.
    EXPECT_EQ(top.Word(5), 0x8000);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(top.Word(i), 0) << i;

    // 0x12345678 << 20 = 0x1_2345_6780_0000.
    const UInt96 shifted = FromU32(0x12345678u, 20);
    EXPECT_EQ(shifted.Word(0), 0x0000);
    EXPECT_EQ(shifted.Word(1), 0x6780);
    EXPECT_EQ(shifted.Word(2), 0x2345);
    EXPECT_EQ(shifted.Word(3), 0x0001);
    UInt96 back = shifted;
    // The shifted value needs 49 bits, so nothing fell off the top and shifting back restores it.
    back.ShiftRight(20);
    EXPECT_EQ(back, FromU32(0x12345678u));

    // Counts of the full width and above must clear the value. A built-in shift is undefined for a
    // count that reaches its operand's width, so such counts need handling of their own.
    const std::uint32_t wholeWidth[] = {96, 97, 1000};
    for (std::uint32_t n : wholeWidth) {
        UInt96 left = AllOnes(), right = AllOnes();
        left.ShiftLeft(n);
        right.ShiftRight(n);
        EXPECT_EQ(left, UInt96()) << n;
        EXPECT_EQ(right, UInt96()) << n;
    }
    UInt96 same = shifted;
    same.ShiftLeft(0);
    same.ShiftRight(0);
    EXPECT_EQ(same, shifted);
    // Bits beyond the top fall off; zeros come in at the top.
    UInt96 ones = AllOnes();
    // Bit 0 is the one bit that survives, now as bit 95. The shift right then brings it back down
    // with zeros above it.
    ones.ShiftLeft(95);
    EXPECT_EQ(ones, top);
    ones.ShiftRight(95);
    EXPECT_EQ(ones, FromU32(1));
}

TEST(UInt96, BitLength)
{
    // Zero has length 0, so the length is the index of the highest set bit plus one. 65535 just
    // fills the lowest word and 65536 needs the first bit of the next.
    EXPECT_EQ(UInt96().BitLength(), 0u);
    EXPECT_EQ(FromU32(1).BitLength(), 1u);
    EXPECT_EQ(FromU32(65535).BitLength(), 16u);
    EXPECT_EQ(FromU32(65536).BitLength(), 17u);
    EXPECT_EQ(FromU32(1, 95).BitLength(), 96u);
}

TEST(UInt96, Comparisons)
{
    struct Case {
        UInt96 a, b;
        int order; // −1 a < b, 0 equal, 1 a > b
    };
    const Case cases[] = {
        {FromU32(3), FromU32(3), 0},
        {FromU32(2), FromU32(3), -1},
        {FromU32(1, 80), FromU32(0xFFFFFFFFu), 1}, // a higher word decides over lower ones
        {UInt96(), AllOnes(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.ToDecimalString() + " vs " + c.b.ToDecimalString());
        // All four comparisons are checked against the same order value, so they cannot drift
        // apart. For 3 and 3 the strict ones are false and the other two true.
        EXPECT_EQ(c.a.Less(c.b), c.order < 0);
        EXPECT_EQ(c.a.Greater(c.b), c.order > 0);
        EXPECT_EQ(c.a.LessOrEqual(c.b), c.order <= 0);
        EXPECT_EQ(c.a.GreaterOrEqual(c.b), c.order >= 0);
    }
}

TEST(UInt96, Multiply)
{
    // 10^10 already exceeds 32 bits and its square needs 67, so partial products have to be
    // carried across several words.
    const UInt96 tenTo10 = FromText("10000000000");
    EXPECT_EQ(tenTo10.Multiply(tenTo10).ToDecimalString(), "100000000000000000000");
    EXPECT_EQ(tenTo10.ToDecimalString(), "10000000000"); // operands stay
    // 2^95 · 2 is 2^96, which leaves 0 after the wrap.
    EXPECT_EQ(FromU32(1, 95).Multiply(FromU32(2)), UInt96());
    EXPECT_EQ(AllOnes().Multiply(AllOnes()), FromU32(1)); // (−1)² = 1
    EXPECT_EQ(FromU32(12345).Multiply(UInt96()), UInt96());
}

TEST(UInt96, DecimalText)
{
    struct Case {
        const char* text;
        const char* value; // decimal value modulo 2^96
    };
    // Text too large for 96 bits leaves its remainder: 99999999999999999999999999999 − 2^96 =
    // 20771837485735662406456049663. Leading zeros are accepted on input and not printed again.
    const Case cases[] = {
        {"0", "0"},
        {"1000000", "1000000"},
        {"12345678", "12345678"},
        {"123456789", "123456789"},
        {"99999999999999999999", "99999999999999999999"},
        {"79228162514264337593543950335", "79228162514264337593543950335"}, // 2^96 − 1
        {"79228162514264337593543950336", "0"},                             // 2^96
        {"99999999999999999999999999999", "20771837485735662406456049663"},
        {"98765432109876543210987654321", "19537269595612205617443703985"},
        {"000123", "123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FromText(c.text).ToDecimalString(), c.value) << c.text;

    // Twenty nines are 10^20 − 1 = 0x5_6BC7_5E2D_630F_FFFF exactly.
    const UInt96 nines = FromText("99999999999999999999");
    // Listed from the lowest word up, the reverse of how the hexadecimal number is written.
    const std::uint16_t words[] = {0xFFFF, 0x630F, 0x5E2D, 0x6BC7, 0x0005, 0x0000};
    for (int i = 0; i < UInt96::kWords; ++i)
        EXPECT_EQ(nines.Word(i), words[i]) << i;
}

TEST(UInt96, TextWithOtherCharactersReadsTheLeadingDigits)
{
    // Reading stops at the first character that is not a digit. Neither a sign nor a blank is
    // skipped, so "-5" and " 7" give 0.
    const std::pair<const char*, const char*> cases[] = {
        {"", "0"}, {"123abc", "123"}, {"-5", "0"}, {" 7", "0"}, {"12345678901x2", "12345678901"},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(FromText(text).ToDecimalString(), value) << '"' << text << '"';
    // A new text replaces the old value.
    UInt96 v = FromText("999");
    v.FromDecimalText("x");
    EXPECT_EQ(v, UInt96());
}

TEST(UInt96, DivisionAndRemainderAgree)
{
    struct Case {
        const char* dividend;
        const char* divisor;
        const char* quotient;
        const char* remainder;
    };
    const Case cases[] = {
        {"99999999999999999999", "7", "14285714285714285714", "1"},
        {"39614081257132168796771987513", "1000000007", "39614080979833601937", "936773954"},
        {"5", "7", "0", "5"},
        {"7", "7", "1", "0"},
        {"79228162514264337593543950335", "1", "79228162514264337593543950335", "0"},
        {"79228162514264337593543950335", "79228162514264337593543950335", "1", "0"},
        {"0", "3", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dividend) + " / " + c.divisor);
        const UInt96 n = FromText(c.dividend), d = FromText(c.divisor);
        // Divide and Remainder overwrite their object, so each works on its own copy and n stays
        // available for the checks below.
        UInt96 q = n, r = n;
        q.Divide(d);
        r.Remainder(d);
        EXPECT_EQ(q.ToDecimalString(), c.quotient);
        EXPECT_EQ(r.ToDecimalString(), c.remainder);
        EXPECT_EQ(n.Modulo(d), r);
        // Rebuilding the dividend as q · d + r ties the two results together. In the first row
        // 14285714285714285714 · 7 + 1 gives 99999999999999999999.
        UInt96 back = q.Multiply(d);
        back.Add(r);
        EXPECT_EQ(back, n);
    }
}

TEST(UInt96, DivisionByZeroGivesQuotientZeroAndTheDividendAsRemainder)
{
    // Division by zero has a defined result instead of faulting. With quotient 0 and remainder n,
    // the rule q · d + r = n still holds.
    const UInt96 n = FromText("123456789012345678901234");
    UInt96 q = n, r = n;
    q.Divide(UInt96());
    r.Remainder(UInt96());
    EXPECT_EQ(q, UInt96());
    EXPECT_EQ(r, n);
    EXPECT_EQ(n.Modulo(UInt96()), n);
    UInt96 zero;
    zero.Divide(UInt96());
    EXPECT_EQ(zero, UInt96());
}

} // namespace
