#pragma once
// The fixed text buffer: an array of N chars holding a NUL-terminated text of at most N - 1
// characters, with no length field. It lives inside pooled records and serves as a tree key; the
// 256-character instance is the program's FixedString, the buffer of check reports and short
// trace texts.

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace Framework::Common {

template <std::size_t N>
class String {
    static_assert(N >= 1, "a String needs room for its terminator");

public:
    // Starts as the empty text.
    String() { m_text[0] = '\0'; }

    // Copies the text, terminator included, when it has fewer than N characters; a text of N or
    // more characters (or a null pointer) leaves the string empty instead of cutting it short.
    String& operator=(const char* text)
    {
        Set(text, text != nullptr ? ::strnlen(text, N) : N);
        return *this;
    }

    // Copies the first length characters of the text (which need not be terminated there) and a
    // terminator. A length of N or more leaves the string empty, as operator= does.
    void Set(const char* text, std::size_t length)
    {
        // One store of the terminator at an index below N on either path: a path that stores at
        // index 0 alone would be the same code for every N, which an optimiser may share between
        // instantiations and then check against the wrong array's bounds.
        const std::size_t kept = length < N ? length : 0;
        if (kept != 0)
            std::memmove(m_text, text, kept);
        m_text[kept] = '\0';
    }

    // Key order: position by position, each byte taken as a signed 8-bit number, so that bytes
    // 0x80 and above sort below the terminator and below every ASCII character. Texts that end at
    // the same position, or whose N bytes all agree, are equal (neither is below the other).
    bool operator<(const String& other) const
    {
        for (std::size_t i = 0; i < N; ++i) {
            const auto a = static_cast<signed char>(m_text[i]);
            const auto b = static_cast<signed char>(other.m_text[i]);
            if (a != b)
                return a < b;
            if (a == 0)
                return false;
        }
        return false;
    }

    // Formats like printf into the buffer; output that does not fit is cut to its first N - 1
    // characters. The buffer is always terminated. Returns the text.
    [[gnu::format(printf, 2, 3)]] const char* Format(const char* format, ...)
    {
        m_text[0] = '\0';
        if (format != nullptr) {
            va_list args;
            va_start(args, format);
            std::vsnprintf(m_text, N, format, args);
            va_end(args);
        }
        m_text[N - 1] = '\0';
        return m_text;
    }

    // Format with "%s": a text of N or more characters is cut to N - 1; null gives the empty text.
    const char* Assign(const char* text) { return Format("%s", text != nullptr ? text : ""); }

    // True when both texts agree byte by byte up to their common end, or over all N bytes.
    bool Equals(const String& other) const
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (m_text[i] != other.m_text[i])
                return false;
            if (m_text[i] == '\0')
                return true;
        }
        return true;
    }

    // The text (always terminated within the N bytes).
    const char* c_str() const { return m_text; }

private:
    char m_text[N];
};

} // namespace Framework::Common

// The 256-character text buffer of check reports and trace texts.
using FixedString = Framework::Common::String<256>;
static_assert(sizeof(FixedString) == 256, "a FixedString is its 256 bytes and nothing else");
