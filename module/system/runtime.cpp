#include "module/system/runtime.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/debug.h"
#include "platform/process.h"

namespace System {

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
    const int value = Platform::Rand();
    return n == 0 ? 0 : value % n;
}

int ToInt(const char* text) { return static_cast<int>(ToLong(text)); }

long ToLong(const char* text) { return text != nullptr ? std::strtol(text, nullptr, 10) : 0; }

double ToDouble(const char* text)
{
    if (text == nullptr)
        return 0.0;
    // Read as in the "C" locale whatever the process locale: leading blanks, an optional sign,
    // then the longest decimal number; 0 when none starts there.
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    const bool plus = *text == '+';
    if (plus)
        ++text;
    if (plus && *text == '-')
        return 0.0;
    const char* end = text + std::strlen(text);
    double value = 0.0;
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error == std::errc::result_out_of_range) {
        // Too small a magnitude reads as 0, too large as the signed infinity.
        const std::string_view number(text, static_cast<std::size_t>(stop - text));
        const std::size_t exponent = number.find_first_of("eE");
        if (exponent != std::string_view::npos && exponent + 1 < number.size() && number[exponent + 1] == '-')
            return 0.0;
        return *text == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return error == std::errc() ? value : 0.0;
}

int FormatV(char* buffer, std::size_t size, const char* format, va_list args)
{
    if (format == nullptr) {
        if (size != 0)
            buffer[0] = '\0';
        return 0;
    }
    return std::vsnprintf(buffer, size, format, args);
}

} // namespace System
