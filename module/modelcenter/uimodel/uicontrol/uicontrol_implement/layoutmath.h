#pragma once
// Layout arithmetic of the compound tool controls: script numbers may be anything, so products and
// sums of them are formed in 64 bits and kept within 32.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ToolLayout {

// The value saturated to the 32-bit range.
constexpr std::int32_t Int32Of(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// a + b x c, saturated.
constexpr std::int32_t Offset(std::int32_t a, std::int64_t b, std::int32_t c)
{
    return Int32Of(static_cast<std::int64_t>(a) + b * static_cast<std::int64_t>(c));
}

} // namespace ToolLayout
