// The model center over recording parts: every member is a stand-in that writes into one log when
// it is made ("<member>"), offered a message ("<member>?") and deleted ("~<member>"), so the orders
// of construction, of the message walk and of the teardown show in the log.

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "character_connect.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/process.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/effect/ieffect.h"
#include "module/modelcenter/environment/environment.h"
#include "module/modelcenter/event/ihandler.h"
#include "module/modelcenter/event/reference.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/modelcenter.h"
#include "module/modelcenter/systemmodel/inputmanager.h"
#include "module/modelcenter/server/iserverlist.h"
#include "module/resmanager/resource/repository.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "module/ui/construct.h"
#include "module/ui/window.h"
#include "module/uihandler/construct.h"
#include "module/uihandler/handlers.h"
#include "platform_fixture.h"
#include "recording_kernel.h"
#include "share/logicobject/construct/provider.h"
#include "share/logicprocess/construct/provider.h"
#include "share/sequence/iobserver.h"

namespace {
namespace CenterParts {

using testing::ElementsAre;
using testing::ElementsAreArray;
using Log = std::vector<std::string>;

// The message ids the stand-ins take; a stand-in whose name is in `takers` takes every message.
struct Shared {
    Log log;
    // Names stand here without the "?" that the log adds.
    std::set<std::string> takers;
    // Starts at the level that may open the console. A test lowers it to see the request dropped.
    std::uint32_t privilege = Model::IConnect::kDeveloper;

    bool Offer(const std::string& name)
    {
        // Written before the answer is known, so the member that takes a message is itself the
        // last entry of the walk.
        log.push_back(name + "?");
        return takers.count(name) != 0;
    }
};

// Writes "~<name>" when deleted.
class Member {
public:
    // Logs m_Name and not name, because the parameter has already been moved from when the body
    // runs.
    Member(Shared& shared, std::string name) : m_Shared(shared), m_Name(std::move(name)) { m_Shared.log.push_back(m_Name); }
    virtual ~Member() { m_Shared.log.push_back("~" + m_Name); }
    // A copy would write a second "~" line for one construction and spoil the teardown order, so
    // copying is ruled out.
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;

protected:
    bool Offer() { return m_Shared.Offer(m_Name); }
    Shared& m_Shared;
    std::string m_Name;
};

class SystemModel final : public ISystemModel, public Member {
public:
    // The id identifies the model in GetSystemModels(), while the name identifies it in the log.
    SystemModel(Shared& shared, std::string name, std::int32_t id) : Member(shared, std::move(name)), m_nId(id) {}
    std::int32_t GetId() const override { return m_nId; }
    bool OnMessage(Framework::System::IMessage*) override { return Offer(); }

private:
    std::int32_t m_nId;
};

// The open console answers the next request itself, as the console window does.
class Console final : public Framework::Model::ISystem, public Member {
public:
    explicit Console(Shared& shared) : Member(shared, "console") {}
    bool OnMessage(Framework::System::IMessage* message) override
    {
        // Answered without looking at takers, and with a line of its own in place of "console?",
        // so a test can tell the second request from an ordinary offer.
        if (message->GetType() == Model::Center::Provider::kOpenConsoleRequest) {
            m_Shared.log.push_back("console already opened");
            return true;
        }
        return Offer();
    }
};

class Registry final : public Framework::Model::Event::IHandler::IReference, public Member {
public:
    explicit Registry(Shared& shared) : Member(shared, "registry") {}
    bool Register(Framework::Model::Event::IHandler*) override { return false; }
    bool Unregister(Framework::Model::Event::IHandler*) override { return false; }
    bool OnMessage(Framework::System::IMessage*) override { return Offer(); }
};

class Observer final : public Framework::Sequence::IObserver, public Member {
public:
    // Enters itself as the current observer on construction. The destructor withdraws it, and the
    // first test expects a null ms_pInstance after the teardown.
    explicit Observer(Shared& shared) : Member(shared, "observer") { Register(this); }
    ~Observer() override { Unregister(); }
    void Refresh(std::uint32_t, Framework::Sequence::Actor::IMemento*) override {}
    void Attack(const Framework::Sequence::AttackRequest*) override {}
    void Move(const Framework::Sequence::MoveRequest*) override {}
    void Follow(const Framework::Sequence::FollowRequest*) override {}
    void Stand(const Framework::Sequence::StandRequest*) override {}
    void Call(const Framework::Sequence::CallRequest*) override {}
    void Summon(const Framework::Sequence::SummonRequest*) override {}
};

class Connect final : public ConnectAnswers, public Member {
public:
    explicit Connect(Shared& shared) : Member(shared, "connect") {}
    bool OnMessage(Framework::System::IMessage*) override { return Offer(); }
    // Read from the shared state on each call, so a test can change the privilege after the model
    // center is constructed.
    std::uint32_t GetPrivilege() const override { return m_Shared.privilege; }
};

class WndManager final : public Framework::UIHandler::IWndManager, public Member {
public:
    // Registering is what makes the object reachable: CreateWindowHandlers drops the pointer it
    // gets from new, and DestroyWindowHandlers deletes through ms_pInstance.
    explicit WndManager(Shared& shared) : Member(shared, "window manager") { Register(this); }
    ~WndManager() override { Unregister(); }
    std::uint32_t GetGeneration() const override { return 1; }
    void ResetPositions() override {}
    bool OnMessage(Framework::System::IMessage*) override { return Offer(); }
};

class GameHandlers final : public Framework::GameHandler::IProcess, public Member {
public:
    // Follows the same scheme as the window manager: created without keeping the pointer, and
    // found again through the registered instance.
    explicit GameHandlers(Shared& shared) : Member(shared, "game handlers") { Register(this); }
    ~GameHandlers() override { Unregister(); }
    bool OnMessage(Framework::System::IMessage*) override { return Offer(); }
};

class Sender final : public IPacketSender, public Member {
public:
    // Handed to the sender selector, which owns it from then on. Its "~sender" line therefore
    // appears when the selector goes and not in the teardown.
    explicit Sender(Shared& shared) : Member(shared, "sender") {}
    bool OnMessage(Framework::System::IMessage*) override { return Offer(); }
    void Connect(std::uint32_t, std::uint16_t) override {}
    void Send(Network::PacketBuffer*) override {}
    void Disconnect() override {}
};

// The interface's window handler is the program's; its shortcut stands in for what it offers to.
class Shortcut final : public Framework::UI::IWindow::IHandler::IShortcut {
public:
    // Not a Member, so it logs neither its construction nor its deletion. The "window handler?"
    // entry appears only in tests that add it through Construct().
    explicit Shortcut(Shared& shared) : m_Shared(shared) {}
    bool OnMessage(Framework::System::IMessage*) override { return m_Shared.Offer("window handler"); }

private:
    Shared& m_Shared;
};

// Whether "clearprofiler" is a registered console word.
bool Registered(RecordingKernel& kernel)
{
    std::vector<std::string> words;
    kernel.GetCommandFilter()->Complete("clearprofiler", words);
    // Compares the whole list, so both an empty completion, as after the teardown, and extra words
    // count as false.
    return words == std::vector<std::string>{"clearprofiler"};
}

// Parts whose every member is a stand-in; the interface's construct is the program's, so that the
// window handler exists. Steps without a member of their own write their name.
class RecordingParts final : public Model::Center::Provider::Parts {
public:
    explicit RecordingParts(Shared& shared) : m_Shared(shared) {}

