// The help dialog's name mapping and the mini help's tips: their tables, windows and console words.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "module/gamehandler/help/provider.h"
#include "party_fixture.h"

namespace PartyFixture {
namespace {

using testing::ElementsAre;
using Tip = GH::IMiniHelp::MiniHelpTip;

// Checks the two help features, which load comma-separated scripts when the modules are created.
// The help dialog turns a name into a category and code pair and fetches texts by it; the mini
// help steps through a sorted ring of tips. HelpTest puts both scripts on the shelf before the
// base set-up, then queries the handlers, the kernel's log and the posted window messages.
// MissingHelpTest leaves the scripts out and expects empty results.
constexpr std::uint32_t kHelpShow = 0x70170000;
constexpr std::uint32_t kHelpHide = 0x70170001;
constexpr std::uint32_t kTipsShow = 0x70280000;
constexpr std::uint32_t kTipsHide = 0x70280001;

class HelpTest : public PartyTest {
protected:
    void SetUp() override
    {
        // The scripts must be on the shelf before PartyTest::SetUp, which creates the handlers
        // that read them. They hold a repeated name, a repeated tip number and lines with too few
        // fields on purpose.
        shelf.PutScript(GH::Help::kHelpFile, {"title,3,4,extra", "skills, 7,8x", "short,1", "skills,9,9", "blank,,"});
        shelf.PutScript(GH::Help::kMiniHelpFile, {"no,cat,code,in,show,out,wait", "5,1,2,100,2000,300,50", "2,1,1,10,20,30,40",
                                                  "9,1,3", "5,9,9,9,9,9,9"});
        PartyTest::SetUp();
    }
    static GH::IHelpDialog::IUIHandler& Help() { return *GH::IHelpDialog::IUIHandler::ms_pInstance; }
    static GH::IMiniHelp::IUIHandler& Tips() { return *GH::IMiniHelp::IUIHandler::ms_pInstance; }
    std::vector<std::string> Logged() const
    {
        std::vector<std::string> logged;
        for (const auto& line : kernel.logs)
            logged.push_back(line.text);
        return logged;
    }
};

TEST_F(HelpTest, MappingReadsEveryLineAndKeepsTheFirstOfAName)
{
    // The packed value has the first number in its low 16 bits and the second in its high 16 bits,
    // and code repeats the second. For "skills" that is 7 + 8 * 65536 = 524295 with code 8; the
    // later "skills,9,9" is ignored.
    struct Case {
        std::string name;
        bool found;
        std::uint32_t packed;
        std::uint16_t code;
    };
    // The header-like first line is data; " 7" skips its blank and "8x" reads its digits.
    for (const Case& c : {Case{"title", true, 3u | (4u << 16), 4}, Case{"skills", true, 7u | (8u << 16), 8}, Case{"blank", true, 0, 0},
                          Case{"short", false, 0xFFFFFFFF, 0}, Case{"", false, 0xFFFFFFFF, 0}}) {
        // Starts at 1, which no case expects, so a miss must really write 0xFFFFFFFF.
        std::uint32_t packed = 1;
        std::uint16_t code = 0;
        EXPECT_EQ(Help().Find(c.name, packed, code), c.found) << c.name;
        EXPECT_EQ(packed, c.packed) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }
    // The fixture's text table echoes what it was asked for: text type 4, category 3, code 4.
    EXPECT_EQ(Help().GetText(3, 4), "4:3:4");
}

// A text table whose only category is help category 3 with two pages.
class HelpPages final : public Framework::DriverKernel::Table::IStringRep {
public:
    using TextType = Framework::DriverKernel::Table::TextType;
    using TextId = Framework::DriverKernel::Table::TextId;
    std::uint16_t GetCount(TextType, std::uint16_t) override { return 0; }
    const std::map<std::uint16_t, std::string>* GetCategory(TextType type, std::uint16_t category) override
    {
        // Returns the address of its own map, so the test can tell by pointer that the handler
        // passes the category through without copying it.
        return type == 4 && category == 3 ? &pages : nullptr;
    }
    std::string GetTextWithReplacements(TextType, TextId, const Replacements&) override { return {}; }
    const std::string& GetText(TextType, TextId) override { return none; }
    void Reload() override {}

