#include <gmock/gmock.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/controller/event/network.h"
#include "module/controller/message/timemsg.h"
#include "module/controller/msgqueue.h"
#include "module/controller/process.h"
#include "module/driverkernel/driverkernel.h"
#include "module/modelcenter/modelcenter.h"
#include "module/renderer/viewcenter.h"
#include "module/resmanager/resource.h"
#include "module/sound/mssmgr.h"
#include "module/system/message/eventlistener.h"
#include "module/system/message/message.h"
#include "module/system/time/time.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "platform_fixture.h"

namespace {

using Framework::Controller::IMsgQueue;
using ProcessProvider = Framework::Controller::Process::Provider;
using Framework::ResManager::IResource;
using Framework::System::IMessage;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::StartsWith;

// Counts destroyed Named messages, on the stack or from the queue; SetUp sets it back to 0 for
// each test.
int g_deleted = 0;

// A pooled message with a name for the log.
class Named final : public Framework::System::Message::Pooled<Named, 0x10001> {
public:
    explicit Named(std::string name) : m_name(std::move(name)) {}
    ~Named() override { ++g_deleted; }
    std::string m_name;
};

std::string NameOf(IMessage* message)
{
    // Messages of other types have no name, so the cast gives null and they are logged as "?".
    if (auto* named = dynamic_cast<Named*>(message))
        return named->m_name;
    return "?";
}

// What the handler doubles share: one log, which handler takes which message, and a hook that
// runs when a handler is offered a message.
struct World {
    std::vector<std::string> log;
    // Message name to the handler that takes it: "view", "queue", "model", "sound" or "resource".
    std::map<std::string, std::string> takers;
    std::function<void(const std::string& handler, const std::string& message)> onOffer;
    std::function<void(int frame)> onFrame;
    int frames = 0;

    bool Offer(const std::string& handler, IMessage* message)
    {
        const std::string name = NameOf(message);
        // The entry is written before the hook runs, so what a nested pass logs stands after the
        // offer that started it.
        log.push_back(handler + ":" + name);
        if (onOffer)
            onOffer(handler, name);
        // A message without an entry is taken by nobody and is offered to the whole chain.
        const auto taker = takers.find(name);
        return taker != takers.end() && taker->second == handler;
    }
};
// Points to the fixture's member and is not owned. It is null outside SetUp and TearDown.
World* g_world = nullptr;

class FakeQueue final : public IMsgQueue, public IEventListener {
public:
    FakeQueue()
    {
        g_world->log.push_back("queue");
        // From here on, messages posted to the kernel reach Post below.
        IDriverKernel::ms_pInstance->SetMsgSink(this);
    }
    ~FakeQueue() override
    {
        g_world->log.push_back("~queue");
        // The sink is cleared before the messages are deleted, so that no post can reach a queue
        // that is going away.
        IDriverKernel::ms_pInstance->SetMsgSink(nullptr);
        // The queue owns what it still holds in any of the three lists.
        for (auto* queue : {&posted, &readable, &waiting}) {
            for (IMessage* message : *queue)
                delete message;
        }
    }
    void Init() override {}
    void Shutdown() override {}
    void Poll() override
    {
        g_world->log.push_back("poll");
        // Appends, so messages left unread from an earlier poll keep their place in front.
        readable.insert(readable.end(), waiting.begin(), waiting.end());
        waiting.clear();
    }
    bool OnMessage(IMessage* message) override { return g_world->Offer("queue", message); }
    IMessage* Dequeue() override
    {
        // Posted messages come before collected ones. A message posted while another is handled
        // therefore overtakes those already waiting.
        for (auto* queue : {&posted, &readable}) {
            if (!queue->empty()) {
                IMessage* message = queue->front();
                queue->pop_front();
                // The caller becomes the owner.
                return message;
            }
        }
        return nullptr;
    }
    void Post(IMessage* message) override { posted.push_back(message); }

