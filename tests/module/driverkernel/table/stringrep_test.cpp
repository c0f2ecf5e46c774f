// The text table over the list file and its string files.

#include <map>
#include <memory>
#include <string>

#include "module/driverkernel/table/stringrep.h"
#include "tests/module/resmanager/resmanager_fixture.h"

namespace {

using Framework::DriverKernel::Table::IStringRep;
using Framework::DriverKernel::Table::TextId;

constexpr TextId Id(std::uint16_t category, std::uint16_t code) { return TextId{category} << 16 | code; }

// A string file with one category and its texts by code.
std::string Category(int number, std::initializer_list<std::pair<int, const char*>> texts)
{
    std::string file = "<cate> " + std::to_string(number) + "\n";
    for (const auto& [code, text] : texts)
        file += "code " + std::to_string(code) + "\n{\n" + text + "\n}\n";
    return file + "</cate>\n";
}

class StringRepTest : public ResManagerTest {
protected:
    void TearDown() override
    {
        DriverKernelTable::DestroyStringRep();
        ResManagerTest::TearDown();
    }

    void WriteList(const std::string& lines) const { WriteData("Script", "string/list.txt", lines); }
    void WriteStrings(const std::string& name, const std::string& contents) const
    {
        WriteData("Script", name, contents);
    }

    IStringRep& Make()
    {
        DriverKernelTable::CreateStringRep();
        return *IStringRep::ms_pInstance;
    }

