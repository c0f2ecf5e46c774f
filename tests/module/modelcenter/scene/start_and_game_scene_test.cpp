// The start menu's scene (its steps, the environment window word and the mode menu's entries),
// the pre-game pause, the scenes' ids, and the game scene's Enter and Leave in their order against
// the recording parts of the game model, recording keys and a recording window taker.

#include <gmock/gmock.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "capturing_sender.h"
#include "character_connect.h"
#include "fixed_options.h"
#include "model_parts.h"
#include "module/controller/message/inputmsg.h"
#include "module/controller/message/packetmsg.h"
#include "module/gamehandler/auction/provider.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/guild.h"
#include "module/gamehandler/helpdialog.h"
#include "module/gamehandler/inven/provider.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/minihelp.h"
#include "module/gamehandler/minimap.h"
#include "module/gamehandler/party/provider.h"
#include "module/gamehandler/pcinfo.h"
#include "module/gamehandler/quest.h"
#include "module/gamehandler/status/provider.h"
#include "module/gamehandler/servant.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/gamehandler/target.h"
#include "module/modelcenter/event/reference.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/scene/scenemsg.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/modelcenter/systemmodel/mode.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/uihandler/message/envwndmsg.h"
#include "module/system/util/util.h"
#include "recording_kernel.h"
#include "tests/module/uihandler/handler/window_handlers_fixture.h"

namespace {

namespace GM = Framework::GameHandler::Message;

// Takes scenes through Enter, OnMessage and Leave and judges them by what they leave behind:
// console lines and messages on a recording kernel and, for the game scene, one shared log. The
// start menu's scene runs over the window handlers' fixture. The game scene receives its model
// parts, event parts, keys and window taker through a setup; all of them write into the same log,
// so order is checked by comparing line positions. A game handler made by a test registers itself,
// and the scene then calls it where it would otherwise send a window message to the taker.
class InitSceneTest : public WindowHandlers::WindowHandlersTest {
protected:
    InitSceneTest()
    {
        // The menu's layout has to be on the shelf before a test calls Enter, which opens the
        // window from it.
        shelf.PutScript("UI/Com/ui_initScene.txt", {"<window> name w rect 0 0 800 600 </window>",
                                                    "<button> id btn_game rect 0 0 50 20 </button>"});
    }
    bool Offer(Framework::System::IMessage& message) { return scene->OnMessage(&message); }
    bool Console(const std::string& word, const std::vector<std::string>& arguments)
    {
        // The whole-line argument gets the bare word, so the arguments reach the scene through the
        // list alone.
        CConsoleCommandMsg command(word, arguments, word);
        return Offer(command);
    }