    std::deque<IMessage*> posted, readable;
    std::deque<IMessage*> waiting;  // readable after the next poll, like input collected by a source
};

class FakeViewCenter final : public IViewCenter {
public:
    FakeViewCenter() { g_world->log.push_back("view"); }
    ~FakeViewCenter() override { g_world->log.push_back("~view"); }
    bool OnMessage(IMessage* message) override { return g_world->Offer("view", message); }
    void RenderFrame() override
    {
        g_world->log.push_back("frame");
        // Frames are numbered from 1, and the count rises only while a hook is set.
        if (g_world->onFrame)
            g_world->onFrame(++g_world->frames);
    }
};

class FakeModelCenter final : public IModelCenter {
public:
    FakeModelCenter() { g_world->log.push_back("model"); }
    ~FakeModelCenter() override { g_world->log.push_back("~model"); }
    bool Construct() override
    {
        g_world->log.push_back("model construct");
        return true;
    }
    void Teardown() override { g_world->log.push_back("model teardown"); }
    bool OnMessage(IMessage* message) override { return g_world->Offer("model", message); }
};

class FakeSound final : public CMssMgr {
public:
    FakeSound() { g_world->log.push_back("sound"); }
    ~FakeSound() override { g_world->log.push_back("~sound"); }
    void Init() override { g_world->log.push_back("sound init"); }
    bool OnMessage(IMessage* message) override { return g_world->Offer("sound", message); }
};

class FakeResourceHandler final : public IResource::IHandler {
public:
    // Registers itself as the single instance, so the part that creates it needs no pointer;
    // StopResourceManager deletes it through that instance.
    FakeResourceHandler() { Register(this); }
    ~FakeResourceHandler() override { Unregister(); }
    bool OnMessage(IMessage* message) override { return g_world->Offer("resource", message); }
};

// Gives the loop a network source to collect from and logs only that call. It has no messages and
// takes none, so it adds nothing else to the log.
class FakeNetwork final : public Framework::Controller::MsgQueue::Event::INetwork {
public:
    FakeNetwork() { Register(this); }
    ~FakeNetwork() override { Unregister(); }
    void Poll() override {}
    IMessage* Dequeue() override { return nullptr; }
    bool OnMessage(IMessage*) override { return false; }
    void Collect() override { g_world->log.push_back("collect"); }
    bool IsIdle() const override { return true; }
};

// The factory that the process builds from. Objects returned by the Create methods pass to the
// process, which destroys them; the resource handler is the exception and is made and deleted
// here.
class TestParts final : public ProcessProvider::Parts {
public:
    IMsgQueue* CreateMsgQueue() override { return queue = new FakeQueue(); }
    void StartResourceManager() override
    {
        g_world->log.push_back("resources start");
        new FakeResourceHandler();
    }
    IViewCenter* CreateViewCenter() override { return new FakeViewCenter(); }
    void CreateBaseServices() override { g_world->log.push_back("base services"); }
    IModelCenter* CreateModelCenter() override { return new FakeModelCenter(); }
    IMssMgr* CreateSoundManager() override { return new FakeSound(); }
    void StopResourceManager() override
    {
        g_world->log.push_back("resources stop");
        delete IResource::IHandler::ms_pInstance;
    }
    void DestroyBaseServices() override { g_world->log.push_back("base services end"); }

    // Not owned: set when the process starts and dangling once the process is gone.
    FakeQueue* queue = nullptr;
};

class ProcessTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // Must come before Start, because the doubles log from their constructors.
        g_world = &world;
        g_deleted = 0;
        kernel = std::make_unique<CDriverKernel>();
        static_cast<CIDFactory*>(kernel->GetIDFactory())->Init();
        pool = new Framework::System::Message::Allocator();  // the kernel deletes it
        new Framework::System::Time::Provider();                // likewise
    }
    void TearDown() override
    {
        // The process goes first: destroying its queue calls the kernel and writes to the log, so
        // both have to be there still.
        process.reset();
        kernel.reset();
        g_world = nullptr;
        PlatformTest::TearDown();
    }

    void Start()
    {
        process = std::make_unique<ProcessProvider>(&parts);
        process->Init();
        // Drops the start-up entries, so that a test sees only what its passes do.
        world.log.clear();
    }

    // Messages readable after the next poll.
    void Queue(std::initializer_list<const char*> names)
    {
        // Needs Start to have run, since the queue does not exist before. The process deletes each
        // message after dispatching it.
        for (const char* name : names)
            parts.queue->waiting.push_back(new Named(name));
    }

    // The messages the view center, first of the chain, was offered.
    std::vector<std::string> Dispatched() const
    {
        std::vector<std::string> names;
        for (const std::string& entry : world.log) {
            // Searching backwards from position 0 can only match at the beginning, so this is a
            // prefix test. The prefix has five characters: "view:A" gives "A".
            if (entry.rfind("view:", 0) == 0)
                names.push_back(entry.substr(5));
        }
        return names;
    }

    World world;
    TestParts parts;
    std::unique_ptr<CDriverKernel> kernel;
    Framework::System::Message::Allocator* pool = nullptr;
    std::unique_ptr<ProcessProvider> process;
};

TEST_F(ProcessTest, InitAndTeardownKeepTheirOrders)
{
    process = std::make_unique<ProcessProvider>(&parts);
    process->Init();
    EXPECT_THAT(world.log, ElementsAre("queue", "resources start", "view", "base services", "model",
                                       "model construct", "sound", "sound init"));
    world.log.clear();
    process.reset();
    // This is not the plain reverse of the start: the sound manager, made last, goes after the
    // model and view centers, and the base services end after the queue. The model center is torn
    // down before it is destroyed.
    EXPECT_THAT(world.log,
                ElementsAre("model teardown", "~model", "~view", "~sound", "resources stop", "~queue", "base services end"));
    EXPECT_EQ(IResource::IHandler::ms_pInstance, nullptr);
}

