/*
 * Checks how IDs are handed out, taken back and reused, first through the kernel's factory and
 * then on a single storage. Each kind of ID has its own range and its own bookkeeping. A released
 * ID waits until EndFrame before it can be handed out again, so within one pass an ID does not
 * change its owner. IDs that are never released are reported with the file and line that asked for
 * them.
 */
#include <gmock/gmock.h>

#include <memory>

#include "module/driverkernel/driverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "platform_fixture.h"

namespace {

using testing::ElementsAre;

// The kernel's own factory; its log manager takes the invalid-ID lines.
class IDFactoryTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // The kernel is only constructed, never started, so the factory can be tested without a
        // window or data files.
        kernel = std::make_unique<CDriverKernel>();
        factory = static_cast<CIDFactory*>(kernel->GetIDFactory());
        factory->Init();
    }
    void TearDown() override
    {
        kernel.reset();
        PlatformTest::TearDown();
    }

    std::uint32_t Generate(std::uint32_t kind) { return factory->Generate(kind, __FILE__, __LINE__); }
    void Release(std::uint32_t kind, std::uint32_t id) { factory->Release(__FILE__, __LINE__, kind, id); }

    std::unique_ptr<CDriverKernel> kernel;
    CIDFactory* factory = nullptr;
};

TEST_F(IDFactoryTest, EachKindStartsAtItsRange)
{
    EXPECT_EQ(Generate(0), 42u);
    EXPECT_EQ(Generate(0), 43u);
    EXPECT_EQ(Generate(1), 0x200000u);
    EXPECT_EQ(Generate(2), 0x400000u);
    EXPECT_EQ(Generate(2), 0x400001u);

    struct Range {
        std::uint32_t kind, begin, end;
    };
    // The end is not handed out itself, as the storage test with the range 10 to 13 shows by
    // stopping at 12.
    for (const Range& r : {Range{0, 42, 0x1fffff}, Range{1, 0x200000, 0x3fffff}, Range{2, 0x400000, 0x5fffff}}) {
        const CIDStorage* storage = factory->Storage(r.kind);
        ASSERT_NE(storage, nullptr);
        EXPECT_EQ(storage->m_dwGenerateBeginID, r.begin);
        EXPECT_EQ(storage->m_dwGenerateEndID, r.end);
    }
    EXPECT_EQ(factory->Storage(3), nullptr);
    // IDs still outstanding when the factory is destroyed are reported, so the test gives back
    // what it took.
    for (std::uint32_t id : {42u, 43u})
        Release(0, id);
    Release(1, 0x200000);
    Release(2, 0x400000);
    Release(2, 0x400001);
}

TEST_F(IDFactoryTest, AReleasedIDIsReusedOnlyAfterThePassInReleaseOrder)
{
    for (std::uint32_t expected = 42; expected <= 50; ++expected)
        ASSERT_EQ(Generate(0), expected);
    Release(0, 42);
    EXPECT_EQ(Generate(0), 51u);  // not 42: the pass has not ended

    Release(0, 50);
    Release(0, 44);
    factory->Release(0, 47);  // the form without file and line
    factory->EndFrame();
    // Reuse follows the order of release (42, 50, 44, 47), not the numeric order. Only when all
    // four are used up does the counter go on, with 52 after the earlier 51.
    EXPECT_EQ(Generate(0), 42u);
    EXPECT_EQ(Generate(0), 50u);
    EXPECT_EQ(Generate(0), 44u);
    EXPECT_EQ(Generate(0), 47u);
    EXPECT_EQ(Generate(0), 52u);
    EXPECT_TRUE(diagnostics.empty());
}

TEST_F(IDFactoryTest, ReleasingAnIDThatIsNotOutstandingChangesNothing)
{
    EXPECT_EQ(Generate(0), 42u);
    EXPECT_EQ(Generate(0), 43u);

    // 42 is outstanding, but in kind 0; the lookup stays within the kind that is named.
    Release(2, 42);     // another kind's range
    Release(0, 100);    // never handed out
    Release(0, 41);     // below the range
    Release(0, 43);
    Release(0, 43);     // a second release
    // Five calls give four lines, because the first release of 43 is valid.
    EXPECT_THAT(diagnostics, ElementsAre("Invalid ID( 42 )", "Invalid ID( 100 )", "Invalid ID( 41 )",
                                         "Invalid ID( 43 )"));

    factory->EndFrame();
    EXPECT_EQ(Generate(0), 43u);
    EXPECT_EQ(Generate(0), 44u);  // 43 came back once, so it is handed out once
    EXPECT_EQ(Generate(2), 0x400000u);
}

TEST_F(IDFactoryTest, AKindWithoutARangeIsTrapped)
{
    EXPECT_EQ(Generate(7), 0u);
    Release(7, 42);
    // One trap comes from Generate, which then returns 0, and one from Release. Both carry on
    // after the trap.
    EXPECT_THAT(traps, ElementsAre("find_it != m_mapIDStorage.end()", "find_it != m_mapIDStorage.end()"));
}

TEST_F(IDFactoryTest, IDsStillOutstandingAreReportedWhenTheFactoryGoes)
{
    factory->Generate(0, "scene.cpp", 12);
    factory->Generate(0, "effect.cpp", 7);
    factory->Generate(2, "camera.cpp", 30);
    Release(0, 42);
    // Drops earlier lines, so that the comparison covers only what the factory reports while it is
    // destroyed.
    diagnostics.clear();
    kernel.reset();
    // The heading, which says that IDs were not returned, appears once for each kind with
    // leftovers. Kind 1 has none and prints nothing, and the released scene.cpp entry is missing.
    EXPECT_THAT(diagnostics, ElementsAre("반납되지 않은 ID들", "---------------------", "effect.cpp(7)\n",
                                         "반납되지 않은 ID들", "---------------------", "camera.cpp(30)\n"));
}

using IDStorageTest = PlatformTest;

TEST_F(IDStorageTest, AnExhaustedRangeReportsAndHandsOutNothingInUse)
{
    // The end is exclusive: 10, 11 and 12 are available, and the fourth request returns 0, which
    // lies outside the range and so cannot be mistaken for an ID.
    CIDStorage storage(10, 13);
    EXPECT_EQ(storage.Generate("a", 1), 10u);
    EXPECT_EQ(storage.Generate("a", 1), 11u);
    EXPECT_EQ(storage.Generate("a", 1), 12u);
    EXPECT_EQ(storage.Generate("a", 1), 0u);
    EXPECT_THAT(debugOutput, ElementsAre("m_dwMaxGeneratedID < m_dwGenerateEndID\n"));

    EXPECT_TRUE(storage.Release(11));
    EXPECT_EQ(storage.Generate("a", 1), 0u);  // 11 waits for the end of the pass
    storage.EndFrame();
    EXPECT_EQ(storage.Generate("a", 1), 11u);
    EXPECT_EQ(storage.Generate("a", 1), 0u);
    // 11 is outstanding again after its reuse, so all three have to go back.
    for (std::uint32_t id : {10u, 11u, 12u})
        storage.Release(id);
}

} // namespace
