/*
 * Performs unsigned arithmetic on a fixed-width integer stored as kWords 16-bit words, least
 * significant first, and converts it to and from decimal text. Addition and the two shifts do the
 * word-level work: subtraction adds a two's complement, multiplication sums shifted partial
 * products, and division shifts, compares and subtracts. Results too large for the width lose
 * their high bits instead of reporting an error. Text conversion runs on top of these, multiplying
 * when parsing and dividing when printing.
 */
#include "module/system/math/uint96.h"

#include <cstdio>

void UInt96::Set(std::uint32_t value, std::uint32_t shift)
{
    m_wWords[0] = static_cast<std::uint16_t>(value & 0xFFFFu);
    m_wWords[1] = static_cast<std::uint16_t>(value >> 16);
    for (int i = 2; i < kWords; ++i)
        m_wWords[i] = 0;
    ShiftLeft(shift);
}

// A column sums to at most 65535 + 65535 + 1 = 131071, so the carry is 0 or 1. The carry out of
// the top word is dropped, and Subtract depends on that.
void UInt96::Add(const UInt96& other)
{
    std::uint32_t carry = 0;
    for (int i = 0; i < kWords; ++i) {
        const std::uint32_t sum = static_cast<std::uint32_t>(m_wWords[i]) + other.m_wWords[i] + carry;
        m_wWords[i] = static_cast<std::uint16_t>(sum & 0xFFFFu);
        carry = sum >> 16;
    }
}

// Two's complement: invert every word, then add 1. Zero stays zero, because the carry runs through
// all the words and falls off the top.
void UInt96::Negate()
{
    for (std::uint16_t& word : m_wWords)
        word = static_cast<std::uint16_t>(~word);
    UInt96 one;
    one.Set(1);
    Add(one);
}

UInt96 UInt96::Negated() const
{
    UInt96 copy = *this;
    copy.Negate();
    return copy;
}

// A larger other wraps around instead of going negative, so compare first where that matters.
// Negated works on a copy, so other is unchanged and subtracting a value from itself gives 0.
void UInt96::Subtract(const UInt96& other) { Add(other.Negated()); }

int UInt96::Compare(const UInt96& other) const
{
    for (int i = kWords - 1; i >= 0; --i) {
        if (m_wWords[i] != other.m_wWords[i])
            return m_wWords[i] < other.m_wWords[i] ? -1 : 1;
    }
    return 0;
}

bool UInt96::Less(const UInt96& other) const { return Compare(other) < 0; }
bool UInt96::Greater(const UInt96& other) const { return Compare(other) > 0; }
bool UInt96::LessOrEqual(const UInt96& other) const { return Compare(other) <= 0; }
bool UInt96::GreaterOrEqual(const UInt96& other) const { return Compare(other) >= 0; }

void UInt96::ShiftLeft(std::uint32_t n)
{
    if (n == 0)
        return;
    if (n >= kBits) {
        *this = UInt96();
        return;
    }
    const int wordShift = static_cast<int>(n / 16);
    const int bitShift = static_cast<int>(n % 16);
    std::uint16_t result[kWords] = {};
    for (int i = kWords - 1; i >= wordShift; --i) {
        // For n = 20, wordShift is 1 and bitShift is 4: each result word takes the word one below
        // shifted up by 4, plus the top 4 bits of the word two below.
        std::uint32_t word = static_cast<std::uint32_t>(m_wWords[i - wordShift]) << bitShift;
        if (bitShift != 0 && i - wordShift - 1 >= 0)
            word |= static_cast<std::uint32_t>(m_wWords[i - wordShift - 1]) >> (16 - bitShift);
        result[i] = static_cast<std::uint16_t>(word & 0xFFFFu);
    }
    for (int i = 0; i < kWords; ++i)
        m_wWords[i] = result[i];
}

void UInt96::ShiftRight(std::uint32_t n)
{
    if (n == 0)
        return;
    if (n >= kBits) {
        *this = UInt96();
        return;
    }
    const int wordShift = static_cast<int>(n / 16);
    const int bitShift = static_cast<int>(n % 16);
    std::uint16_t result[kWords] = {};
    for (int i = 0; i + wordShift < kWords; ++i) {
        std::uint32_t word = static_cast<std::uint32_t>(m_wWords[i + wordShift]) >> bitShift;
        if (bitShift != 0 && i + wordShift + 1 < kWords)
            word |= static_cast<std::uint32_t>(m_wWords[i + wordShift + 1]) << (16 - bitShift);
        result[i] = static_cast<std::uint16_t>(word & 0xFFFFu);
    }
    for (int i = 0; i < kWords; ++i)
        m_wWords[i] = result[i];
}