    // The holders of a pooled unit of the text table's kinds; -1 when it is not pooled.
    int Holders(const std::string& name, ResourceType type)
    {
        const IResource* unit = Pool().Find({name, type});
        return unit != nullptr ? unit->GetStock().nRefCount : -1;
    }
};

TEST_F(StringRepTest, FilesOfATypeAreSearchedInListOrder)
{
    WriteList("QUEST,first.txt\nQUEST,second.txt\n");
    WriteStrings("first.txt", Category(5, {{1, "one"}, {7, "first seven"}}));
    WriteStrings("second.txt", Category(5, {{2, "two"}, {3, "three"}, {7, "second seven"}}));
    IStringRep& table = Make();
    EXPECT_EQ(table.GetText(1, Id(5, 2)), "two");          // the first file lacks the code
    EXPECT_EQ(table.GetText(1, Id(5, 7)), "first seven");  // the earlier line wins
    EXPECT_EQ(table.GetCount(1, 5), 2);  // only the first file that has the category counts
    // The category as a whole is that file's, in code order.
    const std::map<std::uint16_t, std::string>* whole = table.GetCategory(1, 5);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(*whole, (std::map<std::uint16_t, std::string>{{1, "one"}, {7, "first seven"}}));
}

TEST_F(StringRepTest, OnlyWellFormedListLinesAddFiles)
{
    WriteList("quest,a.txt\n"        // lower case
              "QUEST ,a.txt\n"       // blank before the comma
              "STORY,a.txt\n"        // not a type
              "QUEST\n"              // no comma
              "HELPER,b.txt,extra\n" // a third field is ignored
              "SYSTEM, c.txt\n");    // the blank belongs to the name
    WriteStrings("a.txt", Category(1, {{1, "a"}}));
    WriteStrings("b.txt", Category(1, {{1, "b"}}));
    WriteStrings(" c.txt", Category(1, {{1, "c"}}));
    IStringRep& table = Make();
    EXPECT_EQ(table.GetText(1, Id(1, 1)), "Type Error");
    EXPECT_EQ(table.GetText(4, Id(1, 1)), "b");
    EXPECT_EQ(table.GetText(5, Id(1, 1)), "c");
}

TEST_F(StringRepTest, AbsentTypesCategoriesAndCodesGetTheFallbacks)
{
    WriteList("NORMAL,n.txt\nCOMMON,missing.txt\n");
    WriteStrings("n.txt", Category(3, {{1, "x"}}));
    IStringRep& table = Make();

    EXPECT_EQ(table.GetText(7, Id(3, 1)), "Type Error");
    EXPECT_TRUE(Logged(" Invalid Type : 7 3 1"));
    EXPECT_EQ(table.GetText(2, Id(3, 1)), "Type Error");  // its only file could not be read
    EXPECT_EQ(table.GetText(0, Id(9, 1)), "Category Error");
    EXPECT_TRUE(Logged(" Invalid Category or Code: 0 9 1"));
    EXPECT_EQ(table.GetText(0, Id(3, 2)), "Category Error");

    EXPECT_EQ(table.GetCount(7, 3), 0);
    EXPECT_TRUE(Logged(" Invalid Type : 7"));
    EXPECT_EQ(table.GetCount(0, 9), 0);
    EXPECT_TRUE(Logged(" Invalid Category : 9"));
    EXPECT_EQ(table.GetCategory(7, 3), nullptr);
    EXPECT_EQ(table.GetCategory(0, 9), nullptr);
}

TEST_F(StringRepTest, ReplacementsApplyPairAfterPairWithoutLooping)
{
    WriteList("NORMAL,n.txt\n");
    WriteStrings("n.txt", Category(1, {{1, "<VALUE> of <MAX>, <VALUE>"}}));
    IStringRep& table = Make();
    EXPECT_EQ(table.GetTextWithReplacements(0, Id(1, 1), {{"<VALUE>", "[<VALUE>]"}, {"<MAX>", "9"}}),
              "[<VALUE>] of 9, [<VALUE>]");
    EXPECT_EQ(table.GetTextWithReplacements(0, Id(1, 1), {{"", "x"}}), "<VALUE> of <MAX>, <VALUE>");
    EXPECT_EQ(table.GetTextWithReplacements(6, Id(1, 1), {{"Error", "Fault"}}), "Type Fault");
}

TEST_F(StringRepTest, AMissingListLeavesTheTableEmpty)
{
    IStringRep& table = Make();
    EXPECT_EQ(table.GetText(0, Id(0, 0)), "Type Error");
    EXPECT_EQ(table.GetCount(0, 0), 0);
    table.Reload();
    EXPECT_EQ(table.GetText(0, Id(0, 0)), "Type Error");
}

TEST_F(StringRepTest, ReloadReadsTheStringFilesAgainButNotTheList)
{
    WriteList("NORMAL,n.txt\n");
    WriteStrings("n.txt", Category(1, {{1, "old"}}));
    IStringRep& table = Make();
    EXPECT_EQ(Holders("n.txt", ResourceType::String), 1);
    EXPECT_EQ(Holders("string/list.txt", ResourceType::Script), 1);

    WriteStrings("n.txt", Category(1, {{1, "new"}}));
    WriteList("NORMAL,n.txt\nQUEST,n.txt\n");
    EXPECT_EQ(table.GetText(0, Id(1, 1)), "old");
    table.Reload();
    EXPECT_EQ(table.GetText(0, Id(1, 1)), "new");
    EXPECT_EQ(table.GetText(1, Id(1, 1)), "Type Error");
    EXPECT_EQ(Holders("n.txt", ResourceType::String), 1);
    EXPECT_EQ(Holders("string/list.txt", ResourceType::Script), 1);

    // The table gives back everything it holds when it goes.
    DriverKernelTable::DestroyStringRep();
    EXPECT_EQ(IStringRep::ms_pInstance, nullptr);
    EXPECT_EQ(Holders("n.txt", ResourceType::String), 0);
    EXPECT_EQ(Holders("string/list.txt", ResourceType::Script), 0);
}

TEST_F(StringRepTest, MakingASecondTableKeepsTheFirst)
{
    IStringRep& first = Make();
    DriverKernelTable::CreateStringRep();
    EXPECT_EQ(IStringRep::ms_pInstance, &first);
    DriverKernelTable::DestroyStringRep();
    DriverKernelTable::DestroyStringRep();  // nothing left to delete
    EXPECT_EQ(IStringRep::ms_pInstance, nullptr);
}

} // namespace
