#pragma once
// Readings of the operating system shared by the back ends (internal to the platform layer).

#include <cstdint>
#include <string>

namespace Platform {

std::uint64_t NativeNanoseconds();
std::string NativeModulePath();

} // namespace Platform