// The position of the highest set bit counted from 1, and 0 for zero; 65536 gives 16 × 1 + 1 = 17.
std::uint32_t UInt96::BitLength() const
{
    for (int i = kWords - 1; i >= 0; --i) {
        if (m_wWords[i] == 0)
            continue;
        std::uint32_t bits = 0;
        for (std::uint32_t word = m_wWords[i]; word != 0; word >>= 1)
            ++bits;
        return 16u * static_cast<std::uint32_t>(i) + bits;
    }
    return 0;
}

UInt96 UInt96::Multiply(const UInt96& other) const
{
    UInt96 product;
    for (int i = 0; i < kWords; ++i) {
        for (int j = 0; j < kWords; ++j) {
            if (m_wWords[i] == 0 || other.m_wWords[j] == 0)
                continue;
            UInt96 part;
            // The product of two 16-bit words fits in 32 bits. Parts with i + j at or above kWords
            // are shifted out completely, so the result is the low end of the true product.
            part.Set(static_cast<std::uint32_t>(m_wWords[i]) * other.m_wWords[j],
                     16u * static_cast<std::uint32_t>(i + j));
            product.Add(part);
        }
    }
    return product;
}

// A zero divisor gives quotient 0 and the dividend as remainder. The outputs are written before
// the inputs are last read, so they must be objects distinct from each other, the dividend and the
// divisor.
void UInt96::DivideInto(const UInt96& divisor, UInt96& quotient, UInt96& remainder) const
{
    quotient = UInt96();
    remainder = *this;
    if (divisor == UInt96() || divisor.Greater(*this))
        return;
    // Aligns the top bits, so the left shift loses nothing. For 13 / 3, n = 2 and shifted starts
    // at 12: the first step leaves 1 with quotient bit 1, the steps at 6 and 3 add zero bits,
    // giving 4 remainder 1.
    const std::uint32_t n = BitLength() - divisor.BitLength();
    UInt96 shifted = divisor;
    shifted.ShiftLeft(n);
    for (std::uint32_t step = 0; step <= n; ++step) {
        if (remainder.GreaterOrEqual(shifted)) {
            remainder.Subtract(shifted);
            quotient.m_wWords[0] |= 1u;
        }
        // The last step must not shift, or the quotient would come out doubled.
        if (step != n) {
            shifted.ShiftRight(1);
            quotient.ShiftLeft(1);
        }
    }
}

void UInt96::Divide(const UInt96& divisor)
{
    UInt96 quotient, remainder;
    DivideInto(divisor, quotient, remainder);
    *this = quotient;
}

void UInt96::Remainder(const UInt96& divisor)
{
    UInt96 quotient, remainder;
    DivideInto(divisor, quotient, remainder);
    *this = remainder;
}

UInt96 UInt96::Modulo(const UInt96& divisor) const
{
    UInt96 copy = *this;
    copy.Remainder(divisor);
    return copy;
}

// Reads only the leading digits, so text that starts with anything else, a sign or space included,
// gives 0. Values too large for the width wrap.
void UInt96::FromDecimalText(std::string_view text)
{
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    text = text.substr(0, digits);

    // Groups of eight digits while more than eight remain, then the rest digit by digit.
    auto groupValue = [](std::string_view group) {
        std::uint32_t value = 0;
        for (char c : group)
            value = value * 10u + static_cast<std::uint32_t>(c - '0');
        return value;
    };
    UInt96 hundredMillion, ten, part;
    hundredMillion.Set(100000000u);
    ten.Set(10u);
    *this = UInt96();
    // Eight digits stay below 2^32, so groupValue cannot overflow. "12345678901" becomes 12345678,
    // is then multiplied by 10 three times, and 901 is added.
    while (text.size() > 8) {
        *this = Multiply(hundredMillion);
        part.Set(groupValue(text.substr(0, 8)));
        Add(part);
        text.remove_prefix(8);
    }
    if (!text.empty()) {
        for (std::size_t i = 0; i < text.size(); ++i)
            *this = Multiply(ten);
        part.Set(groupValue(text));
        Add(part);
    }
}

std::string UInt96::ToDecimalString() const
{
    UInt96 groupBase;
    groupBase.Set(10000u);
    UInt96 value = *this;
    std::string text;
    char buffer[16];
    // Remainders below 10000 fit in word 0. Groups emerge lowest first, so each is put in front,
    // padded to four digits to keep inner zeros: 1230045 gives "0045", then "123".
    while (value.GreaterOrEqual(groupBase)) {
        UInt96 quotient, remainder;
        value.DivideInto(groupBase, quotient, remainder);
        std::snprintf(buffer, sizeof buffer, "%.4u", static_cast<unsigned>(remainder.m_wWords[0]));
        text.insert(0, buffer);
        value = quotient;
    }
    // The leading group is left unpadded, and a value of zero still prints "0".
    std::snprintf(buffer, sizeof buffer, "%u", static_cast<unsigned>(value.m_wWords[0]));
    text.insert(0, buffer);
    return text;
}
