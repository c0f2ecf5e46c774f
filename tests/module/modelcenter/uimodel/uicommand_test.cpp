// The tool UI command table: its sections read from the table file, the numbers and names they
// give, the console words it registers and the console lines it builds.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data_installation.h"
#include "module/modelcenter/uimodel/uicommon/uicommand.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "platform_fixture.h"
#include "recording_kernel.h"
#include "tool_ui_files.h"

namespace {

// Holds a console and a recording kernel for a command table that each test loads from its own
// text. The table registers its words with the console and posts through the kernel, so both have
// to exist before it does and outlive it.
class UICommandTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        data = std::make_unique<DataInstallation>(std::filesystem::temp_directory_path().string());
        // The module path is set inside the temporary installation, so that the table's file name
        // resolves there.
        backend->SetModulePath(data->Root() + "bin/talmire");
    }
    void TearDown() override
    {
        // The table goes first, while the console that holds its words still lives and before the
        // platform is torn down.
        table.reset();
        data.reset();
        PlatformTest::TearDown();
    }
    // Writes the table file and loads it into a fresh table.
    CUICommand& Load(const std::string& text)
    {
        data->Write(ToolUIFiles::kCommandTableFile, text);
        table = std::make_unique<CUICommand>();
        // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. After
        // a failed load the test goes on with whatever the table holds.
        EXPECT_TRUE(table->LoadCommandTable());
        return *table;
    }
    const ConsoleCommandEntry* Word(const std::string& word) const
    {
        // Looks through the console's global instance, which the console member has to have set
        // up. A null result means the word is not registered.
        return Framework::System::Support::Console::ICommand::ms_pInstance->Find(word);
    }

    // Members are destroyed in reverse order, so the table declared last would go before the
    // console even without TearDown.
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    Framework::System::Support::Console::Provider console;
    std::unique_ptr<DataInstallation> data;
    std::unique_ptr<CUICommand> table;
};

TEST_F(UICommandTest, ANameStandsForItsPositionInItsSection)
{
    CUICommand& command = Load(ToolUIFiles::CommandTable());
    EXPECT_NE(command.GetOwnId(), -1);
    struct Case {
        // A pointer to a member of the interface lets one table cover all the lookups; the call
        // through it still reaches CUICommand's override.
        std::int32_t (IUICommand::*index)(const std::string&) const;
        const char* name;
        std::int32_t number;
    };
    // Positions count from 0 in the order of the section's lines. An unknown name gives a number
    // as well, 0 for kinds but 4 for font types, so a caller cannot tell it from a real entry by
    // the result.
    const Case cases[] = {
        {&IUICommand::KindIndex, "panel", 0},
        {&IUICommand::KindIndex, "button", 1},
        {&IUICommand::KindIndex, "text", 3},
        {&IUICommand::KindIndex, "textbutton", 12},
        {&IUICommand::KindIndex, "progressbar", 15},
        {&IUICommand::KindIndex, "skillpress", 34},
        {&IUICommand::KindIndex, "nosuchkind", 0},   // an unknown kind builds a panel
        {&IUICommand::KindIndex, "Button", 0},       // case matters
        {&IUICommand::StyleIndex, "check", 1},       // the button styles by their numbers
        {&IUICommand::StyleIndex, "radio", 2},
        {&IUICommand::StateIndex, "over", 1},
        {&IUICommand::StateIndex, "disable", 3},
        {&IUICommand::DrawDivIndex, "all", 3},
        {&IUICommand::FontTypeIndex, "small", 0},
        {&IUICommand::FontTypeIndex, "huge", 4},     // an unknown font type gives 4
        {&IUICommand::CharTypeIndex, "number", 2},
        {&IUICommand::BarTypeIndex, "horizontal", 1},
        {&IUICommand::MoveTypeIndex, "free", 1},
        {&IUICommand::MoveTypeIndex, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((command.*c.index)(c.name), c.number);
    }
}

TEST_F(UICommandTest, ANumberGivesTheNameAtItsPositionOrTheSectionsDefault)
{
    CUICommand& command = Load(ToolUIFiles::CommandTable());
    // Numbers outside a section, negative ones included, give a usable word and not an error. The
    // word depends on the section: "panel" for kinds, "normal" for states and font types, and
    // "none" for the others.
    EXPECT_EQ(command.KindName(1), "button");
    EXPECT_EQ(command.KindName(35), "panel");
    EXPECT_EQ(command.KindName(-1), "panel");
    EXPECT_EQ(command.StateName(2), "down");
    EXPECT_EQ(command.StateName(4), "normal");
    EXPECT_EQ(command.StyleName(9), "none");
    EXPECT_EQ(command.DrawDivName(9), "none");
    EXPECT_EQ(command.FontTypeName(9), "normal");
    EXPECT_EQ(command.CharTypeName(9), "none");
    EXPECT_EQ(command.BarTypeName(9), "none");
    EXPECT_EQ(command.MoveTypeName(9), "none");
}

TEST_F(UICommandTest, OtherFirstTokensShortLinesAndEmptyLinesChangeNothing)
{
    // Two lines count: "normal" takes position 0 and "down" position 1. The others lack the #,
    // lack an argument, are commented out, have a longer first word, or give #uicommand two
    // arguments where it needs three.
    CUICommand& command = Load("#uicontrol_state normal\n"
                               "\n"
                               "uicontrol_state over\n"
                               "#uicontrol_state\n"
                               "// #uicontrol_state commented\n"
                               "#uicontrol_statex other\n"
                               "#uicommand onlyword 1\n"
                               "#uicontrol_state down extra tokens\n");
    // Had "over" been counted, "down" would be at 2. Position 2 is therefore past the end and
    // gives the default.
    EXPECT_EQ(command.StateIndex("down"), 1);
    EXPECT_EQ(command.StateName(2), "normal");
    EXPECT_EQ(Word("onlyword"), nullptr);
    // Just the first token after the section word is a name; further tokens on the line are
    // dropped.
    EXPECT_EQ(command.StateIndex("extra"), 0);
}

TEST_F(UICommandTest, TheSectionWordsAndTheTablesCommandWordsAreRegisteredUntilTheTableGoes)
{
    // Quotes keep a usage with blanks together as one argument. Without them the line is split at
    // each blank and only the first piece, "usage", is kept.
    Load("#uicommand ui_ 1 \"[what] with blanks\"\n"
         "#uicommand unquoted 2 usage with blanks\n");
    const ConsoleCommandEntry* quoted = Word("ui_");
    ASSERT_NE(quoted, nullptr);
    EXPECT_EQ(quoted->minimum, 1);
    EXPECT_EQ(quoted->usage, "[what] with blanks");
    const ConsoleCommandEntry* unquoted = Word("unquoted");
    ASSERT_NE(unquoted, nullptr);
    EXPECT_EQ(unquoted->minimum, 2);
    EXPECT_EQ(unquoted->usage, "usage");
    // The section words are console commands too, with their own least number of arguments.
    const ConsoleCommandEntry* section = Word("#uicommand");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->minimum, 3);
    EXPECT_EQ(section->usage, "[command] [arg_count] [comment]");
    // The loaded text has no move type line, so the section words come from the table class and
    // not from the file.
    ASSERT_NE(Word("#uicontrol_movetype"), nullptr);
    EXPECT_EQ(Word("#uicontrol_movetype")->usage, "[string]");

    // Destroying the table takes back both kinds of word, those read from the file and the section
    // words. The entries found above must not be used after this.
    table.reset();
    EXPECT_EQ(Word("ui_"), nullptr);
    EXPECT_EQ(Word("#uicontrol_kind"), nullptr);
}