    void CreateMode() override { Write("mode"); }
    void DestroyMode() override { Write("~mode"); }
    std::unique_ptr<Framework::Sequence::IObserver> MakeObserver() override { return std::make_unique<Observer>(m_Shared); }
    std::unique_ptr<Framework::UI::IConstruct> MakeUIConstruct() override
    {
        Write("ui construct");
        // The qualified call goes to the base class directly. An unqualified one would come back
        // to this override and recurse without end.
        return Parts::MakeUIConstruct();
    }
    std::unique_ptr<Framework::UIHandler::IConstruct> MakeUIHandlerConstruct() override
    {
        Write("ui handler construct");
        // A step may yield nothing. The model center then goes on, and no entry for the member
        // shows up in the walk.
        return nullptr;
    }
    std::unique_ptr<Framework::Model::Event::IHandler::IReference> MakeEventRegistry() override
    {
        return std::make_unique<Registry>(m_Shared);
    }
    std::unique_ptr<Framework::Model::Server::IGroup> MakeServerGroups() override
    {
        Write("server groups");
        return nullptr;
    }
    std::unique_ptr<Framework::Model::Server::ILogin> MakeLoginServers() override
    {
        Write("login servers");
        return nullptr;
    }
    std::unique_ptr<Framework::Model::Server::IChannel> MakeChannels() override
    {
        Write("channels");
        return nullptr;
    }
    std::unique_ptr<ISystemModel> MakeEventSound() override { return Model("event sound", 10); }
    std::unique_ptr<ISystemModel> MakeEventEffect() override { return Model("event effect", 11); }
    std::unique_ptr<Framework::IConstruct> MakeLogicObject() override
    {
        Write("logic object");
        return nullptr;
    }
    std::unique_ptr<Framework::IConstructProc> MakeLogicProcess() override
    {
        Write("logic process");
        return nullptr;
    }
    void LoadTables(Model::Center::Provider&) override { Write("tables"); }
    // The pointer is not lost: the constructor registers the object, and the matching destroy step
    // deletes it through that instance.
    void CreateGameHandlers() override { new GameHandlers(m_Shared); }
    // Deleting a null pointer does nothing, so this step causes no harm when the instance has
    // already gone.
    void DestroyGameHandlers() override { delete Framework::GameHandler::IProcess::ms_pInstance; }
    void CreateWindowHandlers() override { new WndManager(m_Shared); }
    void DestroyWindowHandlers() override { delete Framework::UIHandler::IWndManager::ms_pInstance; }
    std::unique_ptr<ISystemModel> MakeToolUIManager() override { return Model("tool ui", 6); }
    std::unique_ptr<ISystemModel> MakeSystemInfo() override { return Model("system info", 4); }
    std::unique_ptr<ISystemModel> MakeInputManager() override { return Model("input", 5); }
    std::unique_ptr<ISystemModel> Make3DEnvironment() override { return Model("3d environment", 7); }
    std::unique_ptr<ISystemModel> MakeProducer() override { return Model("producer", 9); }
    std::unique_ptr<ISystemModel> MakeEnvironment() override { return Model("environment", -1); }
    // The selector takes over the raw pointer, so nothing here deletes it.
    void InstallSender(CSenderSelector& selector) override { selector.InstallSender(0, new Sender(m_Shared)); }
    std::unique_ptr<Model::IConnect> MakeConnect() override
    {
        // The display flags are set before, the flow is started after.
        const DisplayFlags& flags = kernel->GetPropertyManager()->GetDisplayFlags();
        // Records the state at this moment. SetUp put 3 and 2 into the flags, so "flags 11, posted
        // 0" shows that construction has set both to 1 by now and has posted nothing yet.
        Write("flags " + std::to_string(flags.effectName) + std::to_string(flags.effectMode) + ", posted " +
              std::to_string(kernel->posted.size()));
        return std::make_unique<Connect>(m_Shared);
    }
    void CreateEffectModelTable() override
    {
        // The flow is started and "clearprofiler" registered before the tables.
        Write(std::string("effect model, posted ") + std::to_string(kernel->PostedOf<Model::Message::Scene::Game>().size()) +
              (Registered(*kernel) ? " registered" : ""));
    }
    void CreateEffectSceneTable() override { Write("effect scene"); }
    void CreateEffectUnitTable() override { Write("effect unit"); }
    void CreateTextTable() override { Write("text"); }
    void CreateSkyTable() override { Write("sky"); }
    void DestroyEffectModelTable() override { Write("~effect model"); }
    void DestroyEffectSceneTable() override { Write("~effect scene"); }
    void DestroyEffectUnitTable() override { Write("~effect unit"); }
    void DestroyTextTable() override { Write("~text"); }
    void DestroySkyTable() override { Write("~sky"); }
    void CreateEffectHandler() override { Write("effect handler"); }
    void CreateEffectReference() override { Write("effect reference"); }
    void DestroyEffectHandler() override { Write("~effect handler"); }
    void DestroyEffectReference() override { Write("~effect reference"); }
    // Called when a console request is granted and not during construction, so "console" is
    // missing from the construction log.
    std::unique_ptr<Framework::Model::ISystem> MakeOpenConsole() override { return std::make_unique<Console>(m_Shared); }

