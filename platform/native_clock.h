#pragma once
// Readings of the operating system shared by the back ends (internal to the platform layer).

#include <cstdint>
#include <string>

#include "platform/process.h"

namespace Platform {

std::uint64_t NativeNanoseconds();
std::string NativeModulePath();
LocalTime NativeLocalTime();
void NativeSleep(std::uint32_t milliseconds);

} // namespace Platform
