// The received-packet queue: held packets, their order and the budget of each tick.

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/driverkernel/driverkernel.h"
#include "module/modelcenter/connect/packetqueue.h"
#include "module/network/packet.h"
#include "module/system/message/eventlistener.h"
#include "module/system/message/message.h"
#include "platform_fixture.h"

namespace {

using Framework::Model::Connect::PacketQueue;

constexpr std::uint32_t kViewEntry = 0x05040000;  // a monster enters the view
constexpr std::uint32_t kOther = 0x05020002;

// Keeps the released messages in order.
class ReleaseSink final : public IEventListener {
public:
    ~ReleaseSink() override { Clear(); }
    // Deletes the messages while the message pool lives.
    void Clear()
    {
        for (Framework::System::IMessage* message : released)
            delete message;
        released.clear();
    }
    void Post(Framework::System::IMessage* message) override { released.push_back(message); }
    // The payload numbers of the released packets, and whether each carries the released flag.
    std::vector<std::uint32_t> Numbers(bool& allFlagged) const
    {
        std::vector<std::uint32_t> numbers;
        allFlagged = true;
        for (Framework::System::IMessage* message : released) {
            const auto* packet = static_cast<const CReceivePacketMsg*>(message);
            numbers.push_back(Network::GetU32(*packet->m_pPacket, 16));
            allFlagged = allFlagged && packet->m_byFlag == 1;
        }
        return numbers;
    }
    std::vector<Framework::System::IMessage*> released;
};

class PacketQueueTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        kernel = std::make_unique<CDriverKernel>();
        new Framework::System::Message::Allocator();  // the kernel deletes it
        kernel->SetMsgSink(&sink);
    }
    void TearDown() override
    {
        sink.Clear();
        kernel.reset();
        PlatformTest::TearDown();
    }

    // Offers a packet numbered n; answers whether the queue held it.
    bool Arrive(std::uint32_t opcode, std::uint32_t number, std::uint8_t flag = 0)
    {
        Network::PacketBuffer* packet = Network::PacketHeader::Make(opcode, 20);
        Network::PutU32(*packet, 16, number);
        CReceivePacketMsg message(opcode, packet);
        message.m_byFlag = flag;
        const bool held = queue.OnMessage(&message);
        EXPECT_EQ(held, message.m_pPacket == nullptr);
        return held;
    }
    void Tick()
    {
        CTimeMsg tick(16, 0, 0);
        EXPECT_FALSE(queue.OnMessage(&tick));
    }
    std::vector<std::uint32_t> Released()
    {
        bool flagged = false;
        std::vector<std::uint32_t> numbers = sink.Numbers(flagged);
        EXPECT_TRUE(flagged);
        return numbers;
    }

    ReleaseSink sink;
    std::unique_ptr<CDriverKernel> kernel;
    PacketQueue queue;
};

TEST_F(PacketQueueTest, TwentyViewEntriesInAPassGoThroughAndEverythingAfterIsHeldInOrder)
{
    for (std::uint32_t i = 1; i <= 20; ++i)
        EXPECT_FALSE(Arrive(kViewEntry, i));
    EXPECT_TRUE(Arrive(kViewEntry, 21));
    EXPECT_TRUE(Arrive(kOther, 22));  // any packet of the pass once the count is passed
    EXPECT_TRUE(Arrive(kViewEntry, 23));
    Tick();
    EXPECT_THAT(Released(), testing::ElementsAre(21u, 22u, 23u));
    EXPECT_FALSE(Arrive(kViewEntry, 24));  // empty again: packets go on their way
}

TEST_F(PacketQueueTest, AReleasedPacketIsNeverHeldAgainAndQueuingReleasesNothing)
{
    queue.On();
    EXPECT_FALSE(Arrive(kOther, 1, 1));
    EXPECT_TRUE(Arrive(kOther, 2));
    Tick();
    Tick();
    EXPECT_TRUE(sink.released.empty());
    EXPECT_EQ(queue.HeldCount(), 1u);
    queue.Off();
    Tick();
    EXPECT_THAT(Released(), testing::ElementsAre(2u));
}

TEST_F(PacketQueueTest, ABacklogThatDoesNotShrinkRaisesTheBudgetAndAnEmptyQueueResetsIt)
{
    // 50 held while queuing, of which 30 view entries (every packet below 60 with an odd number).
    queue.On();
    std::vector<std::uint32_t> all;
    for (std::uint32_t i = 1; i <= 50; ++i) {
        EXPECT_TRUE(Arrive(i % 2 == 1 || i > 40 ? kViewEntry : kOther, i));
        all.push_back(i);
    }
    Tick();  // records the backlog of 50
    queue.Off();
    Tick();
    EXPECT_EQ(queue.GetBudget(), 25u);
    // The 26th view entry is packet 46: twenty odd ones up to 39, then 41 to 46.
    std::vector<std::uint32_t> first(all.begin(), all.begin() + 45);
    EXPECT_EQ(Released(), first);
    EXPECT_TRUE(Arrive(kOther, 51));  // held behind what is still held
    all.push_back(51);
    Tick();
    EXPECT_EQ(queue.GetBudget(), 25u);  // the backlog shrank
    EXPECT_EQ(Released(), all);
    Tick();
    EXPECT_EQ(queue.GetBudget(), 20u);
}

TEST_F(PacketQueueTest, ClearDropsWhatIsHeld)
{
    queue.On();
    EXPECT_TRUE(Arrive(kOther, 1));
    queue.Off();
    queue.Clear();
    Tick();
    EXPECT_TRUE(sink.released.empty());
}

} // namespace
