// The connection model and its local commands: the command queue, scenes, the message window,
// waiting, connecting, the logo and the map preload.

#include "connect_fixture.h"
#include "module/uihandler/handler/common/testmanagewnd.h"

#include <algorithm>

#include "module/system/console/commandmsg.h"
#include "share/logicobject/support/map/list/flyweight/container.h"

#include "module/controller/message/inputmsg.h"
#include "module/modelcenter/connect/provider.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/resourcepool.h"

namespace {

using namespace ConnectTesting;
namespace Cmd = Model::Connect::State::Command;
namespace State = Model::Connect::State;
using Model::Connect::ConnectKind;
using Model::Connect::Error;

// A command that writes down its start and reports what the test sets.
class Probe final : public Cmd::Base {
public:
    // The log is held by reference, so probes that share one vector write their starts and offers
    // in one common order, and the vector must outlive every probe queued with it.
    Probe(std::vector<std::string>& log, std::string name, bool finishes)
        : m_log(log), m_name(std::move(name)), m_finishes(finishes)
    {
    }
    // The return value decides how the queue goes on: true means finished already, so the next
    // command can start in the same pass; false keeps this one current and lets messages reach it.
    bool Start(Model::Connect::Memento&) override
    {
        m_log.push_back("start " + m_name);
        return m_finishes;
    }
    // The offer is written down before the answer is given, so an offer that is refused shows in
    // the log too.
    bool OnMessage(Framework::System::IMessage*, Model::Connect::Memento&) override
    {
        m_log.push_back("offered " + m_name);
        return takes;
    }
    // Sets the result from outside, without a message, so that the memento meets an already failed
    // command when the next message comes.
    void Fail() { m_dwResult = Model::Connect::kFailed; }
    bool takes = false;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_finishes;
};

// A pre-loader that finishes after a number of steps.
class CountingPreLoader final : public Framework::ResManager::IResource::IPreLoader {
public:
    // Registers itself on construction, so it has to exist before the commands that are to use it
    // start, and it steps back when it goes out of scope.
    CountingPreLoader() { Register(this); }
    ~CountingPreLoader() override { Unregister(); }
    void Add(const Framework::ResManager::ResourceKey& key) override { added.push_back(key.name); }
    std::uint32_t GetTotal() const override { return total; }
    // Counts first and compares after: with a total of 12, calls 1 to 12 store their number as the
    // progress and return false, and call 13 returns true and leaves the progress alone.
    // Completion therefore takes one call more than the total.
    bool Step(std::uint32_t& progress) override
    {
        ++steps;
        if (steps > total)
            return true;
        progress = steps;
        return false;
    }
    void Clear() override { ++clears; }
    // Turns true at the twelfth step of 12, one call before Step reports completion.
    bool IsIdle() const override { return steps >= total; }

