// The demo program as a process: a root of the test's own holds talmire-demo in bin/ beside a
// stand-in client (a shell script), and the test watches what the demo does with it.

#include <gmock/gmock.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "direct_login.h"
#include "module/network/packet.h"
#include "module/network/session/factory.h"
#include "module/system/util/util.h"
#include "platform/process.h"
#include "platform/socket.h"
#include "platform/socket_backend.h"
#include "platform_fixture.h"
#include "tools/demo/peer.h"

namespace {

namespace fs = std::filesystem;

// A missing file gives an empty string, since iterators over a stream that failed to open are at
// the end already. The wait for errors.txt in the trace test relies on this.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each test writes the client script with Client() first, then starts the demo, then waits for a
// file the script touches before it looks at anything. The field demo holds the running child, and
// 0 means there is none to end in TearDown.
class DemoProgramTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        const char* program = std::getenv("TALMIRE_DEMO");
        // GTEST_FAIL returns from SetUp while root is still empty. TearDown runs even then, and
        // its check for an empty root keeps it from removing anything.
        if (program == nullptr || !fs::exists(program))
            GTEST_FAIL() << "TALMIRE_DEMO (" << (program != nullptr ? program : "unset")
                         << ") names no program: run the test through ctest (ctest --preset test -R test_tools_demo)";
        // The process id keeps test processes running at the same time out of each other's root.
        // What an earlier process with the same id left behind is removed first.
        root = testing::TempDir() + "demo_program_" + std::to_string(::getpid()) + "/";
        fs::remove_all(root);
        fs::create_directories(root + "bin");
        fs::create_directories(root + "Data/share");
        std::error_code linked;
        // A hard link cannot cross file systems, so the error is taken as a code instead of an
        // exception and the program is copied in that case.
        fs::create_hard_link(program, root + "bin/talmire-demo", linked);
        if (linked)
            fs::copy_file(program, root + "bin/talmire-demo");
        std::ofstream(root + "Data/share/Loginlist.csv") << "ListGroup,Id,Address,Port\n1,1,10.9.8.7,1\n";
        std::ofstream(root + "Data/share/channellist.csv") << "ListGroup,Channel,Address,Port,Name\n1,3,10.9.8.7,2,Third\n";
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test before its Await, so the demo may still run here. It has
        // to end before its root is removed.
        if (demo != 0 && Platform::PollChild(demo).state == Platform::ChildState::Running) {
            Platform::SignalChild(demo, true);
            Await();
        }
        if (!root.empty())
            fs::remove_all(root);
        PlatformTest::TearDown();
    }

    // The stand-in client: a shell script run as bin/talmire.
    void Client(const std::string& body)
    {
        const std::string path = root + "bin/talmire";
        // The script changes to its own folder, so "started" lands in bin/ while ../go and ../term
        // lie in the root. The temporary stream closes at the end of this statement, so the script
        // is complete before it can be run.
        std::ofstream(path) << "#!/bin/sh\ncd \"$(dirname \"$0\")\"\n" << body << "\n";
        ASSERT_EQ(chmod(path.c_str(), 0755), 0);
    }
    void Start()
    {
        const std::string path = root + "bin/talmire-demo";
        const char* const argv[] = {path.c_str(), nullptr};
        demo = Platform::StartChild(path.c_str(), argv);
        ASSERT_NE(demo, 0);
    }
    // Starts the demo as a player does from a terminal, with TALMIRE_TRACE set to the value, its
    // standard error going to the file under the root.
    void StartFromATerminal(const std::string& trace, const std::string& errors)
    {
        const std::string path = root + "bin/talmire-demo";
        const std::string file = root + errors;
        // With sh -c the arguments after the command text become $0, $1 and $2: the program, the
        // trace value and the error file. The exec puts the demo in the shell's place, so the
        // child's signals and exit status are the demo's own.
        const char* const argv[] = {"/bin/sh", "-c", "TALMIRE_TRACE=\"$1\" exec \"$0\" 2>\"$2\"", path.c_str(), trace.c_str(),
                                    file.c_str(), nullptr};
        demo = Platform::StartChild("/bin/sh", argv);
        ASSERT_NE(demo, 0);
    }
    // Waits at most twenty seconds for the file to exist.
    bool AwaitFile(const std::string& name) const
    {
        for (int look = 0; look < 2000 && !fs::exists(root + name); ++look)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return fs::exists(root + name);
    }
    // Waits at most twenty seconds for the demo to end.
    Platform::ChildStatus Await()
    {
        // When the time runs out the status returned still says Running, which the tests' checks
        // for Exited report.
        Platform::ChildStatus status;
        for (int look = 0; look < 2000; ++look) {
            status = Platform::PollChild(demo);
            if (status.state != Platform::ChildState::Running)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        demo = 0;
        return status;
    }
    // The port the list's data row names.
    std::uint16_t PortOf(const std::string& list) const
    {
        const std::string text = FileText(root + list);
        const std::size_t row = text.find('\n') + 1;
        std::vector<std::string> cells;
        Util::Split(text.substr(row, text.find('\n', row) - row), cells, ",");
        // ASSERT cannot be used in a function that returns a value, so the size is checked again
        // before each cell is read, and a short row gives port 0.
        EXPECT_GE(cells.size(), 4u) << text;
        EXPECT_EQ(cells.size() >= 3 ? cells[2] : "", "127.0.0.1") << text;
        return cells.size() >= 4 ? static_cast<std::uint16_t>(std::stoi(cells[3])) : 0;
    }

    std::string root;
    Platform::ChildProcess demo = 0;
};

