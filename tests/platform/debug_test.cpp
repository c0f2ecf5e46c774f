// The debug trace reaches the terminal only when the environment asks for it; an error that ends
// the program always does.

#include <gtest/gtest.h>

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
    static std::string Terminal(const char* value, bool error)
    {
        if (value != nullptr)
            setenv(Platform::kTraceVariable, value, 1);
        else
            unsetenv(Platform::kTraceVariable);
        ::testing::internal::CaptureStderr();
        if (error)
            Platform::ErrorOutput("the end\n");
        else
            Platform::DebugOutput("RECEIVE ---- a packet\n");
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
        EXPECT_EQ(Terminal(c.value, false), c.traced ? "RECEIVE ---- a packet\n" : "") << shown;
        EXPECT_EQ(Platform::TraceWanted(), c.traced) << shown;
        EXPECT_EQ(Terminal(c.value, true), "the end\n") << shown;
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

} // namespace