    // Two of the steps read the kernel, so it must be set before Construct() is called. SetUp does
    // that.
    RecordingKernel* kernel = nullptr;

private:
    void Write(const std::string& line) { m_Shared.log.push_back(line); }
    // The function shares its name with the namespace Model. Names such as Model::Center still
    // work in this class, because the lookup of a name before "::" ignores functions.
    std::unique_ptr<ISystemModel> Model(const std::string& name, std::int32_t id)
    {
        return std::make_unique<SystemModel>(m_Shared, name, id);
    }

    Shared& m_Shared;
};

class Other final : public Framework::System::Message::Pooled<Other, 0x40002> {};
class OpenConsoleRequest final
    : public Framework::System::Message::Pooled<OpenConsoleRequest, Model::Center::Provider::kOpenConsoleRequest> {};

class RecordingPurges final : public Framework::ResManager::Resource::Repository {
public:
    // Notes the age instead of releasing resources. It is enough that the object exists, as the
    // test does not pass it to the model center.
    void Purge(std::uint32_t age) override { purges.push_back(age); }
    std::vector<std::uint32_t> purges;
};

class CenterPartsTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        parts.kernel = &kernel;
        // Values other than the 1 and 1 expected later, so that the log shows construction really
        // setting them.
        kernel.GetPropertyManager()->GetDisplayFlags() = {3, 2};
        // The constructor already writes "mode", so the log is not empty when a test starts.
        center = std::make_unique<Model::Center::Provider>(&parts);
    }
    void TearDown() override
    {
        // The model center goes first, while the kernel, the parts and the shared log that it
        // writes to are still there.
        center.reset();
        PlatformTest::TearDown();
    }
    // Constructs with a shortcut on the window handler; the log starts empty.
    void Construct()
    {
        // A failed ASSERT in a helper leaves the helper only, and the test that called it carries
        // on.
        ASSERT_TRUE(center->Construct());
        // The window handler comes with the interface's construct, so the shortcut can be added
        // only after the construction and not in SetUp.
        Framework::UI::IWindow::IHandler::ms_pInstance->AddShortcut(&shortcut);
        shared.log.clear();
    }
    // The log of one offer of the message and its answer.
    Log Walk(Framework::System::IMessage* message, bool& taken)
    {
        // Emptying the log first limits the result to this one offer. The answer goes out through
        // taken, because the return value is the log.
        shared.log.clear();
        taken = center->OnMessage(message);
        return shared.log;
    }

