#pragma once
// An unsigned 96-bit integer for long decimal texts (the numeric edit fields of the tool
// controls read, bound, step and write back their values with it). Six 16-bit words, least
// significant first; all arithmetic is modulo 2^96 and a negation is the two's complement.

#include <cstdint>
#include <string>
#include <string_view>

class UInt96 {
public:
    static constexpr int kWords = 6;
    static constexpr int kBits = 96;

    // Zero.
    UInt96() = default;

    // The value (low 32 bits = value, the rest 0) shifted left by shift bits.
    void Set(std::uint32_t value, std::uint32_t shift = 0);

    // this += other, modulo 2^96.
    void Add(const UInt96& other);
    // this = (bitwise NOT of this) + 1.
    void Negate();
    // A negated copy; this is unchanged.
    UInt96 Negated() const;
    // this −= other, modulo 2^96.
    void Subtract(const UInt96& other);

    // Unsigned comparisons.
    bool Less(const UInt96& other) const;
    bool Greater(const UInt96& other) const;
    bool LessOrEqual(const UInt96& other) const;
    bool GreaterOrEqual(const UInt96& other) const;

    // Shifts by n bits, zeros coming in; n of 96 or more gives 0.
    void ShiftLeft(std::uint32_t n);
    void ShiftRight(std::uint32_t n);

    // 0 for zero, else the index of the highest set bit + 1.
    std::uint32_t BitLength() const;

    // The product this × other modulo 2^96; both operands stay.
    UInt96 Multiply(const UInt96& other) const;

    // this becomes this / divisor (quotient), or this % divisor (remainder). A divisor of 0 gives
    // the quotient 0 and the remainder this, so that quotient × divisor + remainder = this holds.
    void Divide(const UInt96& divisor);
    void Remainder(const UInt96& divisor);
    // this % divisor as a new value; this stays.
    UInt96 Modulo(const UInt96& divisor) const;

    // this becomes the value of the decimal digits at the start of text, modulo 2^96; reading
    // stops at the first character that is not a digit (no digits give 0).
    void FromDecimalText(std::string_view text);
    // The value as decimal text without leading zeros ("0" for zero).
    std::string ToDecimalString() const;

    // Word i (0 least significant) of the value; 0 for i outside 0..5.
    std::uint16_t Word(int i) const { return i >= 0 && i < kWords ? m_wWords[i] : 0; }

    bool operator==(const UInt96&) const = default;

private:
    // Sets quotient and remainder of this / divisor; neither may be this.
    void DivideInto(const UInt96& divisor, UInt96& quotient, UInt96& remainder) const;
    // -1, 0 or 1 as this is below, equal to or above other.
    int Compare(const UInt96& other) const;

    std::uint16_t m_wWords[kWords] = {};
};
