/*
 * Checks the process services: random numbers, clock, module path, font registry, child processes
 * and stop signals. The clock and path tests set their values on `backend`, so they can expect
 * exact numbers. The child tests run real shell scripts: ChildScript writes one, StartChild
 * launches it and AwaitEnd polls until it is no longer running. The poll that reports the end also
 * uses it up, so the status must be kept from that call.
 */
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "platform/process.h"
#include "platform_fixture.h"

namespace {

using ProcessTest = PlatformTest;

TEST_F(ProcessTest, RandomFollowsTheSequenceSharedWithTheServer)
{
    Platform::Srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(Platform::Rand(), value);
    // Seeding again with the same value restarts the sequence from its first number.
    Platform::Srand(1);
    EXPECT_EQ(Platform::Rand(), 41);
    for (int i = 0; i < 1000; ++i) {
        const int value = Platform::Rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, Platform::RAND_MAX_VALUE);
    }
}

TEST_F(ProcessTest, MillisecondsWrapAtThirtyTwoBits)
{
    backend->SetTime(0xFFFFFFFFu);
    EXPECT_EQ(Platform::Milliseconds(), 0xFFFFFFFFu);
    // The clock goes on to 0x100000001 ms. The 32-bit reading keeps the low part, 1, while the
    // nanoseconds are made from the full count.
    backend->Advance(2);
    EXPECT_EQ(Platform::Milliseconds(), 1u);
    EXPECT_EQ(Platform::Nanoseconds(), (0x100000001ull) * 1000000ull);
}

TEST_F(ProcessTest, SleepingInMemoryLetsTheClockRunAndTheLocalTimeIsSet)
{
    backend->SetTime(100);
    // The sleep moves the back end's clock by exactly its length, 100 + 250, so equality can be
    // checked.
    Platform::Sleep(250);
    EXPECT_EQ(Platform::Milliseconds(), 350u);
    backend->SetLocalTime(Platform::LocalTime{2025, 12, 3, 31, 23, 59, 58, 999});
    // The day of the month is the fourth field, 31, not the 3 before it.
    EXPECT_EQ(Platform::GetLocalTime().day, 31);
    EXPECT_EQ(Platform::GetLocalTime().milliseconds, 999);
}

TEST_F(ProcessTest, ModulePathIsTheExecutableUnlessSet)
{
    EXPECT_NE(Platform::ModulePath().find("test_platform"), std::string::npos);
    backend->SetModulePath("/game/bin/talmire");
    EXPECT_EQ(Platform::ModulePath(), "/game/bin/talmire");
}

TEST_F(ProcessTest, FontRegistryKeepsOnlyExistingFiles)
{
    const std::string path = testing::TempDir() + "font_registry_test.eru";
    EXPECT_EQ(Platform::AddFontResource(path.c_str()), 0);
    EXPECT_TRUE(Platform::RegisteredFonts().empty());

    // An empty file is enough, since registering it depends here on its existence, not its
    // contents.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(Platform::AddFontResource(path.c_str()), 1);
    EXPECT_EQ(Platform::RegisteredFonts(), std::vector<std::string>{path});
    EXPECT_TRUE(Platform::RemoveFontResource(path.c_str()));
    EXPECT_FALSE(Platform::RemoveFontResource(path.c_str()));
    EXPECT_TRUE(Platform::RegisteredFonts().empty());
    std::remove(path.c_str());
}

// A script of the test's own that the child runs; removed by the test.
std::string ChildScript(const std::string& name, const std::string& body)
{
    const std::string path = testing::TempDir() + name;
    {
        // The inner block closes the stream before the script is started. Its text might otherwise
        // still be in the buffer, and a file open for writing can be refused for execution.
        std::ofstream out(path);
        out << "#!/bin/sh\n" << body << "\n";
    }
    EXPECT_EQ(chmod(path.c_str(), 0755), 0);
    return path;
}

// Looks at the child until it has ended, for at most ten seconds.
Platform::ChildStatus AwaitEnd(Platform::ChildProcess child)
{
    Platform::ChildStatus status;
    // 2000 looks with 5 ms between them make the ten seconds. A child that outlives them is
    // returned as Running, which then fails the caller's check.
    for (int look = 0; look < 2000; ++look) {
        status = Platform::PollChild(child);
        if (status.state != Platform::ChildState::Running)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
}

TEST_F(ProcessTest, AChildIsWatchedWithoutWaitingAndItsEndIsToldOnce)
{
    const std::string script = ChildScript("child_exit.sh", "exit \"$1\"");
    // The list ends with a null pointer. The first entry is the program's name, so "3" reaches the
    // script as $1.
    const char* const argv[] = {"child", "3", nullptr};
    const Platform::ChildProcess child = Platform::StartChild(script.c_str(), argv);
    ASSERT_GT(child, 0);
    const Platform::ChildStatus status = AwaitEnd(child);
    EXPECT_EQ(status.state, Platform::ChildState::Exited);
    EXPECT_EQ(status.code, 3) << "the child's own exit status";
    EXPECT_EQ(Platform::PollChild(child).state, Platform::ChildState::Unknown) << "reaped";

    int error = 0;
    // A failed start returns 0, which is no child, and gives the reason through the optional error
    // argument.
    EXPECT_EQ(Platform::StartChild("/nonexistent/child", argv, &error), 0);
    EXPECT_NE(error, 0);
    EXPECT_EQ(Platform::PollChild(0).state, Platform::ChildState::Unknown);
    std::remove(script.c_str());
}

TEST_F(ProcessTest, AChildAskedToEndEndsByTheSignal)
{
    // exec replaces the shell with sleep, so the signal reaches sleep itself; otherwise the shell
    // could end and leave sleep running.
    const std::string script = ChildScript("child_sleep.sh", "exec sleep 30");
    const char* const argv[] = {"child", nullptr};
    const Platform::ChildProcess child = Platform::StartChild(script.c_str(), argv);
    ASSERT_GT(child, 0);
    EXPECT_EQ(Platform::PollChild(child).state, Platform::ChildState::Running);
    ASSERT_TRUE(Platform::SignalChild(child));
    const Platform::ChildStatus status = AwaitEnd(child);
    EXPECT_EQ(status.state, Platform::ChildState::Signalled);
    EXPECT_EQ(status.code, SIGTERM);
    EXPECT_FALSE(Platform::SignalChild(0));
    std::remove(script.c_str());
}

TEST_F(ProcessTest, StopSignalsAreCountedInsteadOfEndingTheProcess)
{
    // This has to come before the raises, because the default action of both signals ends the
    // process.
    Platform::CountStopSignals();
    // The checks use the difference, so signals counted earlier in the same process do no harm.
    const int before = Platform::StopSignalCount();
    std::raise(SIGTERM);
    std::raise(SIGINT);
    EXPECT_EQ(Platform::StopSignalCount(), before + 2);
}

} // namespace
