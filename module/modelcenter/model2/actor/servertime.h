#pragma once
// The server time as the actors read it, and the wrap-safe comparisons of server times: the clock
// is unsigned 32-bit milliseconds that wrap, so two times are compared through their difference.

#include <cstdint>

#include "module/system/time/time.h"
#include "share/packet/truncate.h"

namespace Framework::ModelCenter::Model2::Actor {

// The server time of the current pass; 0 without a clock.
inline std::uint32_t ServerNow()
{
    const Framework::System::ITime* time = Framework::System::ITime::ms_pInstance;
    return time != nullptr ? time->GetServerTime() : 0;
}

// How far `later` lies after `earlier`, negative when it lies before (within 2^31 ms either way).
inline std::int32_t TimeAhead(std::uint32_t later, std::uint32_t earlier)
{
    return static_cast<std::int32_t>(later - earlier);
}

// A table's time in seconds as whole milliseconds, truncated toward zero; a time below 0 (or not a
// number) gives 0.
inline std::uint32_t Milliseconds(float seconds)
{
    const std::int32_t ms = Packet::TruncateToInt32(seconds * 1000.0f);
    return ms > 0 ? static_cast<std::uint32_t>(ms) : 0;
}

} // namespace Framework::ModelCenter::Model2::Actor
