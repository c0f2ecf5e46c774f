// The request queue, the handler that drives it on the tick, and the bone-id table.

#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/timemsg.h"
#include "module/resmanager/queue.h"
#include "module/resmanager/resource/units/script.h"
#include "resmanager_fixture.h"

namespace {

using namespace Framework::ResManager;

// A message that is not the tick.
class Other final : public Framework::System::Message::Heap<0x80000001> {};

// Puts requests into the queue and runs it, through ticks or by calling Process, to check what
// loads, in which order and what remains. A request pools an empty unit and queues it; the queue
// later reads the file and hands the data to the unit's Load. A unit that has loaded leaves the
// queue, one that took its data but is not loaded goes to the back, and one whose file is missing
// or refused is dropped. At most three such tries are made per run.
class QueueTest : public ResManagerTest {
protected:
    // Offers a tick to the resource handler.
    void Tick()
    {
        CTimeMsg tick(16, 1000, 1000);
        // The handler answers false even for the tick it acts on, so its answer does not tell
        // whether the queue ran.
        EXPECT_FALSE(IResource::IHandler::ms_pInstance->OnMessage(&tick));
    }

    static bool IsLoaded(const IResource* unit) { return unit->GetStock().bLoaded != 0; }
};

TEST_F(QueueTest, AtMostThreeFilesAreReadPerTick)
{
    std::vector<IResource*> units;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        WriteData("Script", name, name);
        units.push_back(Repository().Request({name, ResourceType::Script}));
    }
    Tick();
    // Requests are served in the order they were made, so d.txt is the one that waits for the next
    // tick.
    EXPECT_TRUE(IsLoaded(units[0]));
    EXPECT_TRUE(IsLoaded(units[1]));
    EXPECT_TRUE(IsLoaded(units[2]));
    EXPECT_FALSE(IsLoaded(units[3]));
    EXPECT_EQ(Queue().GetCount(), 1u);
    Tick();
    EXPECT_TRUE(IsLoaded(units[3]));
    EXPECT_EQ(Queue().GetCount(), 0u);
}

TEST_F(QueueTest, OnlyTheTickRunsTheQueue)
{
    WriteData("Script", "a.txt", "a");
    IResource* unit = Repository().Request({"a.txt", ResourceType::Script});
    Other other;
    EXPECT_FALSE(IResource::IHandler::ms_pInstance->OnMessage(&other));
    // A null message is a valid call and must leave the queue alone.
    EXPECT_FALSE(IResource::IHandler::ms_pInstance->OnMessage(nullptr));
    EXPECT_FALSE(IsLoaded(unit));
    Tick();
    EXPECT_TRUE(IsLoaded(unit));
}

TEST_F(QueueTest, MissingAndRefusedFilesLeaveTheQueueForGood)
{
    // A bone file that is not a skeleton the unit takes.
    WriteData("Bone", "bad.bon", std::string(96, '\0'));
    WriteData("Script", "good.txt", "good");
    IResource* missing = Repository().Request({"missing.txt", ResourceType::Script});
    IResource* refused = Repository().Request({"bad.bon", ResourceType::Bone});
    IResource* good = Repository().Request({"good.txt", ResourceType::Script});
    Tick();
    // The three requests fit into one tick. The failed ones are not put back, or they would take
    // up tries on each later tick.
    EXPECT_EQ(Queue().GetCount(), 0u);
    EXPECT_FALSE(IsLoaded(missing));
    EXPECT_FALSE(IsLoaded(refused));
    EXPECT_TRUE(IsLoaded(good));
    // Both stay pooled, empty, for their holders.
    EXPECT_EQ(Pool().Find({"missing.txt", ResourceType::Script}), missing);
    EXPECT_EQ(Pool().Find({"bad.bon", ResourceType::Bone}), refused);
}

// A unit that takes its file but stays unloaded until a number of tries, as a unit does that waits
// for its own sub-resources.
class Waiting final : public IResource {
public:
    // The log is held by reference, so the unit may be loaded only while the test's vector exists.
    Waiting(std::string name, int triesToLoad, std::vector<std::string>& log)
        : IResource(std::move(name)), m_nTriesLeft(triesToLoad), m_log(log)
    {
    }
    ResourceType GetType() const override { return ResourceType::Script; }
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override
    {
        m_log.push_back(GetStock().strName);
        data.reset();
        // Loads on the try that brings the counter to zero. A unit made with 0 tries would pass
        // below zero and stay waiting.
        if (--m_nTriesLeft == 0)
            GetStock().bLoaded = 1;
        // True with bLoaded still 0 is what makes the queue try again; false would mean that the
        // file is refused.
        return true;
    }

private:
    int m_nTriesLeft;
    std::vector<std::string>& m_log;
};

