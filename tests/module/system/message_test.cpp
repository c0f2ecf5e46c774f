/*
 * Checks where message objects get their memory and that it returns to the same place. An
 * allocator registered as IMessage::IAllocator::ms_pInstance serves 10000 blocks from one
 * allocation and further ones from the heap, and a message type picks its storage through its
 * Pooled or Heap base. The allocator has to exist before a pooled message is created and until it
 * is deleted. The remaining tests read roles and ids through the base class and map ids to a kind
 * of storage.
 */
#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "module/controller/message/timemsg.h"
#include "module/system/message/message.h"
#include "platform_fixture.h"

namespace {

using Framework::System::IMessage;
using namespace Framework::System::Message;
using testing::ElementsAre;

// Counts destructor runs of the probes. It is a global shared by the tests, so SetUp has to reset
// it.
int g_destroyed = 0;

class PooledProbe final : public Pooled<PooledProbe, 0x10021> {
public:
    // Runs on a delete through IMessage, so the counter shows that the derived destructor was
    // reached.
    ~PooledProbe() override { ++g_destroyed; }
    char payload[100] = {};
};

class HeapProbe final : public Heap<0x80000003> {
public:
    ~HeapProbe() override { ++g_destroyed; }
};

class DeliveryProbe final : public Pooled<DeliveryProbe, 0x20010002, IDelivery> {
public:
    // The target passes through the Pooled base to the IDelivery role given as its third template
    // argument, where GetTarget reads it back.
    explicit DeliveryProbe(std::uint32_t target) : Pooled(target) {}
};

class FocusProbe final : public Pooled<FocusProbe, 0x20001, IFocus> {};

class MessagePoolTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        g_destroyed = 0;
        // Creating the allocator also registers it as ms_pInstance, which is how pooled messages
        // find it.
        pool = std::make_unique<Allocator>();
        // The block's first two blocks, given back in the order that hands them out again first.
        void* first = pool->Allocate();
        void* second = pool->Allocate();
        pool->Free(second);
        pool->Free(first);
        m_pBlock = static_cast<const char*>(first);
        // The stride is measured between two neighbouring blocks because a block may be larger
        // than the biggest message it has to hold.
        m_Stride = static_cast<const char*>(second) - m_pBlock;
    }
    void TearDown() override
    {
        // Destroying the pool can write to the debug output, so it goes while the platform fixture
        // is still set up.
        pool.reset();
        PlatformTest::TearDown();
    }

    // Whether the block lies in the pool's block of 10000.
    bool InBlock(const void* block) const
    {
        const auto* at = static_cast<const char*>(block);
        // The range is half open: the address just after the last block no longer belongs to the
        // pool.
        return at >= m_pBlock && at < m_pBlock + Allocator::kBlockCount * m_Stride;
    }

    const char* m_pBlock = nullptr;
    std::ptrdiff_t m_Stride = 0;
    // Owned by the fixture, yet a test may destroy it early with reset(); the reset in TearDown
    // then does nothing.
    std::unique_ptr<Allocator> pool;
};

TEST_F(MessagePoolTest, TenThousandBlocksInOneAllocationThenTheHeap)
{
    ASSERT_EQ(IMessage::IAllocator::ms_pInstance, pool.get());
    std::vector<void*> blocks;
    for (int i = 0; i < 10000; ++i)
        blocks.push_back(pool->Allocate());
    const std::ptrdiff_t stride = static_cast<char*>(blocks[1]) - static_cast<char*>(blocks[0]);
    EXPECT_GE(stride, static_cast<std::ptrdiff_t>(sizeof(IMessage::IAllocator::MAXMESSAGE)));
    for (int i = 0; i < 10000; ++i) {
        // Block i must lie exactly i strides after block 0. This relies on SetUp having freed its
        // two blocks in reverse, so that the first one comes out first again.
        ASSERT_TRUE(InBlock(blocks[i])) << i;
        ASSERT_EQ(static_cast<char*>(blocks[i]) - static_cast<char*>(blocks[0]), i * stride);
    }

    void* extra = pool->Allocate();
    EXPECT_FALSE(InBlock(extra));
    // Count covers blocks in use from both sources, 10000 from the pool's allocation and 1 from
    // the heap.
    EXPECT_EQ(pool->Count(), 10001u);

    // Freed blocks come back most recently freed first, the heap block included.
    pool->Free(blocks[17]);
    pool->Free(extra);
    EXPECT_EQ(pool->Allocate(), extra);
    EXPECT_EQ(pool->Allocate(), blocks[17]);

    // Appended last, the heap block is also freed last, so the next Allocate has to return it.
    blocks.push_back(extra);
    for (void* block : blocks)
        pool->Free(block);
    EXPECT_EQ(pool->Count(), 0u);
    EXPECT_EQ(pool->Allocate(), extra);
    pool->Free(extra);
    EXPECT_TRUE(debugOutput.empty());
}

