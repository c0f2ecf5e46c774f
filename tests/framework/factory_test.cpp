/*
 * Runs one set of tests over three reference-counted object pools, then checks what sets the pools
 * apart, and finally covers the handle that gives objects back and a fixed-size array. The pools
 * share a pattern: Create with null hands out an object, first from a fixed block and then from
 * the heap, Create with an object adds references to it, and Release takes references away and
 * puts the object back at zero. Items count their constructions, destructions and hook calls in
 * g_events. Misuse and leftovers show up as report lines in debugOutput.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/common/factory/context.h"
#include "framework/common/factory/element.h"
#include "framework/common/factory/pointer.h"
#include "framework/common/factory/segment.h"
#include "framework/common/vector.h"
#include "platform_fixture.h"

namespace {

using Framework::Common::Factory::Context;
using Framework::Common::Factory::Element;
using Framework::Common::Factory::Segment;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

// What happened to the pooled objects of one test.
struct Events {
    int constructed = 0;
    int destroyed = 0;
    int poolCreates = 0;
    int poolReleases = 0;
};
// Global because the items update it from their constructors, destructors and hooks, which know
// nothing of the fixture. Each fixture resets it in SetUp.
Events g_events;

// An element type that every pool accepts: default constructor, virtual destructor and the
// Context hooks.
class Item {
public:
    Item() { ++g_events.constructed; }
    virtual ~Item() { ++g_events.destroyed; }
    // Segment leaves both hooks uncalled, while Context calls them on hand-out and on the final
    // release.
    void OnPoolCreate() { ++g_events.poolCreates; }
    void OnPoolRelease() { ++g_events.poolReleases; }
    int value = 0;
};

// Small enough that the fifth object already comes from the heap.
constexpr std::uint32_t kBlock = 4;

// What tells the three pools apart in the reports.
template <typename Pool>
struct Traits;
template <>
struct Traits<Segment<kBlock, Item>> {
    static constexpr const char* header = "framework/common/factory/segment.h";
    // The line number that the pool puts in its over-release report. It has to follow the number
    // the pool reports, and it differs between the pools.
    static constexpr int overReleaseLine = 165;
    // Whether destroying the pool also reports the block objects that are still out. Segment
    // reports nothing for them.
    static constexpr bool reportsHandedOut = false;
};
template <>
struct Traits<Context<kBlock, Item>> {
    static constexpr const char* header = "framework/common/factory/context.h";
    static constexpr int overReleaseLine = 166;
    static constexpr bool reportsHandedOut = true;
};
template <>
struct Traits<Element<kBlock, Item>> {
    static constexpr const char* header = "framework/common/factory/element.h";
    static constexpr int overReleaseLine = 165;
    static constexpr bool reportsHandedOut = true;
};

template <typename Pool>
class PoolTest : public PlatformTest {
protected:
    using T = Traits<Pool>;

    void SetUp() override
    {
        PlatformTest::SetUp();
        // Cleared before the pool is built, because a pool may construct its items right away.
        g_events = {};
        tested = std::make_unique<Pool>();
    }

    // Whether the object lies in the block that starts with the first object handed out.
    static bool InBlock(const Item* first, const Item* object)
    {
        // Measured in bytes and in whole nodes, since a node may be larger than its item. The
        // range is half open: the address just after the fourth node is outside.
        const auto* begin = reinterpret_cast<const char*>(first);
        const auto* at = reinterpret_cast<const char*>(object);
        return at >= begin && at < begin + kBlock * sizeof(typename Pool::node);
    }

    // The report lines written so far, each checked to name the pool's own header.
    std::vector<int> ReportLines()
    {
        std::vector<int> lines;
        for (const std::string& text : debugOutput) {
            // ", Line: " is 8 characters long, so the number starts at comma + 8. For a text
            // ending in ", Line: 129" and a newline, stoi reads 129 and stops at the newline.
            const auto comma = text.find(", Line: ");
            EXPECT_EQ(text.rfind("File: ", 0), 0u) << text;
            EXPECT_THAT(text.substr(0, comma), EndsWith(T::header));
            EXPECT_THAT(text, EndsWith("\n"));
            lines.push_back(std::stoi(text.substr(comma + 8)));
        }
        return lines;
    }

    // Gives every object back so that destruction reports nothing.
    void ReleaseAll(const std::vector<Item*>& objects)
    {
        // Takes one reference from each object, so the objects must hold exactly one when they are
        // passed in.
        for (Item* object : objects)
            tested->Release(1, object);
    }

    // Held by pointer so that a test can destroy the pool early with reset() and then read what
    // the destruction reported.
    std::unique_ptr<Pool> tested;
};

using Pools = testing::Types<Segment<kBlock, Item>, Context<kBlock, Item>, Element<kBlock, Item>>;
TYPED_TEST_SUITE(PoolTest, Pools);

TYPED_TEST(PoolTest, HandsOutTheBlockInOrderThenHeapObjects)
{
    auto& pool = *this->tested;
    EXPECT_EQ(pool.Capacity(), kBlock);
    EXPECT_EQ(pool.Count(), 0u);

    std::vector<Item*> objects;
    for (std::uint32_t i = 0; i < kBlock; ++i)
        objects.push_back(pool.Create(1, nullptr));
    for (std::uint32_t i = 0; i < kBlock; ++i) {
        // Object i must start exactly i nodes after the first one, which also shows that the block
        // is used from its front.
        EXPECT_EQ(reinterpret_cast<char*>(objects[i]) - reinterpret_cast<char*>(objects[0]),
                  static_cast<std::ptrdiff_t>(i * sizeof(typename TypeParam::node)));
    }

    Item* heapObject = pool.Create(1, nullptr);
    ASSERT_NE(heapObject, nullptr);
    EXPECT_FALSE(this->InBlock(objects[0], heapObject));
    // Count includes heap objects, giving 5, while Capacity stays at the block's 4.
    EXPECT_EQ(pool.Count(), kBlock + 1);
    EXPECT_EQ(pool.Capacity(), kBlock);

    objects.push_back(heapObject);
    this->ReleaseAll(objects);
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_TRUE(this->debugOutput.empty());
}

TYPED_TEST(PoolTest, TheObjectGivenBackLastIsHandedOutFirst)
{
    auto& pool = *this->tested;
    std::vector<Item*> objects;
    for (std::uint32_t i = 0; i <= kBlock; ++i)
        objects.push_back(pool.Create(1, nullptr));

    for (Item* given : {objects[1], objects[kBlock] /* the heap object */}) {
        // A heap object is treated like a block object here: at zero references it is kept for
        // reuse and comes back at the same address.
        EXPECT_EQ(pool.Release(1, given), 0u);
        EXPECT_EQ(pool.Create(1, nullptr), given);
    }
    // Two given back: the later one comes first, then the earlier one.
    pool.Release(1, objects[0]);
    pool.Release(1, objects[2]);
    EXPECT_EQ(pool.Create(1, nullptr), objects[2]);
    EXPECT_EQ(pool.Create(1, nullptr), objects[0]);
    EXPECT_EQ(pool.Count(), kBlock + 1);

    this->ReleaseAll(objects);
    EXPECT_TRUE(this->debugOutput.empty());
}

