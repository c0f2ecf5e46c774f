/*
 * Checks the text, number, path, file-list, token and clock helpers of Util, System and Clock,
 * largely through tables of inputs and expected results. The tables dwell on the edges: empty
 * text, cut UTF-8 characters, numbers out of range, NUL bytes and the limit of 1023 bytes. Two
 * fixtures carry state: one routes the platform's diagnostic and debug-output hooks into vectors,
 * the other builds a scratch folder. Both clean up in TearDown, because hooks and files would
 * outlast the test.
 */
#include "module/system/util/util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "module/driverkernel/driverkernel.h"
#include "module/system/runtime.h"
#include "module/system/time/time.h"
#include "platform/debug.h"
#include "platform/memory_backend.h"
#include "platform/process.h"

namespace {

namespace fs = std::filesystem;
using Tokens = std::vector<std::string>;

// Collects what reaches the diagnostic and debug-output hooks; restores the defaults afterwards.
class UtilSinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hooks capture this, so they must be removed before the fixture is destroyed; a later
        // message would otherwise write into a dead object.
        Platform::SetDiagnosticHook([this](const char* text) { diagnostics.emplace_back(text); });
        Platform::SetDebugOutputHook([this](const char* text) { debugOutput.emplace_back(text); });
    }
    void TearDown() override
    {
        Platform::SetDiagnosticHook(nullptr);
        Platform::SetDebugOutputHook(nullptr);
    }

    // The two sinks are kept apart so that a test can show that text reached one and not the
    // other.
    std::vector<std::string> diagnostics;
    std::vector<std::string> debugOutput;
};

// A scratch folder removed at the end of the test.
class UtilListFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "talmire-util-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer and the final
        // name is read back from it. On failure the ASSERT leaves SetUp before anything is created
        // under an empty root.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directory(root / "Sub");
        // Names with a leading dot, this folder and the file .hid.txt, must not show up in the
        // listings below.
        fs::create_directory(root / ".hiddenfolder");
        for (const char* file : {"a.txt", "B.TXT", ".hid.txt", "c.dat"})
            std::ofstream(root / file) << "x";
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The overload with an error code does not throw, so a failed cleanup does not fail the
        // test.
        fs::remove_all(root, ignored);
    }

    static Tokens Sorted(Tokens list)
    {
        // Folder listings come in no fixed order, so they are sorted before comparing. The order
        // is by bytes, which puts "B.TXT" and "Sub" before "a.txt".
        std::sort(list.begin(), list.end());
        return list;
    }

    fs::path root;
};

// --- character classes ---------------------------------------------------------------------

TEST(UtilCharacterTest, ClassesFollowAsciiAndUtf8)
{
    using Classifier = int (*)(int);
    struct Case {
        const char* name;
        Classifier classify;
        // An int, so that byte values, negative char values and numbers beyond a byte can all be
        // passed in.
        int c;
        int expected;
    };
    // Where char is signed, static_cast<char>(0xE9) arrives as −23, a value for which the standard
    // character functions are undefined, so the classifiers have to accept any int. 0x85 and 0xA0
    // are spaces in some single-byte character sets but not here. Lead bytes run from 0xC2 to
    // 0xF4: 0xC1 could only begin an overlong form, and 0xF5 would lie beyond the last Unicode
    // character.
    const Case cases[] = {
        {"IsAlpha", Util::IsAlpha, 'a', 1},
        {"IsAlpha", Util::IsAlpha, 'Z', 1},
        {"IsAlpha", Util::IsAlpha, '1', 0},
        {"IsAlpha", Util::IsAlpha, 0xE9, 0},
        {"IsAlpha", Util::IsAlpha, static_cast<char>(0xE9), 0}, // a negative char never faults
        {"IsAlpha", Util::IsAlpha, 100000, 0},
        {"IsDigit", Util::IsDigit, '0', 1},
        {"IsDigit", Util::IsDigit, '9', 1},
        {"IsDigit", Util::IsDigit, 'a', 0},
        {"IsAlnum", Util::IsAlnum, 'q', 1},
        {"IsAlnum", Util::IsAlnum, '7', 1},
        {"IsAlnum", Util::IsAlnum, '_', 0},
        {"IsGraph", Util::IsGraph, '!', 1},
        {"IsGraph", Util::IsGraph, ' ', 0},
        {"IsGraph", Util::IsGraph, '\n', 0},
        {"IsSpace", Util::IsSpace, ' ', 1},
        {"IsSpace", Util::IsSpace, '\t', 1},
        {"IsSpace", Util::IsSpace, '\n', 1},
        {"IsSpace", Util::IsSpace, '\v', 1},
        {"IsSpace", Util::IsSpace, '\f', 1},
        {"IsSpace", Util::IsSpace, '\r', 1},
        {"IsSpace", Util::IsSpace, 'x', 0},
        {"IsSpace", Util::IsSpace, 0xA0, 0},
        {"IsSpace", Util::IsSpace, 0x85, 0},
        {"IsLeadByte", Util::IsLeadByte, 0xC2, 1},
        {"IsLeadByte", Util::IsLeadByte, 0xEC, 1},
        {"IsLeadByte", Util::IsLeadByte, 0xF4, 1},
        {"IsLeadByte", Util::IsLeadByte, static_cast<char>(0xC3), 1},
        {"IsLeadByte", Util::IsLeadByte, 0xC1, 0},
        {"IsLeadByte", Util::IsLeadByte, 0xF5, 0},
        {"IsLeadByte", Util::IsLeadByte, 0x80, 0}, // a continuation byte
        {"IsLeadByte", Util::IsLeadByte, 'a', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.c));
        EXPECT_EQ(c.classify(c.c), c.expected);
    }
}