    Framework::System::Message::Allocator pool;
    Framework::System::Support::Console::Command::Provider words;
    RecordingKernel kernel;
    Shared shared;
    // Holds a reference to shared, as the shortcut does, so shared has to be declared before both.
    RecordingParts parts{shared};
    Shortcut shortcut{shared};
    // Declared last and so destroyed first, should TearDown not have released it already.
    std::unique_ptr<Model::Center::Provider> center;
};

// The order in which one message is offered when nobody takes it. The first seven are the system
// models, and an open console comes right after them, so the tests below count on position 7 when
// they cut the list or insert into it.
const Log kWalk = {"event sound?", "event effect?", "system info?",   "input?",          "3d environment?", "producer?",
                   "environment?", "tool ui?",      "window manager?", "connect?",       "registry?",       "sender?",
                   "game handlers?", "window handler?"};

TEST_F(CenterPartsTest, ConstructionMakesEveryMemberInItsStepAndTeardownTakesThemDownInTheirs)
{
    EXPECT_THAT(shared.log, ElementsAre("mode")) << "the game mode comes with the model center";
    shared.log.clear();
    ASSERT_TRUE(center->Construct());
    EXPECT_THAT(shared.log, ElementsAreArray<std::string>({
                                "observer", "ui construct", "ui handler construct", "registry", "server groups",
                                "login servers", "channels", "event sound", "event effect", "logic object",
                                "logic process", "tables", "text", "game handlers", "window manager", "tool ui", "system info",
                                "input", "3d environment", "producer", "environment", "sender", "flags 11, posted 0",
                                "connect", "effect model, posted 1 registered", "effect scene", "effect unit", "sky", "effect handler", "effect reference"}));
    std::vector<std::int32_t> ids;
    for (const auto& model : center->GetSystemModels())
        ids.push_back(model->GetId());
    // The tool UI with id 6 is made as a system model too but kept apart, so it is missing here
    // and has its own place in the walk.
    EXPECT_THAT(ids, ElementsAre(10, 11, 4, 5, 7, 9, -1));
    EXPECT_EQ(kernel.posted.size(), 1u) << "only the start of the flow is posted";

    bool taken = false;
    OpenConsoleRequest request;
    // Opens the console before the teardown, so that "~console" has a place in the order below.
    EXPECT_TRUE(center->OnMessage(&request));
    shared.log.clear();
    center->Teardown();
    // Not simply the reverse of the construction: the connection goes first, while the event
    // registry and the observer go last, after the handlers and the tables.
    EXPECT_THAT(shared.log, ElementsAreArray<std::string>({
                                "~connect", "~effect handler", "~effect reference", "~event sound", "~event effect",
                                "~system info", "~input", "~3d environment", "~producer", "~environment", "~console",
                                "~tool ui", "~window manager", "~game handlers", "~effect model", "~effect scene",
                                "~effect unit", "~text", "~sky", "~registry", "~observer"}));
    EXPECT_FALSE(Registered(kernel)) << "the word goes first";
    EXPECT_EQ(Framework::Sequence::IObserver::ms_pInstance, nullptr);
    EXPECT_TRUE(center->GetSystemModels().empty());

    // Nothing is left for a second teardown; the destructor deletes the game mode, and the sender
    // goes with the selector.
    shared.log.clear();
    center->Teardown();
    // Walk() empties the log first, so this shows what still receives messages after the teardown:
    // the sender alone, which the selector keeps.
    EXPECT_THAT(Walk(&request, taken), ElementsAre("sender?"));
    shared.log.clear();
    center.reset();
    // The game mode was made by the model center's constructor and not by Construct(), so it goes
    // with the destructor and not with Teardown().
    EXPECT_THAT(shared.log, ElementsAre("~mode", "~sender"));
    EXPECT_EQ(traps, Log{});
}