TYPED_TEST(PoolTest, ReferenceCounts)
{
    auto& pool = *this->tested;
    // Two references at creation and one added below make three, so the single releases answer 2,
    // 1 and 0. Just the last of them lowers Count, which counts objects and not references.
    Item* object = pool.Create(2, nullptr);
    EXPECT_EQ(pool.Create(1, object), object);  // a third reference, no new object
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_EQ(pool.Release(1, object), 2u);
    EXPECT_EQ(pool.Release(1, object), 1u);
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_EQ(pool.Release(1, object), 0u);
    EXPECT_EQ(pool.Count(), 0u);

    // Releasing null changes nothing and reports nothing.
    EXPECT_EQ(pool.Release(1, nullptr), 0u);
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_TRUE(this->debugOutput.empty());
}

TYPED_TEST(PoolTest, OverReleaseIsReportedAndKeepsTheObjectOut)
{
    auto& pool = *this->tested;
    Item* object = pool.Create(1, nullptr);
    // The count is unsigned with 32 bits, so 1 - 2 wraps to 4294967295. As it did not land on
    // zero, the object is not put back: Count stays at 1 and the next Create must find another
    // object.
    EXPECT_EQ(pool.Release(2, object), 4294967295u);
    EXPECT_THAT(this->ReportLines(), ElementsAre(TestFixture::T::overReleaseLine));
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_NE(pool.Create(1, nullptr), object);
    this->tested.reset();  // destruction reports what is still out; not the subject here
}

