// The whole road on 127.0.0.1: a started kernel with its network manager, the main loop with the
// message queue and the model center's sender, and a scripted server stepped between passes.

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kernel_parts.h"
#include "module/controller/message/networkmsg.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/process.h"
#include "module/driverkernel/driverkernel.h"
#include "module/modelcenter/modelcenter.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/renderer/viewcenter.h"
#include "module/system/util/util.h"
#include "platform/socket.h"
#include "platform/socket_backend.h"
#include "platform_fixture.h"
#include "program_loop.h"
#include "tools/demo/peer.h"

namespace {

namespace Msg = Controller::Message::Network;
namespace Header = Network::PacketHeader;

// The first handler of the loop: writes down the network messages it is offered, takes none.
class NetworkRecorder final : public IViewCenter {
public:
    // The text a test waits for is built here, so its format has to match exactly. %X prints no
    // leading zeros: opcode 0x05020002 with 0xA1B2C3D4 at offset 16 is recorded as "receive
    // 5020002 payload A1B2C3D4". Answering false leaves the message for whatever handler comes
    // after this one.
    bool OnMessage(Framework::System::IMessage* message) override
    {
        if (const auto* result = dynamic_cast<const Msg::ConnectResult*>(message))
            seen.push_back(Util::Format("connect result %d", result->m_nResult));
        else if (dynamic_cast<const Msg::Disconnected*>(message) != nullptr)
            seen.push_back("disconnected");
        else if (const auto* packet = dynamic_cast<const CReceivePacketMsg*>(message))
            seen.push_back(Util::Format("receive %X payload %X", packet->m_dwOpcode,
                                        Network::GetU32(*packet->m_pPacket, 16)));
        return false;
    }
    void RenderFrame() override {}

    std::vector<std::string> seen;
};

// Runs client and server in one thread: a pass of the main loop and a step of the scripted server
// take turns, so neither side may block waiting for the other.
class EndToEndTest : public PlatformTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the native socket backend is installed on top of
        // the platform it sets up, and the kernel started below has to find that backend in place.
        PlatformTest::SetUp();
        Platform::InstallSocketBackend(Platform::CreateNativeSocketBackend());
        // The process id in the name keeps test processes that run at the same time out of each
        // other's directory.
        root = testing::TempDir() + "network_end_to_end_root_" + std::to_string(getpid()) + "/";
        mkdir(root.c_str(), 0755);
        mkdir((root + "bin").c_str(), 0755);
        LayOutBareData(root);
        backend->SetModulePath(root + "bin/talmire");
        peer.keepReceived = true;
        ASSERT_TRUE(peer.Listen());
        ASSERT_NE(peer.Port(), 0);

        // The kernel is started before the loop is built and initialised, and TearDown takes them
        // down in the opposite order.
        kernel = std::make_unique<CDriverKernel>(&kernelParts);
        kernel->StartUp(0);
        ASSERT_TRUE(kernel->IsStarted());
        process = std::make_unique<Framework::Controller::Process::Provider>(&loopParts);
        process->Init();
    }

    void TearDown() override
    {
        process.reset();
        kernel.reset();
        // With an error code argument remove_all reports a failure instead of throwing, so
        // leftovers on disk do not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        PlatformTest::TearDown();
    }

    // Runs passes, stepping the server between them, until the recorder has seen the text; a
    // bounded number of times.
    bool RunUntil(const std::string& text)
    {
        // The text is looked for right after the client's pass and before the server steps, so
        // success leaves the server where it was. Entries stay in the recorder, so a text seen
        // earlier matches again at once.
        for (int pass = 0; pass < 400; ++pass) {
            process->RunOnce();
            if (std::find(recorder->seen.begin(), recorder->seen.end(), text) != recorder->seen.end())
                return true;
            peer.Step(5);
        }
        return false;
    }

    // Runs passes until the server has received the number of packets.
    bool RunUntilReceived(std::size_t count)
    {
        // The count is tested before each pass, so nothing runs if enough packets are already
        // there. The answer compares again, since the loop also ends when its 400 passes are used
        // up.
        for (int pass = 0; pass < 400 && peer.Received().size() < count; ++pass) {
            process->RunOnce();
            peer.Step(5);
        }
        return peer.Received().size() >= count;
    }

    std::string root;  // the scratch installation, removed at the end
    // Declared before kernelParts, which is built from it and so needs it to exist first.
    std::vector<std::string> log;
    RecordingParts kernelParts{log};
    // Set by the factory in loopParts when the loop asks for its handler, and null until then.
    // RunUntil reads through it, so the loop must have made the recorder before. The fixture does
    // not delete it.
    NetworkRecorder* recorder = nullptr;
    LoopParts loopParts{[this] { return recorder = new NetworkRecorder(); }};
    Demo::ScriptedPeer peer;
    std::unique_ptr<CDriverKernel> kernel;
    std::unique_ptr<Framework::Controller::Process::Provider> process;
};

