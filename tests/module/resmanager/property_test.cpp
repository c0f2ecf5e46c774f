// Property and string resources.

#include <string>

#include "module/resmanager/resource/units/property.h"
#include "module/resmanager/resource/units/string.h"
#include "resmanager_fixture.h"

namespace {

using namespace Framework::ResManager;
using Framework::ResManager::Resource::Units::Property;
using Framework::ResManager::Resource::Units::String;

// Loads short property and string files through the repository and checks how their lines are
// split into sections, items, categories and texts. Each loader writes its text under one fixed
// name and then loads that name, so a test calls a loader once: a second call would get the pooled
// unit with the first text. Both return null when the load fails, which the tests check before
// use. TextOf then looks up a single text by category and code.
class TextUnitTest : public ResManagerTest {
protected:
    const Property* LoadProperty(const std::string& text)
    {
        WriteData("Property", "p.txt", text);
        return static_cast<const Property*>(Repository().Load({"p.txt", ResourceType::Property}));
    }

    const String* LoadString(const std::string& text)
    {
        WriteData("Script", "s.txt", text);
        return static_cast<const String*>(Repository().Load({"s.txt", ResourceType::String}));
    }

    static std::string TextOf(const String* unit, std::uint16_t category, std::uint16_t code)
    {
        const auto found = unit->GetCategories().find(category);
        // Both lookups are checked first, as at() throws for a missing code. The answer \"(none)\"
        // keeps a missing text apart from one that is present but empty.
        if (found == unit->GetCategories().end() || found->second.count(code) == 0)
            return "(none)";
        return found->second.at(code);
    }
};

TEST_F(TextUnitTest, SectionsCloseAtTheirClosingLineAtTheNextSectionOrAtTheEnd)
{
    // Section a ends where [b] begins, b at its own closing line, and c at the end of the file.
    // The line \"top 4\" lies between b and c, so it belongs to no section and becomes an item of
    // the property itself.
    const Property* property = LoadProperty("[a]\nx 1 2\n[b]\ny 3\n[/b]\ntop 4\n[c]\nz\n");
    ASSERT_NE(property, nullptr);
    const Property::Section* a = property->FindSection("a");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->FindItem("x"), nullptr);
    EXPECT_THAT(a->FindItem("x")->values, testing::ElementsAre("1", "2"));
    // The line is kept whole beside its split values.
    EXPECT_EQ(a->FindItem("x")->line, "x 1 2");
    EXPECT_EQ(a->FindItem("y"), nullptr);
    ASSERT_NE(property->FindSection("b"), nullptr);
    EXPECT_NE(property->FindSection("b")->FindItem("y"), nullptr);
    ASSERT_NE(property->FindSection("c"), nullptr);
    EXPECT_NE(property->FindSection("c")->FindItem("z"), nullptr);
    ASSERT_EQ(property->GetItemCount(), 1u);
    EXPECT_EQ(property->GetItem(0).key, "top");
    // The parsed form replaces the file's bytes: no raw data is kept although the unit counts as
    // loaded.
    EXPECT_EQ(property->GetStock().pData, nullptr);
    EXPECT_EQ(property->GetStock().bLoaded, 1);
}

TEST_F(TextUnitTest, SectionLinesAreTakenAsWritten)
{
    // The second [d] ends the first, which is therefore empty; the line w goes to the second,
    // which is not the one that FindSection gives.
    const Property* property = LoadProperty(" [a]\n[/x]\nv 1\n[/x]\n[d]\n[d]\nw\n[/d]\n");
    ASSERT_NE(property, nullptr);
    ASSERT_EQ(property->GetItemCount(), 1u);
    EXPECT_EQ(property->GetItem(0).key, "[a]");  // a blank before it: an item
    ASSERT_NE(property->FindSection("/x"), nullptr);  // a closing line at top level opens a section
    EXPECT_NE(property->FindSection("/x")->FindItem("v"), nullptr);
    EXPECT_EQ(property->FindSection("a"), nullptr);
    // The first section of a name stays: the empty one.
    ASSERT_NE(property->FindSection("d"), nullptr);
    EXPECT_TRUE(property->FindSection("d")->items.empty());
}

TEST_F(TextUnitTest, KeysMatchExactlyAndQuotesGroupAValue)
{
    const Property* property = LoadProperty("name \"two words\" // a comment\n\n   \nx 1\n");
    ASSERT_NE(property, nullptr);
    // The comment, the empty line and the line of blanks make no items, which leaves name and x.
    ASSERT_EQ(property->GetItemCount(), 2u);
    ASSERT_NE(property->FindItem("name"), nullptr);
    EXPECT_THAT(property->FindItem("name")->values, testing::ElementsAre("two words"));
    // The key x exists, so the null comes from the difference in case.
    EXPECT_EQ(property->FindItem("X"), nullptr);
    EXPECT_EQ(property->FindSection("X"), nullptr);
}

TEST_F(TextUnitTest, StringBlocksJoinTheirLinesWithBackslashes)
{
    // The last \"code\" line has no number, so its block falls under 9 again. That code already
    // has its empty text, and the new one is dropped.
    const String* strings = LoadString(
        "<cate> 3\ncode 7\n{\nHello\nworld\n}\ncode 8\n{\nfirst\n\nsecond\n}\ncode 9\n{\n}\n"
        "# a comment\ncode\n{\nkept under 9\n}\n</cate>\n");
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(TextOf(strings, 3, 7), "Hello\\world");
    // The empty line inside the block counts as a line: first, backslash, nothing, backslash,
    // second.
    EXPECT_EQ(TextOf(strings, 3, 8), "first\\\\second");
    EXPECT_EQ(TextOf(strings, 3, 9), "");  // a repeated code keeps its first text
    EXPECT_EQ(strings->GetStock().pData, nullptr);
    EXPECT_THAT(diagnostics, testing::Contains("s.txt Loading....."));
    EXPECT_THAT(diagnostics, testing::Contains("s.txt Loading End!!"));
}

TEST_F(TextUnitTest, OnlyClosedNewCategoriesAreKept)
{
    // A block with no code line before it gets code 0. The second category 3 is dropped whole,
    // 65540 - 65536 = 4 is what 16 bits keep of the large number, and category 5 is lost because
    // the file ends before its closing line.
    const String* strings = LoadString(
        "outside\n<cate>\n<cate> 3\n{\ntext\n}\n</cate>\n<cate> 3\n{\nagain\n}\n</cate>\n"
        "<cate> 65540\ncode 1\n{\nwrapped\n}\n</cate>\n<cate> 5\n{\nunclosed\n}\n");
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(TextOf(strings, 3, 0), "text");
    EXPECT_EQ(TextOf(strings, 4, 1), "wrapped");  // the number is taken as 16 bits
    EXPECT_EQ(strings->GetCategories().count(5), 0u);
    // Just 3 and 4 remain, so the <cate> without a number left no category behind.
    EXPECT_EQ(strings->GetCategories().size(), 2u);
    // The Korean text says that the category value 3 already exists.
    EXPECT_THAT(diagnostics, testing::Contains("이미존재하는 Cate Value(3)"));
}

} // namespace