    std::uint32_t total = 12;
    std::uint32_t steps = 0;
    std::uint32_t clears = 0;
    std::vector<std::string> added;
};

using ConnectModelTest = ConnectTest;

TEST_F(ConnectModelTest, TheFlowStartsWithTheLogoAndThenTheLoginSceneInNotConnected)
{
    // No fade script can be read here: each fade counts as ended at once, so the logo still ends.
    memento.reset();
    // The logo ends by Escape, by the start menu's "play" chosen again while it shows, or by itself.
    for (const char* ending : {"Escape", "play", "time"}) {
        SCOPED_TRACE(ending);
        const std::string how = ending;
        Model::Connect::Provider provider;
        Model::Connect::Memento& flow = provider.GetMemento();
        // Moves the running time, the clock and the message on together, since commands may read
        // either of the latter two. The provider must answer false even while the logo runs, so
        // that time messages stay available to others.
        const auto tick = [&](std::uint32_t elapsed) {
            now += elapsed;
            clock->Set(now);
            CTimeMsg message(elapsed, now, now);
            EXPECT_FALSE(provider.OnMessage(&message));
        };
        EXPECT_EQ(flow.GetScene()->GetName(), "SceneInit");
        EXPECT_EQ(flow.GetState(), nullptr);
        // A fresh provider has a scene but no state; this message is what queues the logo and what
        // follows it.
        EXPECT_TRUE(provider.OnMessage(std::make_unique<Model::Message::Scene::Game>().get()));
        tick(16);
        auto* logo = dynamic_cast<Cmd::Logo*>(flow.GetCommand());
        ASSERT_NE(logo, nullptr);
        // Taken after the tick that started the logo, so the show time below is measured from that
        // tick.
        const std::uint32_t shown = now;
        EXPECT_FALSE(provider.OnMessage(std::make_unique<CKeyDownMsg>(13).get())) << "only Escape ends the logo";
        if (how == "Escape") {
            EXPECT_TRUE(provider.OnMessage(std::make_unique<CKeyDownMsg>(27).get()));
            EXPECT_EQ(logo->GetPhase(), 1u) << "the fade-out at once";
        } else if (how == "play") {
            const std::size_t queued = flow.QueuedCount();
            EXPECT_TRUE(provider.OnMessage(std::make_unique<Model::Message::Scene::Game>().get()));
            EXPECT_EQ(logo->GetPhase(), 1u) << "the fade-out at once";
            EXPECT_EQ(flow.QueuedCount(), queued) << "no second logo";
        } else {
            // Phase 0 is the time before the fade-out. The limit of 6000 ms only keeps the loop
            // from running forever; if it is reached, the phase check after it fails.
            while (logo->GetPhase() == 0 && now - shown < 6000)
                tick(16);
            EXPECT_EQ(logo->GetPhase(), 1u);
            EXPECT_GE(now - shown, Cmd::Logo::kShowTime);
            // Ticks are 16 ms apart, so the phase must change on the first tick at or after the
            // show time, less than one tick late.
            EXPECT_LT(now - shown, Cmd::Logo::kShowTime + 16);
        }
        // With the fades ending at once, two ticks are enough to finish the logo and run the
        // commands queued behind it, up to the login scene.
        tick(16);
        tick(16);
        EXPECT_EQ(flow.GetCommand(), nullptr);
        EXPECT_EQ(flow.GetState(), State::NotConnected::ms_pInstance);
        ASSERT_NE(flow.GetScene(), nullptr);
        EXPECT_EQ(flow.GetScene()->GetName(), "SceneLogin");
        EXPECT_EQ(provider.GetMapId(), 0);
        EXPECT_FALSE(provider.IsGameMaster());
        EXPECT_EQ(provider.GetServerSelection().bySelectedGroup, 255);
    }
}

TEST_F(ConnectModelTest, CommandsThatFinishInStartRunInOnePassAndAFailureReachesTheStateFirst)
{
    std::vector<std::string> log;
    memento->SetState(State::Closing::ms_pInstance);
    memento->Enqueue(new Probe(log, "a", true));
    memento->Enqueue(new Probe(log, "b", true));
    memento->Enqueue(new Probe(log, "c", true));
    auto* waiting = new Probe(log, "d", false);
    waiting->takes = true;
    memento->Enqueue(waiting);
    memento->Enqueue(new Probe(log, "e", true));
    // One message does all of this: a, b and c finish in Start, d starts and is offered the same
    // message, and its answer becomes the result of the offer. The probe e stays queued because d
    // is still running.
    EXPECT_TRUE(Offer(Controller::Message::Network::Disconnected()));
    EXPECT_THAT(log, testing::ElementsAre("start a", "start b", "start c", "start d", "offered d"));
    // A command that fails: the next message first goes to the state; the queue behind it starts
    // with the message after.
    waiting->Fail();
    log.clear();
    EXPECT_FALSE(Offer(Controller::Message::Network::Disconnected()));  // Closing takes nothing
    // The failed command is removed while this message is handled, yet e has not started: the
    // state gets the chance to change the queue first.
    EXPECT_EQ(memento->GetCommand(), nullptr);
    EXPECT_TRUE(log.empty());
    Tick(16);
    EXPECT_THAT(log, testing::ElementsAre("start e"));
}

TEST_F(ConnectModelTest, ResetQueuesTheDisconnectOnlyWhileConnected)
{
    for (const ConnectKind kind : {ConnectKind::NONE, ConnectKind::LOGIN}) {
        memento->SetState(State::Closing::ms_pInstance);
        memento->m_eConnectKind = kind;
        // The scene is cleared at once, while the state change is only queued; the counts below
        // are 1 for the state change alone and 2 with the disconnect before it.
        memento->Reset(true);
        EXPECT_EQ(SceneName(), "");
        EXPECT_EQ(memento->QueuedCount(), kind == ConnectKind::NONE ? 1u : 2u);
        Tick(16);
        if (kind != ConnectKind::NONE) {
            ASSERT_NE(dynamic_cast<Cmd::Disconnect*>(memento->GetCommand()), nullptr);
            EXPECT_THAT(sink.posted, testing::ElementsAre("disconnect"));
            EXPECT_EQ(memento->GetState(), State::Closing::ms_pInstance);  // until ChangeState runs
            // The sink only records requests, so the answer has to be delivered by hand before the
            // queue can go on to the state change.
            Disconnected();
            Tick(16);
        }
        EXPECT_EQ(memento->GetState(), State::NotConnected::ms_pInstance);
        EXPECT_EQ(SceneName(), "SceneLogin");
        sink.Clear();
    }
}

TEST_F(ConnectModelTest, AToolNamingNoSceneEntersTheToolStateAndKeepsTheScene)
{
    Offer(Model::Message::State::Tool("SceneActionScript"));
    Tick(16);
    EXPECT_EQ(memento->GetState(), State::Tool::ms_pInstance);
    EXPECT_EQ(SceneName(), "SceneInit");
    // Only the beginning of the line is compared, so the wording after it may change freely.
    EXPECT_TRUE(diagnostics.end() != std::find_if(diagnostics.begin(), diagnostics.end(), [](const std::string& l) {
                    return l.rfind("Select Invalid Scene", 0) == 0;
                }));
    // The tool state takes a further tool message, so one tool can follow another without leaving
    // first.
    Offer(Model::Message::State::Tool("SceneMapTool"));
    Tick(16);
    EXPECT_EQ(SceneName(), "SceneMapTool");
    // Leaving the tool goes back to the start scene.
    EXPECT_TRUE(Offer(Model::Message::State::LeaveTool()));
    Tick(16);
    EXPECT_EQ(memento->GetState(), State::NotConnected::ms_pInstance);
}

TEST_F(ConnectModelTest, TheMessageWindowClosesOnTheFirstTickAtItsDeadline)
{
    // Both commands finish in Start and so run in one tick. The second has no time limit and must
    // also wipe the deadline of the first, or its window would be closed after 3000 ms by a timer
    // that was not its own.
    memento->Enqueue(new Cmd::OpenMessage({200, 101}, 3000));
    memento->Enqueue(new Cmd::OpenMessage({100, 2}, 0));
    Tick(16);
    EXPECT_EQ(MessageText(), "5:100:2");
    EXPECT_EQ(memento->GetDeadline(), 0u);  // the later message replaced the first, for good
    memento->Enqueue(new Cmd::OpenMessage({200, 101}, 3000));
    Tick(16);
    EXPECT_EQ(MessageText(), "5:200:101");
    // 2984 + 15 = 2999 ms leaves the window open, and the one millisecond more that makes 3000
    // closes it: the deadline itself already counts as over.
    Tick(2984);
    EXPECT_TRUE(IsMessageShown());
    Tick(15);
    EXPECT_TRUE(IsMessageShown());
    Tick(1);
    EXPECT_FALSE(IsMessageShown());
}

TEST_F(ConnectModelTest, WaitEndsOnTheTickThatUsesUpItsTime)
{
    // A wait of no time finishes in Start and so does not hold up the queue for a tick.
    Cmd::Wait none(0);
    EXPECT_TRUE(none.Start(*memento));
    memento->Enqueue(new Cmd::Wait(700));
    Tick(16);
    const auto* wait = memento->GetCommand();
    ASSERT_NE(wait, nullptr);
    // Two ticks use 600 of the 700 ms, or 616 if the starting tick counts, so the wait still runs;
    // the third goes past 700 either way.
    Tick(300);
    Tick(300);
    EXPECT_EQ(memento->GetCommand()->GetResult(*memento), Model::Connect::kRunning);
    Tick(300);
    // A finished command stays the current one until the next message, which is why its result can
    // still be read here.
    EXPECT_EQ(memento->GetCommand()->GetResult(*memento), Model::Connect::kDone);
}

TEST_F(ConnectModelTest, ConnectIsDoneForTheOpenConnectionFailsForAnotherAndTimesOut)
{
    struct Case {
        ConnectKind open;
        std::uint32_t address;
        std::uint32_t result;
        Error error;
    };
    // Both cases have a login connection open on the same port, and the address alone decides. The
    // same address is done, another one fails with {200, 2}, and neither sends a request: an open
    // connection is not replaced silently.
    for (const Case& c : {Case{ConnectKind::LOGIN, kLoginAddress, Model::Connect::kDone, {}},
                          Case{ConnectKind::LOGIN, kGameAddress, Model::Connect::kFailed, {200, 2}}}) {
        memento->m_eConnectKind = c.open;
        memento->m_dwAddress = c.address;
        memento->m_wPort = kLoginPort;
        Cmd::Connect connect(ConnectKind::LOGIN, kLoginAddress, kLoginPort);
        // Start returns false even though the result is already settled; the outcome is read from
        // GetResult, where a failure can be told from success.
        EXPECT_FALSE(connect.Start(*memento));
        EXPECT_EQ(connect.GetResult(*memento), c.result);
        EXPECT_EQ(connect.GetError(), c.error);
        EXPECT_TRUE(sink.posted.empty());
    }
    memento->m_eConnectKind = ConnectKind::NONE;
    Cmd::Connect connect(ConnectKind::GAME, kGameAddress, kGamePort);
    EXPECT_FALSE(connect.Start(*memento));
    EXPECT_THAT(sink.posted, testing::ElementsAre("connect 0200007F:6000"));
    // At exactly 20000 ms the command still waits; the limit has to be exceeded, so 20001 is the
    // first time that fails, with an error of its own, {300, 1}.
    clock->Set(now + 20000);
    CTimeMsg early(20000, now + 20000, 0);
    connect.OnMessage(&early, *memento);
    EXPECT_EQ(connect.GetResult(*memento), Model::Connect::kRunning);
    CTimeMsg late(1, now + 20001, 0);
    connect.OnMessage(&late, *memento);
    EXPECT_EQ(connect.GetResult(*memento), Model::Connect::kTimedOut);
    EXPECT_EQ(connect.GetError(), (Error{300, 1}));

    Cmd::Connect succeeds(ConnectKind::GAME, kGameAddress, kGamePort);
    succeeds.Start(*memento);
    Controller::Message::Network::ConnectResult result(0);
    EXPECT_TRUE(succeeds.OnMessage(&result, *memento));
    // On success the command itself writes the kind and port into the memento, the same fields
    // that a later Connect compares with its own target.
    EXPECT_EQ(memento->m_eConnectKind, ConnectKind::GAME);
    EXPECT_EQ(memento->m_wPort, kGamePort);
}

TEST_F(ConnectModelTest, DisconnectWithoutAConnectionIsDoneWithoutARequest)
{
    Cmd::Disconnect disconnect;
    disconnect.Start(*memento);
    // With nothing open, no disconnect notice would ever arrive, so waiting for one would block
    // the queue; the command reports done instead.
    EXPECT_EQ(disconnect.GetResult(*memento), Model::Connect::kDone);
    EXPECT_TRUE(sink.posted.empty());
}

TEST_F(ConnectModelTest, TheAgeNoticeShowsOnlyForFlaggedAccountsForItsTime)
{
    Cmd::AdultDisplay unflagged(2000);
    // An account without the flag costs no time: the command finishes in Start and posts nothing.
    EXPECT_TRUE(unflagged.Start(*memento));
    EXPECT_TRUE(sink.posted.empty());
    memento->m_byLoginFlag = 1;
    Cmd::AdultDisplay flagged(2000);
    EXPECT_FALSE(flagged.Start(*memento));
    EXPECT_THAT(sink.posted, testing::ElementsAre("message 70030002"));
    // The notice still stands at exactly 2000 ms and ends at 2001, unlike the message window,
    // which closes on its deadline.
    CTimeMsg at(2000, now + 2000, 0);
    flagged.OnMessage(&at, *memento);
    EXPECT_EQ(flagged.GetResult(*memento), Model::Connect::kRunning);
    CTimeMsg after(1, now + 2001, 0);
    flagged.OnMessage(&after, *memento);
    EXPECT_EQ(flagged.GetResult(*memento), Model::Connect::kDone);
}

TEST_F(ConnectModelTest, TheQueueWindowShowsEachPositionAndTheEntryOrACancelEndsTheWait)
{
    Cmd::WaitEnter wait;
    wait.Start(*memento);
    ASSERT_NE(wait.GetWindow(), nullptr);
    // The window is made in Start but stays hidden until the first position arrives, so an entry
    // without a queue shows nothing.
    EXPECT_FALSE(wait.GetWindow()->IsShown());
    for (const std::uint32_t position : {7u, 3u}) {
        CReceivePacketMsg queue = Received(Cmd::Opcode::kQueuePosition, 18, {position});
        EXPECT_TRUE(wait.OnMessage(&queue, *memento));
        EXPECT_EQ(wait.GetWindow()->GetText(), "Queue position " + std::to_string(position));
    }
    EXPECT_TRUE(wait.GetWindow()->IsShown());
    EXPECT_EQ(wait.GetWindow()->GetX(), 333);
    EXPECT_EQ(wait.GetWindow()->GetY(), 524);
    CReceivePacketMsg entered = Received(Cmd::Opcode::kEntered, 16);
    EXPECT_TRUE(wait.OnMessage(&entered, *memento));
    EXPECT_EQ(wait.GetResult(*memento), Model::Connect::kDone);

    Cmd::WaitEnter cancelled;
    cancelled.Start(*memento);
    // The command name has to match as a whole; a shared beginning such as "cancel_" is not
    // enough.
    CConsoleCommandMsg other("cancel_other", {}, "cancel_other");
    EXPECT_FALSE(cancelled.OnMessage(&other, *memento));
    CConsoleCommandMsg cancel("cancel_wait", {}, "cancel_wait");
    EXPECT_TRUE(cancelled.OnMessage(&cancel, *memento));
    // A cancel counts as a failure, not as a result of its own, so it reaches the state through
    // the same path as other failed commands.
    EXPECT_EQ(cancelled.GetResult(*memento), Model::Connect::kFailed);
}

TEST_F(ConnectModelTest, TheQueuePositionTextIsAFormatOnlyWithExactlyOneIntegerConversion)
{
    struct Case {
        const char* format;
        const char* shown;
    };
    // The text is used as a format only if it reads just the one integer passed. "%s", "%ld",
    // "%*d" or a second "%d" would read an argument of another type or one that is not there, and
    // a huge precision would blow up the output. Such texts are shown unchanged with the number
    // added, while "%%" is allowed and "%05u" turns 42 into 00042.
    for (const Case& c : {Case{"Wait: %d", "Wait: 42"}, Case{"%05u ahead (100%%)", "00042 ahead (100%)"},
                          Case{"No number", "No number 42"}, Case{"%s", "%s 42"}, Case{"%d of %d", "%d of %d 42"},
                          Case{"%ld", "%ld 42"}, Case{"%*d", "%*d 42"}, Case{"%.999999d", "%.999999d 42"},
                          Case{"100%", "100% 42"}})
        EXPECT_EQ(Cmd::WaitEnter::FormatPosition(c.format, 42), c.shown) << c.format;
}

TEST_F(ConnectModelTest, PreloadStepsAtMostFiveTimesATickAndEndsOnTheStepThatCompletes)
{
    CountingPreLoader preloader;
    Cmd::PreloadMapRes unlisted;
    EXPECT_FALSE(unlisted.Start(*memento));  // no map-list row: reported, nothing added
    EXPECT_TRUE(preloader.added.empty());
    CTimeMsg first(16, now, 0);
    unlisted.OnMessage(&first, *memento);
    // A map without a row ends as done after one tick and without a step, whereas a listed map
    // that is not loaded fails, as shown further down.
    EXPECT_EQ(unlisted.GetResult(*memento), Model::Connect::kDone);
    EXPECT_EQ(preloader.steps, 0u);

    Framework::Support::Map::List::Flyweight::Container maps;
    Framework::Support::Map::List::Stock row;  // map 0: the map of no character
    const char* names[] = {"Dawn", "map/dawn.map", "map/dawn.obj", "map/dawn.eff", "map/dawn.kep"};
    // Index 0 holds the name and is not handed to the pre-loader; indexes 1 to 4 are the files,
    // and the preload list in strText22 is added after them.
    for (int i = 0; i < 5; ++i)
        row.strText[i] = names[i];
    row.strText22 = "preload/dawn.txt";
    maps.Insert(row);
    // The pool where the pre-loader leaves the map it loaded.
    Framework::ResManager::Resource::ResourcePool pool;
    std::unique_ptr<Framework::ResManager::IResource> map =
        Framework::ResManager::CreateResource({"map/dawn.map", Framework::ResManager::ResourceType::Map});
    // No file is read in this test, so the flag is set by hand; without it the map would not count
    // as loaded when the steps are over.
    map->GetStock().bLoaded = 1;
    ASSERT_TRUE(pool.Add({"map/dawn.map", Framework::ResManager::ResourceType::Map}, map));
    Cmd::PreloadMapRes preload;
    EXPECT_FALSE(preload.Start(*memento));
    EXPECT_THAT(preloader.added, testing::ElementsAre("map/dawn.map", "map/dawn.obj", "map/dawn.eff", "map/dawn.kep",
                                                      "preload/dawn.txt"));
    EXPECT_TRUE(memento->GetLoadingWnd().IsShown());
    // Each tick makes five steps of 12, so the bar stands at about 41.7 and then 83.3 percent.
    for (const std::uint32_t steps : {5u, 10u}) {
        CTimeMsg tick(16, now, 0);
        preload.OnMessage(&tick, *memento);
        EXPECT_EQ(preloader.steps, steps);
        EXPECT_EQ(preload.GetResult(*memento), Model::Connect::kRunning);
        EXPECT_FLOAT_EQ(memento->GetLoadingWnd().GetPercent(), static_cast<float>(steps) * 100.0f / 12.0f);
    }
    // The third tick makes steps 11, 12 and 13 and stops there, two short of its five, because
    // step 13 reports completion.
    CTimeMsg tick(16, now, 0);
    preload.OnMessage(&tick, *memento);
    EXPECT_EQ(preloader.steps, 13u);  // stops at the step that reports completion
    EXPECT_EQ(preload.GetResult(*memento), Model::Connect::kDone);
    EXPECT_FALSE(memento->GetLoadingWnd().IsShown());
    EXPECT_EQ(memento->GetLoadingWnd().GetPercent(), 100.0f);
    EXPECT_TRUE(boxes.empty());

    // A map the pre-loader could not load (missing or damaged): the box names its file and the
    // command fails, so that the world is not entered without its ground.
    pool.Remove({"map/dawn.map", Framework::ResManager::ResourceType::Map});
    // The counter stands at 13 by now, so without this the very first step would already report
    // completion.
    preloader.steps = 0;
    Cmd::PreloadMapRes groundless;
    EXPECT_FALSE(groundless.Start(*memento));
    // Thirteen steps at five a tick need three ticks, and the missing map only comes to light once
    // the steps are over.
    for (int ticks = 0; ticks < 3; ++ticks) {
        CTimeMsg next(16, now, 0);
        groundless.OnMessage(&next, *memento);
    }
    EXPECT_EQ(groundless.GetResult(*memento), Model::Connect::kFailed);
    // The error numbers stay zero; the box, not an error code, tells the user which file is at
    // fault.
    EXPECT_EQ(groundless.GetError(), (Model::Connect::Error{0, 0}));
    EXPECT_FALSE(memento->GetLoadingWnd().IsShown());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0], testing::StartsWith("Talmire: The map "));
    EXPECT_THAT(boxes[0], testing::EndsWith("map/dawn.map cannot be loaded, so the world cannot be entered."));

    Cmd::UnloadMapRes unload;
    EXPECT_TRUE(unload.Start(*memento));
    // The count covers the whole test, so 1 also proves that neither the finished preload nor the
    // failed one cleared the pre-loader.
    EXPECT_EQ(preloader.clears, 1u);
}

} // namespace