TEST_F(ProcessTest, TheFirstHandlerThatTakesAMessageEndsTheWalk)
{
    Start();
    const std::vector<std::string> chain = {"view:m", "queue:m", "model:m", "sound:m", "resource:m"};
    const std::vector<std::string> takers = {"view", "queue", "model", "sound", "resource", "nobody"};
    for (std::size_t i = 0; i < takers.size(); ++i) {
        world.log.clear();
        world.takers["m"] = takers[i];
        // Lives on the stack, so Dispatch itself must not delete it; deleting belongs to the pass.
        Named message("m");
        process->Dispatch(&message);
        // The walk stops at the taker: for "queue", i is 1 and two offers are expected, view and
        // queue. "nobody" has i = 5, beyond the chain, so all five handlers are expected.
        const std::size_t offered = i < chain.size() ? i + 1 : chain.size();
        EXPECT_THAT(world.log, ElementsAreArray(chain.begin(), chain.begin() + static_cast<long>(offered)))
            << takers[i];
    }
}

TEST_F(ProcessTest, APassDispatchesEveryQueuedMessageAndDeletesIt)
{
    Start();
    // Made only for this test, which is why "collect" appears in no other log here.
    new FakeNetwork();
    Queue({"A", "B", "C"});
    world.takers = {{"A", "view"}, {"B", "model"}};  // nobody takes C
    process->RunOnce();
    // No part of the process owns this source, so the test removes it.
    delete Framework::Controller::MsgQueue::Event::INetwork::ms_pInstance;

    // The network is collected once before each message and not again when the queue is empty. A
    // stops at the first handler, B at the third, and C passes all five. The frame comes after the
    // last message.
    EXPECT_THAT(world.log, ElementsAre("poll", "collect", "view:A", "collect", "view:B", "queue:B", "model:B",
                                       "collect", "view:C", "queue:C", "model:C", "sound:C", "resource:C",
                                       "frame"));
    EXPECT_EQ(g_deleted, 3);
    // Nothing is left in the pool, which agrees with the three destructor calls.
    EXPECT_EQ(pool->Count(), 0u);
    EXPECT_TRUE(debugOutput.empty());
    EXPECT_TRUE(diagnostics.empty());
}

TEST_F(ProcessTest, AMessagePostedDuringDispatchIsDispatchedInTheSamePass)
{
    Start();
    Queue({"A", "C"});
    // Nobody takes A, so it gets as far as the model center, where B is posted. B goes to the
    // posted list, which is read before the collected one, and so comes ahead of C.
    world.onOffer = [](const std::string& handler, const std::string& message) {
        if (handler == "model" && message == "A")
            PostMessageToKernel(new Named("B"));
    };
    process->RunOnce();
    EXPECT_THAT(Dispatched(), ElementsAre("A", "B", "C"));
    // The extra message makes the drain longer but does not add a frame.
    EXPECT_EQ(std::count(world.log.begin(), world.log.end(), "frame"), 1);
    EXPECT_EQ(g_deleted, 3);
}

TEST_F(ProcessTest, AQuitReadDuringTheDrainLetsThePassFinishAndEndsTheLoop)
{
    Start();
    IIDFactory* ids = kernel->GetIDFactory();
    const std::uint32_t id = ids->Generate(0, __FILE__, __LINE__);
    Queue({"A", "B", "C"});
    // The view center is offered each message first, so filtering on it makes the hook act once
    // per message.
    world.onOffer = [&](const std::string& handler, const std::string& message) {
        if (handler != "view")
            return;
        // The quit is posted while B and C are still waiting; both must be dispatched all the
        // same.
        if (message == "A")
            Platform::PostQuitMessage(0);
        if (message == "C")
            ids->Release(0, id);
    };
    EXPECT_FALSE(process->HasQuit());
    process->Run();

    EXPECT_TRUE(process->HasQuit());
    EXPECT_THAT(Dispatched(), ElementsAre("A", "B", "C"));
    EXPECT_EQ(std::count(world.log.begin(), world.log.end(), "poll"), 1);  // no further pass
    EXPECT_EQ(world.log.back(), "frame");
    EXPECT_EQ(ids->Generate(0, __FILE__, __LINE__), id);  // released at the end of the pass
    ids->Release(0, id);
}

