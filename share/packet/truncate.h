#pragma once
// The one conversion of a float to an integer that every value read from a packet or a table goes
// through: it never leaves the range of the result, so no value (not a number, infinite or huge)
// makes the conversion undefined.

#include <cstdint>

namespace Packet {

// The value truncated toward zero; 0 for not a number; the largest or smallest 32-bit integer for
// a value beyond them (infinities included).
constexpr std::int32_t TruncateToInt32(float value)
{
    constexpr float kLimit = 2147483648.0f; // 2^31, the first float beyond the range
    if (!(value == value))
        return 0;
    if (value >= kLimit)
        return INT32_MAX;
    if (value < -kLimit)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// The value truncated toward zero into the unsigned 32-bit range: 0 for not a number or a negative
// value, the largest unsigned 32-bit integer for a value at or beyond 2^32 (infinity included).
constexpr std::uint32_t TruncateToUint32(float value)
{
    constexpr float kLimit = 4294967296.0f; // 2^32, the first float beyond the range
    if (!(value > 0.0f))
        return 0;
    if (value >= kLimit)
        return UINT32_MAX;
    return static_cast<std::uint32_t>(value);
}

// A time span in whole milliseconds: the value truncated as above, 0 for a negative value.
constexpr std::uint32_t TruncateToSpan(float value)
{
    const std::int32_t whole = TruncateToInt32(value);
    return whole > 0 ? static_cast<std::uint32_t>(whole) : 0;
}

} // namespace Packet