// --- bytes and simple values -----------------------------------------------------------------

TEST(UtilBytesTest, CopyFillAndCompare)
{
    unsigned char source[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // One byte longer than the source, so a copy that runs too far would show in target[9].
    unsigned char target[10] = {};
    EXPECT_EQ(Util::CopyBytes(target, source, 9), 9u);
    EXPECT_EQ(Util::CompareBytes(target, source, 9), 0);
    EXPECT_EQ(target[9], 0);

    // As with memset, the low byte of the fill value counts, here 0x34.
    Util::FillBytes(target, 0x1234, 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(target[i], 0x34);
    EXPECT_EQ(target[7], 8); // the rest is untouched
    // A length of zero makes null pointers acceptable, for filling and for copying.
    Util::FillBytes(nullptr, 0, 0);
    EXPECT_EQ(Util::CopyBytes(nullptr, nullptr, 0), 0u);
}

TEST(UtilBytesTest, CompareBytesTakesBytesAsUnsigned)
{
    struct Case {
        std::vector<unsigned char> a;
        std::vector<unsigned char> b;
        std::size_t length;
        int expected;
    };
    // The result is exactly −1, 0 or 1, not just a number of that sign. The first differing byte
    // decides: in {1, 9, 0} against {1, 2, 4} it is 9 over 2, whatever follows. 0x80 against 0x7F
    // is 128 over 127, which signed chars would turn round.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, 3, 0},
        {{1, 2, 3}, {1, 2, 4}, 3, -1},
        {{1, 9, 0}, {1, 2, 4}, 3, 1},
        {{0x80}, {0x7F}, 1, 1},
        {{1, 2, 3}, {1, 2, 4}, 2, 0}, // only the first length bytes count
        {{5}, {6}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Util::CompareBytes(c.a.data(), c.b.data(), c.length), c.expected);
    }
}

TEST(UtilValuesTest, BitsAndMinima)
{
    // All bits of the second argument must be set in the first: 0xF0F0 & 0x3030 is 0x3030 again.
    // An empty mask is contained in any value, zero included.
    EXPECT_TRUE(Util::HasAllBits(0xF0F0u, 0x3030u));
    EXPECT_FALSE(Util::HasAllBits(0xF0F0u, 0x0101u));
    EXPECT_TRUE(Util::HasAllBits(0u, 0u));
    EXPECT_EQ(Util::MinFloat(1.5f, -2.0f), -2.0f);
    EXPECT_EQ(Util::MaxFloat(1.5f, -2.0f), 1.5f);
    EXPECT_EQ(Util::MaxUnsigned(0xFFFFFFFFu, 1u), 0xFFFFFFFFu); // unsigned, not signed
}

// --- number and keyword parsing --------------------------------------------------------------

TEST(UtilParseTest, ToInt)
{
    // Leading blanks and one sign are accepted and reading stops at the first other character.
    // Text without a number gives 0, so the result alone does not tell "abc" from "0".
    const std::pair<const char*, int> cases[] = {
        {"42", 42}, {"  -17abc", -17}, {"+5", 5}, {"abc", 0}, {"", 0}, {"\t 8 9", 8},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Util::ToInt(text), expected);
    }
}

TEST(UtilParseTest, ToIntClampedKeepsOutOfRangeNumbersAtTheNearerEnd)
{
    // The smallest int is written as −2147483647 − 1 because 2147483648 itself does not fit in an
    // int, and the minus sign is applied after the literal is read.
    const std::pair<const char*, int> cases[] = {
        {"42", 42},
        {" -17abc", -17},
        {"", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Util::ToIntClamped(text), expected);
    }
}

TEST(UtilParseTest, HexToInt)
{
    // The expected values are unsigned, since FF00FF00 uses all 32 bits. The 0x prefix is
    // optional, and "12g" stops at the g with 0x12.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"FF00FF00", 0xFF00FF00u}, {"0x1a", 0x1Au}, {"ff", 0xFFu}, {"12g", 0x12u},
        {" 7f", 0x7Fu},            {"zz", 0u},      {"", 0u},      {"-", 0u},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Util::HexToInt(text), expected);
    }
}