TYPED_TEST(PoolTest, ReferencingAnObjectInThePoolReportsAndTakesItOffTheFreeList)
{
    auto& pool = *this->tested;
    Item* object = pool.Create(1, nullptr);
    pool.Release(1, object);

    // The object has no references at this point. The pool reports the call but still honours it
    // and counts the object as in use.
    EXPECT_EQ(pool.Create(1, object), object);
    EXPECT_THAT(this->ReportLines(), ElementsAre(129));
    EXPECT_EQ(pool.Count(), 1u);
    // It is in use again, so the free list must not hand it out a second time.
    Item* next = pool.Create(1, nullptr);
    EXPECT_NE(next, object);
    EXPECT_EQ(pool.Count(), 2u);

    // Releasing nothing from an object in the pool does not chain it twice.
    pool.Release(1, next);
    EXPECT_EQ(pool.Release(0, next), 0u);
    EXPECT_EQ(pool.Create(1, nullptr), next);
    // Had the release of zero references chained the object again, this second Create would hand
    // out the same object twice.
    EXPECT_NE(pool.Create(1, nullptr), next);
    this->tested.reset();
}

TYPED_TEST(PoolTest, ReferencingABlockObjectNotYetHandedOutKeepsTheOrderOfTheOthers)
{
    using Node = typename TypeParam::node;
    auto& pool = *this->tested;
    Item* first = pool.Create(1, nullptr);
    // Computes the address of the block's third object without asking the pool for it. The cast
    // works because the item sits at the start of its node.
    Item* third = reinterpret_cast<Item*>(reinterpret_cast<Node*>(first) + 2);

    EXPECT_EQ(pool.Create(1, third), third);
    EXPECT_THAT(this->ReportLines(), ElementsAre(129));
    EXPECT_EQ(pool.Count(), 2u);
    // The others follow in block order, the one taken skipped, then the heap.
    Item* second = pool.Create(1, nullptr);
    Item* fourth = pool.Create(1, nullptr);
    EXPECT_EQ(second, reinterpret_cast<Item*>(reinterpret_cast<Node*>(first) + 1));
    EXPECT_EQ(fourth, reinterpret_cast<Item*>(reinterpret_cast<Node*>(first) + 3));
    Item* heapObject = pool.Create(1, nullptr);
    EXPECT_FALSE(this->InBlock(first, heapObject));
    // The third object got its single reference from the reported Create, so it is released like
    // the others.
    this->ReleaseAll({first, second, third, fourth, heapObject});
    EXPECT_EQ(pool.Count(), 0u);
}

TYPED_TEST(PoolTest, DestructionReportsWhatIsStillHandedOut)
{
    auto& pool = *this->tested;
    std::vector<Item*> objects;
    for (std::uint32_t i = 0; i <= kBlock; ++i)
        objects.push_back(pool.Create(1, nullptr));
    // Left out: block objects 1 and 3 and the heap object.
    pool.Release(1, objects[0]);
    pool.Release(1, objects[2]);

    // Two block objects and the heap object are out. The pools that report block objects write
    // four lines, whereas Segment writes just the last of them.
    this->tested.reset();
    if (TestFixture::T::reportsHandedOut)
        EXPECT_THAT(this->ReportLines(), ElementsAre(87, 91, 91, 101));
    else
        EXPECT_THAT(this->ReportLines(), ElementsAre(101));
}

// What each pool does to its objects.

TEST(PlainRecordPoolTest, HandsOutZeroedRecordsInBlockOrderAndKeepsWhatTheirUsersLeft)
{
    struct Record {
        char bytes[600];
        int number;
    };
    // A thousand records of more than 600 bytes each come to over 600,000 bytes, so the pool is
    // made on the heap and not on the stack.
    auto pool = std::make_unique<Segment<1000, Record>>();
    Record* first = pool->Create(1, nullptr);
    Record* second = pool->Create(1, nullptr);
    EXPECT_EQ(reinterpret_cast<char*>(second) - reinterpret_cast<char*>(first),
              static_cast<std::ptrdiff_t>(sizeof(Segment<1000, Record>::node)));
    EXPECT_EQ(second->number, 0);
    EXPECT_EQ(second->bytes[599], 0);
    first->number = 7;
    pool->Release(1, first);
    // The record comes back with the 7 its last user stored, so zeroes can be expected just on the
    // first hand-out.
    EXPECT_EQ(pool->Create(1, nullptr)->number, 7);
    using Node = Segment<1000, Record>::node;
    std::vector<Record*> rest;
    // Two records are out already, so these 999 take the remaining 998 of the block and one from
    // the heap.
    for (int i = 2; i <= 1000; ++i)
        rest.push_back(pool->Create(1, nullptr));
    // Leaves out the last entry, the heap record. Entry i must lie at node 2 + i, up to node 999.
    for (std::size_t i = 0; i + 1 < rest.size(); ++i)
        ASSERT_EQ(rest[i], reinterpret_cast<Record*>(reinterpret_cast<Node*>(first) + 2 + i)) << i;
    const auto* end = reinterpret_cast<const char*>(reinterpret_cast<Node*>(first) + 1000);
    const auto* heap = reinterpret_cast<const char*>(rest.back());  // the 1001st
    EXPECT_TRUE(heap < reinterpret_cast<const char*>(first) || heap >= end);
    EXPECT_EQ(rest.back()->number, 0);
    EXPECT_EQ(pool->Count(), 1001u);
}