// A modal dialog opened by a handler runs passes of the loop through the lent entry: they
// dispatch what was posted meanwhile, the opening message lives until its handler returns, and a
// quit read meanwhile ends the dialog's passes and then the loop after the outer pass.
TEST_F(ProcessTest, AModalDialogRunsNestedPassesUntilTheQuitMessage)
{
    Start();
    Queue({"A"});
    int dialogPasses = 0;
    // Stays at -1 if the hook never runs, which the check for 1 below would show.
    int deletedInside = -1;
    world.onOffer = [&](const std::string& handler, const std::string& message) {
        // The nested pass offers B to the view center and so enters this hook again. The name
        // check keeps B from opening a second dialog.
        if (handler != "view" || message != "A")
            return;
        PostMessageToKernel(new Named("B"));
        // The first call dispatches B and returns true, and the quit is posted after it. The
        // second call reads the quit and returns false, so the body runs once.
        while (Platform::RunDialogPass()) {
            if (++dialogPasses == 1)
                Platform::PostQuitMessage(0);
        }
        deletedInside = g_deleted;
    };
    // The dialog entry exists only while Run is active: it is absent before the loop here and
    // again after it.
    EXPECT_FALSE(Platform::HasDialogPump());
    process->Run();

    EXPECT_THAT(Dispatched(), ElementsAre("A", "B"));
    EXPECT_EQ(dialogPasses, 1);
    EXPECT_EQ(deletedInside, 1) << "B is gone, A lives until its handler returns";
    EXPECT_EQ(g_deleted, 2);
    EXPECT_FALSE(Platform::HasDialogPump()) << "the loan ends with the loop";
}

struct SlowPass {
    std::uint32_t start;    // the platform clock when the pass begins
    bool debugClock;        // the test clock reads the bare platform counter, which wraps
    std::uint32_t duration; // of the first pass
    bool reported;
};

class SlowPassTest : public ProcessTest, public testing::WithParamInterface<SlowPass> {};

// The limit is exclusive: 500 passes, 501 is reported. 0xFFFFFF00 lies 256 below the wrap, so a
// pass of 500 ends at 500 - 256 = 244, and the unsigned difference is still 500. The last case,
// 0x1000, is 4096 milliseconds across the wrap.
INSTANTIATE_TEST_SUITE_P(Passes, SlowPassTest,
                         testing::Values(SlowPass{0, false, 500, false}, SlowPass{0, false, 501, true},
                                         SlowPass{0xFFFFFF00u, true, 500, false},
                                         SlowPass{0xFFFFFF00u, true, 501, true},
                                         SlowPass{0xFFFFFF00u, true, 0x1000, true}));

TEST_P(SlowPassTest, APassOfMoreThan500MillisecondsIsReported)
{
    const SlowPass pass = GetParam();
    // Set before Start, so that the first pass begins at the chosen counter value.
    backend->SetTime(pass.start);
    if (pass.debugClock)
        Framework::System::Time::Debug::Replace(1.0f);
    Start();
    world.onFrame = [this, pass](int frame) {
        if (frame != 1)
            return;
        // Advancing the clock inside the frame puts the delay within the pass being measured.
        backend->Advance(pass.duration);
        Platform::PostQuitMessage(0);  // read by the next pass, which is quick
    };
    // Two passes run, the slow one and the quick one that reads the quit.
    process->Run();

    // Picks out the performance reports, since diagnostics may hold other text.
    std::vector<std::string> reports;
    for (const std::string& text : diagnostics) {
        if (text.find("Critical Perform") != std::string::npos)
            reports.push_back(text);
    }
    if (pass.reported) {
        // Exactly one report: the quick second pass adds none.
        ASSERT_EQ(reports.size(), 1u);
        // The report gives the measured time and then the limit, for example "[501(500)]".
        EXPECT_THAT(reports[0], StartsWith("Critical Perform : RunOnce() [" + std::to_string(pass.duration) +
                                           "(500)]"));
    } else {
        EXPECT_TRUE(reports.empty());
    }
}

TEST_F(ProcessTest, TheProgramsOwnPartsRunWithoutTheOnesNotYetMade)
{
    // The program's parts: no view center yet; the message queue with its sources, the model
    // center, the sound manager and the resource handler exist.
    auto own = std::make_unique<ProcessProvider>();
    // Without an argument the process uses the program's own parts, so neither the doubles nor
    // their log take part here.
    own->Init();
    EXPECT_NE(IResource::IHandler::ms_pInstance, nullptr);
    EXPECT_NE(Framework::Controller::MsgQueue::Event::INetwork::ms_pInstance, nullptr);
    // Posted before Run, so the loop finds the quit by itself and returns.
    Platform::PostQuitMessage(0);
    own->Run();
    own.reset();
    // Both instance pointers are null again, so the process has removed what it set up and leaves
    // nothing registered for the next test.
    EXPECT_EQ(IResource::IHandler::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Controller::MsgQueue::Event::INetwork::ms_pInstance, nullptr);
}

} // namespace