TEST_F(DemoProgramTest, TheDemoPointsTheListsAtItsServersAndEndsWithTheClientsStatus)
{
    // The client logs in through the list's port as the program would, then ends with 3.
    Client("touch started\nwhile [ ! -e ../go ]; do sleep 0.02; done\nexit 3");
    Start();
    // The script touches this file once it runs, so reading the lists only afterwards also
    // requires the demo to have rewritten them before starting the client.
    ASSERT_TRUE(AwaitFile("bin/started"));
    const std::uint16_t loginPort = PortOf("Data/share/Loginlist.csv");
    const std::uint16_t gamePort = PortOf("Data/share/channellist.csv");
    EXPECT_NE(loginPort, 0);
    EXPECT_NE(gamePort, 0);
    EXPECT_NE(loginPort, gamePort);
    EXPECT_THAT(FileText(root + "Data/share/channellist.csv"), testing::EndsWith(",Third\n")) << "the other cells stay";

    // A direct login to the login port is answered with result 0.
    Platform::InstallSocketBackend(Platform::CreateNativeSocketBackend());
    const std::vector<Network::PacketBuffer> answers = DirectLogin::Login(loginPort, Network::Session::InitialKey());
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(Network::PacketHeader::GetOpcode(answers[0]), 0x03000001u);
    EXPECT_EQ(Network::GetU32(answers[0], 20), 0u);

    // This ends the script's waiting loop. Until then the client stays alive, and the demo with
    // it, so the login above has a server to talk to.
    std::ofstream(root + "go") << "\n";
    const Platform::ChildStatus status = Await();
    EXPECT_EQ(status.state, Platform::ChildState::Exited);
    EXPECT_EQ(status.code, 3) << "the client's status";
}