using SegmentPool = Segment<kBlock, Item>;
using ContextPool = Context<kBlock, Item>;
using ElementPool = Element<kBlock, Item>;

// Holds no pool, since each test builds the kind it is about.
class PoolKindTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        g_events = {};
    }
};

TEST_F(PoolKindTest, SegmentBuildsObjectsWithThePoolAndKeepsTheirState)
{
    auto pool = std::make_unique<SegmentPool>();
    // Segment constructs its block items together with the pool, before any is handed out.
    EXPECT_EQ(g_events.constructed, static_cast<int>(kBlock));

    Item* object = pool->Create(1, nullptr);
    object->value = 7;
    pool->Release(1, object);
    EXPECT_EQ(pool->Create(1, nullptr)->value, 7);  // as its last user left it
    pool->Release(1, object);

    std::vector<Item*> objects;
    for (std::uint32_t i = 0; i <= kBlock; ++i)
        objects.push_back(pool->Create(1, nullptr));
    // Handing out the four block items constructs nothing, so the fifth object alone raises the
    // count from 4 to 5.
    EXPECT_EQ(g_events.constructed, static_cast<int>(kBlock) + 1);  // the heap object
    for (Item* each : objects)
        pool->Release(1, each);
    EXPECT_EQ(g_events.destroyed, 0);
    EXPECT_EQ(g_events.poolCreates + g_events.poolReleases, 0);

    pool.reset();
    // The pool destroys the four block items and also the heap item, which had been given back and
    // was waiting for reuse.
    EXPECT_EQ(g_events.destroyed, static_cast<int>(kBlock) + 1);
}

TEST_F(PoolKindTest, ContextRunsItsHooksOnFreshHandOutsAndFinalReleasesOnly)
{
    auto pool = std::make_unique<ContextPool>();
    std::vector<Item*> objects;
    for (std::uint32_t i = 0; i <= kBlock; ++i)
        objects.push_back(pool->Create(1, nullptr));
    EXPECT_EQ(g_events.poolCreates, static_cast<int>(kBlock) + 1);  // block and heap objects

    // The object goes from one reference to three, then back to one and to zero. Neither adding
    // references nor a release that leaves some runs a hook; reaching zero does.
    pool->Create(2, objects[0]);
    EXPECT_EQ(g_events.poolCreates, static_cast<int>(kBlock) + 1);
    pool->Release(2, objects[0]);
    EXPECT_EQ(g_events.poolReleases, 0);
    pool->Release(1, objects[0]);
    EXPECT_EQ(g_events.poolReleases, 1);

    for (std::uint32_t i = 1; i <= kBlock; ++i)
        pool->Release(1, objects[i]);
    EXPECT_EQ(g_events.poolReleases, static_cast<int>(kBlock) + 1);
    // Objects that were given back stay constructed until the pool itself goes.
    EXPECT_EQ(g_events.destroyed, 0);
    pool.reset();
    EXPECT_EQ(g_events.destroyed, static_cast<int>(kBlock) + 1);
}