TEST_F(QueueTest, AWaitingUnitGoesToTheBackAndIsTriedAgain)
{
    WriteData("Script", "w.txt", "w");
    WriteData("Script", "x.txt", "x");
    std::vector<std::string> log;
    // Pools and queues the unit directly, since Request would create the ordinary script unit for
    // this key.
    auto push = [&](const std::string& name, int tries) {
        std::unique_ptr<IResource> unit = std::make_unique<Waiting>(name, tries, log);
        // The plain pointer is taken before Add, which receives the owning pointer by reference
        // and takes the unit over.
        IResource* raw = unit.get();
        ASSERT_TRUE(Pool().Add({name, ResourceType::Script}, unit));
        Queue().Push({{name, ResourceType::Script}, raw});
    };
    push("w.txt", 5);
    Queue().Process();  // alone in the queue: three tries in one tick
    EXPECT_THAT(log, testing::ElementsAre("w.txt", "w.txt", "w.txt"));

    // Two of the five tries of w.txt are left. It uses one and goes behind x.txt, x.txt loads at
    // its first try, and w.txt loads at its second: three tries, and the queue is empty.
    push("x.txt", 1);
    log.clear();
    Queue().Process();
    EXPECT_THAT(log, testing::ElementsAre("w.txt", "x.txt", "w.txt"));
    EXPECT_EQ(Queue().GetCount(), 0u);
}

// A unit that, like a texture pack read from the queue, requests its own sub-resource when it
// takes its file and loads once that has loaded.
class Composite final : public IResource {
public:
    explicit Composite(std::string name) : IResource(std::move(name)) {}
    ResourceType GetType() const override { return ResourceType::Script; }
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override
    {
        data.reset();
        // The first call just requests the part and does not look at it, so this unit needs at
        // least two calls to load. The request adds to the queue while the queue is inside this
        // Load, which it must withstand.
        if (m_pPart == nullptr)
            m_pPart = IRepository::ms_pInstance->Request({"part.txt", ResourceType::Script});
        else if (m_pPart->GetStock().bLoaded != 0)
            GetStock().bLoaded = 1;
        // The file is taken in either case; whether the unit is ready is told by bLoaded alone.
        return true;
    }

private:
    IResource* m_pPart = nullptr;
};

TEST_F(QueueTest, AUnitMayQueueItsSubResourcesWhileTheQueueWorks)
{
    WriteData("Script", "whole.txt", "whole");
    WriteData("Script", "part.txt", "part");
    std::unique_ptr<IResource> unit = std::make_unique<Composite>("whole.txt");
    IResource* whole = unit.get();
    ASSERT_TRUE(Pool().Add({"whole.txt", ResourceType::Script}, unit));
    Queue().Push({{"whole.txt", ResourceType::Script}, whole});
    // The order is whole, part, whole, because the part is queued before the waiting unit goes to
    // the back. That uses exactly the three tries of one tick.
    Tick();  // whole requests part, part loads, whole sees it loaded
    EXPECT_TRUE(IsLoaded(Pool().Find({"part.txt", ResourceType::Script})));
    EXPECT_TRUE(IsLoaded(whole));
    EXPECT_EQ(Queue().GetCount(), 0u);
}

TEST_F(QueueTest, RequestingAQueuedKeyAgainKeepsItsPlace)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        WriteData("Script", name, name);
    IResource* a = Repository().Request({"a.txt", ResourceType::Script});
    Repository().Request({"b.txt", ResourceType::Script});
    Repository().Request({"c.txt", ResourceType::Script});
    Repository().Request({"d.txt", ResourceType::Script});
    Repository().Request({"A.TXT", ResourceType::Script});
    // Pushing directly is checked as well as requesting. Had either moved a.txt to the back, the
    // tick would read b, c and d and leave a.txt unloaded.
    Queue().Push({{"a.txt", ResourceType::Script}, a});
    EXPECT_EQ(Queue().GetCount(), 4u);
    Tick();
    EXPECT_TRUE(IsLoaded(a));
    EXPECT_FALSE(IsLoaded(Pool().Find({"d.txt", ResourceType::Script})));
}

TEST_F(QueueTest, LoadIfQueuedAnswersOnlyForQueuedKeys)
{
    WriteData("Script", "a.txt", "a");
    // The file exists, but the key is not queued, so nothing is loaded.
    EXPECT_FALSE(Queue().LoadIfQueued({"a.txt", ResourceType::Script}));
    IResource* unit = Repository().Request({"a.txt", ResourceType::Script});
    EXPECT_TRUE(Queue().LoadIfQueued({"a.txt", ResourceType::Script}));
    EXPECT_TRUE(IsLoaded(unit));
    EXPECT_EQ(Queue().GetCount(), 0u);

    Repository().Request({"gone.txt", ResourceType::Script});
    // A queued key whose file is missing also gives false, and the request is used up all the
    // same.
    EXPECT_FALSE(Queue().LoadIfQueued({"gone.txt", ResourceType::Script}));
    EXPECT_EQ(Queue().GetCount(), 0u);
}

using BoneIdTest = ResManagerTest;

TEST_F(BoneIdTest, IdsFollowTheOrderOfFirstRequestAndCaseMatters)
{
    // The numbers expected below need a table that has given out no id yet.
    IResource::IBoneID& ids = *IResource::IBoneID::ms_pInstance;
    EXPECT_EQ(ids.GetId("a"), 1);
    EXPECT_EQ(ids.GetId("b"), 2);
    EXPECT_EQ(ids.GetId("a"), 1);
    EXPECT_EQ(ids.GetId("Bone01"), 3);
    // Bone names are compared as written, unlike resource names, so this is a new bone. Repeated
    // names use up no number, which makes it 4.
    EXPECT_EQ(ids.GetId("bone01"), 4);
    EXPECT_EQ(ids.GetId("Bone01"), 3);
}

} // namespace
