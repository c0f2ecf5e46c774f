/*
 * Tests the console from a typed line to the message it posts. Words are registered through the
 * kernel's command filter; a line given to the console is echoed, checked against the registered
 * argument counts and, if it fits, posted as a command message to the sink, where the tests
 * inspect it. Refusals show up as lines on the display instead. The registry behind the filter
 * exists as long as the console does, so the fixture creates the console before a test registers a
 * word.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "module/driverkernel/driverkernel.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/eventlistener.h"
#include "module/system/message/message.h"
#include "platform_fixture.h"

namespace {

using Framework::System::IMessage;
using Framework::System::Support::IConsole;
using Framework::System::Support::Console::ICommand;
using testing::ElementsAre;
using testing::IsEmpty;

class Sink final : public IEventListener {
public:
    // The sink takes ownership of what is posted, so a message lives until the vector is cleared.
    void Post(IMessage* message) override { posted.emplace_back(message); }
    std::vector<std::unique_ptr<IMessage>> posted;
};

class ConsoleTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        kernel = std::make_unique<CDriverKernel>();
        new Framework::System::Message::Allocator();           // the kernel deletes it
        console = new Framework::System::Support::Console::Provider();  // likewise
        // From here on, posted messages land in the fixture's sink, where the tests can count
        // them.
        kernel->SetMsgSink(&sink);
        filter = kernel->GetCommandFilter();
    }

    void TearDown() override
    {
        // The messages are freed first, while the kernel and the message allocator it deletes
        // still exist.
        sink.posted.clear();
        kernel.reset();
        PlatformTest::TearDown();
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        auto* display = console->GetDisplay();
        // Index 0 is the oldest line still held, so the result is in printing order.
        for (std::uint32_t i = 0; i < display->GetLineCount(); ++i)
            lines.push_back(display->GetLine(i));
        return lines;
    }

    // The posted command messages.
    std::vector<const CConsoleCommandMsg*> Commands() const
    {
        // The pointers are borrowed from the sink and die when it is cleared. A message of another
        // type would appear as a null entry, because the cast yields null for it.
        std::vector<const CConsoleCommandMsg*> commands;
        for (const auto& message : sink.posted)
            commands.push_back(dynamic_cast<const CConsoleCommandMsg*>(message.get()));
        return commands;
    }

    static std::string UsageOf(const std::string& word)
    {
        // Reads the registry through its shared instance, which is null once the console is gone,
        // so this needs a live console.
        const ConsoleCommandEntry* entry = ICommand::ms_pInstance->Find(word);
        return entry != nullptr ? entry->usage : "(none)";
    }

    std::unique_ptr<CDriverKernel> kernel;
    IConsole* console = nullptr;
    ICommandFilter* filter = nullptr;
    Sink sink;
};

TEST_F(ConsoleTest, AnEmptyUsageIsBuiltFromTheArgumentCounts)
{
    // Required arguments stand bare and optional ones follow in parentheses, with the numbering
    // running on: 1 to 3 gives ARG0, then ( ARG1 ARG2 ). The last row swaps 3 and 1 and must give
    // the same text as 1 to 3.
    const struct {
        int minimum, maximum;
        const char* usage;
    } cases[] = {
        {0, 0, "w"},
        {1, 1, "w [ARG0]"},
        {1, 3, "w [ARG0] ( [ARG1] [ARG2] )"},
        {0, 2, "w ( [ARG0] [ARG1] )"},
        {3, 1, "w [ARG0] ( [ARG1] [ARG2] )"},  // the counts are put in order
    };
    for (const auto& c : cases) {
        filter->Register("w", c.minimum, c.maximum, "");
        EXPECT_EQ(UsageOf("w"), c.usage) << c.minimum << " " << c.maximum;
        // Without this, the next round's registration would be refused and the first usage would
        // stay.
        filter->Unregister("w");
    }
    filter->Register("x", 2, "x <a> <b>");
    EXPECT_EQ(UsageOf("x"), "x <a> <b>");
    // A single count serves as both minimum and maximum, so nothing is put in parentheses.
    filter->Register("y", 2);
    EXPECT_EQ(UsageOf("y"), "y [ARG0] [ARG1]");
    // 0x102 is 258, and 258 − 256 leaves 2.
    filter->Register("z", 0x102);  // the count keeps its low 8 bits
    EXPECT_EQ(ICommand::ms_pInstance->Find("z")->maximum, 2);
    EXPECT_THAT(Lines(), IsEmpty());
}

TEST_F(ConsoleTest, ASecondRegistrationKeepsTheFirst)
{
    filter->Register("w", 1, "first");
    // The refused call changes neither the usage nor the maximum, which stays 1 instead of
    // becoming 3; it just prints a line.
    filter->Register("w", 0, 3, "second");
    EXPECT_EQ(UsageOf("w"), "first");
    EXPECT_EQ(ICommand::ms_pInstance->Find("w")->maximum, 1);
    EXPECT_THAT(Lines(), ElementsAre("w Already Registered"));

    filter->Unregister("w");
    // The first removal is silent; the second finds no such word and says so.
    filter->Unregister("w");
    EXPECT_THAT(Lines(), ElementsAre("w Already Registered", "Not Registered Command : w"));
}

TEST_F(ConsoleTest, ExecutingALine)
{
    filter->Register("w", 1);
    // Blank and comment lines leave no trace, not even an echo. Other lines are echoed after "] ";
    // a wrong argument count then prints the usage, an unknown word prints the error, and a
    // fitting line is posted without further text.
    const struct {
        const char* line;
        std::vector<std::string> printed;
        bool posted;
    } cases[] = {
        {"   ", {}, false},
        {"// w 10", {}, false},
        {"", {}, false},
        {"unknown 1", {"] unknown 1", "Invalid Command( Not Registered or Unregistered )"}, false},
        {"w", {"] w", "   > w [ARG0]"}, false},
        {"w 1 2", {"] w 1 2", "   > w [ARG0]"}, false},
        {"W 10", {"] W 10", "Invalid Command( Not Registered or Unregistered )"}, false},  // case counts
        {"w 10", {"] w 10"}, true},
    };
    for (const auto& c : cases) {
        // The display keeps the lines of earlier cases, so the comparison starts at the count
        // taken before the call. This holds while the display is far from full, since dropping old
        // lines would shift the indices.
        const std::uint32_t before = console->GetDisplay()->GetLineCount();
        console->Execute(c.line);
        const std::vector<std::string> lines = Lines();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + before, lines.end()), c.printed) << c.line;
        EXPECT_EQ(sink.posted.size(), c.posted ? 1u : 0u) << c.line;
        sink.posted.clear();
    }
}

TEST_F(ConsoleTest, APostedCommandCarriesWordArgumentsAndLine)
{
    filter->Register("say", 1, 3, "");
    // Either kind of quote joins words into one argument and is stripped from it. The trailing
    // comment yields no arguments, yet the stored line keeps the text exactly as typed.
    kernel->ExecuteConsole("say \"hello there\" 'x y'  // comment");
    const auto commands = Commands();
    ASSERT_EQ(commands.size(), 1u);
    const CConsoleCommandMsg& command = *commands[0];
    EXPECT_EQ(command.GetType(), 0x70004u);
    EXPECT_EQ(command.m_nSender, -1);
    EXPECT_EQ(command.word, "say");
    EXPECT_THAT(command.args, ElementsAre("hello there", "x y"));
    EXPECT_EQ(command.line, "say \"hello there\" 'x y'  // comment");
    EXPECT_EQ(command.GetArgCount(), 2u);
    EXPECT_EQ(command.GetArg(1), "x y");
    // An index past the last argument gives an empty text instead of failing.
    EXPECT_EQ(command.GetArg(2), "");
}

TEST_F(ConsoleTest, ParsingReturnsTheMessageAndPrintsOnlyFailures)
{
    filter->Register("w", 1);
    // The caller owns the returned message, hence the unique_ptr.
    std::unique_ptr<CConsoleCommandMsg> command(filter->Parse("w 10"));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->word, "w");
    EXPECT_THAT(command->args, ElementsAre("10"));
    // Null alone does not mean an error: a blank line also returns it, but prints nothing.
    EXPECT_EQ(filter->Parse("  "), nullptr);
    EXPECT_THAT(Lines(), IsEmpty());

    EXPECT_EQ(filter->Parse("w"), nullptr);
    EXPECT_EQ(filter->Parse("v 1"), nullptr);
    EXPECT_THAT(Lines(), ElementsAre("] w", "   > w [ARG0]", "] v 1", "Invalid Command( Not Registered or Unregistered )"));
    // Parsing does not post, not even for the valid line above; posting belongs to execution.
    EXPECT_THAT(sink.posted, IsEmpty());
}

TEST_F(ConsoleTest, PrefixSearchAndCompletionFollowByteOrder)
{
    // The bytes must compare as unsigned: 'A' (0x41) comes before 'a' (0x61), and 0xC3 comes last.
    // With signed chars, 0xC3 would be negative and sort first. "Show_c" stays out of the later
    // matches because case counts.
    for (const char* word : {"show_b", "show_A", "sho", "show_a", "hide", "show_\xC3\xA9", "Show_c"})
        filter->Register(word, 0);

    std::vector<const ConsoleCommandEntry*> entries;
    ICommand::ms_pInstance->FindByPrefix("show_", entries);
    std::vector<std::string> words;
    for (const auto* entry : entries)
        words.push_back(entry->name);
    EXPECT_THAT(words, ElementsAre("show_A", "show_a", "show_b", "show_\xC3\xA9"));

    entries.clear();
    // An empty prefix matches the whole registry, whereas completing an empty text below offers
    // nothing.
    ICommand::ms_pInstance->FindByPrefix("", entries);
    EXPECT_EQ(entries.size(), 7u);

    // Completion appends, so the entry already there must survive in front. The word "sho" counts
    // as a completion of itself.
    std::vector<std::string> completed = {"kept"};
    filter->Complete("sho", completed);
    EXPECT_THAT(completed, ElementsAre("kept", "sho", "show_A", "show_a", "show_b", "show_\xC3\xA9"));
    completed.clear();
    filter->Complete("", completed);
    EXPECT_THAT(completed, IsEmpty());
}

TEST_F(ConsoleTest, TheDisplayDropsTheOldest128LinesWhenFull)
{
    auto* display = console->GetDisplay();
    for (int i = 0; i < 1024; ++i)
        console->Print("line " + std::to_string(i));
    EXPECT_EQ(display->GetLineCount(), 1024u);
    console->Print("next");
    // The display may hold exactly 1024 lines; one more first drops 128: 1024 − 128 + 1 = 897. The
    // last index is therefore 896, and reading 897 gives an empty text.
    EXPECT_EQ(display->GetLineCount(), 897u);
    EXPECT_EQ(display->GetLine(0), "line 128");
    EXPECT_EQ(display->GetLine(896), "next");
    EXPECT_EQ(display->GetLine(897), "");
}

TEST_F(ConsoleTest, TheRegistryLivesAndDiesWithTheConsole)
{
    filter->Register("w", 0);
    EXPECT_NE(ICommand::ms_pInstance, nullptr);
    // The fixture's console pointer dangles from here on, so Lines() must not be called. The
    // filter comes from the kernel and can still be used.
    delete console;
    EXPECT_EQ(IConsole::ms_pInstance, nullptr);
    EXPECT_EQ(ICommand::ms_pInstance, nullptr);
    // Without the console nothing is registered, found or printed.
    filter->Register("w", 0);
    EXPECT_EQ(filter->Parse("w"), nullptr);
    kernel->PrintConsole("nowhere");
    kernel->ExecuteConsole("w");
    EXPECT_THAT(sink.posted, IsEmpty());
}

} // namespace