TEST_F(PoolKindTest, ElementBuildsObjectsOnHandOutAndDestroysThemOnFinalRelease)
{
    auto pool = std::make_unique<ElementPool>();
    // Element starts with storage alone and constructs an item when it hands one out.
    EXPECT_EQ(g_events.constructed, 0);

    Item* object = pool->Create(2, nullptr);
    EXPECT_EQ(g_events.constructed, 1);
    EXPECT_EQ(object->value, 0);
    object->value = 9;
    // One of the two references remains, so the item must stay alive.
    pool->Release(1, object);
    EXPECT_EQ(g_events.destroyed, 0);
    pool->Release(1, object);
    EXPECT_EQ(g_events.destroyed, 1);

    Item* again = pool->Create(1, nullptr);
    // The storage is reused at the same address, but the item in it is a new one and the stored 9
    // is gone.
    EXPECT_EQ(again, object);
    EXPECT_EQ(again->value, 0);  // built afresh
    EXPECT_EQ(g_events.constructed, 2);

    // Destroying the pool abandons what is still out: no destructor runs.
    pool.reset();
    EXPECT_EQ(g_events.destroyed, 1);
}

// The handle that gives its object back.

TEST_F(PoolKindTest, PointerGivesItsObjectBackToItsPool)
{
    // The pool must outlive the handles that refer to it, so these live in inner scopes and the
    // pool is deleted last.
    SegmentPool* pool = new SegmentPool();
    Item* first = pool->Create(1, nullptr);
    Item* second = pool->Create(1, nullptr);
    {
        Framework::Common::Pointer<Item> handle(pool);
        // The handle takes over the reference from Create without adding one, which is why leaving
        // its scope brings Count down to 0.
        handle = first;
        EXPECT_EQ(handle.Get(), first);
        handle = second;  // the first goes back
        EXPECT_EQ(pool->Count(), 1u);
        // A release here would drop the only reference while the handle still points at the
        // object.
        handle = second;  // the same object: nothing goes back
        EXPECT_EQ(pool->Count(), 1u);
    }
    EXPECT_EQ(pool->Count(), 0u);

    {
        Framework::Common::Pointer<Item> handle(pool);
        handle = pool->Create(1, nullptr);
        // Detach hands the reference to the caller and empties the handle. The handle's destructor
        // then gives nothing back, so the object is released by hand.
        Item* kept = handle.Detach();
        EXPECT_EQ(handle.Get(), nullptr);
        EXPECT_EQ(pool->Count(), 1u);
        pool->Release(1, kept);
    }
    {
        // A handle that was never given an object must not release anything when it goes.
        Framework::Common::Pointer<Item> empty(pool);
    }
    EXPECT_EQ(pool->Count(), 0u);
    delete pool;
}

TEST_F(PoolKindTest, PointerWithoutAPoolDeletesItsObject)
{
    {
        Framework::Common::Pointer<Item> handle;
        handle = new Item();
    }
    EXPECT_EQ(g_events.destroyed, 1);
}

// The fixed array.

struct Tracked {
    // Where destructors write their ids. While it is null nothing is recorded, so a test can limit
    // recording to the deletion it studies.
    static std::vector<int>* order;
    int id = 0;
    ~Tracked()
    {
        if (order != nullptr)
            order->push_back(id);
    }
};
std::vector<int>* Tracked::order = nullptr;

TEST(VectorTest, BuildsAllElementsAndKeepsTheSizeOfItsOwner)
{
    Framework::Common::Vector<3, int> values;
    EXPECT_EQ(values.Capacity(), 3u);
    EXPECT_EQ(values.GetCount(), 0u);
    EXPECT_EQ(values[2], 0);
    values[1] = 5;
    values.SetSize(2);
    // A size above the capacity is cut to it, so 7 becomes 3.
    values.SetSize(7);
    EXPECT_EQ(values.GetCount(), 3u);

    // Copying carries over both the size and the elements.
    Framework::Common::Vector<3, int> copy = values;
    EXPECT_EQ(copy.GetCount(), 3u);
    EXPECT_EQ(copy[1], 5);
}

TEST(VectorTest, DestroysAllElementsFromTheLast)
{
    std::vector<int> order;
    {
        auto* items = new Framework::Common::Vector<3, Tracked>();
        for (int i = 0; i < 3; ++i)
            (*items)[static_cast<std::uint32_t>(i)].id = i;
        // The size says how many elements the owner counts as used. All three exist regardless, so
        // deletion must destroy three and not one.
        items->SetSize(1);
        Tracked::order = &order;
        delete items;
        Tracked::order = nullptr;
    }
    // Elements go in reverse order, as with a built-in array.
    EXPECT_THAT(order, ElementsAre(2, 1, 0));
}

} // namespace
