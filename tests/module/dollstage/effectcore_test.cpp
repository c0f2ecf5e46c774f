// The effect handler, factory and reference: the effect messages and console words, registration
// by id and effect, the pool, the tick walk and the refresh of the effect tables.

#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/doll/reference.h"
#include "module/dollstage/effect.h"
#include "module/dollstage/effect/factory.h"
#include "module/dollstage/effect/handler.h"
#include "module/dollstage/effect/provider.h"
#include "module/dollstage/effect/reference.h"
#include "module/dollstage/effect/unit/base.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/effectmsg.h"
#include "module/driverkernel/table/effectmodel.h"
#include "module/driverkernel/table/effectscene.h"
#include "module/driverkernel/table/effectunit.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "platform_fixture.h"
#include "recording_kernel.h"

namespace EffectCoreTesting {

namespace Effect = Framework::DollStage::Effect;
namespace EffectMsg = Framework::DollStage::Message::Effect;
using Framework::DollStage::IEffect;
using ::testing::Contains;
using ::testing::ElementsAre;

// The console tests spell these values out by hand, so the two must change together: kEffectDoll
// is typed as hexadecimal "2A", and kEffectKey as decimal 65538, which is 0x10000 (65536) plus 2.
constexpr std::uint32_t kEffectDoll = 0x2a;
constexpr std::uint32_t kEffectKey = 0x00010002;
constexpr std::uint32_t kOtherEffectKey = 0x00010003;

// An instance of another make: it records its ticks and is never the factory's to release.
class TickRecorder final : public IEffect {
public:
    // The log is held by reference and shared between recorders, so their entries interleave in
    // call order. It has to be declared before the recorders and outlive them.
    TickRecorder(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void OnTick(Framework::System::IMessage*) override { m_log.push_back("tick " + m_name); }
    void InitLine(std::uint32_t, std::uint32_t, std::uint32_t, const std::string&) override {}
    void Init(std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void Play(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void PlayActor(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void PlayStand(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void Stop() override { m_log.push_back("stop " + m_name); }
    void PlayPos(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, const Platform::Vector3&,
                 const Platform::Vector3&) override
    {
    }
    void PlayPosToPos(const Platform::Vector3&, const Platform::Vector3&, std::uint32_t, std::uint32_t, std::uint32_t,
                      std::uint32_t) override
    {
    }
    void PlayPosToDoll(const Platform::Vector3&, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                       std::uint32_t) override
    {
    }
    void ClearOwner() override {}
    std::uint32_t GetEffectId() const override { return 0; }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// The effect tables; each reload logs the table and how many messages were posted by then.
template <typename Table>
class EffectTableDouble : public Table {
public:
    // Registering `this` makes the double the one that code reaches through the table's singleton,
    // so a test sets up at most one double per table type at a time.
    EffectTableDouble(std::vector<std::string>& log, const RecordingKernel& kernel, std::string name)
        : m_log(log), m_kernel(kernel), m_name(std::move(name))
    {
        Framework::Common::Singleton<Table>::Register(this);
    }
    // Unregister names no object, it just empties the singleton of this table type. The double
    // must therefore go before another of the same type is registered.
    ~EffectTableDouble() override { Framework::Common::Singleton<Table>::Unregister(); }
    // The count freezes the moment of the reload relative to the messages: "model 2" means two
    // messages had been posted when the model table was reloaded.
    void Reload() override { m_log.push_back(m_name + " " + std::to_string(m_kernel.posted.size())); }

private:
    std::vector<std::string>& m_log;
    // Read at each reload, so the kernel must outlive the double. The fixture releases its tables
    // before the kernel for this reason.
    const RecordingKernel& m_kernel;
    std::string m_name;
};

class EffectModelDouble final : public EffectTableDouble<Framework::DriverKernel::Table::IEffectModel> {
public:
    using EffectTableDouble::EffectTableDouble;
    const Framework::ResManager::Resource::Units::EffectModelRecord* Find(std::uint32_t) override { return nullptr; }
};

class EffectUnitDouble final : public EffectTableDouble<Framework::DriverKernel::Table::IEffectUnit> {
public:
    using EffectTableDouble::EffectTableDouble;
    // Every name but "missing" has a description.
    const Framework::ResManager::Resource::Units::EffectUnitDesc* Find(const std::string& name) override
    {
        // Known names share one default description owned by the double, so the returned pointer
        // lasts as long as the table does. "missing" is the one way for a test to get an unknown
        // unit.
        return name == "missing" ? nullptr : &m_Desc;
    }

private:
    Framework::ResManager::Resource::Units::EffectUnitDesc m_Desc;
};

// A unit with the shared clock that logs its rewinds and stops.
class LoggedUnit final : public Effect::Unit::Base {
public:
    explicit LoggedUnit(std::vector<std::string>& log) : m_log(log) {}
    // The unit has no end of its own: its result is whatever the shared clock in the base reports
    // for the step.
    bool Update(std::uint32_t dt) override { return AdvanceClock(dt); }
    void Collect(SFrameDescription&) override {}
    void Init(const Framework::ResManager::Resource::Units::EffectUnitDesc&, Effect::Provider* owner) override { m_pOwner = owner; }
    void Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime, std::uint32_t start) override
    {
        StartClock(control, lifetime, start);
        // Logged after StartClock, so the entry shows the time the clock was really set to: a play
        // from 500 gives "start 500".
        m_log.push_back("start " + std::to_string(GetTime()));
    }
    void Rewind() override
    {
        // Clearing the finished mark along with the time lets the unit run again from 0 in the
        // next pass. With the time alone reset, it would still carry the mark of the pass before.
        m_log.push_back("rewind");
        m_byFinished = 0;
        m_dwTime = 0;
    }
    // Leaves the clock fields alone, so a stop shows in the log without changing how the unit's
    // time goes on.
    void Stop() override { m_log.push_back("stop"); }

private:
    std::vector<std::string>& m_log;
};

// Keeps the ownership of the units it makes and hands out raw pointers. It is the registered unit
// factory from its constructor to its destructor, so effect instances that hold units must be gone
// before it is.
class LoggedUnitFactory final : public Effect::IUnit::IFactory {
public:
    explicit LoggedUnitFactory(std::vector<std::string>& log) : m_log(log) { Register(this); }
    ~LoggedUnitFactory() override { Unregister(); }
    void Release(Effect::IUnit* unit) override
    {
        // The matching slot is emptied rather than erased, so the unit is destroyed at once while
        // the list keeps its length and the order of creation.
        for (auto& made : units) {
            if (made.get() == unit)
                made.reset();
        }
        // Logged once per call, whether or not a slot matched, so the number of entries is the
        // number of releases asked for.
        m_log.push_back("release");
    }
    Effect::IUnit* Create(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Effect::Provider* owner) override
    {
        units.push_back(std::make_unique<LoggedUnit>(m_log));
        // The unit learns its owner before the caller sees the pointer. No "start" is logged here,
        // that waits for a play.
        units.back()->Init(desc, owner);
        return units.back().get();
    }

    // Holding the units by pointer keeps their addresses fixed when the vector grows, which the
    // raw pointers given out by Create depend on.
    std::vector<std::unique_ptr<LoggedUnit>> units;

private:
    std::vector<std::string>& m_log;
};

class EffectSceneDouble final : public EffectTableDouble<Framework::DriverKernel::Table::IEffectScene> {
public:
    using EffectTableDouble::EffectTableDouble;
    const Framework::ResManager::Resource::Units::EffectDesc* Find(Framework::DriverKernel::Table::EffectKey key) override
    {
        const auto found = descs.find(key);
        // The pointer leads into the map itself. Map nodes stay in place when other keys are
        // added, so a fixture may add effects later without upsetting descriptions already handed
        // out.
        return found != descs.end() ? &found->second : nullptr;
    }
    const Categories& GetCategories() override { return m_Categories; }
    const Framework::ResManager::Resource::Units::EffectCategory* FindCategory(std::uint16_t) override { return nullptr; }

    // The descriptions by effect key.
    std::map<std::uint32_t, Framework::ResManager::Resource::Units::EffectDesc> descs;

private:
    Categories m_Categories;
};

// An owner doll that is only there.
class EffectOwnerDoll final : public Framework::DollStage::IDoll {
public:
    explicit EffectOwnerDoll(std::uint32_t id) : m_id(id) {}
    std::uint32_t GetId() const override { return m_id; }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Framework::DollStage::DollClass GetClass() const override { return Framework::DollStage::DollClass::Human; }

private:
    std::uint32_t m_id;
};

class EffectCoreTest : public PlatformTest {
protected:
    // Builds from the bottom up: the kernel before the tables that refer to it, and the owner
    // dolls and effect descriptions before the factory, handler and reference that the tests
    // drive.
    void SetUp() override
    {
        PlatformTest::SetUp();
        // Built first and released last, so the allocator is present for the whole life of the
        // kernel and of the messages kept in its posted list.
        messages = std::make_unique<Framework::System::Message::Allocator>();
        kernel = std::make_unique<RecordingKernel>();
        console = std::make_unique<Framework::System::Support::Console::Provider>();
        dolls = std::make_unique<Framework::DollStage::Doll::Reference::Provider>();
        // These are the owners the tests name. An id left out here, such as 0x4444, stands for an
        // effect whose owner doll does not exist.
        for (std::uint32_t doll : {kEffectDoll, 0x30u, 0x51u, 0x70u, 0x99u})
            dolls->Register(doll, new EffectOwnerDoll(doll));
        scenes = std::make_unique<EffectSceneDouble>(reloads, *kernel, "scene");
        Framework::ResManager::Resource::Units::EffectDesc desc;
        // The scenes 1 to 7 exist but hold no controls, and the effect lists no resources. Plays
        // in the tests of this fixture therefore find their scene without needing a unit table or
        // a unit factory.
        for (std::uint32_t scene = 1; scene <= 7; ++scene)
            desc.mapScenes[scene] = std::make_shared<Framework::ResManager::Resource::Units::EffectSceneDesc>();
        scenes->descs[kEffectKey] = desc;
        // Same description under a second key, so the tests that swap one effect for the other
        // differ in the key alone.
        scenes->descs[kOtherEffectKey] = desc;
        factory = std::make_unique<Effect::Factory>();
        handler = std::make_unique<Effect::Handler>();
        reference = std::make_unique<Effect::Reference>();
    }

    void TearDown() override
    {
        // The reference goes first, while the factory, the tables and the dolls its instances were
        // made from are still there. The kernel outlives them too, so an end posted during the
        // teardown still has a receiver.
        reference.reset();
        factory.reset();
        handler.reset();
        scenes.reset();
        dolls.reset();
        console.reset();
        kernel.reset();
        messages.reset();
        PlatformTest::TearDown();
    }

    // Offers the message to the handler; true when taken.
    bool Send(std::unique_ptr<Framework::System::IMessage> message) { return handler->OnMessage(message.get()); }

    bool Register(std::uint32_t id, std::uint32_t effect, std::uint32_t doll = kEffectDoll)
    {
        auto message = std::make_unique<EffectMsg::Register>();
        message->m_dwId = id;
        message->m_dwEffectId = effect;
        message->m_dwDoll = doll;
        // Send owns the message and destroys it on return, so the handler has to copy what it
        // wants to keep from it.
        return Send(std::move(message));
    }

    // Runs the console line and gives what it posted to the handler, as the main loop does.
    bool Say(const std::string& line)
    {
        std::string failure;
        // CompileLine hands over a new command object, or null with the reason in the failure
        // text. The unique_ptr takes charge of it either way.
        std::unique_ptr<CConsoleCommandMsg> command(Framework::System::Support::Console::CompileLine(line, failure));
        if (command == nullptr) {
            // Kept for the test to inspect. A later line that compiles does not clear it, so it is
            // meaningful just after Say has returned false.
            refusal = failure;
            return false;
        }
        // Marks where this line's messages begin. Without it, messages from earlier lines would be
        // given to the handler a second time.
        const std::size_t before = kernel->posted.size();
        const bool taken = handler->OnMessage(command.get());
        // The size is read again on each step, since handling a message can post more: a
        // registration that replaces another effect posts an end. Walking by index also keeps
        // working when the list grows.
        for (std::size_t i = before; i < kernel->posted.size(); ++i)
            handler->OnMessage(kernel->posted[i].get());
        // Tells whether the command itself was taken. What the handler answered to the posted
        // messages is dropped, as it refuses some of them, such as the reset after a refresh.
        return taken;
    }

    // Null for an id that is not filed, and also for an instance of another make such as
    // TickRecorder, because the cast fails.
    const Effect::Provider* Instance(std::uint32_t id) const { return dynamic_cast<const Effect::Provider*>(reference->Find(id)); }

    // The id and actor of each posted end, in posting order. Clearing the kernel's posted list
    // also empties this, which the tests with several runs use to count per run.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Ends() const
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> ends;
        for (const EffectMsg::NotifyEnd* end : kernel->PostedOf<EffectMsg::NotifyEnd>())
            ends.emplace_back(end->m_dwId, end->m_dwActor);
        return ends;
    }

    std::unique_ptr<Framework::System::Message::Allocator> messages;
    std::unique_ptr<RecordingKernel> kernel;
    std::unique_ptr<Framework::System::Support::Console::Provider> console;
    // Declared ahead of the scene table, which writes to it by reference, so it is also destroyed
    // after it.
    std::vector<std::string> reloads;
    std::unique_ptr<Framework::DollStage::Doll::Reference::Provider> dolls;
    std::unique_ptr<EffectSceneDouble> scenes;
    std::unique_ptr<Effect::Factory> factory;
    std::unique_ptr<Effect::Handler> handler;
    std::unique_ptr<Effect::Reference> reference;
    std::string refusal;
};

TEST_F(EffectCoreTest, RegisterKeepsTheSameEffectAndReplacesAnother)
{
    EXPECT_TRUE(Register(0x1f, kEffectKey));
    const Effect::Provider* first = Instance(0x1f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetDollId(), kEffectDoll);
    EXPECT_EQ(first->GetEffectId(), kEffectKey);
    // Scene 4 with loop 0 from time 0, 1000 long. Having the instance play gives the second
    // registration something visible to disturb.
    reference->Play(0x1f, 4, 0, 0, 1000);

    // The same effect with another doll: the new doll is ignored too, so the id stays with the
    // owner of its first registration.
    EXPECT_TRUE(Register(0x1f, kEffectKey, 0x99));
    EXPECT_EQ(Instance(0x1f), first) << "the same effect leaves the instance as it is";
    EXPECT_EQ(first->GetDollId(), kEffectDoll);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(Ends().empty());

    EXPECT_TRUE(Register(0x1f, kOtherEffectKey, 0x99));
    // The end names the doll of the replaced instance, 0x2a, and not the 0x99 that the new
    // registration brings.
    EXPECT_THAT(Ends(), ElementsAre(std::pair<std::uint32_t, std::uint32_t>{0x1f, kEffectDoll}));
    ASSERT_NE(Instance(0x1f), nullptr);
    EXPECT_EQ(Instance(0x1f)->GetEffectId(), kOtherEffectKey);
    EXPECT_EQ(Instance(0x1f)->GetDollId(), 0x99u);
    // The play of the old effect does not carry over: the new instance waits for a play message of
    // its own.
    EXPECT_FALSE(Instance(0x1f)->IsPlaying());
    // One live instance under a reused id shows that the replaced one went back to the factory
    // rather than being left behind.
    EXPECT_EQ(factory->GetLiveCount(), 1u);
    EXPECT_EQ(reference->GetInstances().size(), 1u);
}

TEST_F(EffectCoreTest, RegisterPlayPlaysFromTheStartOfTheFirstPass)
{
    auto message = std::make_unique<EffectMsg::RegisterPlay>();
    message->m_dwId = 5;
    message->m_dwEffectId = kEffectKey;
    message->m_dwDoll = kEffectDoll;
    message->m_dwScene = 3;
    message->m_dwLifetime = 1500;
    message->m_dwLoop = 2;
    EXPECT_TRUE(Send(std::move(message)));
    const Effect::Provider* instance = Instance(5);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->IsPlaying());
    EXPECT_EQ(instance->GetMode(), Effect::EffectPlayMode::kPlay);
    EXPECT_EQ(instance->GetScene(), 3u);
    // The message is given no start time, and the instance begins at 0.
    EXPECT_EQ(instance->GetStart(), 0u);
    EXPECT_EQ(instance->GetLoop(), 2u);
    EXPECT_EQ(instance->GetLifetime(), 1500u);
}

// Each play message reaches the instance of its id with its own fields.
TEST_F(EffectCoreTest, PlayMessagesReachTheirInstanceInTheirMode)
{
    const Platform::Vector3 from{1.0f, 2.0f, 3.0f};
    const Platform::Vector3 to{4.0f, 5.0f, 6.0f};
    // One row per message type. `make` builds a fresh message for each send, and `loop` is what
    // the instance should report afterwards.
    struct PlayCase {
        std::function<std::unique_ptr<Framework::System::IMessage>()> make;
        Effect::EffectPlayMode mode;
        std::uint32_t loop;
    };
    const PlayCase cases[] = {
        {[] {
             auto m = std::make_unique<EffectMsg::PlayActor>();
             m->m_dwId = 9, m->m_dwScene = 7, m->m_dwLifetime = 800, m->m_dwLoop = 3, m->m_dwStart = 100;
             return m;
         },
         Effect::EffectPlayMode::kPlayActor, 3},
        {[] {
             auto m = std::make_unique<EffectMsg::PlayStand>();
             m->m_dwId = 9, m->m_dwScene = 7, m->m_dwLifetime = 800, m->m_dwLoop = 3, m->m_dwStart = 100;
             return m;
         },
         Effect::EffectPlayMode::kPlayStand, 3},
        {[&] {
             auto m = std::make_unique<EffectMsg::PlayPos>();
             m->m_dwId = 9, m->m_dwScene = 7, m->m_dwLifetime = 800, m->m_dwLoop = 3, m->m_dwStart = 100;
             m->m_Pos = from;
             return m;
         },
         Effect::EffectPlayMode::kPlayPos, 3},
        {[&] {
             auto m = std::make_unique<EffectMsg::PlayPosToPos>();
             m->m_dwId = 9, m->m_dwScene = 7, m->m_dwLifetime = 800, m->m_dwStart = 100, m->m_dwFlyTime = 600;
             m->m_StartPos = from, m->m_EndPos = to;
             // The two flight messages are sent without a loop count and must leave 0. Since the
             // case before them set 3, this also shows that a new play overwrites the old loop
             // count.
             return m;
         },
         Effect::EffectPlayMode::kPlayPosToPos, 0},
        {[&] {
             auto m = std::make_unique<EffectMsg::PlayPosToDoll>();
             m->m_dwId = 9, m->m_dwScene = 7, m->m_dwLifetime = 800, m->m_dwStart = 100, m->m_dwFlyTime = 600;
             m->m_StartPos = from, m->m_dwEndDoll = 0x77;
             return m;
         },
         Effect::EffectPlayMode::kPlayPosToDoll, 0},
    };
    // Registered once, so the same instance takes the five plays one after the other, each
    // replacing a play that is still running.
    Register(9, kEffectKey);
    const Effect::Provider* instance = Instance(9);
    ASSERT_NE(instance, nullptr);
    for (const PlayCase& play : cases) {
        // The mode as a number, to name the failing row in the output.
        const auto mode = static_cast<std::uint32_t>(play.mode);
        EXPECT_TRUE(Send(play.make())) << mode;
        EXPECT_TRUE(instance->IsPlaying()) << mode;
        EXPECT_EQ(instance->GetMode(), play.mode);
        EXPECT_EQ(instance->GetScene(), 7u) << mode;
        EXPECT_EQ(instance->GetStart(), 100u) << mode;
        EXPECT_EQ(instance->GetLifetime(), 800u) << mode;
        EXPECT_EQ(instance->GetLoop(), play.loop) << mode;
        // PlayActor and PlayStand carry no position, so the start position is compared for the
        // other three modes.
        if (play.mode == Effect::EffectPlayMode::kPlayPos || play.mode == Effect::EffectPlayMode::kPlayPosToPos ||
            play.mode == Effect::EffectPlayMode::kPlayPosToDoll) {
            EXPECT_EQ(instance->GetStartPos(), from) << mode;
        }
    }
    // Read after the loop, so these are the fields left by the last row. No doll is registered as
    // 0x77, and the play is accepted all the same.
    EXPECT_EQ(instance->GetEndDoll(), 0x77u);
    EXPECT_EQ(instance->GetFlyTime(), 600u);

    auto stop = std::make_unique<EffectMsg::Stop>();
    stop->m_dwId = 9;
    EXPECT_TRUE(Send(std::move(stop)));
    EXPECT_TRUE(instance->IsPlaying()) << "a stopped instance runs its clock out";
}

// Every request for an id without an instance is still taken, and makes nothing.
TEST_F(EffectCoreTest, RequestsForUnknownIdsAreTakenAndChangeNothing)
{
    // Built on demand, one request per type, for id 3, which is never registered. Messages that
    // register are left out, because those would create the instance.
    const std::function<std::unique_ptr<Framework::System::IMessage>()> requests[] = {
        [] { auto m = std::make_unique<EffectMsg::Unregister>(); m->m_dwId = 3; return m; },
        [] { auto m = std::make_unique<EffectMsg::Play>(); m->m_dwId = 3; return m; },
        [] { auto m = std::make_unique<EffectMsg::PlayPosToPos>(); m->m_dwId = 3; return m; },
        [] { auto m = std::make_unique<EffectMsg::PlayPosToDoll>(); m->m_dwId = 3; return m; },
        [] { auto m = std::make_unique<EffectMsg::Stop>(); m->m_dwId = 3; return m; },
        [] { auto m = std::make_unique<EffectMsg::PlayStand>(); m->m_dwId = 3; return m; },
        [] { auto m = std::make_unique<EffectMsg::PlayPos>(); m->m_dwId = 3; return m; },
        [] { auto m = std::make_unique<EffectMsg::PlayActor>(); m->m_dwId = 3; return m; },
    };
    // A neighbour under id 4 shows that a request for an unknown id does not fall through to some
    // other instance.
    Register(4, kEffectKey);
    for (const auto& request : requests) {
        auto message = request();
        EXPECT_TRUE(handler->OnMessage(message.get())) << std::hex << message->GetType();
    }
    EXPECT_EQ(Instance(3), nullptr);
    ASSERT_NE(Instance(4), nullptr);
    EXPECT_FALSE(Instance(4)->IsPlaying());
    EXPECT_EQ(factory->GetLiveCount(), 1u);
    EXPECT_TRUE(Ends().empty());

    EXPECT_FALSE(Send(std::make_unique<EffectMsg::Reset>())) << "reports of the stage are not the handler's";
    // A tick of 16 passes through as not taken, so that other receivers can see it as well.
    CTimeMsg tick(16, 0, 0);
    EXPECT_FALSE(handler->OnMessage(&tick));
}

TEST_F(EffectCoreTest, UnregisterAndDestroyReleaseTheInstance)
{
    Register(1, kEffectKey);
    Register(2, kEffectKey, 0x51);
    auto unregister = std::make_unique<EffectMsg::Unregister>();
    unregister->m_dwId = 1;
    EXPECT_TRUE(Send(std::move(unregister)));
    handler->Destroy(2);
    // The second call finds the id gone. The exact list of ends below shows that it posts nothing
    // more.
    handler->Destroy(2);
    EXPECT_THAT(Ends(), ElementsAre(std::pair<std::uint32_t, std::uint32_t>{1, kEffectDoll},
                                    std::pair<std::uint32_t, std::uint32_t>{2, 0x51}));
    EXPECT_EQ(factory->GetLiveCount(), 0u);
    EXPECT_TRUE(reference->GetInstances().empty());
}

TEST_F(EffectCoreTest, RegisterLineLeavesALiveIdAlone)
{
    auto line = std::make_unique<EffectMsg::RegisterLine>();
    line->m_dwId = 6;
    line->m_dwDoll = kEffectDoll;
    line->m_dwEffectId = kEffectKey;
    line->m_strLine = "sword";
    EXPECT_TRUE(Send(std::move(line)));
    const Effect::Provider* instance = Instance(6);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetLineName(), "sword");

    // Unlike Register, which replaces an instance when the effect differs, RegisterLine keeps the
    // first one even for another effect key. The comparison of pointer, line name and ends below
    // pins that difference.
    auto again = std::make_unique<EffectMsg::RegisterLine>();
    again->m_dwId = 6;
    again->m_dwEffectId = kOtherEffectKey;
    again->m_strLine = "bow";
    EXPECT_TRUE(Send(std::move(again)));
    EXPECT_EQ(Instance(6), instance);
    EXPECT_EQ(instance->GetLineName(), "sword");
    EXPECT_EQ(factory->GetLiveCount(), 1u);
    EXPECT_TRUE(Ends().empty());
}

TEST_F(EffectCoreTest, PoolGrowsPastItsBlockAndTakesEverythingBack)
{
    // Three more than the pool's block, so the last registrations need room beyond it. The ids
    // start at 0, which makes 0 an ordinary id here.
    const std::uint32_t count = Effect::Factory::kPoolSize + 3;
    for (std::uint32_t id = 0; id < count; ++id)
        Register(id, kEffectKey);
    EXPECT_EQ(factory->GetLiveCount(), count);
    ASSERT_NE(Instance(count - 1), nullptr);
    EXPECT_EQ(Instance(count - 1)->GetId(), count - 1);
    EXPECT_TRUE(Say("refresh_effect"));
    EXPECT_EQ(factory->GetLiveCount(), 0u);
    // One end for each instance, those beyond the block included.
    EXPECT_EQ(Ends().size(), count);
    // Registering after the pool has been emptied shows that it can still hand out instances.
    Register(1, kEffectKey);
    EXPECT_EQ(factory->GetLiveCount(), 1u);
}

TEST_F(EffectCoreTest, ReferenceFilesEachIdOnceAndTicksInRegistrationOrder)
{
    std::vector<std::string> log;
    TickRecorder a(log, "a"), b(log, "b"), c(log, "c");
    // The ids go in as 30, 10, 20, so registration order gives b, a, c while order by id would
    // give a, c, b. The tick log can tell the two apart.
    EXPECT_TRUE(reference->Register(30, &b));
    EXPECT_TRUE(reference->Register(10, &a));
    EXPECT_FALSE(reference->Register(10, &c)) << "the id is taken";
    EXPECT_FALSE(reference->Register(11, nullptr));
    // The instance refused for id 10 is still free and can be filed under another id.
    EXPECT_TRUE(reference->Register(20, &c));
    EXPECT_EQ(reference->Find(10), &a);

    CTimeMsg tick(16, 0, 0);
    EXPECT_FALSE(handler->OnMessage(&tick)) << "the tick goes on to the rest of the stage";
    EXPECT_THAT(log, ElementsAre("tick b", "tick a", "tick c"));

    // Unregister gives the instance back to the caller, and null once the id is gone. The
    // remaining ones keep their order.
    EXPECT_EQ(reference->Unregister(30), &b);
    EXPECT_EQ(reference->Unregister(30), nullptr);
    log.clear();
    EXPECT_FALSE(reference->OnMessage(&tick));
    EXPECT_THAT(log, ElementsAre("tick a", "tick c"));

    reference->Stop(20);
    // Stopping an id that is not filed does nothing: the log gains the entry of c alone.
    reference->Stop(99);
    EXPECT_THAT(log, ElementsAre("tick a", "tick c", "stop c"));

    // Instances the factory did not make are forgotten, never released into its pool.
    reference->Clear();
    // The recorders are locals that die with the test body, before TearDown runs, so the reference
    // has to have let go of them by then.
    EXPECT_EQ(reference->Find(10), nullptr);
    EXPECT_TRUE(reference->GetInstances().empty());
    EXPECT_EQ(factory->GetLiveCount(), 0u);
}

// The console words post their message with the arguments read as hexadecimal, decimal or float.
TEST_F(EffectCoreTest, ConsoleWordsPostTheirMessage)
{
    // Id and doll are read as hexadecimal and the effect as decimal: "1f" is 31, "2A" is 42, and
    // 65538 is 0x00010002, the key of an effect the scene table knows.
    ASSERT_TRUE(Say("effectreg 1f 2A 65538"));
    ASSERT_EQ(kernel->PostedOf<EffectMsg::Register>().size(), 1u);
    // The message belongs to the kernel's posted list, so this reference holds as long as that
    // list is not cleared.
    const EffectMsg::Register& registered = *kernel->PostedOf<EffectMsg::Register>()[0];
    EXPECT_EQ(registered.m_dwId, 0x1fu);
    EXPECT_EQ(registered.m_dwDoll, 0x2au);
    EXPECT_EQ(registered.m_dwEffectId, 65538u);
    ASSERT_NE(Instance(0x1f), nullptr);

    // The arguments are id, scene, loop, start and lifetime, in that order.
    ASSERT_TRUE(Say("effectplay 1f 2 0 0 3000"));
    const Effect::Provider* instance = Instance(0x1f);
    EXPECT_TRUE(instance->IsPlaying());
    EXPECT_EQ(instance->GetScene(), 2u);
    EXPECT_EQ(instance->GetLoop(), 0u) << "repeats until stopped";
    EXPECT_EQ(instance->GetStart(), 0u);
    EXPECT_EQ(instance->GetLifetime(), 3000u);

    // A leading 0x is accepted for hexadecimal arguments. After id, doll and effect come scene,
    // lifetime and loop: 4, 900 and 2.
    ASSERT_TRUE(Say("effectregplay 0x20 2a 65538 4 900 2"));
    ASSERT_EQ(kernel->PostedOf<EffectMsg::RegisterPlay>().size(), 1u);
    const EffectMsg::RegisterPlay& regPlay = *kernel->PostedOf<EffectMsg::RegisterPlay>()[0];
    EXPECT_EQ(regPlay.m_dwId, 0x20u);
    EXPECT_EQ(regPlay.m_dwScene, 4u);
    EXPECT_EQ(regPlay.m_dwLifetime, 900u);
    EXPECT_EQ(regPlay.m_dwLoop, 2u);

    // After id and scene come start 10, lifetime 2000 and fly time 500, then two positions. The
    // exponent form 3e1 reads as 30, and the x in the middle of the second position becomes 0
    // without shifting the 6.25 after it.
    ASSERT_TRUE(Say("effectplayp2p 1f 3 10 2000 500 1.5 -2 3e1 4 x 6.25"));
    ASSERT_EQ(kernel->PostedOf<EffectMsg::PlayPosToPos>().size(), 1u);
    const EffectMsg::PlayPosToPos& p2p = *kernel->PostedOf<EffectMsg::PlayPosToPos>()[0];
    EXPECT_EQ(p2p.m_dwStart, 10u);
    EXPECT_EQ(p2p.m_dwLifetime, 2000u);
    EXPECT_EQ(p2p.m_dwFlyTime, 500u);
    EXPECT_EQ(p2p.m_StartPos, (Platform::Vector3{1.5f, -2.0f, 30.0f}));
    EXPECT_EQ(p2p.m_EndPos, (Platform::Vector3{4.0f, 0.0f, 6.25f})) << "a float that does not parse reads 0";

    ASSERT_TRUE(Say("effectplayp2d 1f 3 0 2000 500 1 2 3 ff"));
    ASSERT_EQ(kernel->PostedOf<EffectMsg::PlayPosToDoll>().size(), 1u);
    EXPECT_EQ(kernel->PostedOf<EffectMsg::PlayPosToDoll>()[0]->m_dwEndDoll, 0xffu);
    // The pointer taken earlier is still good, because id 0x1f has not been registered again
    // since.
    EXPECT_EQ(instance->GetMode(), Effect::EffectPlayMode::kPlayPosToDoll);
}

TEST_F(EffectCoreTest, ConsoleArgumentsThatDoNotParseReadAsFarAsTheyGo)
{
    // The id is read as hexadecimal and the effect as decimal, up to the first character that does
    // not fit: "12g" gives 0x12 and "7x" gives 7, while "zz" and "q" give 0. Negative numbers wrap
    // into 32 bits, so -3 becomes 0xfffffffd.
    struct IdCase {
        const char* text;
        std::uint32_t id;
        std::uint32_t effect;
    };
    const IdCase cases[] = {
        {"zz 1 7", 0, 7},
        {"12g 1 7x", 0x12, 7},
        {"-1 1 -3", 0xffffffff, 0xfffffffd},
        {"abc 1 q", 0xabc, 0},
    };
    for (const IdCase& line : cases) {
        // Emptied for each line, so that exactly one Register message is expected every time and
        // index 0 is the one just posted.
        kernel->posted.clear();
        ASSERT_TRUE(Say(std::string("effectreg ") + line.text)) << line.text;
        ASSERT_EQ(kernel->PostedOf<EffectMsg::Register>().size(), 1u) << line.text;
        EXPECT_EQ(kernel->PostedOf<EffectMsg::Register>()[0]->m_dwId, line.id) << line.text;
        EXPECT_EQ(kernel->PostedOf<EffectMsg::Register>()[0]->m_dwEffectId, line.effect) << line.text;
    }
}

TEST_F(EffectCoreTest, ConsoleWordsCheckTheirCountsForTheHandlersLifetime)
{
    // Four arguments where five are needed. The line is refused with the usage text, before a
    // command reaches the handler.
    EXPECT_FALSE(Say("effectplay 1f 2 0 0"));
    EXPECT_THAT(refusal, ::testing::HasSubstr("[id] [scene] [loop] [start] [lifetime]"));
    EXPECT_FALSE(Say("refresh_effect now"));
    EXPECT_TRUE(kernel->posted.empty());

    std::vector<std::string> words;
    kernel->GetCommandFilter()->Complete("effect", words);
    // The words come back sorted. refresh_effect is missing here because it does not begin with
    // the prefix, so it is asked for separately below.
    EXPECT_THAT(words, ElementsAre("effectplay", "effectplayp2d", "effectplayp2p", "effectreg", "effectregplay"));
    // The words belong to the handler and vanish with it. TearDown resets the same pointer again,
    // which does nothing once it is empty.
    handler.reset();
    words.clear();
    kernel->GetCommandFilter()->Complete("effect", words);
    kernel->GetCommandFilter()->Complete("refresh_e", words);
    EXPECT_THAT(words, ::testing::IsEmpty());
    EXPECT_EQ(IEffect::IHandler::ms_pInstance, nullptr);
}

TEST_F(EffectCoreTest, RefreshEndsEveryInstanceThenReloadsTheTablesThenPostsReset)
{
    // Locals, because the base fixture has no model or unit table. They are destroyed at the end
    // of the test, while the kernel and the reload log they refer to still exist.
    EffectModelDouble models(reloads, *kernel, "model");
    EffectUnitDouble units(reloads, *kernel, "unit");
    // Id 7 is registered before id 3, so the ends show registration order and not order by id.
    Register(7, kEffectKey, 0x70);
    Register(3, kEffectKey, 0x30);
    EXPECT_TRUE(Say("refresh_effect"));
    EXPECT_THAT(Ends(), ElementsAre(std::pair<std::uint32_t, std::uint32_t>{7, 0x70},
                                    std::pair<std::uint32_t, std::uint32_t>{3, 0x30}));
    EXPECT_THAT(reloads, ElementsAre("model 2", "unit 2", "scene 2")) << "after both ends, before the reset";
    // Two ends and then the reset. The reloads logged a count of 2, which places them between the
    // second end and the reset.
    ASSERT_EQ(kernel->posted.size(), 3u);
    EXPECT_EQ(kernel->posted.back()->GetType(), EffectMsg::Reset::kType);
    EXPECT_EQ(reference->Find(7), nullptr);
    EXPECT_EQ(factory->GetLiveCount(), 0u);
}

// The instance's clock: passes, rewinds and its end, over one unit that runs the whole pass.
class EffectInstanceTest : public EffectCoreTest {
protected:
    void SetUp() override
    {
        EffectCoreTest::SetUp();
        unitTable = std::make_unique<EffectUnitDouble>(reloads, *kernel, "unit");
        unitFactory = std::make_unique<LoggedUnitFactory>(log);
        Framework::ResManager::Resource::Units::EffectDesc desc;
        // Three resources, of which the second has the one name the unit table does not know. The
        // effect therefore yields units for 1 and 3 but not for 2.
        desc.resources = {{1, "spark"}, {2, "missing"}, {3, "smoke"}};
        auto scene = std::make_shared<Framework::ResManager::Resource::Units::EffectSceneDesc>();
        for (std::int32_t unit : {1, 2, 3}) {
            auto control = std::make_unique<Framework::ResManager::Resource::Units::EffectControl>();
            control->unitId = unit;
            // Unit 1 is the one with an active control. Unit 3 exists but stays off, and unit 2
            // has a control without a unit.
            control->active = unit == 1;
            scene->controls.push_back(std::move(control));
        }
        // Scene 1 is the single scene of this effect, which lets a test ask for a scene that is
        // not there.
        desc.mapScenes[1] = scene;
        scenes->descs[kUnitsEffectKey] = desc;
    }

    void TearDown() override
    {
        // The instances hold units made by unitFactory, so the reference must go before it. The
        // base TearDown then resets an already empty pointer.
        reference.reset();
        unitFactory.reset();
        unitTable.reset();
        EffectCoreTest::TearDown();
    }

    // Registers and plays scene 1 under id 1. An id that is still live with this effect keeps its
    // instance, so a test that wants a fresh one destroys the old one first.
    const Effect::Provider* Played(std::uint32_t loop, std::uint32_t start, std::uint32_t lifetime)
    {
        Register(1, kUnitsEffectKey);
        reference->Play(1, 1, loop, start, lifetime);
        return Instance(1);
    }

    // Ticks of dt until the instance ends, at most count of them; the elapsed time that the
    // ending tick found, or kNever.
    std::uint32_t EndTime(std::uint32_t dt, std::uint32_t count)
    {
        for (std::uint32_t i = 0; i < count; ++i) {
            // Read before the tick, so the result is the time at which the end was noticed,
            // without the step of that tick. Id 1 must be registered, as the pointer is used
            // unchecked.
            const std::uint32_t elapsed = Instance(1)->GetElapsed();
            CTimeMsg tick(dt, 0, 0);
            // Goes to the reference directly, and so ticks the other registered instances as well.
            reference->OnMessage(&tick);
            if (!Instance(1)->IsPlaying())
                return elapsed;
        }
        return kNever;
    }

    // Returned when the instance is still playing after the given number of ticks. It lies far
    // above any elapsed time these tests reach.
    static constexpr std::uint32_t kNever = 0xffffffff;
    static constexpr std::uint32_t kUnitsEffectKey = 0x00020001;
    std::vector<std::string> log;
    std::unique_ptr<EffectUnitDouble> unitTable;
    std::unique_ptr<LoggedUnitFactory> unitFactory;
};

TEST_F(EffectInstanceTest, UnitsComeFromTheEntriesTheUnitTableKnows)
{
    const Effect::Provider* instance = Played(1, 0, 1000);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetUnitCount(), 2u);
    // Units are looked up with the unit id in the upper 16 bits: unit 1 is 1 << 16, or 65536.
    ASSERT_NE(instance->FindUnit(1u << 16), nullptr);
    EXPECT_EQ(instance->FindUnit(2u << 16), nullptr) << "the unit table has no such description";
    EXPECT_TRUE(instance->FindUnit(1u << 16)->IsEnabled());
    EXPECT_FALSE(instance->FindUnit(3u << 16)->IsEnabled()) << "an inactive control leaves its unit off";
    EXPECT_THAT(log, ElementsAre("start 0"));

    handler->Destroy(1);
    // Two releases for two units made, so the unit that was never started is handed back as well.
    EXPECT_THAT(log, ElementsAre("start 0", "release", "release"));
    EXPECT_THAT(Ends(), ElementsAre(std::pair<std::uint32_t, std::uint32_t>{1, kEffectDoll}));
    // The owner doll must not go on listing an instance that has been destroyed.
    EXPECT_TRUE(dolls->Find(kEffectDoll)->GetEffects().empty());
}

TEST_F(EffectInstanceTest, PassesEndTheInstanceOnlyAfterTheLoopCount)
{
    struct EndCase {
        std::uint32_t loop, start, lifetime, end;
    };
    // The ends fit elapsed / lifetime exceeding the loop count. With loop 1 and 1000, 1900 gives 1
    // and plays on, 2000 gives 2 and ends; with loop 2 and 500, 1500 gives 3. A start of 5000
    // gives 5 at once, as the elapsed time begins at the start. Loop 0 repeats without end.
    const EndCase cases[] = {
        {1, 0, 1000, 2000},   // a whole pass more than the loop count
        {2, 0, 500, 1500},
        {1, 5000, 1000, 5000}, // already past: ends on the first tick
        {0, 0, 1000, kNever},
    };
    for (const EndCase& run : cases) {
        kernel->posted.clear();
        ASSERT_NE(Played(run.loop, run.start, run.lifetime), nullptr);
        // Forty ticks of 100 cover 4000, well past the 21 ticks that the longest finite run needs.
        EXPECT_EQ(EndTime(100, 40), run.end) << run.loop << " " << run.start << " " << run.lifetime;
        EXPECT_EQ(Ends().size(), run.end != kNever ? 1u : 0u) << "the end is told once";
        // Makes the next round build a new instance. An end posted by this call is wiped by the
        // clear at the top of the loop.
        handler->Destroy(1);
    }
}

TEST_F(EffectInstanceTest, ZeroLifetimeEndsWithoutDividingByIt)
{
    // A pass of no length counts as more passes than any loop; no unit has run yet, so the
    // first tick ends the instance.
    ASSERT_NE(Played(1, 0, 0), nullptr);
    // The elapsed time found by the first tick is 0. An end on any later tick would give 100 or
    // more.
    EXPECT_EQ(EndTime(100, 10), 0u);
    EXPECT_EQ(Ends().size(), 1u);
}

TEST_F(EffectInstanceTest, UnitsRewindAfterAFullPassOfPassTime)
{
    ASSERT_NE(Played(0, 500, 1000), nullptr);
    // The eleven ticks find pass times 0 to 1000. A pass time equal to the lifetime does not
    // rewind yet, it has to be exceeded.
    EndTime(100, 11);
    EXPECT_THAT(log, ElementsAre("start 500")) << "passTime starts at 0 whatever the start";
    EndTime(100, 1);
    EXPECT_THAT(log, ElementsAre("start 500", "rewind", "rewind")) << "every unit, on or off";
    // The twelfth tick finds 1100, rewinds the units, restarts the pass time at 0 and then adds
    // its own 100.
    EXPECT_EQ(Instance(1)->GetPassTime(), 100u);
    log.clear();
    // Eleven ticks are enough this time, because the pass time begins at 100: the last of them
    // finds 1100 and rewinds.
    EndTime(100, 11);
    EXPECT_THAT(log, ElementsAre("rewind", "rewind"));
}

TEST_F(EffectInstanceTest, AMissingSceneOrUnitIsReportedAndTheClockStillRuns)
{
    // Scene 1 names unit 2, whose description the unit table lacks: that control is skipped.
    ASSERT_NE(Played(1, 0, 1000), nullptr);
    // 131072 is 2 << 16, the same form of unit key that FindUnit takes.
    EXPECT_THAT(diagnostics, Contains("Unit - 131072  Effect Play Fail !!"));
    EXPECT_THAT(log, ElementsAre("start 0")) << "the other controls still start their units";

    // A scene the effect does not have starts no unit, yet the instance plays out its passes.
    Register(2, kUnitsEffectKey);
    log.clear();
    diagnostics.clear();
    reference->Play(2, 9, 1, 0, 1000);
    EXPECT_THAT(diagnostics, ElementsAre("Scene - 9  Effect Play Fail !!"));
    EXPECT_TRUE(log.empty());
    ASSERT_NE(Instance(2), nullptr);
    EXPECT_TRUE(Instance(2)->IsPlaying());
    // Written out because EndTime watches id 1. The bound of 21 is just enough: the 21st tick is
    // the one that finds 2000 and ends the instance.
    for (int i = 0; i < 21 && Instance(2)->IsPlaying(); ++i) {
        CTimeMsg tick(100, 0, 0);
        reference->OnMessage(&tick);
    }
    EXPECT_FALSE(Instance(2)->IsPlaying()) << "ends after its loop count like any other";
    // Still 2000 after the ending tick, so that tick does not add its step.
    EXPECT_EQ(Instance(2)->GetElapsed(), 2000u);
}

TEST_F(EffectInstanceTest, StopDisablesTheUnitsButTheClockRuns)
{
    const Effect::Provider* instance = Played(1, 0, 1000);
    ASSERT_NE(instance, nullptr);
    auto stop = std::make_unique<EffectMsg::Stop>();
    stop->m_dwId = 1;
    EXPECT_TRUE(Send(std::move(stop)));
    EXPECT_FALSE(instance->FindUnit(1u << 16)->IsEnabled());
    EXPECT_TRUE(instance->IsPlaying());
    // The same end as for an instance that was not stopped: a stop neither shortens nor lengthens
    // the run.
    EXPECT_EQ(EndTime(100, 40), 2000u);
}

TEST_F(EffectInstanceTest, FlightStopsItsUnitsOnceThroughTheFlyTime)
{
    Register(1, kUnitsEffectKey);
    // Start 0, lifetime 5000, fly time 1000. The long lifetime keeps rewinds and the end of the
    // pass out of the sixteen ticks that follow.
    reference->PlayPosToPos(1, 1, {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 0, 5000, 1000);
    log.clear();
    EndTime(100, 10);
    EXPECT_TRUE(log.empty()) << "still in flight at 1000";
    // The first ten ticks bring the elapsed time to 1000, and the eleventh is the one that finds
    // the fly time reached.
    EndTime(100, 1);
    // One stop for each of the two units, including unit 3, whose control is inactive.
    EXPECT_THAT(log, ElementsAre("stop", "stop"));
    EndTime(100, 5);
    EXPECT_THAT(log, ElementsAre("stop", "stop")) << "the flight ends once";
}

TEST_F(EffectInstanceTest, NoOwnerDollGivesNoUnitsAndNoPlay)
{
    // No doll has the id 0x4444. The instance is still filed under its id, so later requests find
    // it, but it has no units and a play does not start its clock. A missing scene, by contrast,
    // does let the clock run.
    Register(1, kUnitsEffectKey, 0x4444);
    ASSERT_NE(Instance(1), nullptr);
    EXPECT_EQ(Instance(1)->GetUnitCount(), 0u);
    reference->Play(1, 1, 1, 0, 1000);
    EXPECT_FALSE(Instance(1)->IsPlaying());
}

} // namespace EffectCoreTesting