    Framework::System::Support::Console::Command::Provider commands;
    CSenderSelector selector;
    // Declared after the command provider and the sender selector, so the scene goes before the
    // things it may use.
    std::unique_ptr<CInitScene> scene = std::make_unique<CInitScene>();
};

TEST_F(InitSceneTest, EnteringRunsItsLinesSelectsTheProgramsSenderAndOpensTheModeMenu)
{
    CapturingSender& program = CapturingSender::InstallIn(selector, 0);
    // With sender 3 in force, a packet can reach sender 0 only if Enter selects it.
    CapturingSender::InstallIn(selector, 3);  // selected last
    // The second round shows that Leave undoes enough for the scene to be entered again.
    for (int entry = 0; entry < 2; ++entry) {
        scene->Enter();
        EXPECT_NE(Registry().Find(0), nullptr);
        selector.Send(Network::PacketHeader::Make(0x01000000, 16));
        // The count is not reset between rounds, so it must be 1 after the first entry and 2 after
        // the second.
        EXPECT_EQ(program.Count(), static_cast<std::size_t>(entry + 1)) << "sender 0 is selected again";
        scene->Leave();
        EXPECT_EQ(Registry().Find(0), nullptr);
        // Puts the other sender back in force, so that the second Enter has to make the selection
        // anew and can't profit from the first.
        selector.Select(3);
    }
    // Two lines for each entry and none for leaving.
    EXPECT_THAT(kernel.executed, testing::ElementsAre("rc_windowmouse 0", "create_script -1 Scene\\InitScene.txt",
                                                      "rc_windowmouse 0", "create_script -1 Scene\\InitScene.txt"));
    // The scene has been left by now and still answers a window event as taken.
    EXPECT_TRUE(scene->OnWindowEvent(5, 0, 0));
}

TEST_F(InitSceneTest, EnvwndShowsOnlyForOneAndTheModeMenuEntriesPostTheirScene)
{
    // The word is taken whatever its argument: "1" shows the window, while "0" and the non-numeric
    // "x" both hide it, which makes one show and two hides.
    EXPECT_TRUE(Console("envwnd", {"1"}));
    EXPECT_TRUE(Console("envwnd", {"0"}));
    EXPECT_TRUE(Console("envwnd", {"x"}));
    EXPECT_FALSE(Console("other", {"1"}));
    EXPECT_EQ(kernel.PostedOf<Model::Message::EnvWnd::ShowEnvWnd>().size(), 1u);
    EXPECT_EQ(kernel.PostedOf<Model::Message::EnvWnd::HideEnvWnd>().size(), 2u);

    // The four accepted entries give one message for the game and three for tools, the tools in
    // the order of the entries.
    for (std::int32_t mode : {0, 2, 4, 8}) {
        CModeMenuMsg entry(mode);
        EXPECT_TRUE(Offer(entry)) << mode;
    }
    // Refused entries must post nothing either; the totals below would give them away.
    for (std::int32_t mode : {1, 14}) {
        CModeMenuMsg entry(mode);
        EXPECT_FALSE(Offer(entry)) << mode;
    }
    EXPECT_EQ(kernel.PostedOf<Model::Message::Scene::Game>().size(), 1u);
    std::vector<std::string> tools;
    for (const auto* tool : kernel.PostedOf<Model::Message::State::Tool>())
        tools.push_back(tool->m_strScene);
    EXPECT_THAT(tools, testing::ElementsAre("SceneMapTool", "SceneCharView", "SceneActionScript"));
}

TEST_F(InitSceneTest, EveryScenesIdIsItsOwnAndGoesBackWithIt)
{
    // The scenes are all kept alive together with the fixture's own, because an id goes back when
    // its scene is destroyed and could then be given out again.
    std::vector<std::unique_ptr<ISceneModel>> scenes;
    scenes.push_back(std::make_unique<CPregameScene>());
    scenes.push_back(std::make_unique<CLoginScene>());
    scenes.push_back(std::make_unique<CMapToolScene>());
    scenes.push_back(std::make_unique<CCharViewScene>());
    std::vector<std::uint32_t> ids{scene->GetId()};
    for (const auto& made : scenes)
        ids.push_back(made->GetId());
    // Sorting puts equal ids side by side, so finding no equal neighbours proves that there is no
    // duplicate. It also brings the smallest to the front for the range check.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_GE(ids.front(), 42u) << "object ids of kind 0";
    EXPECT_TRUE(scenes[0]->OnWindowEvent(0, 0, 0));
    EXPECT_FALSE(scenes[1]->OnWindowEvent(0, 0, 0));
    EXPECT_TRUE(scenes[2]->OnWindowEvent(0, 0, 0));
    // Entry 0 is one that the start menu's scene takes, so the refusal belongs to this scene and
    // not to the message.
    CModeMenuMsg entry(0);
    EXPECT_FALSE(scenes[0]->OnMessage(&entry)) << "the pre-game pause takes nothing";
}

// A game key that writes "key N made", "key N message" and "key N gone" into the log.
class RecordingKey final : public Framework::UI::IWindow::IHandler::IShortcut {
public:
    RecordingKey(int number, ModelParts::Log& log) : m_name("key " + std::to_string(number)), m_log(log)
    {
        // Writing from the constructor shows when the scene calls the key's factory, not just that
        // the key exists.
        m_log.push_back(m_name + " made");
    }
    // The destructor writes too, so the log must outlive the key.
    ~RecordingKey() override { m_log.push_back(m_name + " gone"); }
    bool OnMessage(Framework::System::IMessage*) override
    {
        m_log.push_back(m_name + " message");
        // Refusing lets a message go on to whatever is asked after this key.
        return false;
    }

private:
    std::string m_name;
    ModelParts::Log& m_log;
};

class GameSceneTest : public ::testing::Test {
protected:
    GameSceneTest()
    {
        // The option is read on entry and not when the scene is made: tests change it after this
        // constructor and before Enter.
        options.record.minihelp = 0;
        CGameScene2::Setup setup;
        // The scene gets plain pointers to the fixture's parts, so the parts must outlive it.
        setup.modelParts = &parts;
        setup.eventParts = &eventParts;
        // The setup holds factories instead of keys, since each Enter makes a fresh set and each
        // Leave destroys it. The number is captured by value because the loop variable is gone by
        // the time a factory runs.
        for (int number = 1; number <= 5; ++number)
            setup.shortcuts.push_back([this, number] { return std::make_unique<RecordingKey>(number, log); });
        // Takes the place of the real window handlers and records the message's type as eight
        // hexadecimal digits, the same form as WindowLine, so that the lines can be compared.
        setup.windows = [this](Framework::System::IMessage& message) {
            log.push_back(Util::Format("window %08X", message.GetType()));
        };
        scene = std::make_unique<CGameScene2>(std::move(setup));
    }
    // The log lines that begin with the prefix, in order.
    std::vector<std::string> Lines(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& line : log)
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }
    // Gives the position of the first match, or log.size() when the line is absent. Comparing with
    // log.size() therefore means "was not written", and an order check needs to know first that
    // its lines exist.
    std::size_t IndexOf(const std::string& line) const
    {
        return static_cast<std::size_t>(std::find(log.begin(), log.end(), line) - log.begin());
    }