TEST_F(CenterPartsTest, TheFirstTakerEndsTheWalk)
{
    Construct();
    Other other;
    // Starts as true, so the false expected below has to come from the walk.
    bool taken = true;
    EXPECT_THAT(Walk(&other, taken), ElementsAreArray(kWalk)) << "nobody takes it";
    EXPECT_FALSE(taken);

    // Each taker in turn: the walk ends at it, so a message a system model takes never reaches the
    // window manager or the connection model.
    for (std::size_t at = 0; at < kWalk.size(); ++at) {
        // Drops the "?" to get the name as it stands in takers: "event sound?" becomes "event
        // sound".
        const std::string name = kWalk[at].substr(0, kWalk[at].size() - 1);
        shared.takers = {name};
        // The walk up to and including the taker. For the third member, at is 2 and three entries
        // are expected.
        const Log expected(kWalk.begin(), kWalk.begin() + static_cast<std::ptrdiff_t>(at) + 1);
        EXPECT_THAT(Walk(&other, taken), ElementsAreArray(expected)) << name;
        EXPECT_TRUE(taken) << name;
    }
    // Pairs with the AddShortcut in Construct() and runs while the model center still stands,
    // since TearDown takes it down next.
    Framework::UI::IWindow::IHandler::ms_pInstance->RemoveShortcut(&shortcut);
}

TEST_F(CenterPartsTest, ATickNobodyTakesIsPurgedAfterTheWalkAndNotTaken)
{
    // Made before the model center is constructed, so it is in place for the whole test.
    RecordingPurges repository;
    Construct();
    CTimeMsg tick(16, 10001, 0);
    // The producer ends the walk early, so the model center does not get to its own handling of
    // the tick.
    shared.takers = {"producer"};
    bool taken = false;
    Walk(&tick, taken);
    EXPECT_TRUE(taken);
    EXPECT_TRUE(repository.purges.empty()) << "a tick someone took is not the model center's";

    shared.takers.clear();
    EXPECT_THAT(Walk(&tick, taken), ElementsAreArray(kWalk));
    EXPECT_FALSE(taken) << "the later takers of the main loop still get the tick";
    // The interval is passed as the age, and exactly once. The same tick brought no purge while it
    // was taken, so the purge depends on the walk and not on the message.
    EXPECT_THAT(repository.purges, ElementsAre(Model::Center::Provider::kPurgeInterval));
    Framework::UI::IWindow::IHandler::ms_pInstance->RemoveShortcut(&shortcut);
}

TEST_F(CenterPartsTest, TheModelCenterTakesClearProfilerAndOpensOneConsole)
{
    Construct();
    bool taken = false;
    CConsoleCommandMsg clear("clearprofiler", {}, "clearprofiler");
    // The command first passes every member, and the model center takes it only after nobody else
    // has.
    EXPECT_THAT(Walk(&clear, taken), ElementsAreArray(kWalk));
    EXPECT_TRUE(taken);
    // One letter more than the real word, so a comparison of the beginning alone would wrongly
    // accept it.
    CConsoleCommandMsg other("clearprofilers", {}, "clearprofilers");
    Walk(&other, taken);
    EXPECT_FALSE(taken);

    OpenConsoleRequest request;
    // "console" without "?" is the line written on creation, so this checks that a console was
    // made and not that one was asked.
    EXPECT_THAT(Walk(&request, taken), testing::Contains("console"));
    EXPECT_TRUE(taken);
    // The second request reaches the open console right after the system models.
    Log second(kWalk.begin(), kWalk.begin() + 7);
    // The console takes the request, which ends the walk there. The request does not get back to
    // the model center, and no second console is made.
    second.push_back("console already opened");
    EXPECT_THAT(Walk(&request, taken), ElementsAreArray(second));
    EXPECT_TRUE(taken);
    // Other messages pass the console on their way.
    Other plain;
    Log walk = kWalk;
    // Inserted between "environment?" and "tool ui?", the console's place once it is open.
    walk.insert(walk.begin() + 7, "console?");
    EXPECT_THAT(Walk(&plain, taken), ElementsAreArray(walk));
    Framework::UI::IWindow::IHandler::ms_pInstance->RemoveShortcut(&shortcut);
}

