// The installed client as a process, over copies of the root damaged on purpose (a pack missing or
// cut, noise in its index or contents, no property file) and on a display of its own (xvfb-run)
// where a box or the window system is what is looked at. The client writes
// each box's text to standard error before it shows the box; the test reads that, never the time.
// The test process takes in the orphans of its descendants (a child subreaper), so that a process
// of the client that outlives the client comes to it, alive or ended, and is seen.

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "end_to_end.h"
#include "platform/debug.h"
#include "platform/process.h"
#include "platform_fixture.h"

namespace InstalledClientSteps {

namespace {

namespace fs = std::filesystem;
using EndToEnd::FileText;

// The screen of the display the client gets.
constexpr const char* kScreen = "-screen 0 1024x768x24 -nolisten tcp";

// The ids of the process's children.
std::vector<int> ChildrenOf(int process)
{
    std::vector<int> children;
    std::istringstream text(FileText("/proc/" + std::to_string(process) + "/task/" + std::to_string(process) + "/children"));
    for (int child = 0; text >> child;)
        children.push_back(child);
    return children;
}

// The process's name (its comm); empty when it is gone.
std::string NameOf(int process)
{
    std::string comm = FileText("/proc/" + std::to_string(process) + "/comm");
    if (!comm.empty() && comm.back() == '\n')
        comm.pop_back();
    return comm;
}

// The ids of this process's children, those of every thread, ended ones not yet reaped too.
std::vector<int> OwnChildren()
{
    std::vector<int> children;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task")) {
        std::istringstream text(FileText(task.path().string() + "/children"));
        for (int child = 0; text >> child;)
            children.push_back(child);
    }
    return children;
}

// The first process below the given one whose name is the given one; 0 when none.
int DescendantNamed(int process, const std::string& name)
{
    for (int child : ChildrenOf(process)) {
        if (NameOf(child) == name)
            return child;
        if (const int below = DescendantNamed(child, name); below != 0)
            return below;
    }
    return 0;
}

class InstalledClientTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0) << "this process cannot take in orphans";
        const std::string installed = EndToEnd::InstalledRoot("bin/talmire");
        if (installed.empty())
            GTEST_FAIL() << EndToEnd::NoRootMessage("bin/talmire");
        m_Root = EndToEnd::CopyOfRoot(installed, "installed-client");
        ASSERT_FALSE(m_Root.empty());
        // The programs find their root by their own place: this copy's, not the installed one's.
        for (const char* program : {"bin/talmire", "bin/talmire-demo"}) {
            fs::remove(m_Root + program);
            fs::copy_file(installed + program, m_Root + program);
        }
        m_Log = m_Root + "stderr.txt";
        // Only what the program carries decides what its leak check counts.
        ::unsetenv("LSAN_OPTIONS");
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override
    {
        if (m_Child != 0 && Platform::PollChild(m_Child).state == Platform::ChildState::Running) {
            // A client still running below the demo goes first: the demo's sudden end would
            // leave it behind.
            if (const int client = DescendantNamed(m_Child, "talmire"); client != 0)
                ::kill(client, SIGKILL);
            Platform::SignalChild(m_Child, true);
            Await(60);
        }
        ReapOrphans();
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        EndToEnd::RemoveRootCopy(m_Root);
        PlatformTest::TearDown();
    }

    // Starts the root's program with its standard error in the log, on a display of its own when
    // asked (SDL's X11 driver on xvfb-run), else with no display at all (SDL's offscreen driver).
    void Start(const std::string& program, bool onDisplay)
    {
        const std::string path = m_Root + program;
        fs::remove(m_Log);  // what an earlier start wrote is not read as this one's
        if (onDisplay) {
            ::setenv("SDL_VIDEODRIVER", "x11", 1);
            const char* const argv[] = {"xvfb-run", "-a", "-s", kScreen, "/bin/sh", "-c", "exec \"$0\" 2>\"$1\"",
                                        path.c_str(), m_Log.c_str(), nullptr};
            m_Child = Platform::StartChild("/usr/bin/xvfb-run", argv);
        } else {
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            ::unsetenv("DISPLAY");
            const char* const argv[] = {"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", path.c_str(), m_Log.c_str(), nullptr};
            m_Child = Platform::StartChild("/bin/sh", argv);
        }
        ASSERT_NE(m_Child, 0);
    }

    // The child's end, when it comes within the seconds.
    Platform::ChildStatus Await(int seconds)
    {
        Platform::ChildStatus status;
        EndToEnd::Within(seconds, [&] {
            status = Platform::PollChild(m_Child);
            return status.state != Platform::ChildState::Running;
        });
        if (status.state != Platform::ChildState::Running)
            m_Child = 0;
        return status;
    }
    // The client process below the child, once it runs.
    int Client()
    {
        int client = 0;
        EndToEnd::Within(60, [&] {
            client = DescendantNamed(m_Child, "talmire");
            return client != 0;
        });
        return client;
    }

    // The processes of the client that stay after it: those of its name that came to this process
    // as orphans (alive or ended), each as its id and state ("Z" for ended).
    static std::vector<std::string> ClientProcessesLeft()
    {
        std::vector<std::string> left;
        for (int orphan : OwnChildren()) {
            if (NameOf(orphan) != "talmire")
                continue;
            const std::string stat = FileText("/proc/" + std::to_string(orphan) + "/stat");
            const std::size_t name = stat.rfind(") ");
            left.push_back(std::to_string(orphan) + " " + (name == std::string::npos ? "?" : stat.substr(name + 2, 1)));
        }
        return left;
    }
    // Ends and reaps the orphans that came to this process (the display server that xvfb-run told to
    // end, a client's process that stayed).
    void ReapOrphans()
    {
        for (int orphan : OwnChildren()) {
            if (orphan == m_Child)
                continue;
            ::kill(orphan, SIGKILL);
            ::waitpid(orphan, nullptr, 0);
        }
    }

    std::string m_Root;
    std::string m_Log;
    Platform::ChildProcess m_Child = 0;
};

