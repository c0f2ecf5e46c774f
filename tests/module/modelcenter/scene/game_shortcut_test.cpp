// The game scene's keys: movement codes, camera motion over ticks, the Escape walk over the
// windows, the window keys and the screenshot key, against a recording kernel.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "camera_fake.h"
#include "game_windows.h"
#include "module/controller/message/inputmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/emotimotion.h"
#include "module/gamehandler/guild.h"
#include "module/gamehandler/helpdialog.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/party.h"
#include "module/gamehandler/pcinfo.h"
#include "module/gamehandler/quest.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/modelcenter/model2/message/usermsg.h"
#include "module/modelcenter/scene/game/shortcut.h"
#include "recording_kernel.h"
#include "ui_windows.h"

namespace {

namespace GH = Framework::GameHandler;

// Feeds key and tick messages straight to the game scene's key handler and checks the effects:
// movement codes and window messages posted to a recording kernel, motion on a fake camera,
// console lines run, and calls that fake windows write into one log. The fixture is new for each
// test, but within a test the handler remembers which keys are in force, so the order of presses,
// releases and ticks matters. Feature windows exist for the handler while a test holds their fakes
// as locals; the last test presses the window keys without them.
class GameShortcutTest : public ::testing::Test {
protected:
    // The result is the handler's own answer: true when it takes the key, false when the key is
    // left for others.
    bool Down(std::uint32_t key)
    {
        CKeyDownMsg message(key);
        return shortcut.OnMessage(&message);
    }
    bool Up(std::uint32_t key)
    {
        CKeyUpMsg message(key);
        return shortcut.OnMessage(&message);
    }
    // The check that a tick is not taken sits in the helper, so each camera step below makes it
    // too. The time passes through the first argument alone; the other two stay 0.
    void Tick(std::uint32_t elapsed)
    {
        CTimeMsg tick(elapsed, 0, 0);
        EXPECT_FALSE(shortcut.OnMessage(&tick));
    }
    // The movement codes posted so far.
    std::vector<std::int32_t> Moves() const
    {
        // The kernel's list is not cleared between calls, so a key that posts nothing shows up as
        // an unchanged list.
        std::vector<std::int32_t> codes;
        for (const auto* move : kernel.PostedOf<Model::Message::User::Move>())
            codes.push_back(move->m_nKeys);
        return codes;
    }

    // Declared first, so it is made before the kernel and outlives it together with the posted
    // messages the kernel keeps.
    std::unique_ptr<Framework::System::Message::Allocator> pool = std::make_unique<Framework::System::Message::Allocator>();
    RecordingKernel kernel;
    FakeEnvironment environment;
    std::vector<std::string> log;
    // Declared last, so it goes first, while the kernel, the environment and the log are still
    // there.
    Framework::Model::Scene::Game::Shortcut::Game shortcut;
};

TEST_F(GameShortcutTest, MovementKeysPostTheCodeOfBothAxes)
{
    struct Step {
        bool down;
        char key;
        std::vector<std::int32_t> moves;  // every code posted so far
    };
    // The rows run in sequence on one handler, so a row inserted here changes what the later ones
    // expect. The codes fit a three by three grid with 4 for standing still: W takes 3 away and S
    // adds 3, A takes 1 away and D adds 1. W with D gives 4 - 3 + 1 = 2, S with A gives 4 + 3 - 1
    // = 6. D pressed over a held A replaces it, giving 8.
    const Step steps[] = {
        {true, 'W', {1}},
        {true, 'D', {1, 2}},
        {false, 'D', {1, 2, 1}},
        {false, 'W', {1, 2, 1, 4}},
        // Releasing a key that is not the one in force changes nothing and posts nothing.
        {true, 'S', {1, 2, 1, 4, 7}},
        {false, 'W', {1, 2, 1, 4, 7}},
        {true, 'A', {1, 2, 1, 4, 7, 6}},
        {true, 'D', {1, 2, 1, 4, 7, 6, 8}},
        {false, 'A', {1, 2, 1, 4, 7, 6, 8}},
        {false, 'D', {1, 2, 1, 4, 7, 6, 8, 7}},
        {false, 'S', {1, 2, 1, 4, 7, 6, 8, 7, 4}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.down ? "down " : "up ") + step.key);
        // A movement key counts as taken even when its release posts nothing.
        EXPECT_TRUE(step.down ? Down(step.key) : Up(step.key));
        EXPECT_EQ(Moves(), step.moves);
    }
}