TEST_F(UICommandTest, AMissingTableLeavesTheTablesEmptyAndIsReportedWithItsName)
{
    CUICommand command;
    // The table is made without Load, which expects success.
    EXPECT_FALSE(command.LoadCommandTable("UI\\Com\\absent.txt"));
    // With empty sections the defaults still answer, so the lookups can be used after a failed
    // load.
    EXPECT_EQ(command.KindIndex("panel"), 0);
    EXPECT_EQ(command.KindName(0), "panel");
    bool reported = false;
    for (const std::string& line : diagnostics)
        reported = reported || line.find("absent.txt") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(UICommandTest, TheLineBuildersFormatTheControlLines)
{
    // The loaded table is needed because some builders turn a number into its name: kind 12
    // becomes "textbutton", style 2 "radio", state 2 "down" and draw division 3 "all". Groups,
    // sizes, colours and the font in MakeTextFontLine are written as plain numbers, and flags as
    // true or false.
    CUICommand& command = Load(ToolUIFiles::CommandTable());
    EXPECT_EQ(command.MakeAddLine(12, "ok"), "control_add textbutton ok");
    EXPECT_EQ(command.MakeParentLine("ok", "frame"), "control_parent ok frame");
    EXPECT_EQ(command.MakeGroupLine("ok", 3), "control_group ok 3");
    EXPECT_EQ(command.MakeStyleLine("ok", 2), "control_style ok radio");
    EXPECT_EQ(command.MakeImageLine("ok", "oo--", "a.dds", 1, 2, 3, 4), "control_image ok oo-- a.dds 1 2 3 4");
    EXPECT_EQ(command.MakeImageStateLine("ok", 2), "control_imagestate ok down");
    EXPECT_EQ(command.MakeColorLine("ok", true, 1, 2, 3, 4), "control_color ok true 1 2 3 4");
    EXPECT_EQ(command.MakeDrawDivLine("ok", 3, 5), "control_drawdiv ok all 5");
    EXPECT_EQ(command.MakeDrawSizeLine("ok", 10, 20), "control_drawsize ok 10 20");
    EXPECT_EQ(command.MakeDrawPointLine("ok", -1, 2), "control_drawpoint ok -1 2");
    EXPECT_EQ(command.MakeTextLine("ok", 1, 2, "hi"), "control_text ok 1 2 hi");
    EXPECT_EQ(command.MakeTextFontLine("ok", 4), "control_textfont ok 4");
    EXPECT_EQ(command.MakeTextColorLine("ok", 1, 2, 3), "control_textcolor ok 1 2 3");
    EXPECT_EQ(command.MakeEnableLine("ok", false), "control_enable ok false");
    EXPECT_EQ(command.MakeVisibleLine("ok", true), "control_visible ok true");
}

TEST_F(UICommandTest, ExecuteLinePostsAParsedLineWithTheIdAndNothingForOtherLines)
{
    // ExecuteLine needs the word registered. The built line "control_group ok 3" has the two
    // arguments this entry asks for.
    CUICommand& command = Load("#uicommand control_group 2 \"[name] [group]\"\n");
    command.ExecuteLine(77, command.MakeGroupLine("ok", 3));
    // This word is registered nowhere, so no message may be posted with the id 78.
    command.ExecuteLine(78, "unknownword 1");
    const auto posted = kernel.PostedOf<CConsoleCommandMsg>();
    // ASSERT, since the lines below read the first element.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->m_nSender, 77);
    EXPECT_EQ(posted[0]->word, "control_group");
    EXPECT_EQ(posted[0]->args, (std::vector<std::string>{"ok", "3"}));
    // The table does not take the message it posted itself and leaves it to others. The cast is
    // needed because the kernel hands out const messages while OnMessage takes a plain pointer.
    EXPECT_FALSE(command.OnMessage(const_cast<CConsoleCommandMsg*>(posted[0])));
}

} // namespace