    std::unique_ptr<Framework::System::Message::Allocator> pool = std::make_unique<Framework::System::Message::Allocator>();
    RecordingKernel kernel;
    // Declared ahead of the parts that write into it, because they write while being destroyed as
    // well.
    ModelParts::Log log;
    ModelParts::Words words{log};
    ModelParts::Takers takers;
    ModelParts::Parts parts{log, takers};
    // The event parts refer to these two flags, so a test can change who takes a message after the
    // scene has been entered.
    bool mouseTakes = false;
    bool networkTakes = false;
    ModelParts::EventParts eventParts{log, mouseTakes, networkTakes};
    CSenderSelector selector;
    Framework::UI::Window::Handler keys;
    Framework::Model::Event::Handler::Reference handlers;
    FixedOptions options;
    CharacterConnect connect{nullptr};
    // Declared last, so the scene is destroyed before the parts, the keys' handler and the options
    // it works with.
    std::unique_ptr<CGameScene2> scene;
};

// The window messages of the game handlers, as the recording taker writes them.
std::string WindowLine(std::uint32_t type) { return Util::Format("window %08X", type); }

TEST_F(GameSceneTest, EnterOpensTheWindowsAndInstallsFiveKeysEachTimeAndLeaveUndoesIt)
{
    // The log is cleared at the start of each round but the kernel is not, so the log checks see
    // one round and the kernel checks at the end see both.
    for (int entry = 0; entry < 2; ++entry) {
        log.clear();
        scene->Enter();
        EXPECT_TRUE(scene->IsEntered());
        EXPECT_EQ(scene->GetShortcutCount(), 5u);
        EXPECT_THAT(Lines("window "),
                    testing::ElementsAre(WindowLine(GM::Chat::ShowUI::kType), WindowLine(GM::Chat::ShowBubbleUI::kType),
                                         WindowLine(GM::MainToolBar::ShowUI::kType), WindowLine(GM::Status::ShowUI::kType),
                                         WindowLine(GM::Minimap::ShowUI::kType),
                                         WindowLine(GM::Minimap::HideBigmapUI::kType)))
            << "the mini help stays closed with its option off";
        EXPECT_THAT(Lines("key "), testing::ElementsAre("key 1 made", "key 2 made", "key 3 made", "key 4 made", "key 5 made"));
        scene->Leave();
        EXPECT_EQ(scene->GetShortcutCount(), 0u);
        EXPECT_FALSE(scene->IsEntered());
        // The keys go in the order they were made, the first one first, and not in reverse.
        EXPECT_THAT(Lines("key "), testing::ElementsAre("key 1 made", "key 2 made", "key 3 made", "key 4 made", "key 5 made",
                                                        "key 1 gone", "key 2 gone", "key 3 gone", "key 4 gone", "key 5 gone"));
    }
    // The windows close while the game model lives; the model's handlers go last.
    const std::size_t statusHidden = IndexOf(WindowLine(GM::Status::HideUI::kType));
    // The removal of a console word marks the moment its owner goes: "enemy_monster" belongs to
    // the game model and "respawn" to the console handler.
    const std::size_t modelGone = IndexOf("unregister enemy_monster");
    const std::size_t handlersGone = IndexOf("unregister respawn");
    ASSERT_LT(statusHidden, log.size());
    // An absent line has the position log.size(), which would let the comparison below pass
    // without the model having gone, so its presence is required first.
    ASSERT_LT(modelGone, log.size());
    EXPECT_LT(statusHidden, modelGone);
    EXPECT_LT(modelGone, handlersGone);
    EXPECT_EQ(IndexOf(WindowLine(GM::TestManage::HideUI::kType)), log.size()) << "no game-master window at privilege 0";
    // Each round runs three lines on entering and turns the sky off on leaving.
    EXPECT_THAT(kernel.executed, testing::ElementsAre("ds_zfar 60", "create_script -1 Producer\\shortkey.txt",
                                                      "rc_skybox 1", "rc_skybox 0", "ds_zfar 60",
                                                      "create_script -1 Producer\\shortkey.txt", "rc_skybox 1",
                                                      "rc_skybox 0"));
    // These two closings are posted to the kernel and do not pass through the window taker, so
    // they are counted here: two rounds, two of each.
    EXPECT_EQ(kernel.PostedOf<GM::SystemWnd::HideUI>().size(), 2u);
    EXPECT_EQ(kernel.PostedOf<GM::Option::HideUI>().size(), 2u);
}