// Decimal numbers read as in the "C" locale whatever the process locale is.
TEST(UtilParseTest, ToDoubleReadsTheSameInEveryLocale)
{
    struct Case {
        const char* text;
        double expected;
    };
    // Just one sign is taken, so "+-1" holds no number. "3,5" ends at the comma with 3 even where
    // the locale uses a decimal comma, and 1e-400 is too small for a double and becomes 0.
    const Case cases[] = {
        {"2.5", 2.5},   {"\t +7.25e1 rest", 72.5}, {"-0.5", -0.5}, {"+-1", 0.0}, {"", 0.0},
        {".5", 0.5},    {"1e-400", 0.0},            {"x1", 0.0},    {"3,5", 3.0},
    };
    // Where a locale with a decimal comma is installed the numbers are read under it.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // If the locale is not installed, setlocale changes nothing and the cases run under the
    // current one.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(System::ToDouble(c.text), c.expected);
    }
    // Too large a number becomes infinity and keeps its sign, whereas too small a one becomes 0.
    EXPECT_TRUE(std::isinf(System::ToDouble("-1e400")) && System::ToDouble("-1e400") < 0);
    EXPECT_EQ(System::ToDouble(nullptr), 0.0);
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST(UtilParseTest, ToFloatAndClamped)
{
    EXPECT_FLOAT_EQ(Util::ToFloat("1.5"), 1.5f);
    EXPECT_FLOAT_EQ(Util::ToFloat(" -0.25x"), -0.25f);
    EXPECT_EQ(Util::ToFloat("abc"), 0.0f);
    EXPECT_TRUE(std::isinf(Util::ToFloat("1e300"))); // out of float range, no overflow fault

    struct Case {
        const char* text;
        float low;
        float high;
        float expected;
    };
    // Text without a number counts as 0 and is then clamped like any other value, so "abc" in the
    // range 2 to 3 gives 2.
    const Case cases[] = {
        {"5", 0.0f, 1.0f, 1.0f},
        {"-3", 0.0f, 1.0f, 0.0f},
        {"0.5", 0.0f, 1.0f, 0.5f},
        {"abc", 2.0f, 3.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(Util::ToFloatClamped(c.text, c.low, c.high), c.expected);
    }
}

TEST(UtilParseTest, Keywords)
{
    // Every character has to be a digit, which empty text meets trivially. Callers that need a
    // value must test for empty text themselves.
    EXPECT_TRUE(Util::IsNumber(""));
    EXPECT_TRUE(Util::IsNumber("0123"));
    EXPECT_FALSE(Util::IsNumber("12a"));
    EXPECT_FALSE(Util::IsNumber("-1"));
    EXPECT_FALSE(Util::IsNumber("\xD9\xA3")); // an Arabic-Indic digit is not a decimal digit

    EXPECT_TRUE(Util::IsTrue("true"));
    // The match is exact: other letter case, surrounding blanks and "1" are all refused.
    for (const char* text : {"True", "TRUE", "true ", " true", "", "1"})
        EXPECT_FALSE(Util::IsTrue(text)) << text;

    EXPECT_TRUE(Util::HasColon("c:\\game"));
    EXPECT_FALSE(Util::HasColon("data/x.txt"));
}

TEST(UtilParseTest, CommonPrefixLength)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // The result is the index of the last shared character, one less than the number of shared
    // ones: "abc" and "abd" share two and give 1. Nothing in common gives −1, so 0 means one
    // shared character.
    const Case cases[] = {
        {"abc", "abd", 1}, {"ab", "abc", 1}, {"abc", "ab", 1}, {"same", "same", 3},
        {"x", "y", -1},    {"", "abc", -1},  {"abc", "", -1},  {"", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(Util::CommonPrefixLength(c.a, c.b), c.expected);
    }
}

// --- formatting and the discarding sinks -----------------------------------------------------

TEST(UtilFormatTest, FormatsLikePrintf)
{
    EXPECT_EQ(Util::Format("%d, %d", 3, -4), "3, -4");
    EXPECT_EQ(Util::Format("0x%08x", 0xABCu), "0x00000abc");
    EXPECT_EQ(Util::Format("%s", ""), "");
}

TEST(UtilFormatTest, FormatKeeps1023Characters)
{
    // The lengths lie on both sides of the limit. substr(0, 1023) returns a shorter text whole, so
    // one expectation serves the uncut and the cut cases.
    for (const std::size_t length : {1022u, 1023u, 1024u, 2000u}) {
        SCOPED_TRACE(length);
        const std::string text(length, 'w');
        EXPECT_EQ(Util::Format("%s", text.c_str()), text.substr(0, 1023));
    }
}

TEST(UtilFormatTest, FormatThousands)
{
    // Separators appear from four digits on, and a group in the middle keeps its zeros. The last
    // row is the largest 32-bit value.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0u, "0"},           {123u, "123"},         {999u, "999"},
        {1000u, "1,000"},    {100000u, "100,000"},  {1234567u, "1,234,567"},
        {4294967295u, "4,294,967,295"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(Util::FormatThousands(value), expected) << value;
}

TEST_F(UtilSinkTest, NullSinksReachOnlyTheDiagnosticHook)
{
    // NullLog takes plain text, not a format, so the percent sign arrives unchanged.
    Util::NullLog("plain 100%");
    Util::NullLog(std::string("from a string"));
    Util::NullLog(static_cast<const char*>(nullptr));
    Util::FormatDebug("packet send %X", 0x50012u);
    System::NullTrace("File: %s, Line: %d\n", "pool.h", 12);
    System::NullTrace();
    // Six calls leave four entries, since the null pointer and the call without arguments produce
    // none.
    EXPECT_EQ(diagnostics, (std::vector<std::string>{"plain 100%", "from a string", "packet send 50012",
                                                     "File: pool.h, Line: 12\n"}));
    EXPECT_TRUE(debugOutput.empty());
}

TEST_F(UtilSinkTest, FormatDebugCutsLikeFormat)
{
    const std::string text(1500, 'k');
    Util::FormatDebug("%s", text.c_str());
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0], text.substr(0, 1023));
}

