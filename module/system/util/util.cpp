/*
 * Provides helpers for bytes, numbers, UTF-8 text, paths and directory lists, and under Clock
 * reads the current frame clock. Most work on std::string byte by byte; the character functions
 * share AnnouncedLength and CharacterLengthAt, so they agree on where a character ends, malformed
 * bytes included. Tokenize and Split share InSet, where an empty set means white space. The
 * functions keep no state between calls, but the character classes follow the C locale, and the
 * path and clock helpers depend on the kernel and clock instances of the moment.
 */
#include "module/system/util/util.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/system/runtime.h"
#include "module/system/time/time.h"
#include "platform/debug.h"
#include "platform/filesystem.h"
#include "platform/process.h"

namespace Util {

namespace {

// The bytes a UTF-8 lead byte announces for its character; 1 for a byte that starts none.
std::size_t AnnouncedLength(unsigned char lead)
{
    // Continuation bytes and bytes that cannot occur in UTF-8 count as characters of their own, so
    // a scan over damaged text still moves on.
    if (Util::IsLeadByte(lead) == 0)
        return 1;
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
}

// The byte value of a character argument (a signed char is taken as its byte); -1 when the value
// is no byte.
int ByteOf(int c)
{
    // The C classification functions are defined only for byte values and EOF, so anything else is
    // kept from them. A signed char of −61 is taken as the byte 0xC3.
    if (c < -128 || c > 255)
        return -1;
    return static_cast<unsigned char>(c);
}

std::string FormatList(const char* format, va_list args)
{
    // Output beyond 1023 bytes is cut, for Format and FormatDebug alike.
    char buffer[1024];
    buffer[0] = '\0';
    System::FormatV(buffer, sizeof(buffer), format, args);
    buffer[sizeof(buffer) - 1] = '\0';
    return buffer;
}

// A double as a float; values beyond the float range become infinities instead of overflowing.
float NarrowToFloat(double value)
{
    // Converting a double beyond the float range is undefined in C++, hence the tests before the
    // cast.
    if (value > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (value < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Whether the byte is in the set, or white space when the set is empty.
bool InSet(char c, const std::string& set)
{
    return set.empty() ? IsSpace(c) != 0 : set.find(c) != std::string::npos;
}

std::string ConvertAscii(const std::string& text, char first, char last, int shift)
{
    // Built from the C string, so the result ends at the first NUL byte. Bytes of multi-byte UTF-8
    // characters lie outside both letter ranges and stay as they are.
    std::string result(text.c_str());
    for (char& c : result) {
        if (c >= first && c <= last)
            c = static_cast<char>(c + shift);
    }
    return result;
}

// One past the integer conversion that starts with the '%' at the offset, when it is well formed:
// flags, then an optional width (not starting with 0), then an optional precision ('.' and its
// digits), then one of d, i, u, x, X, o; '#' only with x, X and o; at most three digits of width
// and precision together. npos for anything else (a size prefix, '*', flags after the width, a
// second precision ...), which printf must never see.
std::size_t IntegerConversionEnd(const std::string& format, std::size_t at)
{
    // Caps the padding one conversion can ask for at 999 characters.
    constexpr std::size_t kMostDigits = 3;
    const auto digitsFrom = [&](std::size_t& i) {
        std::size_t count = 0;
        for (; i < format.size() && IsDigit(format[i]) != 0; ++i)
            ++count;
        return count;
    };
    std::size_t i = at + 1;
    bool alternate = false;
    // This loop also takes a leading 0 as a flag. In "%05d" at offset 0 it consumes the 0, then 5
    // is the width, d is the conversion at offset 3, and the result is 4.
    for (; i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos; ++i)
        alternate = alternate || format[i] == '#';
    std::size_t digits = digitsFrom(i);
    if (i < format.size() && format[i] == '.') {
        ++i;
        digits += digitsFrom(i);
    }
    if (i >= format.size() || digits > kMostDigits)
        return std::string::npos;
    const char conversion = format[i];
    const bool integer = std::string_view("diuxXo").find(conversion) != std::string_view::npos;
    const bool numbered = std::string_view("xXo").find(conversion) != std::string_view::npos;
    // "%#x" passes and "%#d" does not, since '#' has no defined meaning for decimal conversions.
    if (!integer || (alternate && !numbered))
        return std::string::npos;
    return i + 1;
}

} // namespace

int IsAlpha(int c)
{
    const int b = ByteOf(c);
    return b >= 0 && std::isalpha(b) ? 1 : 0;
}

int IsDigit(int c)
{
    const int b = ByteOf(c);
    return b >= 0 && std::isdigit(b) ? 1 : 0;
}

int IsAlnum(int c)
{
    const int b = ByteOf(c);
    return b >= 0 && std::isalnum(b) ? 1 : 0;
}

int IsLeadByte(int c)
{
    const int b = ByteOf(c);
    // 0xC0 and 0xC1 could only start overlong forms, and bytes above 0xF4 would lead beyond
    // U+10FFFF, so none of them counts as a lead byte.
    return b >= 0xC2 && b <= 0xF4 ? 1 : 0;
}

int IsGraph(int c)
{
    const int b = ByteOf(c);
    return b >= 0 && std::isgraph(b) ? 1 : 0;
}

int IsSpace(int c)
{
    const int b = ByteOf(c);
    return b >= 0 && std::isspace(b) ? 1 : 0;
}

std::size_t CopyBytes(void* destination, const void* source, std::size_t length)
{
    return System::CopyBytes(destination, source, length);
}

int CompareBytes(const void* a, const void* b, std::size_t length)
{
    // Returns before the pointers are used, so they may be null when there is nothing to compare.
    if (length == 0)
        return 0;
    const int order = std::memcmp(a, b, length);
    // memcmp promises only the sign of its result; callers get exactly −1, 0 or 1.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void FillBytes(void* destination, int value, std::size_t length)
{
    System::FillBytes(destination, value, length);
}

void Wipe(void* destination, std::size_t length)
{
    // Volatile stores keep the compiler from dropping the wipe when the memory is not read again
    // afterwards.
    volatile unsigned char* bytes = static_cast<volatile unsigned char*>(destination);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = 0;
    // The stores above must reach memory before anything after this point.
    __asm__ __volatile__("" : : "r"(destination) : "memory");
}

bool HasAllBits(std::uint32_t value, std::uint32_t mask) { return (value & mask) == mask; }

// When the comparison is false, which includes equal values and a NaN on either side, a is
// returned; MaxFloat does the same.
float MinFloat(float a, float b) { return b < a ? b : a; }

float MaxFloat(float a, float b) { return a < b ? b : a; }

std::uint32_t MaxUnsigned(std::uint32_t a, std::uint32_t b) { return a < b ? b : a; }

int ToInt(const std::string& text) { return System::ToInt(text.c_str()); }

int ToIntClamped(const std::string& text)
{
    // Clamped while still wide: where long has 64 bits, "3000000000" gives 2147483647 here, while
    // ToInt wraps it to −1294967296.
    const long long value = System::ToLong(text.c_str());
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::uint32_t HexToInt(const std::string& text)
{
    // strtoul also accepts leading white space, a sign and a 0x prefix, and gives 0 without
    // digits. Only the low 32 bits are kept.
    return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

float ToFloat(const std::string& text) { return NarrowToFloat(System::ToDouble(text.c_str())); }

float ToFloatClamped(const std::string& text, float low, float high)
{
    float value = ToFloat(text);
    if (value > high)
        value = high;
    // Tested last, so low wins if the caller passes a low above high.
    if (value < low)
        value = low;
    return value;
}

bool IsNumber(const std::string& text)
{
    // An empty text passes, as no character speaks against it; a sign or a decimal point fails.
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool IsTrue(const std::string& text) { return text == "true"; }

bool HasColon(const std::string& text) { return text.find(':') != std::string::npos; }

int CommonPrefixLength(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return -1;
    std::size_t shared = 0;
    while (shared < a.size() && shared < b.size() && a[shared] == b[shared])
        ++shared;
    // The result is the index of the last shared byte, not a count: "abc" and "abd" share two
    // bytes and give 1, and no shared byte gives −1, the same as an empty text.
    return static_cast<int>(shared) - 1;
}

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatList(format, args);
    va_end(args);
    return text;
}

void FormatDebug(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = FormatList(format, args);
    va_end(args);
    NullLog(text);
}

void NullLog(const char* text)
{
    if (text != nullptr)
        Platform::Diagnostic(text);
}

void NullLog(const std::string& text) { NullLog(text.c_str()); }

std::string FormatWithInteger(const std::string& format, std::int32_t value)
{
    // The format is checked completely before snprintf sees it, because a conversion that does not
    // match the one int argument would be undefined behaviour. Unless there is exactly one valid
    // integer conversion, the value is appended instead: "Page" with 3 gives "Page 3".
    int conversions = 0;
    bool wellFormed = true;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        // "%%" prints a percent sign and takes no argument, so both characters are skipped
        // uncounted.
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        ++conversions;
        const std::size_t end = IntegerConversionEnd(format, i);
        wellFormed = wellFormed && end != std::string::npos;
        if (end == std::string::npos)
            break;
        // The loop's own increment then lands just past the conversion.
        i = end - 1;
    }
    // printf would stop at a NUL byte, before what was checked.
    if (conversions != 1 || !wellFormed || format.find('\0') != std::string::npos)
        return format + " " + std::to_string(value);
    char buffer[1024];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // A result longer than 1023 bytes is cut to fit the buffer.
    std::snprintf(buffer, sizeof(buffer), format.c_str(), static_cast<int>(value));
#pragma GCC diagnostic pop
    return buffer;
}

std::string FormatWithText(const std::string& format, const std::string& text)
{
    // The text is inserted by hand instead of through printf, so its length is not limited and
    // percent signs inside it stay plain characters.
    std::string result;
    int conversions = 0;
    bool plain = true;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            result += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            result += '%';
            ++i;
            continue;
        }
        ++conversions;
        // Anything but 's' after the percent sign, or a percent sign at the very end, rules the
        // format out. The result built so far is then discarded and the text is appended to the
        // untouched format.
        plain = plain && i + 1 < format.size() && format[i + 1] == 's';
        result += text;
        ++i;
    }
    if (conversions != 1 || !plain)
        return format + " " + text;
    return result;
}

std::string FormatThousands(std::uint32_t value)
{
    const std::string digits = Format("%u", value);
    std::string result;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: in 1234567 before the
        // digits 2 and 5, with 6 and 3 left, giving 1,234,567.
        if (i != 0 && (digits.size() - i) % 3 == 0)
            result += ',';
        result += digits[i];
    }
    return result;
}

std::string CutToCharacters(const std::string& text, std::size_t length)
{
    if (text.size() <= length)
        return text;
    // The byte at end is the first one cut off. If it is a continuation byte, the cut would split
    // a character, so end moves back to that character's lead byte: the bytes 61 C3 A9 cut to 2
    // leave only 61.
    std::size_t end = length;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::size_t CharacterLengthAt(const std::string& text, std::size_t offset)
{
    if (offset >= text.size())
        return 0;
    const auto lead = static_cast<unsigned char>(text[offset]);
    const std::size_t announced = AnnouncedLength(lead);
    std::size_t length = 1;
    // Counts only continuation bytes that are really there, so a character broken off early is
    // shorter than its lead byte announces. Inside the text the result is at least 1, which the
    // scanning loops need to come to an end.
    while (length < announced && offset + length < text.size() &&
           (static_cast<unsigned char>(text[offset + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

std::size_t CharacterLengthBefore(const std::string& text, std::size_t offset)
{
    if (offset == 0 || offset > text.size())
        return offset == 0 ? 0 : 1;
    std::size_t start = offset - 1;
    // Steps back over continuation bytes, to at most four bytes before the offset, the longest
    // form in UTF-8.
    while (start > 0 && offset - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    // The character found must end exactly at the offset. In C3 A9 A9 with offset 3 the lead byte
    // at 0 covers just two bytes, so the last A9 stands alone and the result is 1.
    if (IsLeadByte(static_cast<unsigned char>(text[start])) != 0 && start + CharacterLengthAt(text, start) == offset)
        return offset - start;
    return 1;
}

std::size_t CountCharacters(const std::string& text)
{
    std::size_t count = 0;
    // Advances by the same lengths as the cursor helpers, so a stray byte counts as one character.
    for (std::size_t offset = 0; offset < text.size(); offset += CharacterLengthAt(text, offset))
        ++count;
    return count;
}

std::uint32_t CountWidth(const std::string& text)
{
    std::uint32_t width = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const auto lead = static_cast<unsigned char>(text[offset]);
        const std::size_t length = CharacterLengthAt(text, offset);
        if (lead < 0x80) {
            width += 1;
        } else {
            // A character still incomplete at the end of the text adds no width; one broken off in
            // the middle counts 2 like other non-ASCII characters.
            if (length < AnnouncedLength(lead) && offset + length == text.size())
                break;
            width += 2;
        }
        offset += length;
    }
    return width;
}

std::string Trim(const std::string& text)
{
    // Compared unsigned, so bytes of UTF-8 characters are kept, while control characters go along
    // with the blanks. Independent of the locale, unlike IsSpace.
    const auto kept = [](char c) { return static_cast<unsigned char>(c) > 0x20; };
    std::size_t start = 0;
    while (start < text.size() && !kept(text[start]))
        ++start;
    std::size_t end = text.size();
    while (end > start && !kept(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

bool IsOneWord(const std::string& text)
{
    if (text.empty())
        return false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Quotes are refused as well as blanks and control characters; bytes from 0x80 up pass, so
        // words in other scripts are accepted.
        if (byte <= 0x20 || byte == 0x7F || c == '"' || c == '\'')
            return false;
    }
    return true;
}

std::string ToLower(const std::string& text) { return ConvertAscii(text, 'A', 'Z', 'a' - 'A'); }

std::string ToUpper(const std::string& text) { return ConvertAscii(text, 'a', 'z', 'A' - 'a'); }

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // An empty search text is found at every position, and the loop below would not end.
    if (from.empty())
        return;
    std::size_t position = text.find(from);
    while (position != std::string::npos) {
        text.replace(position, from.size(), to);
        // Continues behind the inserted text, so a replacement that contains the search text is
        // not replaced again: "a" to "aa" turns "aba" into "aabaa".
        position = text.find(from, position + to.size());
    }
}

std::string ReplaceEach(const std::string& text, const std::vector<std::string>& from,
                        const std::vector<std::string>& to)
{
    std::string result = text;
    // The pairs run one after another on the same text, so their order matters: with a to b and
    // then b to c, "a" ends as "c". Entries without a partner are ignored.
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
        ReplaceAll(result, from[i], to[i]);
    return result;
}

std::string DirectoryOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of("\\/");
    // The separator stays at the end, so a file name can be appended directly: "a/b.txt" gives
    // "a/".
    return separator == std::string::npos ? "\\" : path.substr(0, separator + 1);
}

std::string FileNameOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

bool StaysInFolder(const std::string& name)
{
    // Refuses an empty name, one that starts at a root, and a colon anywhere, which covers drive
    // prefixes.
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = name.find_first_of("/\\", start);
        const std::size_t stop = end == std::string::npos ? name.size() : end;
        // Whole segments are compared, so "a..b" passes, but "a/../b" is refused although it would
        // end up inside the folder again.
        if (name.compare(start, stop - start, "..") == 0)
            return false;
        start = stop + 1;
    }
    return true;
}

std::string ParentDirectoryOf(const std::string& path)
{
    if (path.size() < 2)
        return std::string();
    // The search starts before the last character, so a trailing separator is passed over: "a/b/"
    // gives "a/".
    const std::size_t separator = path.find_last_of("\\/", path.size() - 2);
    return separator == std::string::npos ? "\\" : path.substr(0, separator + 1);
}

std::string StripExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    // Only the last dot counts: "a.tar.gz" becomes "a.tar", and ExtensionOf gives "gz" for it.
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ExtensionOf(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string ModulePath() { return Platform::ModulePath(); }

bool IsAbsolutePath(const std::string& path)
{
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() >= 2 && path[1] == ':');
}

std::string FromInstallationRoot(const std::string& path)
{
    // The parts are joined without adding a separator between them.
    return IsAbsolutePath(path) ? path : Framework::DriverKernel::Data::Loader::RootFolder() + path;
}

void ListFiles(std::vector<std::string>& list, int mode, const std::string& pattern)
{
    list.clear();
    for (const Platform::DirectoryEntry& entry : Platform::ListDirectory(pattern)) {
        // Mode 0 keeps folders only, mode 1 files only, and any other mode keeps both.
        if ((mode == 0 && !entry.folder) || (mode == 1 && entry.folder))
            continue;
        list.push_back(entry.name);
    }
}

void ListDataFiles(std::vector<std::string>& list, int mode, const std::string& pattern)
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    // Without a kernel the data path is empty, and the pattern applies to the installation root
    // itself.
    const std::string dataPath = kernel != nullptr ? kernel->GetPropertyManager()->GetValue("DataPath") : "";
    ListFiles(list, mode, FromInstallationRoot(dataPath) + pattern);
}

void Tokenize(const std::string& line, std::vector<std::string>& tokens, const std::string& separators)
{
    tokens.clear();
    if (line.empty())
        return;

    // Plain collects an unquoted token, Double and Single a quoted one, and Gap skips separators
    // between tokens. For example, set "a b" 3 // x yields the tokens set, a b and 3.
    enum class State { Plain, Double, Single, Gap };
    State state = State::Plain;
    char token[1024];
    std::size_t length = 0;
    const auto append = [&](char c) {
        // Characters beyond 1023 in one token are dropped; the scan itself goes on.
        if (length < sizeof(token) - 1)
            token[length++] = c;
    };
    const auto add = [&] {
        tokens.emplace_back(token, length);
        length = 0;
    };
    const auto isSeparator = [&](char c) {
        // Bytes from 0x80 up are never separators, so a UTF-8 character is not torn apart,
        // whatever the set or the locale says.
        return static_cast<unsigned char>(c) < 0x80 && InSet(c, separators);
    };

    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (state == State::Gap) {
            if (isSeparator(c))
                continue;
            // The first character after a gap is not consumed here; it falls through to the Plain
            // case, where it may open a quote or a comment.
            state = State::Plain;
        }
        switch (state) {
        case State::Plain:
            // Two slashes end the line only outside quotes; the quoted states take them as
            // ordinary text.
            if (c == '/' && i + 1 < line.size() && line[i + 1] == '/')
                return;
            if (isSeparator(c)) {
                // A separator at the very start of the line has no token before it, so no empty
                // one is added.
                if (i != 0)
                    add();
                state = State::Gap;
            } else if (c == '"' || c == '\'') {
                length = 0;
                state = c == '"' ? State::Double : State::Single;
            } else {
                append(c);
            }
            break;
        case State::Double:
        case State::Single:
            if (c == (state == State::Double ? '"' : '\'')) {
                // Added even when empty, so a pair of quotes with nothing between them gives an
                // empty token.
                add();
                state = State::Gap;
            } else {
                append(c);
            }
            break;
        case State::Gap:
            break;
        }
    }
    // Outside a gap a token is still pending, also when its closing quote is missing.
    if (state != State::Gap)
        add();
}

void TokenizeLine(const std::string& line, std::vector<std::string>& tokens)
{
    Tokenize(line, tokens, std::string());
}

void Split(const std::string& text, std::vector<std::string>& fields, const std::string& delimiters)
{
    // Fields are appended to what the list already holds, unlike in Tokenize. Neighbouring
    // delimiters give empty fields, so n delimiters make n + 1 fields: "a,,b" split at commas
    // gives a, an empty field and b.
    std::string field;
    for (const char c : text) {
        if (InSet(c, delimiters)) {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
}

} // namespace Util

namespace Clock {

std::uint32_t GameTime()
{
    // Reads the value stored by the clock's last Update, so calls between two updates agree;
    // without a clock the result is 0, as in the two functions below.
    const auto* clock = Framework::System::ITime::ms_pInstance;
    return clock != nullptr ? clock->GetGameTime() : 0;
}

std::uint32_t RawTime()
{
    const auto* clock = Framework::System::ITime::ms_pInstance;
    return clock != nullptr ? clock->GetRawTime() : 0;
}

std::uint32_t ServerTime()
{
    const auto* clock = Framework::System::ITime::ms_pInstance;
    return clock != nullptr ? clock->GetServerTime() : 0;
}

} // namespace Clock