TEST_F(EndToEndTest, AClientConnectsSendsReceivesAndHearsTheServerClose)
{
    CSenderSelector::ms_pInstance->Connect(Platform::InetAddr("127.0.0.1"), peer.Port());
    ASSERT_TRUE(RunUntil("connect result 0"));

    // The hello and its acknowledgement came first.
    ASSERT_TRUE(RunUntilReceived(2));
    EXPECT_EQ(Header::GetOpcode(peer.Received()[0]), 0x00020080u);
    EXPECT_EQ(Header::GetOpcode(peer.Received()[1]), 0x00020082u);

    // Length 24 is the 16 bytes of header and two 32-bit values, at offsets 16 and 20. The
    // sequence number expected below is 1, as this is the first application packet of the session.
    Network::PacketBuffer* request = Header::Make(0x05010001, 24, 0);
    Network::PutU32(*request, 16, 0x11223344);
    Network::PutU32(*request, 20, 0x55667788);
    CSenderSelector::ms_pInstance->Send(request);
    ASSERT_TRUE(RunUntilReceived(3));
    const Network::PacketBuffer& sent = peer.Received()[2];
    EXPECT_EQ(Header::GetOpcode(sent), 0x05010001u);
    EXPECT_EQ(Header::GetSequence(sent), 1);
    EXPECT_EQ(Header::GetLength(sent), 24);
    EXPECT_EQ(Network::GetU32(sent, 16), 0x11223344u);
    EXPECT_EQ(Network::GetU32(sent, 20), 0x55667788u);

    // The server's packet is filled in by hand: Length 20 leaves room for one 32-bit value behind
    // the header, the one the recorder prints.
    Network::PacketBuffer answer;
    Network::PutU16(answer, Header::kLengthAt, 20);
    Network::PutU32(answer, Header::kOpcodeAt, 0x05020002);
    Network::PutU32(answer, 16, 0xA1B2C3D4);
    peer.Send(answer);
    EXPECT_TRUE(RunUntil("receive 5020002 payload A1B2C3D4"));

    peer.CloseClient();
    EXPECT_TRUE(RunUntil("disconnected"));
    // RunUntil proves that a text turned up at some point; the whole list proves the order and
    // that nothing was reported twice.
    EXPECT_THAT(recorder->seen, testing::ElementsAre("connect result 0", "receive 5020002 payload A1B2C3D4",
                                                     "disconnected"));
    EXPECT_FALSE(peer.Protocol().IsBroken());
}

TEST_F(EndToEndTest, AConnectToAPortWithoutAServerFails)
{
    // Listening once yields a port that could be bound on this machine, and the end of the inner
    // scope gives it up before the client tries it. The failed connect is then reported as result
    // 1, where success gives 0.
    std::uint16_t port = 0;
    {
        Demo::ScriptedPeer gone;  // nobody listens on its port once it is gone
        ASSERT_TRUE(gone.Listen());
        port = gone.Port();
    }
    CSenderSelector::ms_pInstance->Connect(Platform::InetAddr("127.0.0.1"), port);
    EXPECT_TRUE(RunUntil("connect result 1"));
}

} // namespace