TEST_F(MessagePoolTest, FreeingNullIsIgnored)
{
    pool->Free(nullptr);
    EXPECT_EQ(pool->Count(), 0u);
    EXPECT_TRUE(debugOutput.empty());
}

TEST_F(MessagePoolTest, AHeapBlockStillInUseIsReportedWhenThePoolGoes)
{
    std::vector<void*> blocks;
    // The bound is inclusive, so this takes 10001 blocks and the last one comes from the heap.
    for (int i = 0; i <= 10000; ++i)
        blocks.push_back(pool->Allocate());
    // Frees the first 10000 and deliberately leaves the heap block in use when the pool is
    // destroyed.
    for (int i = 0; i < 10000; ++i)
        pool->Free(blocks[i]);
    pool.reset();
    ASSERT_EQ(debugOutput.size(), 1u);
    EXPECT_THAT(debugOutput[0], testing::MatchesRegex("File: .*framework/common/factory/segment.h, Line: 101\n"));
    // Destroying the allocator clears the registration as well, so no dangling pointer stays
    // behind.
    EXPECT_EQ(IMessage::IAllocator::ms_pInstance, nullptr);
}

TEST_F(MessagePoolTest, EachMessageGoesBackToItsOwnOrigin)
{
    IMessage* pooled = new PooledProbe();
    IMessage* heap = new HeapProbe();
    EXPECT_TRUE(InBlock(pooled));
    EXPECT_FALSE(InBlock(heap));
    // Just the pooled message is counted; the heap message bypasses the allocator.
    EXPECT_EQ(pool->Count(), 1u);

    delete heap;  // through the base, like the main loop
    // Still 1, because the heap message must not be handed to the pool. The right deallocation is
    // found through the virtual destructor although the pointer type is IMessage.
    EXPECT_EQ(pool->Count(), 1u);
    delete pooled;
    EXPECT_EQ(pool->Count(), 0u);
    EXPECT_EQ(g_destroyed, 2);

    // The block of the deleted message is the next one handed out.
    void* next = pool->Allocate();
    // The address of the deleted message is compared, nothing is read through it.
    EXPECT_EQ(next, static_cast<void*>(pooled));
    pool->Free(next);
}

TEST_F(MessagePoolTest, PooledMessagesBeyondTheBlockComeFromTheHeapAndGoBack)
{
    std::vector<IMessage*> messages;
    // 10001 messages, one more than the pool's own blocks.
    for (int i = 0; i <= 10000; ++i)
        messages.push_back(new CTimeMsg(1, 2, 3));
    EXPECT_FALSE(InBlock(messages.back()));
    EXPECT_EQ(pool->Count(), 10001u);
    for (IMessage* message : messages)
        delete message;
    EXPECT_EQ(pool->Count(), 0u);
    EXPECT_TRUE(debugOutput.empty());
}

