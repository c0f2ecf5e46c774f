#pragma once
// Formatting into the fixed text fields of packets.

#include <cstddef>

// printf-style formatting into a 25-byte field: a result of 25 or more characters is cut to 24
// and terminated.
[[gnu::format(printf, 2, 3)]] void FormatFixedString25(char* buffer, const char* format, ...);
