// The network event source over the real network manager.

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "module/controller/event/network.h"
#include "module/controller/message/networkmsg.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/support/network/facade.h"
#include "module/system/message/message.h"
#include "network_fixture.h"

namespace {

using namespace NetworkTesting;
using testing::ElementsAre;
namespace Msg = Controller::Message::Network;

// Puts the message pool, the facade and the event source on top of the manager from the base
// fixture. They are built in that order and released in reverse, before the base fixture destroys
// the manager.
class EventSourceTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        pool = std::make_unique<Framework::System::Message::Allocator>();
        facade = std::make_unique<Framework::Controller::Support::Network::Facade::Provider>();
        source = std::make_unique<Framework::Controller::MsgQueue::Event::Network::Provider>();
    }

    void TearDown() override
    {
        source.reset();
        facade.reset();
        pool.reset();
        NetworkTest::TearDown();
    }

    // Polls once and then dequeues until null, so the answer covers what was on the received list
    // at that moment. Dequeued messages belong to the caller and are deleted here.
    std::vector<std::string> Drain()
    {
        source->Poll();
        std::vector<std::string> texts;
        while (Framework::System::IMessage* message = source->Dequeue()) {
            if (const auto* result = dynamic_cast<const Msg::ConnectResult*>(message))
                texts.push_back("connect result " + std::to_string(result->m_nResult));
            else if (dynamic_cast<const Msg::Disconnected*>(message) != nullptr)
                texts.push_back("disconnected");
            else if (dynamic_cast<const CReceivePacketMsg*>(message) != nullptr)
                texts.push_back("packet");
            delete message;
        }
        return texts;
    }

    std::unique_ptr<Framework::System::Message::Allocator> pool;
    std::unique_ptr<Framework::Controller::Support::Network::Facade::Provider> facade;
    std::unique_ptr<Framework::Controller::MsgQueue::Event::Network::Provider> source;
};

// Both reports wait on the list while the session they name is already gone. The source has to
// turn them into messages, in order, without calling through that session.
TEST_F(EventSourceTest, ASessionThatClosedBeforeItsReportWasCollectedIsNeverCalled)
{
    Msg::Connect connect(kPeerAddress, kPeerPort);
    ASSERT_TRUE(source->OnMessage(&connect));
    const Platform::SocketHandle socket = sockets->Made().back();
    sockets->CompleteConnect(socket);
    Pump();
    peer.Feed(sockets->TakeWritten(socket));

    // The server answers the hello and closes at once: both happen before the next collection.
    sockets->Deliver(socket, peer.TakeOutgoing());
    // The end follows the answer without a Pump between them, so the single Pump below handles
    // both before Drain collects anything.
    sockets->EndConnection(socket);
    Pump();
    EXPECT_FALSE(IsOpen(socket));
    EXPECT_THAT(Drain(), ElementsAre("connect result 0", "disconnected"));
    EXPECT_TRUE(source->IsIdle());
}

TEST_F(EventSourceTest, ARefusedConnectIsReportedAsAFailedConnect)
{
    sockets->SetConnectAnswer(Platform::WSAECONNREFUSED);
    Msg::Connect connect(kPeerAddress, kPeerPort);
    ASSERT_TRUE(source->OnMessage(&connect));
    // No Pump is needed: the refusal comes back from the connect call itself, so the report is
    // already listed when OnMessage returns.
    EXPECT_THAT(Drain(), ElementsAre("connect result 1"));
}

} // namespace
