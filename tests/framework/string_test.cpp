/*
 * Tests fixed-size text buffers, chiefly FixedString with room for 255 characters and a
 * terminator. Two rules for long text run through the tests: plain assignment and Set leave the
 * string empty when the text does not fit, while Format and Assign keep the first 255 characters.
 * Ordering and equality are checked on texts built by Make.
 */
#include "framework/common/string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Framework::Common::String;

// Goes through assignment, so a text of more than 255 characters would come back empty.
FixedString Make(const char* text)
{
    FixedString s;
    s = text;
    return s;
}

TEST(StringTest, StartsEmpty)
{
    const FixedString s;
    EXPECT_STREQ(s.c_str(), "");
}

TEST(StringTest, AssignmentKeepsShortTextsAndEmptiesTooLongOnes)
{
    struct Case {
        std::size_t length;
        bool kept;
    };
    // 255 is the longest text that fits beside the terminator, 256 the first that does not. The
    // string holds "previous" beforehand, so an empty result shows that the old text was cleared
    // too.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{255, true}, Case{256, false}, Case{300, false}}) {
        SCOPED_TRACE(c.length);
        FixedString s = Make("previous");
        const std::string text(c.length, 'x');
        s = text.c_str();
        EXPECT_EQ(std::string(s.c_str()), c.kept ? text : std::string());
    }
}

TEST(StringTest, SetCopiesAPrefixOfAnUnterminatedTextByTheAssignmentRule)
{
    // A prefix of 3 is followed by another 'x', not a terminator, so Set must stop at the given
    // length and end the text itself.
    const std::string text(300, 'x');
    for (const std::size_t length : {0u, 3u, 255u, 256u, 300u}) {
        SCOPED_TRACE(length);
        FixedString s = Make("previous");
        s.Set(text.data(), length);
        EXPECT_EQ(std::string(s.c_str()), length < 256 ? text.substr(0, length) : std::string());
    }
}

TEST(StringTest, AssignmentOfNullLeavesEmpty)
{
    FixedString s = Make("abc");
    s = static_cast<const char*>(nullptr);
    EXPECT_STREQ(s.c_str(), "");
}

TEST(StringTest, AssignmentFromItselfKeepsText)
{
    FixedString s = Make("same");
    // Source and target are the same buffer, so emptying the target before copying would lose the
    // text.
    s = s.c_str();
    EXPECT_STREQ(s.c_str(), "same");
}

TEST(StringTest, OrderComparesBytesAsSignedChars)
{
    struct Case {
        const char* a;
        const char* b;
        bool aBelowB;
        bool bBelowA;
    };
    // As signed chars 0x80 is -128, 0xC3 is -61 and 0xFF is -1. Hence 0xFF sorts above 0x80, yet
    // both sort below the terminator and every ASCII letter.
    const Case cases[] = {
        {"abc", "abd", true, false},
        {"ab", "abc", true, false},
        {"same", "same", false, false},
        {"", "", false, false},
        {"", "a", true, false},
        {"B", "a", true, false},
        // A byte of 0x80 or above is negative: it sorts below the terminator and below ASCII.
        {"ab\xC3\xA9", "ab", true, false},
        {"\x80", "A", true, false},
        {"\xFF", "\x80", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        // Each pair is compared both ways; equal texts must answer false twice.
        EXPECT_EQ(Make(c.a) < Make(c.b), c.aBelowB);
        EXPECT_EQ(Make(c.b) < Make(c.a), c.bBelowA);
    }
}

TEST(StringTest, OrderWorksForOtherSizes)
{
    String<4> a;
    String<4> b;
    a = "abc";
    b = "abd";
    EXPECT_TRUE(a < b);
    a = "abcd"; // too long for 4 bytes: empty
    EXPECT_STREQ(a.c_str(), "");
    // The emptied a starts with the terminator, 0, which is below the 'a' (97) that starts b.
    EXPECT_TRUE(a < b);
}

TEST(StringTest, PlainCopyCopiesText)
{
    const FixedString a = Make("copied");
    FixedString b;
    b = a;
    EXPECT_STREQ(b.c_str(), "copied");
}

TEST(FixedStringTest, FormatWritesPrintfOutputAndReturnsBuffer)
{
    FixedString s;
    const char* result = s.Format("File: %s, Line: %d\n", "a.cpp", 42);
    // The returned pointer is the string's own buffer, so it is valid only as long as the string.
    EXPECT_EQ(result, s.c_str());
    EXPECT_STREQ(s.c_str(), "File: a.cpp, Line: 42\n");
}

TEST(FixedStringTest, FormatCutsAt255Characters)
{
    for (const std::size_t length : {254u, 255u, 256u, 300u, 2000u}) {
        SCOPED_TRACE(length);
        FixedString s;
        const std::string text(length, 'y');
        s.Format("%s", text.c_str());
        // substr returns a shorter text whole, so one expectation covers both the lengths that fit
        // and those that are cut.
        EXPECT_EQ(std::string(s.c_str()), text.substr(0, 255));
    }
}

TEST(FixedStringTest, FormatReplacesPreviousText)
{
    FixedString s = Make("a long previous text");
    // A short result over a longer text: nothing of the old one may show after the "7".
    s.Format("%d", 7);
    EXPECT_STREQ(s.c_str(), "7");
}

TEST(FixedStringTest, AssignCutsInsteadOfEmptying)
{
    FixedString s;
    const std::string text(300, 'z');
    // Plain assignment would leave these 300 characters as an empty string.
    s.Assign(text.c_str());
    EXPECT_EQ(std::string(s.c_str()), text.substr(0, 255));

    s.Assign("100%d"); // taken as text, not as a format
    EXPECT_STREQ(s.c_str(), "100%d");

    s.Assign(nullptr);
    EXPECT_STREQ(s.c_str(), "");
}

TEST(FixedStringTest, EqualsComparesUpToTheCommonEnd)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // The prefix pairs appear in both orders, so equality may not stop at the end of the shorter
    // text on either side.
    const Case cases[] = {
        {"", "", true},
        {"abc", "abc", true},
        {"abc", "abd", false},
        {"ab", "abc", false},
        {"abc", "ab", false},
        {"", "a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(Make(c.a).Equals(Make(c.b)), c.equal);
    }
}

TEST(FixedStringTest, EqualsOfLongTextsLooksOnlyAtTheKeptPart)
{
    std::string first(300, 'q');
    std::string second = first;
    // Index 280 lies beyond the 255 characters kept, so both buffers hold the same text; the
    // change at index 100 further down is kept and must be noticed.
    second[280] = 'r'; // differs only past the buffer
    FixedString a;
    FixedString b;
    a.Assign(first.c_str());
    b.Assign(second.c_str());
    EXPECT_TRUE(a.Equals(b));

    second[100] = 'r';
    b.Assign(second.c_str());
    EXPECT_FALSE(a.Equals(b));
}

} // namespace
