/*
 * Wraps calls of the C library and the platform so that null texts and zero sizes have defined
 * results. ToInt goes through ToLong, and NullTrace formats through FormatV before it hands the
 * text to the platform.
 */
#include "module/system/runtime.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "platform/debug.h"
#include "platform/process.h"

namespace System {

namespace {

// The "C" conventions for numbers (a decimal point), made once, so that numbers in words, scripts
// and tables read the same whatever the process locale; null when they cannot be made.
locale_t ClassicNumbers()
{
    static const locale_t numbers = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return numbers;
}

} // namespace

void NullTrace() {}

void NullTrace(const char* format, ...)
{
    char text[1024];
    text[0] = '\0';
    va_list args;
    va_start(args, format);
    FormatV(text, sizeof(text), format, args);
    va_end(args);
    text[sizeof(text) - 1] = '\0';
    Platform::Diagnostic(text);
}

int DebugOutput(const char* text)
{
    if (text != nullptr)
        Platform::DebugOutput(text);
    return 0;
}

void FillBytes(void* destination, int value, std::size_t count)
{
    // The C library wants valid pointers even for a count of 0; the test lets a null destination
    // pass when there is nothing to fill.
    if (count != 0)
        std::memset(destination, value & 0xFF, count);
}

std::size_t CopyBytes(void* destination, const void* source, std::size_t count)
{
    if (count != 0)
        std::memmove(destination, source, count);
    return count;
}

int RandomBelow(int n)
{
    // Drawn before n is tested, so a call with n = 0 also uses up a number.
    const int value = Platform::Rand();
    return n == 0 ? 0 : value % n;
}

int ToInt(const char* text) { return static_cast<int>(ToLong(text)); }

long ToLong(const char* text) { return text != nullptr ? std::strtol(text, nullptr, 10) : 0; }

double ToDouble(const char* text)
{
    if (text == nullptr)
        return 0.0;
    const locale_t numbers = ClassicNumbers();
    // Without the "C" conventions the process locale decides which character is the decimal point.
    return numbers != static_cast<locale_t>(nullptr) ? strtod_l(text, nullptr, numbers) : std::strtod(text, nullptr);
}

int FormatV(char* buffer, std::size_t size, const char* format, va_list args)
{
    if (format == nullptr) {
        // With size 0 the buffer is not touched and may be null.
        if (size != 0)
            buffer[0] = '\0';
        return 0;
    }
    return std::vsnprintf(buffer, size, format, args);
}

} // namespace System