// The minimap, mini-help, servant and target window handlers, writing "handler <name> <call>".
template <typename Interface>
class RecordingWindowHandler : public Interface {
public:
    RecordingWindowHandler(const char* name, ModelParts::Log& log) : m_name(std::string("handler ") + name + " "), m_log(log)
    {
        // Registering in the constructor makes the handler the one the scene finds, for as long as
        // the object lives. It has to be made before Enter to be shown by it.
        Interface::Register(this);
    }
    ~RecordingWindowHandler() override { Interface::Unregister(); }
    void Show() override { m_log.push_back(m_name + "show"); }
    void Hide() override { m_log.push_back(m_name + "hide"); }

protected:
    std::string m_name;
    ModelParts::Log& m_log;
};
class RecordingMinimap final : public RecordingWindowHandler<Framework::GameHandler::IMinimap::IUIHandler> {
public:
    using RecordingWindowHandler::RecordingWindowHandler;
    void ShowBigmap() override { m_log.push_back(m_name + "show big map"); }
    void HideBigmap() override { m_log.push_back(m_name + "hide big map"); }
    // Says that the big map is closed, yet the scene is expected to hide it on entering and on
    // leaving: it does so without relying on this answer.
    bool IsBigmapOpen() const override { return false; }
};
class RecordingMiniHelp final : public RecordingWindowHandler<Framework::GameHandler::IMiniHelp::IUIHandler> {
public:
    using RecordingWindowHandler::RecordingWindowHandler;
    bool OnMessage(Framework::System::IMessage*) override { return false; }
};
class RecordingTarget final : public RecordingWindowHandler<Framework::GameHandler::ITarget::IUIHandler> {
public:
    using RecordingWindowHandler::RecordingWindowHandler;
    bool OnMessage(Framework::System::IMessage*) override { return false; }
};
using RecordingServant = RecordingWindowHandler<Framework::GameHandler::IServant::IUIHandler>;

TEST_F(GameSceneTest, TheMinimapMiniHelpServantAndTargetHandlersShowOnEntryAndHideOnLeaving)
{
    // Must be set before Enter, or the mini help would be missing from the list of shown windows.
    options.record.minihelp = 1;
    RecordingMinimap minimap("minimap", log);
    RecordingMiniHelp miniHelp("minihelp", log);
    RecordingServant servant("servant", log);
    RecordingTarget target("target", log);
    scene->Enter();
    EXPECT_THAT(Lines("handler "), testing::ElementsAre("handler minimap show", "handler minimap hide big map", "handler minihelp show",
                                                        "handler servant show", "handler target show"));
    // With a handler registered, the scene calls it and sends nothing to the window taker; sending
    // both would open the window twice.
    for (const std::uint32_t type : {GM::Minimap::ShowUI::kType, GM::Minimap::HideBigmapUI::kType, GM::MiniHelp::ShowUI::kType})
        EXPECT_EQ(IndexOf(WindowLine(type)), log.size()) << "the handler posts its own message";
    // Drops the lines of the entry, so that the next list holds the leaving alone.
    log.clear();
    scene->Leave();
    // Leaving is not the entry order reversed or repeated: the servant window goes before the mini
    // help here and comes after it on entry.
    EXPECT_THAT(Lines("handler "), testing::ElementsAre("handler minimap hide", "handler minimap hide big map", "handler servant hide",
                                                        "handler minihelp hide", "handler target hide"));
    EXPECT_LT(IndexOf("handler target hide"), IndexOf("unregister enemy_monster")) << "before the game model goes";

    // Without options the mini help stays closed.
    options.record.minihelp = 0;
    log.clear();
    scene->Enter();
    EXPECT_EQ(IndexOf("handler minihelp show"), log.size());
    scene->Leave();
}