TEST_F(GameShortcutTest, CameraKeysTurnTiltAndZoomOverTheTicks)
{
    // Camera keys act on the camera yet are not taken. Of two opposite keys held together the
    // later press is in force, so the order of this list decides the directions.
    for (const std::uint32_t key : {33u, 34u, 37u, 38u, 39u, 40u})
        EXPECT_FALSE(Down(key)) << key;
    // PageDown was pressed last; Right and Down were pressed after Left and Up.
    Tick(250);
    // 250 and 750 milliseconds add up to one second and move each axis by 1.0, so the motion
    // follows elapsed time and not the number of ticks.
    Tick(750);
    EXPECT_FLOAT_EQ(environment.camera.zoom, 1.0f);
    EXPECT_FLOAT_EQ(environment.camera.horizontal, 1.0f);
    EXPECT_FLOAT_EQ(environment.camera.vertical, 1.0f);

    // Releasing PageUp, Left and Up, which are no longer in force, leaves every motion.
    for (const std::uint32_t key : {33u, 37u, 38u})
        EXPECT_FALSE(Up(key)) << key;
    Tick(500);
    EXPECT_FLOAT_EQ(environment.camera.zoom, 1.5f);
    EXPECT_FLOAT_EQ(environment.camera.horizontal, 1.5f);
    EXPECT_FLOAT_EQ(environment.camera.vertical, 1.5f);

    // The other way round, then released.
    EXPECT_FALSE(Down(33));
    EXPECT_FALSE(Down(37));
    EXPECT_FALSE(Down(38));
    // Half a second in the opposite direction takes 1.5 back to 1.0, although PageDown, Right and
    // Down have not been released: a newer press overrides the held opposite key.
    Tick(500);
    EXPECT_FLOAT_EQ(environment.camera.zoom, 1.0f);
    EXPECT_FLOAT_EQ(environment.camera.horizontal, 1.0f);
    EXPECT_FLOAT_EQ(environment.camera.vertical, 1.0f);
    // PageDown (34) is left out on purpose of the releases: it is still down, and letting go of
    // PageUp must stop the zoom instead of falling back to it.
    for (const std::uint32_t key : {33u, 37u, 38u, 39u, 40u})
        EXPECT_FALSE(Up(key)) << key;
    // Comparing the number of calls is stricter than comparing positions: with no motion in force
    // a tick must not touch the camera at all.
    const int calls = environment.camera.calls;
    Tick(500);
    EXPECT_EQ(environment.camera.calls, calls);
    EXPECT_TRUE(kernel.posted.empty());
}

TEST_F(GameShortcutTest, EscapeWalksTheWindowsFromTheFrontAndStopsAtTheFirstTaker)
{
    Framework::UI::Window::Reference windows;
    FakeWindow back("back", 0x10010000, true, log);
    FakeWindow first("first", 0x10030000, false, log);
    FakeWindow twin("twin", 0x10030000, true, log);  // same depth, registered later: never asked
    FakeWindow bare("bare", 0x10050000, true, log, false);
    FakeWindow middle("middle", 0x10020000, true, log);
    // The windows are registered out of depth order, so the log shows that the walk goes by depth.
    // The bare window is the foremost but is passed over, the first refuses, the middle one takes
    // the key and the back one is not reached.
    for (Framework::UI::IWindow* window :
         std::initializer_list<Framework::UI::IWindow*>{&back, &first, &twin, &bare, &middle})
        windows.Register(window);

    EXPECT_TRUE(Down(27));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "middle"}));
    EXPECT_TRUE(kernel.posted.empty());
}

TEST_F(GameShortcutTest, EscapeThatNoWindowTakesTogglesTheSystemWindow)
{
    Framework::UI::Window::Reference windows;
    FakeWindow refusing("refusing", 0x10010000, false, log);
    windows.Register(&refusing);
    FakeHandlerRegistry registry;

    EXPECT_TRUE(Down(27));
    // Marking 35 as shown in the registry is what turns the second press from showing into hiding;
    // the first press has not changed that state itself.
    registry.shown.insert(35);
    EXPECT_TRUE(Down(27));
    ASSERT_EQ(kernel.posted.size(), 2u);
    EXPECT_EQ(kernel.posted[0]->GetType(), GH::Message::SystemWnd::ShowUI::kType);
    EXPECT_EQ(kernel.posted[1]->GetType(), GH::Message::SystemWnd::HideUI::kType);
    EXPECT_EQ(log, (std::vector<std::string>{"refusing", "refusing"}));
}