TEST_F(InstalledClientTest, OnADisplayACleanEndOnSigtermIsStatusZeroWithTheLeakCheckOn)
{
    Start("bin/talmire", true);
    const int client = Client();
    ASSERT_NE(client, 0);
    // Once it draws, its window system and GL driver are loaded.
    ASSERT_TRUE(EndToEnd::Within(120, [&] {
        return FileText("/proc/" + std::to_string(client) + "/maps").find("_dri.so") != std::string::npos;
    })) << "the client never loaded its GL driver:\n" << FileText(m_Log);
    ASSERT_EQ(::kill(client, SIGTERM), 0);
    const Platform::ChildStatus status = Await(120);
    EXPECT_EQ(status.state, Platform::ChildState::Exited);
    EXPECT_EQ(status.code, 0) << FileText(m_Log);
    EXPECT_THAT(FileText(m_Log), testing::Not(testing::HasSubstr("LeakSanitizer")));
    EXPECT_THAT(ClientProcessesLeft(), testing::IsEmpty());
}

// A close signal, or a crash, while a box waits for its button ends the client at once by that
// signal; the box's own process (the display library shows the box from a child) ends with it.
TEST_F(InstalledClientTest, ASignalEndsTheClientWhileItsBoxWaitsAndTheBoxGoesWithIt)
{
    const int signals[] = {SIGTERM, SIGINT, SIGSEGV};
    std::ofstream(m_Root + "bin/option.txt", std::ios::binary | std::ios::trunc) << "display 99999 -5 abc\r\nmode false\r\n";
    for (const int signal : signals) {
        SCOPED_TRACE(::strsignal(signal));
        Start("bin/talmire", true);
        ASSERT_TRUE(EndToEnd::Within(120, [&] { return FileText(m_Log).find("bin/option.txt, line 1") != std::string::npos; }))
            << FileText(m_Log);
        const int client = Client();
        ASSERT_NE(client, 0);
        ASSERT_TRUE(EndToEnd::Within(60, [&] { return DescendantNamed(client, "talmire") != 0; })) << "no process shows the box";
        ASSERT_EQ(::kill(client, signal), 0);
        const Platform::ChildStatus status = Await(60);
        ASSERT_NE(status.state, Platform::ChildState::Running) << "the box held the client past the signal";
        EXPECT_EQ(status.state, Platform::ChildState::Exited);
        EXPECT_EQ(status.code, 128 + signal) << FileText(m_Log);
        EXPECT_THAT(ClientProcessesLeft(), testing::IsEmpty()) << "the box stayed after the client";
        ReapOrphans();
    }
}