// The chat handler, writing "handler chat show" and "handler chat hide".
class RecordingChat final : public RecordingWindowHandler<Framework::GameHandler::IChat::IUIHandler> {
public:
    using RecordingWindowHandler::RecordingWindowHandler;
    void AddLine(std::uint32_t, const std::string&) override {}
};

TEST_F(GameSceneTest, TheMiniHelpOpensWithItsOptionAndTheChatHandlerOpensAndClosesTheChat)
{
    options.record.minihelp = 1;
    // Raised so that the last check has a meaning: at privilege 0 no message for the tool window
    // is expected in the first place.
    connect.privilege = Model::IConnect::kGameMaster;
    RecordingChat chat("chat", log);
    scene->Enter();
    // No mini-help handler is registered in this test, so the request goes to the window taker as
    // a message.
    EXPECT_NE(IndexOf(WindowLine(GM::MiniHelp::ShowUI::kType)), log.size());
    // The chat handler's Show and Hide also make and delete a game master's tool window.
    EXPECT_THAT(Lines("handler "), testing::ElementsAre("handler chat show"));
    EXPECT_EQ(IndexOf(WindowLine(GM::Chat::ShowUI::kType)), log.size()) << "the handler posts its own messages";
    log.clear();
    scene->Leave();
    EXPECT_THAT(Lines("handler "), testing::ElementsAre("handler chat hide"));
    EXPECT_LT(IndexOf("handler chat hide"), IndexOf("unregister enemy_monster")) << "before the game model goes";
    EXPECT_EQ(IndexOf(WindowLine(GM::TestManage::HideUI::kType)), log.size()) << "the waiting window is not the tool window";
}

TEST_F(GameSceneTest, TheGameModelTakesFirstThenTheEventsThenEnvwnd)
{
    scene->Enter();
    // One and the same message is offered again and again; what changes its fate is the flags
    // alone.
    CKeyDownMsg key('W');
    takers.actors = true;
    log.clear();
    EXPECT_TRUE(scene->OnMessage(&key));
    EXPECT_TRUE(Lines("mouse").empty()) << "what the game model takes never reaches the event manager";
    takers.actors = false;
    mouseTakes = true;
    EXPECT_TRUE(scene->OnMessage(&key));
    // The one line comes from the second offer, because the first one was taken by the game model.
    EXPECT_EQ(Lines("mouse").size(), 1u);
    // The mouse part took the key, so the event manager did not go on to the network part.
    EXPECT_EQ(Lines("network").size(), 0u);
    // Both takers are off again, so that the console word gets past the model and the events to
    // the scene's own handling.
    mouseTakes = false;
    CConsoleCommandMsg envwnd("envwnd", {"1"}, "envwnd 1");
    EXPECT_TRUE(scene->OnMessage(&envwnd));
    EXPECT_EQ(kernel.PostedOf<Model::Message::EnvWnd::ShowEnvWnd>().size(), 1u);
    CConsoleCommandMsg respawn("respawn", {}, "respawn");
    // This goes to the registered model event handlers and not through the scene, which shows that
    // entering registered the console handler.
    EXPECT_TRUE(handlers.OnMessage(&respawn)) << "the console handler is registered while entered";
    EXPECT_TRUE(scene->OnWindowEvent(0, 0, 0));
    scene->Leave();
    // The same word finds no taker now, because leaving has removed the handler.
    EXPECT_FALSE(handlers.OnMessage(&respawn));
    EXPECT_FALSE(scene->OnMessage(&key));
}

