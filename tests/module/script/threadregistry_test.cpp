// The registry of client-script threads: lists in order, unique ids, and a property set that
// lives and dies with each thread.

#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "module/script/threadregistry.h"
#include "platform_fixture.h"
#include "recording_kernel.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ThreadRegistryTest : public PlatformTest {
protected:
    std::vector<std::int32_t> Ids(std::int32_t list) const
    {
        std::vector<std::int32_t> ids;
        if (const IScriptProperty::ThreadList* threads = registry.GetList(list)) {
            for (const auto& thread : *threads)
                ids.push_back(thread->GetId());
        }
        return ids;
    }

    // Whether the numbered property set of the id exists (a value stored in it stays).
    bool HasSet(std::int32_t id)
    {
        IPropertyManager& properties = *kernel.GetPropertyManager();
        properties.SetOf(static_cast<std::uint32_t>(id), "probe", "1");
        return properties.GetOf(static_cast<std::uint32_t>(id), "probe") == "1";
    }

    RecordingKernel kernel;
    CScriptProperty registry;
};

TEST_F(ThreadRegistryTest, ThreadsAreUniqueAcrossTheListsAndMoveInOrder)
{
    EXPECT_TRUE(registry.IsEmpty());
    registry.CreateThread(1, 1);  // no list yet: nothing
    EXPECT_EQ(registry.FindThread(1), nullptr);
    registry.AddList(1);
    registry.AddList(2);
    registry.AddList(1);  // exists: kept
    EXPECT_FALSE(registry.IsEmpty());

    for (const std::int32_t id : {1, 2, 3})
        registry.CreateThread(id, 1);
    registry.MoveToList(2, 1, 2);
    registry.CreateThread(2, 1);  // the id lives in list 2 already
    EXPECT_THAT(Ids(1), ElementsAre(1, 3));
    EXPECT_THAT(Ids(2), ElementsAre(2));
    EXPECT_TRUE(registry.ListContains(2, 2));
    EXPECT_FALSE(registry.ListContains(2, 1));
    EXPECT_EQ(registry.FindInList(2, 1), nullptr);
    EXPECT_EQ(registry.FindThread(2), registry.GetFirst(2));

    registry.MoveToBack(1, 1);
    EXPECT_THAT(Ids(1), ElementsAre(3, 1));
    registry.MoveToBack(2, 2);  // a list of one stays as it is
    registry.MoveToList(2, 2, 2);
    EXPECT_THAT(Ids(2), ElementsAre(2));
    registry.MoveToList(2, 1, 9);  // no such thread: nothing moves
    EXPECT_THAT(Ids(2), ElementsAre(2));

    std::unique_ptr<IScriptThread> taken = registry.RemoveFromList(3, 1);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(registry.RemoveFromList(3, 1), nullptr);
    registry.Append(2, std::move(taken));
    EXPECT_THAT(Ids(1), ElementsAre(1));
    EXPECT_THAT(Ids(2), ElementsAre(2, 3));
    EXPECT_EQ(registry.GetFirst(7), nullptr);
    EXPECT_EQ(registry.GetList(7), nullptr);
}

TEST_F(ThreadRegistryTest, AThreadsPropertySetGoesWithTheThread)
{
    {
        CScriptProperty threads;
        threads.AddList(1);
        threads.AddList(2);
        threads.CreateThread(4, 1);
        threads.CreateThread(5, 2);
        threads.CreateThread(6, 2);
        EXPECT_TRUE(HasSet(4));
        threads.DestroyThread(4);
        EXPECT_FALSE(HasSet(4));
        EXPECT_EQ(threads.FindThread(4), nullptr);
        threads.DestroyThread(4);  // gone already: nothing

        threads.ClearList(2);
        EXPECT_FALSE(HasSet(5));
        ASSERT_NE(threads.GetList(2), nullptr);
        EXPECT_THAT(*threads.GetList(2), IsEmpty());
        threads.CreateThread(7, 1);
    }
    EXPECT_FALSE(HasSet(7));  // the registry deleted its threads with their sets
}

} // namespace
