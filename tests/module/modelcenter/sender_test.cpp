/*
 * Drives the packet sender selector on a real kernel whose message sink is swapped for a recorder,
 * so a request can be checked as the text of the message it causes. A request goes from the
 * selector to the selected sender and on to the kernel's sink; with no sender selected it ends as
 * a diagnostics line. The fixture has the kernel, its allocator and the sink in place before a
 * test makes a selector. The last test leaves the installing to the model center.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/networkmsg.h"
#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/driverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/modelcenter/modelcenter.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/message/eventlistener.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "platform_fixture.h"
#include "program_loop.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
namespace Msg = Controller::Message::Network;

// The kernel's message sink: writes down what is posted, in order.
class Sink final : public IEventListener {
public:
    // The casts try the known message types first; any other message is noted by its type number,
    // so an unexpected post still shows up in a comparison.
    void Post(Framework::System::IMessage* message) override
    {
        if (const auto* connect = dynamic_cast<const Msg::Connect*>(message))
            posted.push_back(Util::Format("connect %08X:%u", connect->m_dwAddress, connect->m_wPort));
        else if (const auto* send = dynamic_cast<const CSendPacketMsg*>(message))
            posted.push_back(Util::Format("send %X", Network::PacketHeader::GetOpcode(*send->m_pPacket)));
        else if (dynamic_cast<const Msg::Disconnect*>(message) != nullptr)
            posted.push_back("disconnect");
        else
            posted.push_back(Util::Format("message %X", message->GetType()));
        // The sink owns what is posted, so the text has to be taken before this point.
        delete message;
    }
    // Kept as text because the messages are gone by the time a test looks.
    std::vector<std::string> posted;
};

class SenderTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        kernel = std::make_unique<CDriverKernel>();
        new Framework::System::Message::Allocator();  // the kernel deletes it
        kernel->SetMsgSink(&sink);
        // The model center's tool UI manager takes ids, as the started kernel hands them out.
        static_cast<CIDFactory*>(kernel->GetIDFactory())->Init();
    }

    void TearDown() override
    {
        // The kernel goes while the platform fixture is still up, and before the sink it points
        // to.
        kernel.reset();
        PlatformTest::TearDown();
    }

    // Compares only the start of each line, and sees only lines added since the diagnostics were
    // last cleared.
    bool LoggedEmpty() const
    {
        for (const std::string& line : diagnostics) {
            if (line.rfind("Empty PacketSender", 0) == 0)
                return true;
        }
        return false;
    }

    Sink sink;
    std::unique_ptr<CDriverKernel> kernel;
};

TEST_F(SenderTest, RequestsArePostedThroughTheInstalledSenderInCallOrder)
{
    CSenderSelector selector;
    EXPECT_EQ(CSenderSelector::ms_pInstance, &selector);
    selector.InstallSender();
    selector.Connect(0x0302010A, 7000);
    // The opcode is printed without padding, so 0x05010001 is recorded as "5010001", while the
    // address above keeps its leading zero.
    selector.Send(Network::PacketHeader::Make(0x05010001, 20));
    selector.Send(Network::PacketHeader::Make(0x05010002, 20));
    selector.Disconnect();
    EXPECT_THAT(sink.posted,
                ElementsAre("connect 0302010A:7000", "send 5010001", "send 5010002", "disconnect"));
    EXPECT_FALSE(LoggedEmpty());
}

TEST_F(SenderTest, WithoutASelectedSenderRequestsAreDroppedAndLogged)
{
    CSenderSelector selector;
    selector.Send(Network::PacketHeader::Make(0x05010001, 20));  // released: nobody else takes it
    EXPECT_TRUE(LoggedEmpty());

    selector.InstallSender();
    // Installing filled number 0, so selecting 5 leaves the selector without a sender although one
    // is installed.
    selector.Select(5);
    // Drops the line of the first Send, so that the count of 3 below stands for Send, Connect and
    // Disconnect.
    diagnostics.clear();
    selector.Send(Network::PacketHeader::Make(0x05010001, 20));
    selector.Connect(1, 2);
    selector.Disconnect();
    EXPECT_THAT(sink.posted, IsEmpty());
    EXPECT_EQ(std::count_if(diagnostics.begin(), diagnostics.end(),
                            [](const std::string& line) { return line.rfind("Empty PacketSender", 0) == 0; }),
              3);

    // Back on the installed sender only the new request arrives: the three dropped ones were not
    // queued.
    selector.Select(0);
    selector.Disconnect();
    EXPECT_THAT(sink.posted, ElementsAre("disconnect"));
}

TEST_F(SenderTest, TheSenderTakesNoMessageAndASecondInstallAddsNone)
{
    CSenderSelector selector;
    Msg::Disconnect message;
    EXPECT_FALSE(selector.OnMessage(&message));  // nothing selected
    selector.InstallSender();
    selector.InstallSender();  // a second sender would be lost: the leak check at exit finds it
    EXPECT_FALSE(selector.OnMessage(&message));
    CPacketSender sender;
    EXPECT_FALSE(sender.OnMessage(&message));
}

TEST_F(SenderTest, TheModelCenterInstallsTheSenderWhileItBuildsItself)
{
    NoTables tables;
    {
        Model::Center::Provider center(&tables);
        // The provider brings its selector along on creation, but the sender comes only with
        // Construct.
        ASSERT_NE(CSenderSelector::ms_pInstance, nullptr);
        CSenderSelector::ms_pInstance->Disconnect();
        EXPECT_TRUE(LoggedEmpty());  // not before Construct
        center.Construct();
        CSenderSelector::ms_pInstance->Disconnect();
        // Building posts the start of the connection flow (after the system information panel's
        // paper) before anything the sender does.
        ASSERT_GE(sink.posted.size(), 2u);
        // Only the last two posts are compared, since building may post others first; the size
        // check above keeps end() - 2 inside the vector.
        EXPECT_THAT(std::vector<std::string>(sink.posted.end() - 2, sink.posted.end()),
                    ElementsAre("message 50010002", "disconnect"));
        Msg::Disconnect message;
        EXPECT_FALSE(center.OnMessage(&message));
    }
    // The selector goes with the model center and clears its instance pointer.
    EXPECT_EQ(CSenderSelector::ms_pInstance, nullptr);
    EXPECT_TRUE(traps.empty());
}

} // namespace
