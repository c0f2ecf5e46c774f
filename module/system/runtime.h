#pragma once
// Thin wrappers over the C run time and the platform layer, used program-wide. Each keeps the
// meaning of the run-time call it stands for; none keeps state of its own.

#include <cstdarg>
#include <cstddef>

namespace System {

// The release build's trace sink: takes a printf format and its arguments, formats them and
// drops the text (it reaches only the platform's diagnostic hook). Called with no arguments it
// does nothing.
void NullTrace();
[[gnu::format(printf, 1, 2)]] void NullTrace(const char* format, ...);

// Writes the text to the debug output; returns 0. A null text writes nothing.
int DebugOutput(const char* text);

// Stores the low byte of value into count bytes at destination.
void FillBytes(void* destination, int value, std::size_t count);

// Copies count bytes from source to destination; the areas may overlap. Returns count.
std::size_t CopyBytes(void* destination, const void* source, std::size_t count);

// Platform::Rand() modulo n (0 when n is 0).
int RandomBelow(int n);

// atoi, atol and atof of the text: leading white space, optional sign, the number; 0 when the
// text holds none or is null. An int result out of range wraps like the C library's atoi. Decimal
// numbers read as in the "C" locale whatever the process locale (no hexadecimal form).
int ToInt(const char* text);
long ToLong(const char* text);
double ToDouble(const char* text);

// vsnprintf into a buffer of size bytes: writes at most size - 1 characters and a terminator
// when size > 0; returns the length the full output would have, or a negative value on failure.
[[gnu::format(printf, 3, 0)]] int FormatV(char* buffer, std::size_t size, const char* format,
                                          va_list args);

} // namespace System