TEST_F(CenterPartsTest, TheConsoleOpensOnlyForTheDeveloperPrivilege)
{
    Construct();
    OpenConsoleRequest request;
    bool taken = false;
    for (const std::uint32_t privilege : {Model::IConnect::kOrdinary, Model::IConnect::kGameMaster}) {
        // Set after the construction, so the privilege must be looked up when the request arrives.
        shared.privilege = privilege;
        // An exact match with the plain walk. A console being made would add a "console" line and
        // fail it.
        EXPECT_THAT(Walk(&request, taken), ElementsAreArray(kWalk)) << "no console is made";
        EXPECT_TRUE(taken) << "the request is dropped";
    }
    Framework::UI::IWindow::IHandler::ms_pInstance->RemoveShortcut(&shortcut);
}

// The program's parts: of the system models the background sound, the effect events, the system
// information, the input manager, the 3-D environment, the producer and the environment's day cycle
// are made, in their steps' order, and the effect handler and reference live from the construction to the teardown;
// the members whose models are not built yet are none, and their steps and places in the walk are
// passed over.
TEST_F(CenterPartsTest, TheProgramsPartsLeaveOutTheMembersNotBuiltYet)
{
    center.reset();  // one packet sender selector at a time
    auto program = std::unique_ptr<IModelCenter>(Model::Center::CreateProvider());
    ASSERT_TRUE(program->Construct());
    // GetSystemModels() is reached through the concrete provider, not through the interface that
    // the test holds.
    auto* provider = static_cast<Model::Center::Provider*>(program.get());
    std::vector<std::int32_t> ids;
    for (const auto& model : provider->GetSystemModels())
        ids.push_back(model->GetId());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{10, 11, 4, 5, 7, 9, -1}));
    EXPECT_NE(IInputManager::ms_pInstance, nullptr);
    EXPECT_NE(C3DEnvironment::ms_pInstance, nullptr);
    EXPECT_NE(::SystemModel::IEnvironment::ms_pInstance, nullptr);
    EXPECT_TRUE(::SystemModel::IEnvironment::ms_pInstance->IsEnabled());
    EXPECT_NE(Framework::UI::IDraw::IFactory::ms_pInstance, nullptr);
    EXPECT_NE(Framework::ModelCenter::IEffect::IHandler::ms_pInstance, nullptr);
    EXPECT_NE(Framework::ModelCenter::IEffect::IReference::ms_pInstance, nullptr);
    EXPECT_NE(CEventEffect::ms_pInstance, nullptr);
    OpenConsoleRequest request;
    // A request is taken whether or not a console is opened, as the privilege test shows, so this
    // holds without setting a privilege.
    EXPECT_TRUE(program->OnMessage(&request));
    Other other;
    EXPECT_FALSE(program->OnMessage(&other));
    // Called explicitly, so that the instances can be checked while the provider itself still
    // exists.
    program->Teardown();
    EXPECT_EQ(Framework::UI::IDraw::IFactory::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::UIHandler::IWndManager::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::ModelCenter::IEffect::IHandler::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::ModelCenter::IEffect::IReference::ms_pInstance, nullptr);
    EXPECT_EQ(CEventEffect::ms_pInstance, nullptr);
    EXPECT_EQ(C3DEnvironment::ms_pInstance, nullptr);
    EXPECT_EQ(::SystemModel::IEnvironment::ms_pInstance, nullptr);
    EXPECT_EQ(IInputManager::ms_pInstance, nullptr);
    // The destructor now runs on a model center that is already torn down, and the empty trap list
    // shows that this raises nothing.
    program.reset();
    EXPECT_EQ(traps, Log{});
}

} // namespace CenterParts
} // namespace