    std::map<std::uint16_t, std::string> pages{{1, "first page"}, {2, "second page"}};
    std::string none;
};

TEST_F(HelpTest, CategoryIsTheTextTablesWholeHelpCategory)
{
    HelpPages table;
    Framework::DriverKernel::Table::IStringRep::ms_pInstance = &table;
    const std::map<std::uint16_t, std::string>* pages = Help().GetCategory(3);
    const std::map<std::uint16_t, std::string>* other = Help().GetCategory(4);
    // The fixture's table goes back in before the checks, because table is a local and the static
    // pointer must not outlive it.
    Framework::DriverKernel::Table::IStringRep::ms_pInstance = &wording;
    EXPECT_EQ(pages, &table.pages);
    EXPECT_EQ(other, nullptr);
    // Without a text table there is no category.
    Framework::DriverKernel::Table::IStringRep::ms_pInstance = nullptr;
    EXPECT_EQ(Help().GetCategory(3), nullptr);
    Framework::DriverKernel::Table::IStringRep::ms_pInstance = &wording;
}

TEST_F(HelpTest, ShortLinesAreLoggedWithTheirText)
{
    // Line 2 of the mapping; the tips' line 2 after the header.
    EXPECT_THAT(Logged(), ElementsAre("Invalid Line : (2) short,1", "Invalid Line : (2) 9,1,3"));
}

TEST_F(HelpTest, TipsSkipTheHeaderKeepTheFirstAndCycle)
{
    // The first column is the tip's number and does not appear in the tip. Number 2 comes before 5
    // although it stands later in the script, and the second line numbered 5 is dropped.
    const Tip second{1, 1, 10, 20, 30, 40};
    const Tip fifth{1, 2, 100, 2000, 300, 50};
    EXPECT_EQ(Tips().GetCurrent(), second);
    EXPECT_EQ(Tips().GetNext(), fifth);
    // With two tips, the second step wraps round to the lowest number.
    EXPECT_EQ(Tips().GetNext(), second);
    EXPECT_EQ(Tips().GetFirst(), second);
    EXPECT_EQ(Tips().GetText(1, 2), "6:1:2");
}

TEST_F(HelpTest, WindowsAndConsoleWords)
{
    // Showing the open window again posts nothing, so two calls give one kHelpShow.
    ASSERT_TRUE(Console("show_helpwnd"));
    ASSERT_TRUE(Console("show_helpwnd"));
    EXPECT_TRUE(Help().IsShown());
    ASSERT_TRUE(Console("hide_helpwnd"));
    ASSERT_TRUE(Console("show_minihelpwnd"));
    ASSERT_TRUE(Console("hide_minihelpwnd"));
    // Unlike a repeated show of the help window, a repeated hide of the mini help posts its
    // message again.
    ASSERT_TRUE(Console("hide_minihelpwnd"));
    EXPECT_FALSE(Tips().IsShown());
    ASSERT_TRUE(Console("refresh_string"));
    ASSERT_TRUE(Console("refresh_ministring"));
    // The two refresh words are accepted but add no message to the list.
    EXPECT_THAT(Posted(), ElementsAre(kHelpShow, kHelpHide, kTipsShow, kTipsHide, kTipsHide));
}

// Neither file on the shelf.
class MissingHelpTest : public PartyTest {};

TEST_F(MissingHelpTest, MissingFilesLeaveEmptyTables)
{
    std::uint32_t packed = 0;
    std::uint16_t code = 0;
    EXPECT_FALSE(GH::IHelpDialog::IUIHandler::ms_pInstance->Find("title", packed, code));
    GH::IMiniHelp::IUIHandler& tips = *GH::IMiniHelp::IUIHandler::ms_pInstance;
    // With no tips loaded, the getters return a default tip, and stepping on from nothing is
    // allowed.
    EXPECT_EQ(tips.GetCurrent(), Tip{});
    EXPECT_EQ(tips.GetNext(), Tip{});
    EXPECT_EQ(tips.GetFirst(), Tip{});
}

} // namespace
} // namespace PartyFixture