// A quest list that counts its rebuilds and, given a log, writes "quests told" for each.
class CountedQuests final : public Framework::GameHandler::IQuest::IReference {
public:
    // Stands in for the quest list while it lives. Without a log it merely counts, which suits a
    // test that doesn't ask about order.
    explicit CountedQuests(ModelParts::Log* log = nullptr) : m_pLog(log) { Register(this); }
    ~CountedQuests() override { Unregister(); }
    Framework::GameHandler::IQuest* GetAt(std::uint32_t) const override { return nullptr; }
    Framework::GameHandler::IQuest* FindTitle(std::uint16_t) const override { return nullptr; }
    std::uint32_t GetCount() const override { return 0; }
    void Add(std::unique_ptr<Framework::GameHandler::IQuest>) override {}
    void Rebuild() override
    {
        ++rebuilds;
        if (m_pLog != nullptr)
            m_pLog->push_back("quests told");
    }
    bool HasQuest(std::uint16_t) const override { return false; }
    void Attach(Framework::GameHandler::Common::IObserver*) override {}
    void Detach(Framework::GameHandler::Common::IObserver*) override {}

    int rebuilds = 0;

private:
    ModelParts::Log* m_pLog;
};

TEST_F(GameSceneTest, EnteringRebuildsTheQuestList)
{
    CountedQuests quests;
    scene->Enter();
    EXPECT_EQ(quests.rebuilds, 1);
    scene->Leave();
    // The count stays at 1, so leaving does not rebuild the list.
    EXPECT_EQ(quests.rebuilds, 1);
}

TEST_F(GameSceneTest, TheQuestWindowsAreToldAfterTheKeysAndBeforeTheSky)
{
    CountedQuests quests(&log);
    scene->Enter();
    const std::size_t told = IndexOf("quests told");
    // If the line were absent, its position would be log.size() and the comparison with the fifth
    // key would pass for nothing.
    ASSERT_LT(told, log.size());
    EXPECT_LT(IndexOf("key 5 made"), told) << "the keys are installed first";
    // Turning the sky on is the last console line that Enter runs.
    EXPECT_EQ(kernel.executed.back(), "rc_skybox 1");
    scene->Leave();
}

TEST_F(GameSceneTest, EnteringRedrawsTheCursorItemAndShowsThePartyStatusOnlyInAParty)
{
    namespace GH = Framework::GameHandler;
    // The inventory, the party and its windows are the program's own classes here, so what they
    // post arrives at the kernel and not in the log.
    GH::Inven::Reference inventory;
    GH::Party::Reference party;
    GH::Party::UIHandler partyWindows;
    // The status is expected for a leader and for a member alike, and not for a player without a
    // party.
    const struct {
        std::uint32_t role;
        std::size_t statusShown;
    } cases[] = {{GH::IParty::kNoParty, 0}, {GH::IParty::kLeader, 1}, {GH::IParty::kMember, 1}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.role);
        // The counts are for one round, so the messages of the previous role must go first.
        kernel.posted.clear();
        // The role is set before Enter, which decides from it whether to show the status.
        party.SetState(each.role);
        scene->Enter();
        EXPECT_EQ(kernel.PostedOf<GM::Inven::RefreshCursor>().size(), 1u);
        EXPECT_EQ(kernel.PostedOf<GM::Party::ShowStatus>().size(), each.statusShown);
        scene->Leave();
        // The number is the same as after Enter; a second status message on leaving would raise
        // it.
        EXPECT_EQ(kernel.PostedOf<GM::Party::ShowStatus>().size(), each.statusShown) << "leaving shows nothing";
    }
}

TEST_F(GameSceneTest, EnteringShowsTheStatusHandlerAndLeavingHidesIt)
{
    // The real handler posts to the kernel by itself, so its messages are counted there and must
    // be missing from the window taker's lines.
    Framework::GameHandler::Status::UIHandler status;
    scene->Enter();
    EXPECT_TRUE(status.IsShown());
    EXPECT_EQ(kernel.PostedOf<GM::Status::ShowUI>().size(), 1u);
    EXPECT_EQ(IndexOf(WindowLine(GM::Status::ShowUI::kType)), log.size()) << "the handler posts its own message";
    scene->Leave();
    EXPECT_FALSE(status.IsShown());
    EXPECT_EQ(kernel.PostedOf<GM::Status::HideUI>().size(), 1u);
    EXPECT_EQ(IndexOf(WindowLine(GM::Status::HideUI::kType)), log.size()) << "the handler posts its own message";
}