// --- case, trim and replacement --------------------------------------------------------------

TEST(UtilTextTest, Trim)
{
    // Blanks, tabs, line ends and NUL bytes are removed at both ends, while 0x7F stays. Where char
    // is signed, bytes from 0x80 up are negative, so a plain comparison with the blank would strip
    // the end of a UTF-8 character. The explicit length 4 keeps the NUL bytes in the string.
    const std::pair<std::string, std::string> cases[] = {
        {"  ab  ", "ab"},
        {"\t\r\n", ""},
        {"", ""},
        {"a b", "a b"},
        {std::string("\0ab\0", 4), "ab"},
        {"ab\xC3\xA9", "ab\xC3\xA9"},    // a byte of 0x80 or above at the end stays
        {"\xA0x\xA0", "\xA0x\xA0"},
        {" \x7F ", "\x7F"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Util::Trim(text), expected);
    }
}

TEST(UtilTextTest, IsOneWordRefusesBlanksQuotesAndControlCharacters)
{
    // Stricter than Trim: 0x7F is refused here, and so are quotes and a NUL inside the text. Empty
    // text is no word, while UTF-8 letters pass.
    const std::pair<std::string, bool> cases[] = {
        {"map_01.env", true}, {"\xC3\xA9t\xC3\xA9", true}, {"", false},      {"a b", false},
        {"a\tb", false},      {"say\"", false},             {"it's", false}, {"a\x7F", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Util::IsOneWord(text), expected);
    }
}

TEST(UtilTextTest, CharacterLengthsStepOverWholeUtf8Characters)
{
    // The characters start at offsets 0, 1, 4 and 6; the cut syllable fills 10 and 11, then come z
    // at 12, the stray byte at 13 and y at 14. The text is 15 bytes long.
    const std::string text = std::string("a") + "\xED\x95\x9C" + "\xC3\xA9" + "\xF0\x9F\x98\x80" + "\xED\x95" + "z" + "\x80" + "y";
    struct Case {
        std::size_t offset;
        std::size_t at;
        std::size_t before;
    };
    // At 12 the step back covers both bytes of the cut syllable, the same length the step forward
    // from 10 has. At the end the forward length is 0, so a loop that advances by it must test for
    // the end. Offsets past the end behave like the end.
    const Case cases[] = {
        {0, 1, 0},   // "a"; nothing before the start
        {1, 3, 1},   // a three-byte syllable
        {4, 2, 3},   // a two-byte letter
        {6, 4, 2},   // a four-byte character
        {10, 2, 4},  // a cut syllable: its lead byte takes the one continuation byte present
        {12, 1, 2},  // "z" after the cut syllable
        {13, 1, 1},  // a stray continuation byte
        {14, 1, 1},  // "y" after it
        {15, 0, 1},  // the end
        {16, 0, 1},  // past the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::CharacterLengthAt(text, c.offset), c.at) << c.offset;
        EXPECT_EQ(Util::CharacterLengthBefore(text, c.offset), c.before) << c.offset;
    }
}

TEST(UtilTextTest, WidthCountsAsciiOneAndEveryOtherCharacterTwoAndCharactersCountOneEach)
{
    const std::string han = "\xED\x95\x9C";
    struct Case {
        std::string text;
        std::uint32_t width;
        std::size_t characters;
    };
    // Two syllables around an "a" are 2 + 1 + 2 = 5 wide. A character cut by the end of the text
    // adds no width but still counts as a character, whereas one cut in the middle adds 2. Stray
    // bytes are 2 wide each.
    const Case cases[] = {
        {"", 0, 0},
        {"abcd", 4, 4},
        {han + "a" + han, 5, 3},
        {"\xC3\xA9\xF0\x9F\x98\x80", 4, 2},   // a two-byte and a four-byte character
        {"ab\xED\x95", 2, 3},                   // a syllable cut by the end
        {"a\xED\x95z", 4, 3},                   // one cut inside the text counts as a character
        {"\x80\xFF", 4, 2},                     // bytes that start no character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::CountWidth(c.text), c.width) << c.text;
        EXPECT_EQ(Util::CountCharacters(c.text), c.characters) << c.text;
    }
}