TEST_F(InstalledClientTest, WithoutItsPackOrPropertyFileTheClientSaysWhichFileAndTheDemoEndsWithItsStatus)
{
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string said;
    };
    const std::string unreadPack = "Fatal Error: The game data cannot be read: " + m_Root;
    const Case cases[] = {
        {"the contents deleted", [&] { fs::remove(m_Root + "data/data.pak"); }, unreadPack + "data/data.pak is missing"},
        {"the contents cut to 5 MB", [&] { fs::resize_file(m_Root + "data/data.pak", 5u << 20); },
         unreadPack + "data/data.pak is damaged"},
        {"the index of noise",
         [&] { ASSERT_TRUE(EndToEnd::OverwriteWithNoise(m_Root + "data/data.hd", 0, fs::file_size(m_Root + "data/data.hd"))); },
         unreadPack + "data/data.hd is damaged"},
        // The property file names the data's folders; the program has none of its own.
        {"no property file", [&] { fs::remove(m_Root + "Data/quorin.txt"); },
         "Fatal Error: " + m_Root + "Data/quorin.txt is missing or cannot be read: the game cannot run without it."},
    };
    const std::string installed = EndToEnd::InstalledRoot("bin/talmire");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* file : {"data/data.pak", "data/data.hd", "Data/quorin.txt"})
            fs::copy_file(installed + file, m_Root + file, fs::copy_options::overwrite_existing);
        c.damage();
        Start("bin/talmire-demo", false);
        const Platform::ChildStatus status = Await(120);
        ASSERT_NE(status.state, Platform::ChildState::Running) << "the demo still runs:\n" << FileText(m_Log);
        EXPECT_EQ(status.state, Platform::ChildState::Exited);
        EXPECT_EQ(status.code, 1);
        const std::string log = FileText(m_Log);
        EXPECT_THAT(log, testing::HasSubstr(c.said));
        EXPECT_THAT(log, testing::HasSubstr("the client ended with status 1"));
        // Nothing of the game was started: none of its files was looked for.
        EXPECT_THAT(log, testing::Not(testing::HasSubstr("Effect files")));
    }
}

TEST_F(InstalledClientTest, NoiseOverTheMiddleOfThePackIsNamedFileByFileAndTheClientGoesOn)
{
    // The index stays whole; the middle third of the contents is noise, which holds the fade
    // scripts that the start-up logo runs.
    const std::uint64_t size = fs::file_size(m_Root + "data/data.pak");
    ASSERT_TRUE(EndToEnd::OverwriteWithNoise(m_Root + "data/data.pak", size / 3, size / 3 * 2));
    // The trace tells when the login scene takes the logo's place. Without a display the GL
    // driver's libraries are unloaded before the client's leak check, which can then not tell
    // their allocations from the program's: the client runs without it (the walks check the
    // program's leaks).
    ::setenv(Platform::kTraceVariable, "1", 1);
    const std::string sanitizer = std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS") : "";
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    Start("bin/talmire-demo", false);
    ::unsetenv(Platform::kTraceVariable);
    ::setenv("ASAN_OPTIONS", sanitizer.c_str(), 1);
    const std::string damaged = " in " + m_Root + "data/data.pak is damaged: it holds no usable fade line.";
    // The logo fades in and, its time over, out, each without its script: both are named and the
    // client goes on past the logo to the login.
    const std::string fadeOut = "Data/Producer/SceneFadeOut.txt" + damaged;
    const std::string login = "SELECTSCENECMD - SceneLogin Start";
    ASSERT_TRUE(EndToEnd::Within(120, [&] {
        const std::string log = FileText(m_Log);
        return log.find(fadeOut) != std::string::npos && log.find(login, log.find(fadeOut)) != std::string::npos;
    })) << FileText(m_Log);
    const int client = Client();
    ASSERT_NE(client, 0);
    ASSERT_EQ(::kill(client, SIGTERM), 0);
    const Platform::ChildStatus status = Await(120);
    ASSERT_NE(status.state, Platform::ChildState::Running);
    EXPECT_EQ(status.state, Platform::ChildState::Exited);
    EXPECT_EQ(status.code, 0) << FileText(m_Log);
    const std::string log = FileText(m_Log);
    EXPECT_THAT(log, testing::HasSubstr("Talmire: Data/Producer/SceneFadeIn.txt" + damaged));
    EXPECT_EQ(log.find("SceneFadeIn.txt" + damaged), log.rfind("SceneFadeIn.txt" + damaged)) << "named once";
}

} // namespace

} // namespace InstalledClientSteps
