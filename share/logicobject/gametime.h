#pragma once
// Game times: unsigned 32-bit milliseconds of the game clock, which wraps after 49.7 days. Two times
// are compared by their 32-bit difference, so that a time counts as later than another when it lies
// less than 2^31 ms after it, across the wrap too.

#include <cstdint>

namespace Framework::GameTime {

// to - from as a signed 32-bit difference.
inline std::int32_t Since(std::uint32_t from, std::uint32_t to) { return static_cast<std::int32_t>(to - from); }

// True when time lies before other.
inline bool IsBefore(std::uint32_t time, std::uint32_t other) { return Since(time, other) > 0; }

} // namespace Framework::GameTime
