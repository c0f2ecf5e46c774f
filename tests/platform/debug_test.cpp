// The debug trace and the diagnostic texts reach the terminal only when the environment asks for
// them; an error that ends the program always does. A failed check traps in the test build and is
// reported once a place in the shipped program, which goes on.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/debug.h"

namespace {

// The switch as the test found it, put back when the test ends.
class TraceSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* value = std::getenv(Platform::kTraceVariable);
        m_bHad = value != nullptr;
        if (m_bHad)
            m_strValue = value;
        Platform::SetDebugOutputHook(nullptr);
    }
    void TearDown() override
    {
        if (m_bHad)
            setenv(Platform::kTraceVariable, m_strValue.c_str(), 1);
        else
            unsetenv(Platform::kTraceVariable);
    }
    // What the terminal shows of the debug output and of an error, with the switch as given (null
    // for unset).
    enum class Kind { Trace, Error, Diagnostic };
    static std::string Terminal(const char* value, Kind kind)
    {
        if (value != nullptr)
            setenv(Platform::kTraceVariable, value, 1);
        else
            unsetenv(Platform::kTraceVariable);
        ::testing::internal::CaptureStderr();
        if (kind == Kind::Error)
            Platform::ErrorOutput("the end\n");
        else if (kind == Kind::Trace)
            Platform::DebugOutput("RECEIVE ---- a packet\n");
        else
            Platform::Diagnostic("Malformed packet 00050003 (2 bytes)");
        return ::testing::internal::GetCapturedStderr();
    }

private:
    bool m_bHad = false;
    std::string m_strValue;
};

TEST_F(TraceSwitch, TheTraceShowsOnlyWhenAskedForAndAnErrorAlways)
{
    struct Case {
        const char* value;
        bool traced;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"", false}, Case{"0", false}, Case{"1", true}, Case{"yes", true}}) {
        const std::string shown = c.value != nullptr ? c.value : "(unset)";
        EXPECT_EQ(Terminal(c.value, Kind::Trace), c.traced ? "RECEIVE ---- a packet\n" : "") << shown;
        EXPECT_EQ(Platform::TraceWanted(), c.traced) << shown;
        EXPECT_EQ(Terminal(c.value, Kind::Error), "the end\n") << shown;
        // A diagnostic text comes as a line of its own.
        EXPECT_EQ(Terminal(c.value, Kind::Diagnostic), c.traced ? "Malformed packet 00050003 (2 bytes)\n" : "") << shown;
    }
}

TEST_F(TraceSwitch, AHookSeesBothWhateverTheSwitch)
{
    unsetenv(Platform::kTraceVariable);
    std::string seen;
    Platform::SetDebugOutputHook([&seen](const char* text) { seen += text; });
    Platform::DebugOutput("trace\n");
    Platform::ErrorOutput("error\n");
    Platform::SetDebugOutputHook(nullptr);
    EXPECT_EQ(seen, "trace\nerror\n");
}

// Fails the check text at one place, the caller's line being that place.
void FailAtOnePlace(const char* text) { Platform::DebugTrap(text); }
void FailAtAnotherPlace(const char* text) { Platform::DebugTrap(text); }

TEST(DebugTrapTest, TheTestBuildTrapsAtAFailedCheck)
{
    EXPECT_EQ(Platform::DebugTrapMode(), Platform::TrapMode::Trap);
    EXPECT_EXIT(
        {
            std::signal(SIGTRAP, SIG_DFL);
            Platform::DebugTrap("ms_pInstance == NULL");
            std::exit(0);
        },
        testing::KilledBySignal(SIGTRAP), "");
}

TEST(DebugTrapTest, TheShippedProgramReportsEachPlaceAndTextOnceAndGoesOn)
{
    Platform::SetDebugOutputHook(nullptr);
    Platform::SetDebugTrapMode(Platform::TrapMode::ReportOnce);
    ::testing::internal::CaptureStderr();
    for (int pass = 0; pass < 3; ++pass) {
        FailAtOnePlace("pControl != NULL");
        FailAtOnePlace("btn_turn_left");
        FailAtAnotherPlace("pControl != NULL");
    }
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    Platform::SetDebugTrapMode(Platform::TrapMode::Trap);
    EXPECT_EQ(terminal,
              "Failed check: pControl != NULL\n"
              "Failed check: btn_turn_left\n"
              "Failed check: pControl != NULL\n");
}

// A box's text broken to its width: at spaces, keeping the text's own breaks, a long word alone.
TEST(BoxTextTest, LongLinesBreakAtSpacesWithinTheColumns)
{
    struct Case {
        const char* text;
        std::size_t columns;
        const char* wrapped;
    };
    const Case cases[] = {
        {"", 10, ""},
        {"short line", 10, "short line"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"a first line\nand a second", 8, "a first\nline\nand a\nsecond"},
        {"x /a/very/long/path/data.pak is missing", 12, "x\n/a/very/long/path/data.pak\nis missing"},
        {"trailing break\n", 40, "trailing break\n"},
        {"\xEC\x97\x86\xEC\x9D\x8C \xEC\x97\x86\xEC\x9D\x8C", 6, "\xEC\x97\x86\xEC\x9D\x8C\n\xEC\x97\x86\xEC\x9D\x8C"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::WrapBoxText(c.text, c.columns), c.wrapped) << c.text;
}

} // namespace

namespace {

// The leak checker comes with AddressSanitizer.
#if defined(TALMIRE_ADDRESS_SANITIZER)
// Loses a block: once this returns, nothing points at it.
[[gnu::noinline]] void LoseABlock()
{
    int* volatile lost = new int[64];
    lost[0] = 1;
    lost = nullptr;
}

TEST(LeakCheckTest, ABlockTheProgramLosesEndsTheRunWithAReport)
{
    EXPECT_EXIT(
        {
            LoseABlock();
            Platform::CheckLeaksWhileLibrariesAreLoaded();
            std::_Exit(0);
        },
        testing::ExitedWithCode(1), "LeakSanitizer: detected memory leaks");
}
#endif

TEST(LeakCheckTest, AProgramThatLosesNothingGoesOn)
{
    EXPECT_EXIT(
        {
            Platform::CheckLeaksWhileLibrariesAreLoaded();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
