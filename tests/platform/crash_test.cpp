/*
 * Checks crash reporting from its parts up to whole process deaths: number formatting into caller
 * buffers, the dump file, starting a program, and the installed filter. Tests that crash or
 * install a filter do so in a child process through EXPECT_EXIT, so the test runner keeps its own
 * signal handling. Results come back through files in the test folder or through the child's exit
 * code or signal. The files are removed at the end of each test.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "memory_fault.h"
#include "platform/crash.h"
#include "platform/filesystem.h"
#include "platform_fixture.h"

namespace {

// A file that cannot be opened gives an empty string, so a missing result shows up as a failed
// comparison in the caller.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CrashTest, AddressesKeepAtLeastEightLowerCaseDigits)
{
    struct Case {
        std::uintptr_t address;
        const char* text;
    };
    const Case cases[] = {
        {0, "0x00000000"},
        {0xABCDEF, "0x00abcdef"},
        {0xDEADBEEF, "0xdeadbeef"},
        {0x7FFF12345678ull, "0x7fff12345678"},
        {~std::uintptr_t{0}, "0xffffffffffffffff"},
    };
    for (const Case& c : cases) {
        // Room for "0x", sixteen digits and the terminating null, which the all-ones address fills
        // exactly.
        char buffer[19];
        Platform::FormatAddress(buffer, c.address);
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST(CrashTest, DecimalsRunFromTheLeastToTheGreatestLong)
{
    struct Case {
        long value;
        const char* text;
    };
    // The least long is the hard case: its magnitude does not fit in a long, so simply negating it
    // would overflow.
    const Case cases[] = {
        {0, "0"}, {7, "7"}, {15, "15"}, {-11, "-11"}, {std::numeric_limits<long>::max(), "9223372036854775807"},
        {std::numeric_limits<long>::min(), "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        // A sign, nineteen digits and the terminating null.
        char buffer[21];
        Platform::FormatDecimal(buffer, c.value);
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST(CrashTest, DumpNamesTheSignalTheAddressesAndTheStack)
{
    const std::string path = testing::TempDir() + "crash_dump_test.dmp";
    {
        std::ofstream old(path);
        old << "an earlier dump that is much longer than the new one will be, to see it replaced\n";
    }
    Platform::CrashReport report;
    report.signal = SIGSEGV;
    report.instructionAddress = 0x401000;
    report.faultAddress = 0x10;
    ASSERT_TRUE(Platform::WriteCrashDump(path.c_str(), report));
    const std::string dump = ReadFile(path);
    // rfind with position 0 matches at the very start or not at all, which makes it a prefix test.
    EXPECT_EQ(dump.rfind("signal 11\ninstruction address 0x00401000\nfault address 0x00000010\n", 0), 0u) << dump;
    // Just the heading is checked, as the stack entries depend on the build.
    EXPECT_NE(dump.find("backtrace\n"), std::string::npos);
    EXPECT_EQ(dump.find("earlier"), std::string::npos);
    std::remove(path.c_str());

    EXPECT_FALSE(Platform::WriteCrashDump("/nonexistent-folder/userdump.dmp", report));
}

TEST(CrashTest, SpawnPassesTheArgumentVectorWithoutAShell)
{
    const std::string script = testing::TempDir() + "spawn_test.sh";
    const std::string output = testing::TempDir() + "spawn_test.out";
    std::remove(output.c_str());
    {
        // The inner scope closes the script before it is started; Linux refuses to execute a file
        // that is still open for writing. The script prints the argument count and then each
        // argument, every one followed by a bar.
        std::ofstream out(script);
        out << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << output << "'\n";
    }
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);

    const char* const argv[] = {"reporter", "0x1234 ; touch /tmp/never", nullptr};
    // Starts at a value that is not success, so the 0 checked below must have been written by the
    // call.
    int error = -1;
    ASSERT_TRUE(Platform::SpawnProgram(script.c_str(), argv, &error));
    EXPECT_EQ(error, 0);
    int status = 0;
    // Waits for the child to end, so its output is complete before it is read.
    wait(&status);
    // The count is 1 because the program name is not counted and the text with the semicolon
    // arrived as one argument; a shell would have split it.
    EXPECT_EQ(ReadFile(output), "1|0x1234 ; touch /tmp/never|");

    EXPECT_FALSE(Platform::SpawnProgram("/nonexistent/reporter", argv, &error));
    EXPECT_NE(error, 0);
    std::remove(script.c_str());
    std::remove(output.c_str());
}

TEST(CrashTest, AFaultEndsByItsSignalAfterTheFilter)
{
    struct Case {
        int signal;
        void (*fault)();
    };
    const Case cases[] = {
        {SIGSEGV, MemoryFault},
        {SIGABRT, [] { std::abort(); }},
        {SIGTRAP, [] { std::raise(SIGTRAP); }},
        {SIGFPE, [] { std::raise(SIGFPE); }},
    };
    // Static, so that the filter lambda can use it without a capture.
    static std::string mark;
    for (const Case& c : cases) {
        mark = testing::TempDir() + "crash_filter_mark_" + std::to_string(c.signal);
        std::remove(mark.c_str());
        // Core files are switched off in the child. The filter returns, and the process must still
        // die by the original signal; a fault that did not end it would reach _exit(0) and fail
        // the test.
        EXPECT_EXIT(
            {
                rlimit noCore{};
                setrlimit(RLIMIT_CORE, &noCore);
                Platform::InstallCrashFilter([](const Platform::CrashReport& report) {
                    Platform::WriteCrashDump(mark.c_str(), report);
                });
                c.fault();
                _exit(0);
            },
            testing::KilledBySignal(c.signal), "")
            << c.signal;
        // The newline closes the number, so a longer one with the same first digits cannot match.
        EXPECT_EQ(ReadFile(mark).rfind("signal " + std::to_string(c.signal) + "\n", 0), 0u) << c.signal;
        std::remove(mark.c_str());
    }
}

TEST(CrashTest, ABusErrorInAFileViewIsNoCrash)
{
    // The real page size puts the two reads below on different pages, so each raises its own
    // fault.
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::string path = testing::TempDir() + "crash_view_test.bin";
    std::ofstream(path, std::ios::binary) << std::string(3 * page, 'v');
    Platform::File file;
    ASSERT_TRUE(file.Open(path, Platform::FileAccess::Read, Platform::FileMode::OpenExisting, Platform::FileShare::Read));
    const std::uint8_t* view = Platform::MapView(file, 0, 3 * page);
    ASSERT_NE(view, nullptr);
    // The crash handler comes after the view, and answers its faults, the second one too.
    EXPECT_EXIT(
        {
            Platform::InstallCrashFilter([](const Platform::CrashReport&) { _exit(1); });
            ASSERT_EQ(::truncate(path.c_str(), 0), 0);
            _exit(view[page] == 0 && view[2 * page] == 0 ? 3 : 2);
        },
        testing::ExitedWithCode(3), "");
    Platform::UnmapView(view, 3 * page);
    std::remove(path.c_str());
}

} // namespace