TEST_F(GameShortcutTest, CharacterAndSkillKeysShowOneOfTheThreeWindows)
{
    FakeWindowToggle<GH::IPCInfo::IUIHandler> info("info", log);
    FakeWindowToggle<GH::ISkill::IUIHandler> skill("skill", log);
    FakeWindowToggle<GH::IEmotiMotion::IUIHandler> emotion("emotion", log);
    struct Case {
        char key;
        bool info, skill, emotion;  // shown before the key
        std::vector<std::string> calls;
    };
    // With no window open the key shows its own, and with its own alone open it hides it. With one
    // other open, that one is hidden before the wanted one is shown. With two or three open
    // nothing is called, though the key is still taken.
    const Case cases[] = {
        {'C', false, false, false, {"show info"}},
        {'C', true, false, false, {"hide info"}},
        {'C', false, true, false, {"hide skill", "show info"}},
        {'C', false, false, true, {"hide emotion", "show info"}},
        {'C', true, true, false, {}},
        {'C', false, true, true, {}},
        {'C', true, true, true, {}},
        {'K', false, false, false, {"show skill"}},
        {'K', false, true, false, {"hide skill"}},
        {'K', true, false, false, {"hide info", "show skill"}},
        {'K', false, false, true, {"hide emotion", "show skill"}},
        {'K', true, false, true, {}},
        {'K', false, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.key) + " " + std::to_string(c.info) + std::to_string(c.skill) +
                     std::to_string(c.emotion));
        // The states are set directly because the two keys keep at most one window open and could
        // not produce the rows with several.
        info.shown = c.info;
        skill.shown = c.skill;
        emotion.shown = c.emotion;
        log.clear();
        EXPECT_TRUE(Down(c.key));
        EXPECT_EQ(log, c.calls);
    }
}

TEST_F(GameShortcutTest, WindowKeysFlipTheirFeatureWindow)
{
    FakeWindowToggle<GH::IGuild::IUIHandler> guild("guild", log);
    FakeWindowToggle<GH::IParty::IUIHandler> party("party", log);
    FakeWindowToggle<GH::IQuest::IUIHandler> quest("quest", log);
    FakeWindowToggle<GH::IHelpDialog::IUIHandler> help("help", log);
    // The first round opens all four and the second closes them, so these windows may stand open
    // together, unlike those of C and K.
    for (const char key : {'G', 'P', 'Q', 'H', 'G', 'P', 'Q', 'H'})
        EXPECT_TRUE(Down(key)) << key;
    EXPECT_EQ(log, (std::vector<std::string>{"show guild", "show party", "show quest", "show help", "hide guild",
                                             "hide party", "hide quest", "hide help"}));
    EXPECT_TRUE(kernel.posted.empty());
}

TEST_F(GameShortcutTest, MapKeyFlipsTheBigMapAndTellsTheMinimapWhichButtonToShow)
{
    FakeMinimap minimap(log);
    EXPECT_TRUE(Down('M'));
    EXPECT_TRUE(Down('M'));
    EXPECT_EQ(log, (std::vector<std::string>{"show bigmap", "hide bigmap"}));
    const auto buttons = kernel.PostedOf<GH::Message::Minimap::BigmapButton>();
    ASSERT_EQ(buttons.size(), 2u);
    // Flag 0 goes with opening the big map and flag 1 with closing it.
    EXPECT_EQ(buttons[0]->m_byFlag, 0);
    EXPECT_EQ(buttons[1]->m_byFlag, 1);
}

TEST_F(GameShortcutTest, F12TakesAScreenshotAndOtherKeysPassThrough)
{
    EXPECT_TRUE(Down(123));
    EXPECT_EQ(kernel.executed, std::vector<std::string>{"rc_capture"});
    // These keys must pass on both press and release, so that the handlers asked later still see
    // them.
    for (const std::uint32_t key : {66u, 73u, 13u, 32u, 122u}) {
        EXPECT_FALSE(Down(key)) << key;
        EXPECT_FALSE(Up(key)) << key;
    }
    // Without the features' windows the window keys are still the scene's.
    for (const char key : {'C', 'K', 'G', 'P', 'Q', 'H'})
        EXPECT_TRUE(Down(key)) << key;
    EXPECT_TRUE(kernel.posted.empty());
    EXPECT_EQ(kernel.executed.size(), 1u);
}

} // namespace