TEST(UtilTextTest, CaseConversionIsAsciiOnlyAndStopsAtNul)
{
    EXPECT_EQ(Util::ToLower("AbC-09_Z"), "abc-09_z");
    EXPECT_EQ(Util::ToUpper("AbC-09_z"), "ABC-09_Z");
    // The bytes 0xC3 and 0x84 form one character. Changing either by itself would break it, so
    // letters outside ASCII keep their case.
    EXPECT_EQ(Util::ToLower("\xC3\x84X"), "\xC3\x84x"); // UTF-8 characters are kept as they are
    EXPECT_EQ(Util::ToUpper("\xC3\xA4x"), "\xC3\xA4X");
    // The explicit length puts a NUL inside the text, and the result ends there with two
    // characters.
    EXPECT_EQ(Util::ToLower(std::string("AB\0CD", 5)), "ab");
}

TEST(UtilTextTest, ReplaceAll)
{
    struct Case {
        std::string text;
        std::string from;
        std::string to;
        std::string expected;
    };
    // The scan goes from left to right and continues after the inserted text, so replacing "a" by
    // "aa" ends. In "aaa" the first two letters become "b" and the last stays, giving "ba". An
    // empty search text would match everywhere and therefore changes nothing.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, // inserted text is not searched again
        {"aaaa", "aa", "b", "bb"},    // occurrences do not overlap
        {"aaa", "aa", "b", "ba"},
        {"abcabc", "bc", "", "aa"},
        {"xyz", "q", "r", "xyz"},
        {"xyz", "", "r", "xyz"},
        {"", "a", "b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.from);
        // ReplaceAll works in place, so the constant table entry is copied first.
        std::string text = c.text;
        Util::ReplaceAll(text, c.from, c.to);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(UtilTextTest, ReplaceEachAppliesPairsInOrder)
{
    // Each pair works on the result of the one before: "abc" becomes "bbc" and then "ccc".
    EXPECT_EQ(Util::ReplaceEach("abc", {"a", "b"}, {"b", "c"}), "ccc");
    EXPECT_EQ(Util::ReplaceEach("<COUNT0>/<COUNT1>", {"<COUNT0>", "<COUNT1>"}, {"3", "10"}), "3/10");
    EXPECT_EQ(Util::ReplaceEach("ab", {"a", "b"}, {"x"}), "xb"); // a missing to-text is not applied
    EXPECT_EQ(Util::ReplaceEach("ab", {}, {}), "ab");
}

// --- paths -----------------------------------------------------------------------------------

TEST(UtilPathTest, DirectoryAndFileName)
{
    struct Case {
        std::string path;
        std::string directory;
        std::string file;
    };
    // The last separator of either kind splits the path and stays with the directory. Without one
    // the directory is "\\" and not empty, so joining the two parts of "file.txt" does not give
    // the path back.
    const Case cases[] = {
        {"c:\\game\\bin\\talmire.exe", "c:\\game\\bin\\", "talmire.exe"},
        {"a/b\\c.txt", "a/b\\", "c.txt"},
        {"a\\b/c.txt", "a\\b/", "c.txt"},
        {"file.txt", "\\", "file.txt"},
        {"dir/", "dir/", ""},
        {"", "\\", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Util::DirectoryOf(c.path), c.directory);
        EXPECT_EQ(Util::FileNameOf(c.path), c.file);
    }
}

TEST(UtilPathTest, ParentDirectory)
{
    // The results match dropping the last character and taking the directory of the rest, so a
    // path with or without its closing separator has the same parent. "ab" has no separator left
    // and gives "\\", while a text of at most one character gives an empty one.
    const std::pair<std::string, std::string> cases[] = {
        {"c:\\game\\bin\\", "c:\\game\\"},
        {"c:\\game\\bin", "c:\\game\\"},
        {"/opt/talmire/bin/", "/opt/talmire/"},
        {"/x", "/"},
        {"a\\", "\\"},
        {"ab", "\\"},
        {"\\", ""},
        {"a", ""},
        {"", ""},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Util::ParentDirectoryOf(path), expected);
    }
}

TEST(UtilPathTest, Extension)
{
    struct Case {
        std::string name;
        std::string stem;
        std::string extension;
    };
    // The last dot divides the name. ".hidden" is all extension with an empty stem, and "a." has
    // an empty extension just like a name without a dot.
    const Case cases[] = {
        {"a.b.c", "a.b", "c"}, {"noext", "noext", ""}, {".hidden", "", "hidden"},
        {"a.", "a", ""},       {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Util::StripExtension(c.name), c.stem);
        EXPECT_EQ(Util::ExtensionOf(c.name), c.extension);
    }
}

// --- file listing ----------------------------------------------------------------------------

TEST_F(UtilListFilesTest, ListFilesKeepsFoldersFilesOrBoth)
{
    struct Case {
        int mode;
        Tokens expected;
    };
    // Mode 0 keeps folders and mode 1 files; 2 and −1 both keep everything. Hidden entries are
    // missing from all of the lists.
    const Case cases[] = {
        {0, {"Sub"}},
        {1, {"B.TXT", "a.txt", "c.dat"}},
        {2, {"B.TXT", "Sub", "a.txt", "c.dat"}},
        {-1, {"B.TXT", "Sub", "a.txt", "c.dat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The old entry must be gone afterwards, which shows that ListFiles replaces the list and
        // does not append.
        Tokens list{"stale"};
        Util::ListFiles(list, c.mode, root.string() + "\\*");
        EXPECT_EQ(Sorted(list), c.expected);
    }
    Tokens list{"stale"};
    Util::ListFiles(list, 1, root.string() + "/*.txt");
    // The pattern ignores letter case, so "*.txt" also finds "B.TXT".
    EXPECT_EQ(Sorted(list), (Tokens{"B.TXT", "a.txt"}));
    // A folder that does not exist gives an empty list, and the entries of the previous call are
    // gone.
    Util::ListFiles(list, 2, root.string() + "/nothing/*");
    EXPECT_TRUE(list.empty());
}

TEST_F(UtilListFilesTest, ListDataFilesLooksBelowTheDataPath)
{
    CDriverKernel kernel;
    // ListDataFiles is not given a folder; it reads this property, so the kernel has to be alive
    // during the call.
    kernel.GetPropertyManager()->SetValue("DataPath", root.string() + "\\");
    Tokens list;
    Util::ListDataFiles(list, 1, "*.txt");
    EXPECT_EQ(Sorted(list), (Tokens{"B.TXT", "a.txt"}));
}

// A relative "DataPath" is taken from the installation root (the folder above the executable's),
// whatever the current folder is.
TEST_F(UtilListFilesTest, ListDataFilesTakesARelativeDataPathFromTheInstallation)
{
    Platform::MemoryBackend& backend = Platform::InstallMemoryBackend();
    // The executable is placed in root/bin, which makes root the installation root.
    backend.SetModulePath((root / "bin" / "talmire").string());
    fs::create_directories(root / "Data" / "Skel");
    std::ofstream(root / "Data" / "Skel" / "body.skel") << "x";
    CDriverKernel kernel;
    kernel.GetPropertyManager()->SetValue("DataPath", "Data\\");
    const fs::path before = fs::current_path();
    // Moving into another folder makes a lookup relative to the current folder miss the file.
    fs::current_path(root / "Sub");
    Tokens list;
    Util::ListDataFiles(list, 1, "Skel\\*.skel");
    // Restored before the checks and before TearDown, which would otherwise delete the folder the
    // process is in.
    fs::current_path(before);
    // A fresh backend drops the module path set above, so later tests do not see it.
    Platform::InstallMemoryBackend();
    EXPECT_EQ(list, (Tokens{"body.skel"}));
    // Absolute paths come back unchanged, in the form with a leading slash as well as in the one
    // with a drive letter.
    EXPECT_EQ(Util::FromInstallationRoot("/abs/x"), "/abs/x");
    EXPECT_EQ(Util::FromInstallationRoot("C:\\x"), "C:\\x");
}

// --- tokenizers ------------------------------------------------------------------------------

TEST(UtilTokenizeTest, WhiteSpaceQuotesAndComments)
{
    struct Case {
        std::string line;
        Tokens expected;
    };
    // A token counts once a separator or the end of the line closes it. A comment or an opening
    // quote discards what is still being collected, so "value//comment" yields nothing and ab"cd"
    // yields "cd". A closing quote ends its token at once, so "a"b gives two tokens. An opening
    // quote already makes a token, even an empty one. Inside quotes the other kind of quote and
    // "//" are plain text, and so is a single slash outside.
    const Case cases[] = {
        {"key value", {"key", "value"}},
        {"key value //comment", {"key", "value"}},
        {"key value//comment", {"key"}}, // a comment glued to a token drops that token
        {"//comment", {}},
        {"", {}},
        {"   ", {}},
        {"  key", {"key"}},
        {"key \t\r\n value  ", {"key", "value"}},
        {"a/b /", {"a/b", "/"}},
        {"a 'b c' d", {"a", "b c", "d"}},
        {"\"\"", {""}},
        {"x \"\" y", {"x", "", "y"}},
        {"\"", {""}},
        {"ab\"cd\"", {"cd"}},                      // a quote drops what was collected before it
        {"\"unclosed // rest", {"unclosed // rest"}}, // an unclosed quote takes the rest of the line
        {"'it\"s' x", {"it\"s", "x"}},
        {"\"a//b\" c", {"a//b", "c"}},
        {"\"a\"b c", {"a", "b", "c"}},
        {"\xEC\x95\x88\xEB\x85\x95 \xED\x95\x98", {"\xEC\x95\x88\xEB\x85\x95", "\xED\x95\x98"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // TokenizeLine must clear the list, unlike Split further down.
        Tokens tokens{"stale"};
        Util::TokenizeLine(c.line, tokens);
        EXPECT_EQ(tokens, c.expected);
    }
}

TEST(UtilTokenizeTest, SeparatorSets)
{
    struct Case {
        std::string line;
        std::string separators;
        Tokens expected;
    };
    // Runs of separators give no empty tokens, and a tab is plain text unless the set names it.
    // The literal with \xA0 is written in two pieces because a hex escape takes in every hex digit
    // that follows, and b is one.
    const Case cases[] = {
        {"(1, 2){3}", "(){}, \t", {"1", "2", "3"}},
        {"a\tb c", " ", {"a\tb", "c"}},
        {"a,,b", ",", {"a", "b"}},
        // Bytes of 0x80 and above never separate, even when they are in the set.
        {"a\xC2\xA0" "b c", "\xA0 ", {"a\xC2\xA0" "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Tokens tokens;
        Util::Tokenize(c.line, tokens, c.separators);
        EXPECT_EQ(tokens, c.expected);
    }
}

TEST(UtilTokenizeTest, LongTokensAreCutAt1023Bytes)
{
    const std::string word(2000, 'x');
    // A bare, a closed and an unclosed token each go through the limit.
    for (const std::string& line : {word + " y", "\"" + word + "\" y", "'" + word}) {
        Tokens tokens;
        Util::TokenizeLine(line, tokens);
        ASSERT_FALSE(tokens.empty());
        EXPECT_EQ(tokens[0], word.substr(0, 1023));
        // The part beyond 1023 bytes is thrown away and must not turn into a token of its own. The
        // unclosed quote takes the whole line, so it has no second token to compare.
        if (line.back() == 'y') {
            EXPECT_EQ(tokens, (Tokens{word.substr(0, 1023), "y"}));
        }
    }
}

TEST(UtilSplitTest, KeepsEmptyFieldsAndAppends)
{
    struct Case {
        std::string text;
        std::string delimiters;
        Tokens expected;
    };
    // Every delimiter separates two fields, so a text with n delimiters gives n + 1 fields, and an
    // empty text gives one empty field. An empty delimiter set falls back to white space.
    const Case cases[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {"a,", ",", {"a", ""}},
        {",", ",", {"", ""}},
        {"", ",", {""}},
        {"a b\tc", "", {"a", "b", "c"}},
        {"x_y-z", "_-", {"x", "y", "z"}},
        {"\"a,b\" // c", ",", {"\"a", "b\" // c"}}, // no quoting or comments
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Tokens fields;
        Util::Split(c.text, fields, c.delimiters);
        EXPECT_EQ(fields, c.expected);
    }

    // Existing entries survive, so a caller who wants just the new fields must clear the list
    // first.
    Tokens fields{"kept"};
    Util::Split("1_2", fields, "_");
    EXPECT_EQ(fields, (Tokens{"kept", "1", "2"}));
}

// --- clock shortcuts -------------------------------------------------------------------------

class FixedClock final : public Framework::System::ITime {
public:
    // Registers itself for its own lifetime, so the Clock functions read it inside its scope and
    // nothing afterwards. Its four readings differ, which would expose a mix-up between them.
    FixedClock() { Register(this); }
    ~FixedClock() override { Unregister(); }
    void SetServerTime(const Framework::System::TimeSync&) override {}
    void SetReference(const Framework::System::TimeSync&) override {}
    void Update() override {}
    std::uint32_t GetGameTime() const override { return 1234u; }
    std::uint32_t GetRawTime() const override { return 0xFFFFFFF0u; }
    std::uint32_t GetServerTime() const override { return 99u; }
    std::uint32_t GetLiveTime() const override { return 7u; }
};

TEST(UtilClockTest, ReadsTheFrameClock)
{
    // Without a registered clock both functions answer 0 instead of following a null pointer.
    EXPECT_EQ(Clock::GameTime(), 0u);
    EXPECT_EQ(Clock::RawTime(), 0u);
    {
        FixedClock clock;
        EXPECT_EQ(Clock::GameTime(), 1234u);
        EXPECT_EQ(Clock::RawTime(), 0xFFFFFFF0u);
    }
    EXPECT_EQ(Clock::GameTime(), 0u);
}

// --- run-time wrappers -----------------------------------------------------------------------

int FormatInto(char* buffer, std::size_t size, const char* format, ...)
{
    // FormatV takes a va_list, which a test cannot build directly, so this wrapper turns its own
    // arguments into one. va_end has to run before the return.
    va_list args;
    va_start(args, format);
    const int length = System::FormatV(buffer, size, format, args);
    va_end(args);
    return length;
}

TEST_F(UtilSinkTest, DebugOutputWritesTheTextAndAnswersZero)
{
    EXPECT_EQ(System::DebugOutput("File: a.h, Line: 3\n"), 0);
    EXPECT_EQ(System::DebugOutput(nullptr), 0);
    // The null pointer left no entry, although the call answered 0 like the other.
    EXPECT_EQ(debugOutput, (std::vector<std::string>{"File: a.h, Line: 3\n"}));
    EXPECT_TRUE(diagnostics.empty());
}

TEST(SystemRuntimeTest, BytesMayOverlap)
{
    char text[] = "abcdef";
    // Source and target overlap by three bytes. A simple copy from the front would read bytes it
    // had just overwritten and spread the first "a", while the correct result is "aabcdf".
    EXPECT_EQ(System::CopyBytes(text + 1, text, 4), 4u);
    EXPECT_STREQ(text, "aabcdf");
    // The low byte 0x41 is "A", and it is written to the first three places.
    System::FillBytes(text, 0x2D41, 3);
    EXPECT_STREQ(text, "AAAcdf");
}

TEST(SystemRuntimeTest, RandomBelowUsesTheSharedSequence)
{
    // Platform::Rand() from seed 1 gives 41, 18467, 6334, 26500.
    Platform::Srand(1);
    // Each result is the next number modulo the limit: 41 % 10 = 1, 18467 % 10 = 7, 6334 % 1000 =
    // 334. The calls use up the sequence, so their order matters.
    EXPECT_EQ(System::RandomBelow(10), 1);
    EXPECT_EQ(System::RandomBelow(10), 7);
    EXPECT_EQ(System::RandomBelow(1000), 334);
    // A limit of 0 gives 0 and must not reach the modulo, which would divide by zero.
    EXPECT_EQ(System::RandomBelow(0), 0);
}

TEST(SystemRuntimeTest, NumberConversions)
{
    EXPECT_EQ(System::ToInt(" -12x"), -12);
    // Beyond 32 bits, so this holds where long has 64 bits.
    EXPECT_EQ(System::ToLong("9999999999"), 9999999999L);
    EXPECT_DOUBLE_EQ(System::ToDouble("2.5e1"), 25.0);
    EXPECT_EQ(System::ToInt(nullptr), 0);
    EXPECT_EQ(System::ToLong("none"), 0L);
    EXPECT_EQ(System::ToDouble(nullptr), 0.0);
}

TEST(SystemRuntimeTest, FormatVIsBoundedAndReportsTheFullLength)
{
    // Filled with x so that a missing terminator would show in the string comparisons.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // The return value is the length of the full text, 6, although just three characters and the
    // terminator fit. A result of at least the buffer size therefore tells the caller that text
    // was cut.
    EXPECT_EQ(FormatInto(buffer, sizeof(buffer), "%s", "abcdef"), 6);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(FormatInto(buffer, sizeof(buffer), "%d", 5), 1);
    EXPECT_STREQ(buffer, "5");
}

TEST(UtilFormatWithText, PutsTheTextInOnlyForOnePlainString)
{
    // The format is used as such if its one conversion is a plain %s, and %% may stand beside it.
    // In any other case it is not interpreted at all: it is copied as it is and followed by a
    // blank and the text, so "%d %s" never looks for arguments that were not passed.
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"Invited %s.", "Invited Mira."},
        {"100%% sure: %s", "100% sure: Mira"},
        {"no conversion", "no conversion Mira"},
        {"%s and %s", "%s and %s Mira"},
        {"%d %s", "%d %s Mira"},
        {"%5s", "%5s Mira"},
        {"ends in %", "ends in % Mira"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::FormatWithText(c.format, "Mira"), c.expected) << c.format;
    EXPECT_EQ(Util::FormatWithText("%s", "50%"), "50%") << "the text is not read as a format";
}

// Accepted is a single conversion of the kinds d, i, u, o, x or X, with flags, width and precision
// in that order. "%-+5d" pads "+42" on the right to five places, and "%8.3i" first makes "042" and
// then fills up to eight.
TEST(UtilFormatWithInteger, PutsTheValueInOnlyForOneWellFormedIntegerConversion)
{
    // Refused formats come back unchanged with " 42" added. "%*d" and "%.*d" would fetch a further
    // argument that was not passed, "%s" would take the number for a pointer, and "%n" would write
    // through it. Length modifiers such as l or hh expect another argument type. Flags after the
    // width, a second precision, # with d or u, and the very large precisions are turned down as
    // well.
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"Wait: %d", "Wait: 42"},
        {"%-+5d|", "+42  |"},
        {"%05u ahead (100%%)", "00042 ahead (100%)"},
        {"%.3d", "042"},
        {"%8.3i", "     042"},
        {"%.d", "42"},
        {"%#x %%", "0x2a %"},
        {"%#o", "052"},
        {"% X", "2A"},
        {"no conversion", "no conversion 42"},
        {"%d of %d", "%d of %d 42"},
        {"%s", "%s 42"},
        {"%ld", "%ld 42"},
        {"%hhd", "%hhd 42"},
        {"%*d", "%*d 42"},
        {"%.*d", "%.*d 42"},
        {"%1$d", "%1$d 42"},
        {"%n", "%n 42"},
        {"%.9999d", "%.9999d 42"},
        {"%99.99d", "%99.99d 42"},
        {"%5 d", "%5 d 42"},
        {"%5-d", "%5-d 42"},
        {"%9.9.9d", "%9.9.9d 42"},
        {"%.5.d", "%.5.d 42"},
        {"%#d", "%#d 42"},
        {"%#u", "%#u 42"},
        {"%5", "%5 42"},
        {"100%", "100% 42"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::FormatWithInteger(c.format, 42), c.expected) << c.format;
    EXPECT_EQ(Util::FormatWithInteger("%d", -7), "-7");
    // The explicit length puts a NUL before the conversion. A C format would end there, so the
    // format is refused, and all four of its bytes are kept before the three of " 42", which makes
    // 7.
    EXPECT_EQ(Util::FormatWithInteger(std::string("a\0%d", 4), 42), std::string("a\0%d 42", 7));
}

} // namespace
