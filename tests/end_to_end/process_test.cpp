// The installed demo as a process: the root's bin/talmire-demo starts the root's real client under
// SDL's offscreen video and dummy audio drivers; the test reads the ports the demo logs, finds them
// in the server lists, logs in straight to the login port, and ends both with SIGTERM. The client's
// crash handler ends it by the fault's signal after writing its dump; a clean end is status 0, no
// dump in the root and no failed assertion in the log.

#include <gmock/gmock.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "direct_login.h"
#include "end_to_end.h"
#include "module/network/packet.h"
#include "module/system/util/util.h"
#include "platform/process.h"
#include "platform/socket_backend.h"
#include "platform_fixture.h"
#include "tools/demo/root.h"

namespace {

namespace fs = std::filesystem;
using EndToEnd::FileText;

// The port of the list's first data row, when it names 127.0.0.1; 0 otherwise.
int PortOf(const std::string& list)
{
    const std::string text = FileText(list);
    const std::size_t row = text.find('\n') + 1;
    std::vector<std::string> cells;
    Util::Split(text.substr(row, text.find('\n', row) - row), cells, ",");
    return cells.size() >= 4 && cells[2] == "127.0.0.1" ? std::atoi(cells[3].c_str()) : 0;
}

// Whether the process maps a library whose path holds the text.
bool Maps(int process, const std::string& library)
{
    return FileText("/proc/" + std::to_string(process) + "/maps").find(library) != std::string::npos;
}

// The first child of the process; 0 when none.
int ChildOf(int process)
{
    const std::string id = std::to_string(process);
    return std::atoi(FileText("/proc/" + id + "/task/" + id + "/children").c_str());
}

class InstalledDemoTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        m_Root = EndToEnd::InstalledRoot("bin/talmire-demo");
        if (m_Root.empty())
            GTEST_FAIL() << EndToEnd::NoRootMessage("bin/talmire-demo");
        m_Log = m_Root + "../demo.log";
        fs::remove(m_Log);
        m_Dump = m_Root + "bin/userdump.dmp";
        fs::remove(m_Dump);
    }
    void TearDown() override
    {
        if (m_Demo != 0 && Platform::PollChild(m_Demo).state == Platform::ChildState::Running) {
            Platform::SignalChild(m_Demo, true);
            Await();
        }
        PlatformTest::TearDown();
    }

    Platform::ChildStatus Await()
    {
        Platform::ChildStatus status;
        EndToEnd::Within(60, [&] {
            status = Platform::PollChild(m_Demo);
            return status.state != Platform::ChildState::Running;
        });
        m_Demo = 0;
        return status;
    }

    std::string m_Root;
    std::string m_Log;
    std::string m_Dump;  // where the client's crash handler writes
    Platform::ChildProcess m_Demo = 0;
};

TEST_F(InstalledDemoTest, TheDemoRunsTheInstalledClientOnItsPortsAndBothEndOnSigterm)
{
    // The demo's standard error goes to a file of the test's; the drivers come from the test's
    // environment. The GL driver's libraries are unloaded before a child's leak check, which can
    // then not tell their allocations from the program's: the children run without it (the
    // in-process walk checks the program's leaks).
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    const std::string demo = m_Root + "bin/talmire-demo";
    const char* const argv[] = {"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", demo.c_str(), m_Log.c_str(), nullptr};
    m_Demo = Platform::StartChild("/bin/sh", argv);
    ASSERT_NE(m_Demo, 0);

    // The ports the demo logs are those of the lists.
    const std::regex ports("login server on 127\\.0\\.0\\.1:([0-9]+), game server on 127\\.0\\.0\\.1:([0-9]+)");
    std::smatch found;
    std::string log;
    ASSERT_TRUE(EndToEnd::Within(30, [&] {
        log = FileText(m_Log);
        return std::regex_search(log, found, ports);
    })) << log;
    const int loginPort = std::stoi(found[1]);
    const int gamePort = std::stoi(found[2]);
    EXPECT_EQ(PortOf(m_Root + Demo::kLoginList), loginPort);
    EXPECT_EQ(PortOf(m_Root + Demo::kChannelList), gamePort);

    // A direct login to the login port gets result 0.
    Platform::InstallSocketBackend(Platform::CreateNativeSocketBackend());
    const std::vector<Network::PacketBuffer> answers =
        DirectLogin::Login(static_cast<std::uint16_t>(loginPort), Demo::SessionKeyOf(m_Root));
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(Network::PacketHeader::GetOpcode(answers[0]), 0x03000001u);
    EXPECT_EQ(Network::GetU32(answers[0], 20), 0u);

    // Once the client draws (its GL driver is loaded), SIGTERM ends the client, then the demo,
    // both with status 0.
    int client = 0;
    ASSERT_TRUE(EndToEnd::Within(30, [&] {
        client = ChildOf(m_Demo);
        return client != 0 && Maps(client, "_dri.so");
    })) << "the client never loaded its GL driver";
    ASSERT_TRUE(Platform::SignalChild(m_Demo));
    const Platform::ChildStatus status = Await();
    EXPECT_EQ(status.state, Platform::ChildState::Exited);
    EXPECT_EQ(status.code, 0) << FileText(m_Log);
    const std::string ended = FileText(m_Log);
    EXPECT_THAT(ended, testing::HasSubstr("the client ended with status 0"));
    EXPECT_THAT(ended, testing::Not(testing::HasSubstr("Assertion"))) << "an assertion failed on the way out";
    EXPECT_FALSE(fs::exists(m_Dump)) << "the client crashed on the way out:\n" << FileText(m_Dump);
}

} // namespace
