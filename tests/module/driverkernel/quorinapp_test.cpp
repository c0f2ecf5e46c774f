/*
 * Runs the whole application, once through to a normal end or a failed start, and then into
 * crashes. The first tests call RunApplication in the test process and read the order of teardown
 * from a shared log. The crash tests run it in a child process that dies from a memory fault, and
 * the parent then looks for the files left behind: the dump, the gamma mark and the arguments
 * passed to the reporter. Makers and processes take no arguments, so the log and the crash folder
 * reach them through globals that each test sets first.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "kernel_parts.h"
#include "memory_fault.h"
#include "module/controller/process.h"
#include "module/driverkernel/quorinapp.h"
#include "module/renderer/gamma.h"
#include "platform/process.h"
#include "platform_fixture.h"

namespace {

// Points to a vector local to the running test, so it is set before the run and cleared at its
// end.
std::vector<std::string>* g_log = nullptr;

// The program's main loop with a record of when it goes.
class LoggedProcess final : public Framework::Controller::Process::Provider {
public:
    ~LoggedProcess() override
    {
        // The text records whether the kernel still existed at this moment, which is how the order
        // of teardown is checked.
        g_log->push_back(IDriverKernel::ms_pInstance != nullptr ? "~process (kernel alive)" : "~process");
    }
};

Framework::Controller::IProcess* MakeLoggedProcess() { return new LoggedProcess(); }

// The application runs as if installed in a scratch root, so that the files it writes stay there.
class QuorinAppTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // The process id keeps test runs that go on at the same time out of each other's folders.
        root = testing::TempDir() + "quorinapp_root_" + std::to_string(getpid()) + "/";
        mkdir(root.c_str(), 0755);
        mkdir((root + "bin").c_str(), 0755);
        LayOutBareData(root);
        backend->SetModulePath(root + "bin/talmire");
    }
    void TearDown() override
    {
        // With an error code passed in, a failed clean-up is ignored and does not throw.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        PlatformTest::TearDown();
    }

    std::string root;
};

TEST_F(QuorinAppTest, CloseRequestEndsTheRunAndTearsDownProcessBeforeKernel)
{
    std::vector<std::string> log;
    g_log = &log;
    RecordingParts parts(log);
    // Must come before the raise: without the handler SIGTERM would end the test program itself.
    Platform::InstallCloseSignals();
    std::raise(SIGTERM);  // reaches the main window once it exists
    EXPECT_EQ(RunApplication(0, &parts, MakeLoggedProcess), 0);
    // Gives SIGTERM its default action back for the tests that follow.
    std::signal(SIGTERM, SIG_DFL);

    auto process = std::find(log.begin(), log.end(), "~process (kernel alive)");
    auto kernelParts = std::find(log.begin(), log.end(), "~option table");
    ASSERT_NE(process, log.end());
    EXPECT_LT(process, kernelParts);
    EXPECT_EQ(IDriverKernel::ms_pInstance, nullptr);
    g_log = nullptr;
}

TEST_F(QuorinAppTest, FailedStartUpMakesNoLoopAndExitsNonZero)
{
    std::vector<std::string> log;
    g_log = &log;
    RecordingParts parts(log);
    // Without a main window start-up fails, so the run returns 1 and never calls the maker;
    // neither form of the log entry may appear.
    backend->FailWindowCreation(true);
    EXPECT_EQ(RunApplication(0, &parts, MakeLoggedProcess), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "~process"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "~process (kernel alive)"), 0);
    EXPECT_EQ(IDriverKernel::ms_pInstance, nullptr);
    g_log = nullptr;
}

// Crashes run in a child process laid out as an installation: root/bin/talmire, with the
// reporter at root/CrashReporter.exe recording its arguments.
class CrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One process may run several of these tests, so the counter is added to the process id to
        // give each its own folder.
        static int counter = 0;
        root = testing::TempDir() + "crash_root_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "/";
        mkdir(root.c_str(), 0755);
        mkdir((root + "bin").c_str(), 0755);
        LayOutBareData(root);
        const std::string reporter = root + "CrashReporter.exe";
        // The script writes the number of arguments and then each argument, all followed by a bar,
        // as in 1|0x...|. It writes to args.tmp and renames that, so args.txt appears only when
        // complete.
        std::ofstream(reporter) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << root << "args.tmp'\nmv '" << root
                                << "args.tmp' '" << root << "args.txt'\n";
        chmod(reporter.c_str(), 0755);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::string Read(const std::string& name, int waitMs)
    {
        // Tries every 20 ms until the file opens or the wait is used up; a wait of 0 tries once.
        // The reporter is a process of its own and may finish after the crashed one has died.
        for (int waited = 0; waited <= waitMs; waited += 20) {
            std::ifstream in(root + name);
            if (in) {
                std::stringstream text;
                text << in.rdbuf();
                return text.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "(missing)";
    }

    std::string root;
};

// A gamma unit that leaves a mark when asked to restore the ramp.
class MarkingGamma final : public Framework::Renderer::IGamma {
public:
    explicit MarkingGamma(std::string path) : m_path(std::move(path)) { Register(this); }
    ~MarkingGamma() override { Unregister(); }
    void Begin(bool, float) override {}
    void Apply(float) override {}
    bool Restore() override
    {
        // The file stays empty; that it exists is the mark.
        const int fd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            close(fd);
        return true;
    }

private:
    std::string m_path;
};

std::string g_crashRoot;

class FaultingProcess final : public Framework::Controller::Process::Provider {
public:
    void Run() override
    {
        // Not deleted, so that it is still registered when the fault comes.
        new MarkingGamma(g_crashRoot + "gamma.txt");
        MemoryFault();
    }
};

class FaultOnTeardownProcess final : public Framework::Controller::Process::Provider {
public:
    // Returns at once, so the fault comes in the destructor, after the loop has ended.
    void Run() override {}
    ~FaultOnTeardownProcess() override { MemoryFault(); }
};

// Meant for the child process of EXPECT_EXIT: it changes process-wide settings and does not
// return.
void RunInstalled(CQuorinApp::ProcessMaker makeProcess)
{
    // Both limits are zero, so the deliberate crash leaves no core file.
    const rlimit noCore{};
    setrlimit(RLIMIT_CORE, &noCore);
    Platform::InstallMemoryBackend().SetModulePath(g_crashRoot + "bin/talmire");
    // An empty hook, so that no message box can hold up the child.
    Platform::SetMessageBoxHook([](const char*, const char*) {});
    InstallCrashGuard();
    RunApplication(0, nullptr, makeProcess);
    // Exit code 3 does not match the expected SIGSEGV, so a fault that fails to happen fails the
    // test.
    std::_Exit(3);  // not reached
}

TEST_F(CrashTest, FaultDuringTheLoopWritesTheDumpAndStartsTheReporter)
{
    g_crashRoot = root;
    // The lambda spells out its return type, as it would otherwise return a FaultingProcess
    // pointer and not fit the maker type.
    EXPECT_EXIT(RunInstalled([]() -> Framework::Controller::IProcess* { return new FaultingProcess(); }),
                testing::KilledBySignal(SIGSEGV), "");
    // No wait is needed: the child has ended by now, and it wrote the dump itself before dying.
    EXPECT_NE(Read("bin/userdump.dmp", 0).find("signal 11"), std::string::npos);
    EXPECT_NE(Read("gamma.txt", 0), "(missing)");
    EXPECT_THAT(Read("args.txt", 5000), testing::MatchesRegex("1\\|0x[0-9a-f]{8,16}\\|"));
}

TEST_F(CrashTest, FaultAfterTheLoopWritesTheDumpButStartsNoReporter)
{
    g_crashRoot = root;
    EXPECT_EXIT(RunInstalled([]() -> Framework::Controller::IProcess* { return new FaultOnTeardownProcess(); }),
                testing::KilledBySignal(SIGSEGV), "");
    EXPECT_NE(Read("bin/userdump.dmp", 0).find("signal 11"), std::string::npos);
    // Waits 300 ms so that a reporter started by mistake would have time to show itself.
    EXPECT_EQ(Read("args.txt", 300), "(missing)");
}

TEST_F(CrashTest, ASecondCrashOverwritesTheDump)
{
    g_crashRoot = root;
    // An old dump much longer than a new one: had it not been cut to nothing first, its tail of x
    // would remain after the new text.
    std::ofstream(root + "bin/userdump.dmp") << std::string(100000, 'x');
    EXPECT_EXIT(RunInstalled([]() -> Framework::Controller::IProcess* { return new FaultOnTeardownProcess(); }),
                testing::KilledBySignal(SIGSEGV), "");
    const std::string dump = Read("bin/userdump.dmp", 0);
    EXPECT_EQ(dump.find("xxxx"), std::string::npos);
    EXPECT_LT(dump.size(), 100000u);
}

} // namespace