// A window of a game handler that keeps whether it is shown: shown until the handler hides it,
// writing "handler <name> hide".
template <typename Interface>
class RecordingToggle final : public RecordingWindowHandler<Interface> {
public:
    using RecordingWindowHandler<Interface>::RecordingWindowHandler;
    bool IsShown() const override { return m_bShown; }
    void Hide() override
    {
        // The base writes the log line; the flag is changed here because the base keeps no state.
        RecordingWindowHandler<Interface>::Hide();
        m_bShown = false;
    }

private:
    // Starts as shown although nobody called Show, so that false after Leave can come from Hide
    // alone.
    bool m_bShown = true;
};

// The windows that the tool bar's buttons and the keys flip close through their handlers, and the
// bag's handler hears that its window closed: no window of the scene left stays marked shown, which
// would make the next press hide a window that is not there instead of opening it.
TEST_F(GameSceneTest, LeavingLeavesNoFlippedWindowMarkedShown)
{
    namespace GH = Framework::GameHandler;
    RecordingToggle<GH::IParty::IUIHandler> party("party", log);
    RecordingToggle<GH::IPCInfo::IUIHandler> information("pcinfo", log);
    RecordingToggle<GH::IQuest::IUIHandler> quest("quest", log);
    RecordingToggle<GH::ISkill::IUIHandler> skill("skill", log);
    RecordingToggle<GH::IHelpDialog::IUIHandler> help("help", log);
    RecordingToggle<GH::IGuild::IUIHandler> guild("guild", log);
    GH::Inven::UIHandler bag;
    scene->Enter();
    // The bag has no recording toggle; it is told that its window is open, as a window would
    // report it, and must have dropped that by the end of Leave.
    bag.SetWindowShown(1);
    log.clear();
    scene->Leave();
    EXPECT_THAT(Lines("handler "), testing::ElementsAre("handler party hide", "handler pcinfo hide", "handler quest hide",
                                                        "handler skill hide", "handler help hide", "handler guild hide"));
    // The six handlers have different interfaces but share the toggle base, which lets one loop
    // check them all.
    for (const GH::IWindowToggle* toggle : std::initializer_list<const GH::IWindowToggle*>{&party, &information, &quest, &skill, &help, &guild})
        EXPECT_FALSE(toggle->IsShown());
    EXPECT_EQ(bag.IsWindowShown(), 0);
    EXPECT_LT(IndexOf(WindowLine(GM::Inven::HideUI::kType)), log.size()) << "the bag closes at once";
    EXPECT_LT(IndexOf("handler guild hide"), IndexOf("unregister enemy_monster")) << "before the game model goes";
}

// Leaving closes the personal store through its handler: a store being set up goes back to none
// and a visit asked for leaves the bag's store mode, so that on the next map the player can set up
// or visit a store again.
TEST_F(GameSceneTest, LeavingClosesThePersonalStoreInUse)
{
    namespace GH = Framework::GameHandler;
    GH::Auction::Provider store;
    GH::Inven::UIHandler bag;
    scene->Enter();
    store.SetUpStore();
    // Required before going on: if the store had not become ready, finding it at none after Leave
    // would prove nothing.
    ASSERT_EQ(store.GetState(), GH::IAuction::kReady);
    // Clears what entering and setting up posted, so that the single hide message counted below
    // comes from Leave.
    kernel.posted.clear();
    scene->Leave();
    EXPECT_EQ(store.GetState(), GH::IAuction::kNone);
    EXPECT_EQ(kernel.PostedOf<GM::Auction::PCStoreHideUI>().size(), 1u);

    scene->Enter();
    // The second round takes the visitor's side: asking for a visit switches the bag to its store
    // mode, which Leave has to end through the same handler.
    store.Visit(0x00030003);
    ASSERT_EQ(bag.GetState(), GH::IInven::kAuction);
    scene->Leave();
    EXPECT_EQ(bag.GetState(), GH::IInven::kNormal);
    scene->Enter();
    store.SetUpStore();
    // Getting to ready once more shows that the abandoned visit left no state behind that would
    // block a new store.
    EXPECT_EQ(store.GetState(), GH::IAuction::kReady) << "the store is set up again on the next map";
    scene->Leave();
}

} // namespace
