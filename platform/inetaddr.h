#pragma once
// Dotted address texts as the socket interface reads them.

#include <cstdint>

namespace Platform {

// The IPv4 address written in the text ("a.b.c.d", or the shorter forms "a.b.c", "a.b" and "a"
// whose last part fills the remaining bytes; each part decimal, octal with a leading 0 or
// hexadecimal with 0x), in network byte order as it lies in memory. 0xFFFFFFFF for a text it
// refuses (and for "255.255.255.255"), and for a null text.
std::uint32_t InetAddr(const char* text);

} // namespace Platform
