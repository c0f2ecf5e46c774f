// The client-script scheduler: threads made from script files of an installation, stepped as the
// main loop steps them, their commands dispatched back to the scheduler.

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/timemsg.h"
#include "module/resmanager/resource/units/script.h"
#include "module/script/scheduler.h"
#include "module/script/scriptresource.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "script_files.h"
#include "tests/module/resmanager/resmanager_fixture.h"

namespace {

using Framework::System::Support::IConsole;
using Framework::System::Support::Console::ICommand;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

// Runs the client-script scheduler against script files in a data folder and checks which commands
// come out and where the threads end up. Type feeds a console line to OnMessage, and Pass plays
// one main-loop round: it flushes destroyed threads, then dispatches each message from Step before
// asking for the next. Running threads are in list 1 and waiting ones in list 2. Thread -1 belongs
// to load_script and uses the global properties, while numbered threads have sets of their own. A
// script's set_property and load_script lines take effect inside Step, so they never show up among
// the commands of Pass.
class ScriptSchedulerTest : public ResManagerTest {
protected:
    void SetUp() override
    {
        ResManagerTest::SetUp();
        new Framework::System::Message::Allocator();            // the kernel deletes it
        new Framework::System::Support::Console::Provider();    // likewise
        // The scripts use "say" as their visible output. It needs one to three arguments, so a
        // bare "say" is refused like an unknown word.
        kernel->GetCommandFilter()->Register("say", 1, 3, "");
        for (const ScriptFiles::File& file : ScriptFiles::kAll)
            WriteScript(file.name, file.text);
        scheduler = std::make_unique<CScriptScheduler>();
        scheduler->Start();
    }

    void TearDown() override
    {
        // Destroying the scheduler takes its words out of the command registry, so it must happen
        // while the kernel that deletes the registry still exists.
        scheduler.reset();
        ResManagerTest::TearDown();
    }

    void WriteScript(std::string_view name, std::string_view text) const
    {
        WriteData("Script", std::string(name), std::string(text));
    }

    // One main-loop pass: the poll, then every command due, each dispatched to the scheduler. Each
    // command is "id: line".
    std::vector<std::string> Pass()
    {
        // Threads marked by destroy_script are removed here, which is why a destroyed thread can
        // still issue commands until the pass is over.
        scheduler->FlushDestroyed();
        std::vector<std::string> commands;
        while (Framework::System::IMessage* message = scheduler->Step()) {
            // Step hands over ownership of the message; holding it here frees it after the
            // dispatch and also on the early break.
            const std::unique_ptr<Framework::System::IMessage> owned(message);
            const auto* command = dynamic_cast<const CConsoleCommandMsg*>(message);
            EXPECT_NE(command, nullptr);
            if (command == nullptr)
                break;
            commands.push_back(std::to_string(command->m_nSender) + ": " + command->line);
            scheduler->OnMessage(message);
        }
        return commands;
    }

    // The commands of several passes in order.
    std::vector<std::string> Passes(int count)
    {
        std::vector<std::string> commands;
        for (int pass = 0; pass < count; ++pass) {
            for (std::string& command : Pass())
                commands.push_back(std::move(command));
        }
        return commands;
    }

    // A line typed on the console, handed to the scheduler; whether it took it.
    bool Type(const std::string& line)
    {
        std::unique_ptr<CConsoleCommandMsg> command(kernel->GetCommandFilter()->Parse(line));
        EXPECT_NE(command, nullptr) << line;
        return command != nullptr && scheduler->OnMessage(command.get());
    }

    std::vector<std::int32_t> ThreadsIn(std::int32_t list) const
    {
        std::vector<std::int32_t> ids;
        // A list that does not exist reads the same as an empty one.
        if (const IScriptProperty::ThreadList* threads = scheduler->GetThreads().GetList(list)) {
            for (const auto& thread : *threads)
                ids.push_back(thread->GetId());
        }
        return ids;
    }

    // The console lines printed since the last call.
    std::vector<std::string> ConsoleLines()
    {
        std::vector<std::string> lines;
        auto* display = IConsole::ms_pInstance->GetDisplay();
        // Starts at the count kept from the previous call, so a test sees only what its latest
        // actions printed.
        for (std::uint32_t i = m_consoleSeen; i < display->GetLineCount(); ++i)
            lines.push_back(display->GetLine(i));
        m_consoleSeen = display->GetLineCount();
        return lines;
    }

    IPropertyManager& Properties() { return *kernel->GetPropertyManager(); }