TEST_F(MessagePoolTest, RolesAndIds)
{
    // The owning pointers are locals, so the messages are deleted when the test body ends and
    // before TearDown destroys the pool.
    std::unique_ptr<IMessage> delivery(new DeliveryProbe(0x400123));
    std::unique_ptr<IMessage> focus(new FocusProbe());
    std::unique_ptr<IMessage> tick(new CTimeMsg(16, 1000, 5000));

    EXPECT_EQ(delivery->GetType(), 0x20010002u);
    EXPECT_TRUE(delivery->IsDelivery());
    EXPECT_FALSE(delivery->IsFocus());
    // The base pointer is cast down without a run-time check, which is valid because the probe
    // really derives from IDelivery.
    EXPECT_EQ(static_cast<IDelivery*>(delivery.get())->GetTarget(), 0x400123u);

    EXPECT_EQ(focus->GetType(), 0x20001u);
    EXPECT_TRUE(focus->IsFocus());
    EXPECT_FALSE(focus->IsDelivery());

    EXPECT_EQ(tick->GetType(), 0x40001u);
    EXPECT_FALSE(tick->IsDelivery());
    EXPECT_FALSE(tick->IsFocus());
    const auto* time = static_cast<CTimeMsg*>(tick.get());
    // The constructor takes its arguments in this order: elapsed time, game time, server time.
    EXPECT_EQ(time->m_dwElapsed, 16u);
    EXPECT_EQ(time->m_dwGameTime, 1000u);
    EXPECT_EQ(time->m_dwServerTime, 5000u);
}

using MessageWithoutPoolTest = PlatformTest;

TEST_F(MessageWithoutPoolTest, APooledMessageWithoutThePoolIsTrappedAndStaysSound)
{
    ASSERT_EQ(IMessage::IAllocator::ms_pInstance, nullptr);
    IMessage* message = new PooledProbe();
    delete message;
    // One trap comes from creating the message and one from deleting it, hence the same text
    // twice. Execution carries on after both.
    EXPECT_THAT(traps, ElementsAre("IMessage::IAllocator::ms_pInstance", "IMessage::IAllocator::ms_pInstance"));
}

TEST(MessageFamilyTest, StorageByFamily)
{
    struct Case {
        std::uint32_t id;
        Storage storage;
    };
    // The upper half of an id does not settle the storage by itself: 0x60040010 is pooled while
    // 0x60040020 is on the heap. Leading zeros matter too, as 0x70004 and 0x70000000 belong to
    // different families. Ids of no known family give None, among them 0 and 0xffffffff.
    const Case cases[] = {
        {0x10001, Storage::Pool},      {0x20007, Storage::Pool},      {0x40001, Storage::Pool},
        {0x50011, Storage::Pool},      {0x70004, Storage::Pool},      {0xb0005, Storage::Pool},
        {0xc0002, Storage::Pool},      {0x10020003, Storage::Pool},   {0x10040300, Storage::Pool},
        {0x10050100, Storage::Pool},   {0x2001ffff, Storage::Pool},   {0x20020001, Storage::Pool},
        {0x30020001, Storage::Pool},   {0x30030001, Storage::Pool},   {0x30050001, Storage::Pool},
        {0x30060001, Storage::Pool},   {0x50000001, Storage::Pool},   {0x50040001, Storage::Pool},
        {0x50060001, Storage::Pool},   {0x50070001, Storage::Pool},   {0x60000001, Storage::Pool},
        {0x60010001, Storage::Pool},   {0x60030001, Storage::Pool},   {0x60040010, Storage::Pool},
        {0x60050001, Storage::Pool},
        {0x60040020, Storage::Heap},   {0x30040001, Storage::Heap},   {0x50050002, Storage::Heap},
        {0x60060010, Storage::Heap},   {0x70000000, Storage::Heap},   {0x70090001, Storage::Heap},
        {0x70100000, Storage::Heap},   {0x70340002, Storage::Heap},   {0x80000003, Storage::Heap},
        {0x90000000, Storage::Heap},   {0xa0000000, Storage::Heap},
        {0x700a0000, Storage::None},   {0x70220000, Storage::None},   {0x70270000, Storage::None},
        {0x70350000, Storage::None},   {0x60020001, Storage::None},   {0x00030001, Storage::None},
        {0x00000000, Storage::None},   {0xffffffff, Storage::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StorageOf(c.id), c.storage) << std::hex << c.id;
}

} // namespace