TEST_F(DemoProgramTest, TheTerminalHoldsThePortsAndFaultsAndTheRequestsOnlyWithTheTrace)
{
    struct Case {
        const char* trace;
        bool requestsShown;
    };
    for (const Case& run : {Case{"", false}, Case{"0", false}, Case{"1", true}}) {
        SCOPED_TRACE(std::string("TALMIRE_TRACE=") + run.trace);
        // SetUp runs once for all three rounds. A leftover "started" would end the wait too early,
        // and a leftover "go" would let the new client exit at once.
        fs::remove(root + "bin/started");
        fs::remove(root + "go");
        Client("touch started\nwhile [ ! -e ../go ]; do sleep 0.02; done\nexit 0");
        // The shell's 2> empties errors.txt, so the checks below see this round's lines only.
        StartFromATerminal(run.trace, "errors.txt");
        ASSERT_TRUE(AwaitFile("bin/started"));
        Platform::InstallSocketBackend(Platform::CreateNativeSocketBackend());
        const std::uint16_t port = PortOf("Data/share/Loginlist.csv");
        // This login is the demo's first connection, which makes the garbage stream below the
        // "connection 2" of the expected message.
        ASSERT_FALSE(DirectLogin::Login(port, Network::Session::InitialKey()).empty());
        // A stream that cannot be decoded is a fault, told with or without the trace.
        const Platform::SocketHandle socket = Platform::OpenSocket();
        ASSERT_NE(socket, Platform::INVALID_SOCKET);
        Platform::Connect(socket, Platform::InetAddr("127.0.0.1"), port);
        const std::vector<std::uint8_t> garbage(64, 0xFF);
        bool sent = false;
        // Connect's result is not looked at; the send is tried for about five seconds until it
        // takes all 64 bytes. After a partial write the whole block goes again, which only
        // lengthens the garbage.
        for (int look = 0; look < 500 && !sent; ++look) {
            std::uint32_t written = 0;
            sent = Platform::Send(socket, garbage.data(), static_cast<std::uint32_t>(garbage.size()), written) == 0 && written == garbage.size();
            if (!sent)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(sent);
        // The fault must be in the file before the socket closes and the client is let go, or the
        // demo could end without having read the garbage.
        for (int look = 0; look < 2000 && FileText(root + "errors.txt").find("could not be decoded") == std::string::npos; ++look)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Platform::CloseSocket(socket);
        std::ofstream(root + "go") << "\n";
        const Platform::ChildStatus status = Await();
        EXPECT_EQ(status.state, Platform::ChildState::Exited);
        EXPECT_EQ(status.code, 0);
        const std::string errors = FileText(root + "errors.txt");
        EXPECT_THAT(errors, testing::HasSubstr("login server on 127.0.0.1:")) << "the ports are always told";
        EXPECT_EQ(errors.find("login of") != std::string::npos, run.requestsShown) << errors;
        EXPECT_EQ(errors.find("connection 1 taken") != std::string::npos, run.requestsShown) << errors;
        EXPECT_THAT(errors, testing::HasSubstr("login connection 2 closed: its stream could not be decoded"));
        // The first and last match being the same means one occurrence. Both would also agree on
        // no match, which the check before this one rules out.
        EXPECT_EQ(errors.find("could not be decoded"), errors.rfind("could not be decoded")) << "told once";
    }
}

TEST_F(DemoProgramTest, AStopSignalIsPassedOnAndASecondOneEndsBoth)
{
    // A client that ends well on SIGTERM: the demo ends with its status 0.
    Client("trap 'touch ../term; exit 0' TERM\ntouch started\nwhile :; do sleep 0.02; done");
    // A shell runs its trap only after the current command ends, so the script's short sleeps let
    // it answer the signal quickly.
    Start();
    ASSERT_TRUE(AwaitFile("bin/started"));
    ASSERT_TRUE(Platform::SignalChild(demo));
    Platform::ChildStatus status = Await();
    EXPECT_EQ(status.state, Platform::ChildState::Exited);
    EXPECT_EQ(status.code, 0);
    EXPECT_TRUE(fs::exists(root + "term")) << "the client got SIGTERM";

    // A client that does not end: the second signal ends both.
    fs::remove(root + "bin/started");
    // The empty trap makes the shell ignore both signals, and its sleep commands inherit that, so
    // the loop goes on when a signal is passed on.
    Client("trap '' TERM INT\ntouch started\nwhile :; do sleep 0.02; done");
    Start();
    ASSERT_TRUE(AwaitFile("bin/started"));
    // The first signal is SIGINT here, whose default action would end the demo at once; the
    // Running check below therefore shows that the demo handles it.
    ASSERT_EQ(::kill(demo, SIGINT), 0);
    // The pause gives the demo time to act on the first signal, so that ending too early would be
    // noticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Platform::PollChild(demo).state, Platform::ChildState::Running) << "one signal only asks";
    ASSERT_TRUE(Platform::SignalChild(demo));
    status = Await();
    EXPECT_EQ(status.state, Platform::ChildState::Exited);
    EXPECT_NE(status.code, 0);
}

} // namespace