    std::unique_ptr<CScriptScheduler> scheduler;

private:
    std::uint32_t m_consoleSeen = 0;
};

TEST_F(ScriptSchedulerTest, StartRegistersTheFourWordsAndOnlyTheyAreTaken)
{
    const struct {
        const char* word;
        int count;
        const char* usage;
    } words[] = {
        {"set_property", 2, "set_property [key_word] [value]"},
        {"load_script", 1, "load_script [file_name]"},
        {"create_script", 2, "create_script [ID] [file_name]"},
        {"destroy_script", 1, "destroy_script [ID]"},
    };
    for (const auto& w : words) {
        const ConsoleCommandEntry* entry = ICommand::ms_pInstance->Find(w.word);
        ASSERT_NE(entry, nullptr) << w.word;
        EXPECT_EQ(entry->minimum, w.count);
        EXPECT_EQ(entry->maximum, w.count);
        EXPECT_EQ(entry->usage, w.usage);
    }
    scheduler->Start();  // a second start registers nothing again
    EXPECT_THAT(ConsoleLines(), IsEmpty());

    CConsoleCommandMsg other("say", {"x"}, "say x");
    // "say" is a valid console command but not one of the scheduler's words, so it is left for
    // others, as is a message of another class.
    EXPECT_FALSE(scheduler->OnMessage(&other));
    CTimeMsg tick(16, 16, 16);
    EXPECT_FALSE(scheduler->OnMessage(&tick));

    scheduler.reset();
    for (const auto& w : words)
        EXPECT_EQ(ICommand::ms_pInstance->Find(w.word), nullptr) << w.word;
}

TEST_F(ScriptSchedulerTest, TwoRunningScriptsInterleaveInRunsOfThree)
{
    ASSERT_TRUE(Type("create_script 1 chatty_a.txt"));
    ASSERT_TRUE(Type("create_script 2 chatty_b.txt"));
    // After three commands a thread goes behind the other one. Six lines each therefore make two
    // rounds, and both fit into a single pass.
    EXPECT_THAT(Pass(), ElementsAre("1: say a1", "1: say a2", "1: say a3", "2: say b1", "2: say b2", "2: say b3",
                                    "1: say a4", "1: say a5", "1: say a6", "2: say b4", "2: say b5", "2: say b6"));
    // The last commands are out already; these passes give each thread the step at which it finds
    // the end of its script.
    Pass();
    Pass();
    EXPECT_THAT(ThreadsIn(1), IsEmpty());  // both ended at their next steps
    EXPECT_THAT(ThreadsIn(2), IsEmpty());
}

TEST_F(ScriptSchedulerTest, ABlockKeepsItsThreadRunningUntilTheNextBlockLine)
{
    // The open block lifts the limit of three, so "say a" to "say d" come in one run. Thread 2
    // then gets both of its runs of three before "say e".
    ASSERT_TRUE(Type("create_script 1 blocks.txt"));
    ASSERT_TRUE(Type("create_script 2 chatty_b.txt"));
    // Thread 1's second block line sends it to the back after thread 2's first run.
    EXPECT_THAT(Passes(4), ElementsAre("1: say a", "1: say b", "1: say c", "1: say d", "2: say b1", "2: say b2",
                                       "2: say b3", "2: say b4", "2: say b5", "2: say b6", "1: say e"));
}

TEST_F(ScriptSchedulerTest, AWaitingScriptWaitsInListTwoAndComesBackWithItsFirstCommand)
{
    ASSERT_TRUE(Type("load_script waiting.txt"));
    EXPECT_THAT(Pass(), ElementsAre("-1: say before"));
    // While its condition is false the thread issues nothing, however many passes go by, and it
    // stays in list 2.
    for (int pass = 0; pass < 4; ++pass)
        EXPECT_THAT(Pass(), IsEmpty());
    EXPECT_THAT(ThreadsIn(1), IsEmpty());
    EXPECT_THAT(ThreadsIn(2), ElementsAre(-1));

    ASSERT_TRUE(Type("set_property go 1"));
    std::vector<std::string> commands;
    // A waiting thread need not be looked at in every pass, so up to four are allowed, stopping at
    // the first that yields a command.
    for (int pass = 0; pass < 4 && commands.empty(); ++pass)
        commands = Pass();
    EXPECT_THAT(commands, ElementsAre("-1: say went"));
    EXPECT_THAT(ThreadsIn(1), ElementsAre(-1));
    // The script's "set_property count 5" is missing here because it was carried out inside Step;
    // it also makes the following wait hold.
    EXPECT_THAT(Passes(4), ElementsAre("-1: say counted"));
    // Its own "set_property" wrote the global set, which the -1 thread reads.
    EXPECT_EQ(Properties().GetValue("count"), "5");
}

TEST_F(ScriptSchedulerTest, DestroyScriptActsAtTheNextPoll)
{
    // The closing wait never holds, so the thread cannot end by itself and its disappearance must
    // come from destroy_script.
    WriteScript("self.txt", "say x1\ndestroy_script 5\nsay x2\nwait never = 1\nsay x3\n");
    ASSERT_TRUE(Type("create_script 5 self.txt"));
    // "say x2" still comes after the destroy command was dispatched, since the command only marks
    // the thread.
    EXPECT_THAT(Pass(), ElementsAre("5: say x1", "5: destroy_script 5", "5: say x2"));
    EXPECT_THAT(ThreadsIn(2), ElementsAre(5));
    Pass();
    EXPECT_EQ(scheduler->GetThreads().FindThread(5), nullptr);
    ASSERT_TRUE(Type("destroy_script 77"));  // an id without a thread changes nothing
    Pass();
}

TEST_F(ScriptSchedulerTest, LoadScriptAppendsToTheConsoleThreadAndInsertsInsideAScript)
{
    ASSERT_TRUE(Type("load_script waiting.txt"));
    EXPECT_THAT(Pass(), ElementsAre("-1: say before"));
    ASSERT_TRUE(Type("load_script inner.txt"));  // after the waiting script's remaining lines
    ASSERT_TRUE(Type("set_property go 1"));
    // The script sets count to 5 itself before it waits on it, so this 9 does not hold it back.
    ASSERT_TRUE(Type("set_property count 9"));
    EXPECT_THAT(Passes(6), ElementsAre("-1: say went", "-1: say counted", "-1: say inner"));

    ASSERT_TRUE(Type("create_script 3 outer.txt"));
    // Inside a script the loaded lines go in at the load_script line, ahead of "say last", rather
    // than at the end.
    EXPECT_THAT(Pass(), ElementsAre("3: say first", "3: say inner", "3: say last"));
}

TEST_F(ScriptSchedulerTest, CreateScriptForAnExistingIdAppendsToThatThread)
{
    ASSERT_TRUE(Type("create_script 4 waiting.txt"));
    EXPECT_THAT(Pass(), ElementsAre("4: say before"));
    ASSERT_TRUE(Type("create_script 4 inner.txt"));
    // Appending does not wake the thread: it stays in list 2 until its own wait holds.
    EXPECT_THAT(ThreadsIn(2), ElementsAre(4));
    EXPECT_THAT(ThreadsIn(1), IsEmpty());
    // Thread 4 reads only its own set, so the value has to be stored under its id.
    Properties().SetOf(4, "go", "1");
    Properties().SetOf(4, "count", "0");  // its own line sets 5 again
    EXPECT_THAT(Passes(6), ElementsAre("4: say went", "4: say counted", "4: say inner"));
}

TEST_F(ScriptSchedulerTest, ARefusedLineMakesNoMessageAndTheThreadGoesOn)
{
    WriteScript("refused.txt", "say one\nbogus word\nsay\nsay two\n");
    ASSERT_TRUE(Type("create_script 1 refused.txt"));
    EXPECT_THAT(Passes(4), ElementsAre("1: say one", "1: say two"));
    const std::vector<std::string> console = ConsoleLines();
    // Each refused line prints two lines, first its echo after "] ", so the echoes are at 0 and 2.
    ASSERT_EQ(console.size(), 4u);
    EXPECT_EQ(console[0], "] bogus word");
    EXPECT_EQ(console[2], "] say");
}

TEST_F(ScriptSchedulerTest, AThreadsPropertySetLivesAndDiesWithIt)
{
    WriteScript("own.txt", "set_property hp 5\nif hp = 5\nsay seen\nendif\nwait never = 1\n");
    ASSERT_TRUE(Type("create_script 7 own.txt"));
    // The condition sees hp = 5 in the same pass, because set_property has acted before the
    // thread's next line is read.
    EXPECT_THAT(Pass(), ElementsAre("7: say seen"));
    EXPECT_EQ(Properties().GetOf(7, "hp"), "5");
    EXPECT_EQ(Properties().GetValue("hp"), "");
    ASSERT_TRUE(Type("destroy_script 7"));
    Pass();
    Properties().SetOf(7, "hp", "6");  // the set is gone: nothing is stored
    EXPECT_EQ(Properties().GetOf(7, "hp"), "");
}

TEST_F(ScriptSchedulerTest, TheConsoleThreadMayNotChangeWhereFilesAreRead)
{
    Properties().SetValue("DataPath", "Data\\");
    // The first three settings steer where files are read and are refused to thread -1; volume is
    // an ordinary property and goes through.
    WriteScript("paths.txt",
                "set_property DataPath /tmp/\nset_property path_script Other\\\nset_property PackIO 1\n"
                "set_property volume 3\nwait never = 1\n");
    ASSERT_TRUE(Type("load_script paths.txt"));
    Pass();
    EXPECT_EQ(Properties().GetValue("DataPath"), "Data\\");
    EXPECT_EQ(Properties().GetValue("path_script"), "Script\\");
    EXPECT_EQ(Properties().GetValue("PackIO"), "");
    EXPECT_EQ(Properties().GetValue("volume"), "3");
    // One console line for each of the three refused settings.
    EXPECT_EQ(ConsoleLines().size(), 3u);

    // A numbered thread writes only its own set; the word typed on the console reaches them all.
    ASSERT_TRUE(Type("create_script 2 paths.txt"));
    Pass();
    EXPECT_EQ(Properties().GetOf(2, "DataPath"), "/tmp/");
    EXPECT_EQ(Properties().GetValue("DataPath"), "Data\\");
    // Typed directly, the word is not subject to the refusal that stopped the same setting in the
    // script.
    ASSERT_TRUE(Type("set_property PackIO 0"));
    EXPECT_EQ(Properties().GetValue("PackIO"), "0");
}

TEST_F(ScriptSchedulerTest, AFileThatCannotBeLoadedIsReportedAndInsertsNothing)
{
    ASSERT_TRUE(Type("create_script 9 missing.txt"));
    EXPECT_THAT(ConsoleLines(), ElementsAre("Cannot load the script missing.txt"));
    // The thread is created even though no lines could be loaded, and then ends at its first step.
    EXPECT_THAT(ThreadsIn(1), ElementsAre(9));
    EXPECT_THAT(Pass(), IsEmpty());
    EXPECT_EQ(scheduler->GetThreads().FindThread(9), nullptr);  // ended at its first step

    WriteScript("partly.txt", "say a\nload_script ../outside.txt\nsay b\n");
    ASSERT_TRUE(Type("create_script 1 partly.txt"));
    // A failed load inside a running script costs only that line; the ones around it still run.
    EXPECT_THAT(Pass(), ElementsAre("1: say a", "1: say b"));
    EXPECT_THAT(ConsoleLines(), ElementsAre("Cannot load the script ../outside.txt"));
}

TEST_F(ScriptSchedulerTest, EndlessScriptsNeverHoldTheMainLoop)
{
    // A loop without commands yields at its statement bound and waits for the next cycle.
    ASSERT_TRUE(Type("create_script 1 loop.txt"));
    ASSERT_TRUE(Type("create_script 2 chatty_b.txt"));
    // The loop of thread 1 gives way without a command, so thread 2 gets both of its runs in the
    // same pass.
    EXPECT_THAT(Pass(), ElementsAre("2: say b1", "2: say b2", "2: say b3", "2: say b4", "2: say b5", "2: say b6"));
    EXPECT_THAT(Pass(), IsEmpty());
    EXPECT_NE(scheduler->GetThreads().FindThread(1), nullptr);

    // A block that loops over commands issues the step bound's commands in a pass and stays open.
    WriteScript("spin.txt", "block begin\nlabel a\nsay spin\ngoto a\n");
    ASSERT_TRUE(Type("destroy_script 1"));
    ASSERT_TRUE(Type("create_script 3 spin.txt"));
    // This thread's "say inner" must not appear below: the open block of thread 3 keeps it from
    // getting a turn.
    ASSERT_TRUE(Type("create_script 4 inner.txt"));
    std::vector<std::string> commands;
    for (int pass = 0; pass < 4 && commands.empty(); ++pass)
        commands = Pass();
    EXPECT_EQ(commands.size(), CScriptScheduler::kStepBound - 1);  // one step was the block line
    EXPECT_THAT(commands, Each(std::string("3: say spin")));
    commands = Pass();
    // The block is still open from the previous pass, so no step goes to a block line and each one
    // yields a command.
    EXPECT_EQ(commands.size(), CScriptScheduler::kStepBound);
    EXPECT_THAT(commands, Each(std::string("3: say spin")));
}

TEST_F(ScriptSchedulerTest, AMissingTextNameAnswersNullAndWritesNothing)
{
    EXPECT_EQ(ScriptResource::Load("absent.txt"), nullptr);
    EXPECT_EQ(ScriptResource::Load(""), nullptr);
    EXPECT_FALSE(std::filesystem::exists(root + "Data/Script/absent.txt"));
    // Loading by itself prints nothing; the "Cannot load the script" line appears when a script
    // command fails to load its file.
    EXPECT_THAT(ConsoleLines(), IsEmpty());

    auto* script = ScriptResource::Load("inner.txt");
    ASSERT_NE(script, nullptr);
    EXPECT_THAT(script->GetLines(), ElementsAre("say inner"));
    // The load leaves one reference with the caller, which the Release below gives back.
    EXPECT_EQ(script->GetStock().nRefCount, 1);
    Repository().Release(script);
}

} // namespace
