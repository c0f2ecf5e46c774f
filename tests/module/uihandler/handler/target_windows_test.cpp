// The target window and the player pop-up: the name colour by the level difference, the health
// bar, the pop-up buttons, and the pop-up's six actions and its console word.

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/pcdialog.h"
#include "module/gamehandler/target.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/ui/control/label.h"
#include "module/uihandler/handler/common/targetpopwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "player_stub.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/support/levelcap/flyweight/container.h"
#include "window_handlers_fixture.h"

namespace WindowHandlers {
namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::GameHandler::IPCDialog;
using Framework::GameHandler::ITarget;
using Framework::UI::IControl;
using Framework::UIHandler::Handler::FindComposite;
using Framework::UIHandler::Handler::FindControl;
using Framework::UIHandler::Handler::Common::PcPopWnd;
using Framework::UIHandler::Handler::Common::TagetPopWnd;
using Framework::UIHandler::Handler::Common::TargetNameColor;
using testing::ElementsAre;
using testing::IsEmpty;

// The target as the window reads it. Kind 0 is a player character. The defaults make a wolf of
// level 15, five above the level 10 the fixture gives the player, at half health.
class FakeTarget final : public ITarget::IUIHandler {
public:
    FakeTarget() { Register(this); }
    ~FakeTarget() override { Unregister(); }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    bool IsTargetPlayer() const override { return kind == 0; }
    float GetHitPointRatio() const override { return health; }
    void GetName(std::string& value) const override { value = name; }
    std::uint32_t GetTargetId() const override { return 77; }
    std::uint16_t GetLevel() const override { return level; }

    std::int32_t kind = 1;
    float health = 0.5f;
    std::string name = "Wolf";
    std::uint16_t level = 15;
};

// The same target seen through the reference interface. It reads the kind from FakeTarget at each
// call, so one assignment to target.kind changes both views. The FakeTarget must outlive it.
class FakeTargetKind final : public ITarget::IReference {
public:
    explicit FakeTargetKind(const FakeTarget& target) : m_Target(target) { Register(this); }
    ~FakeTargetKind() override { Unregister(); }
    std::uint32_t GetTargetId() const override { return 77; }
    std::int32_t GetActorKind() const override { return m_Target.kind; }

private:
    const FakeTarget& m_Target;
};

// The pop-up's game handler as a recorder. Open writes a line but does not set shown, so a test
// that wants an open pop-up sets the flag itself.
class FakePopUp final : public IPCDialog::IUIHandler {
public:
    explicit FakePopUp(std::vector<std::string>& log) : m_Log(log) { Register(this); }
    ~FakePopUp() override { Unregister(); }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void Execute(std::uint32_t command) override { m_Log.push_back("act " + std::to_string(command)); }
    void Open(std::uint32_t actor) override { m_Log.push_back("open " + std::to_string(actor)); }
    // Hide does clear the flag, which lets a test tell from shown whether the pop-up was closed.
    void Hide() override
    {
        shown = false;
        m_Log.push_back("hide");
    }
    bool IsShown() const override { return shown; }

    bool shown = false;

private:
    std::vector<std::string>& m_Log;
};

class TargetWindowsTest : public WindowHandlersTest {
protected:
    TargetWindowsTest()
    {
        // The health bar is hidden in the layout, so a visible bar in a test is the work of the
        // window. Its largest size is 150, the number the expected widths are worked out from.
        shelf.PutScript("UI/Game2/ui_targetpop.txt", {"<window> name target rect 0 0 200 60 </window>",
                                                      "<label> id lbl_name rect 0 0 150 20 </label>",
                                                      "<processbar> id processbar_hp rect 0 20 150 8 maxsize 150 visible false </processbar>",
                                                      "<panel> id pan_showpcpop rect 150 0 50 40 </panel>",
                                                      "<button> id btn_showpcpop rect 150 0 20 20 </button>",
                                                      "<button> id btn_closepcpop rect 170 0 20 20 </button>"});
        std::vector<std::string> popUpLayout = {"<window> name pcpop rect 0 0 100 200 </window>"};
        // The six buttons may share one rectangle, because the tests send their events by name and
        // not by position.
        for (const char* button : {"btn_trade", "btn_party", "btn_whisper", "btn_friend", "btn_follow", "btn_inviteguild"})
            popUpLayout.push_back(Util::Format("<button> id %s rect 0 0 100 20 </button>", button));
        shelf.PutScript("UI/Game2/ui_pcpopwnd.txt", popUpLayout);
        // Bands of level differences: [-100, 0) grey, [0, 3) white-ish, [3, 10) orange, [10, 100) red.
        const std::pair<std::int32_t, std::int32_t> bands[] = {{-100, 0}, {0, 3}, {3, 10}, {10, 100}};
        const std::uint32_t colours[] = {0xFF808080, 0xFFEEEEEE, 0xFFFF8000, 0xFFFF0000};
        for (std::uint16_t i = 0; i < 4; ++i) {
            Framework::Support::LevelCap::Stock band;
            // The bands are numbered from 1, while the two arrays are read from 0 and matched by
            // position.
            band.wIndex = static_cast<std::uint16_t>(i + 1);
            band.nLow = bands[i].first;
            band.nHigh = bands[i].second;
            band.dwColour = colours[i];
            levelCaps.Insert(band);
        }
        // The player's level of 10 is what the target's level is compared with when a window is
        // opened.
        me->GetArticleOf<Framework::Article::ILevel::IManager>()->GetValue()->SetLevel(10);
        player.pc = me;
    }
    // The body of the destructor runs before the members go, so the factory that made the
    // character is still there to take it back, under the same number 1 it was created with.
    ~TargetWindowsTest() override { pcs.Release(1, me); }

    // The window is made by the id of its class and then fetched from the registry; a handler of
    // another type or none at all gives null, which the tests check first.
    template <typename Wnd>
    Wnd* OpenWindow()
    {
        Factory().Create(Wnd::kId);
        return dynamic_cast<Wnd*>(Registry().Find(Wnd::kId));
    }
    // A control missing from the layout gives false just like a hidden one.
    bool Visible(const Framework::UI::IUIHandler& wnd, const std::string& name)
    {
        IControl::IComposite* composite = FindComposite(wnd, name);
        return composite != nullptr && composite->GetDesc().visible;
    }
    // Complete lists the words that fit the beginning given, so the word itself is looked for in
    // that list and a longer one does not count.
    bool Registered(const std::string& word)
    {
        std::vector<std::string> words;
        kernel.GetCommandFilter()->Complete(word, words);
        return std::find(words.begin(), words.end(), word) != words.end();
    }
    // The health bar must be in the layout and the window must be built, as the control is used
    // without a check.
    std::int32_t BarWidth(const Framework::UI::IUIHandler& wnd)
    {
        const Framework::UI::Rect rect = FindComposite(wnd, "processbar_hp")->GetDesc().rect;
        return rect.right - rect.left;
    }

    // The order of the members matters: popUp refers to calls, kinds refers to target, and me is
    // created by pcs, so each of these must come after the one it uses.
    std::vector<std::string> calls;
    FakeTarget target;
    FakeTargetKind kinds{target};
    FakePopUp popUp{calls};
    Framework::Support::LevelCap::Flyweight::Container levelCaps;
    Framework::Article::Factory::Provider articles;
    Framework::Creature::PC::Factory pcs;
    Framework::Creature::IPC* me = pcs.Create(1, nullptr);
    StubPlayer player;
};

TEST_F(TargetWindowsTest, TheNameTakesTheColourOfTheBandHoldingTheLevelDifference)
{
    // The arguments are the target's kind, its level and the player's level. 15 - 10 = 5 falls
    // into [3, 10), the orange band.
    EXPECT_EQ(TargetNameColor(1, 15, 10), 0xFFFF8000u); // 5 above
    EXPECT_EQ(TargetNameColor(1, 10, 10), 0xFFEEEEEEu);
    // 5 - 10 = -5 lies in [-100, 0), so a weaker target is grey.
    EXPECT_EQ(TargetNameColor(1, 5, 10), 0xFF808080u);
    EXPECT_EQ(TargetNameColor(1, 300, 10), 0xFFFFFFFFu); // no band
    // Level 0, a player character, a servant and no target stay white.
    EXPECT_EQ(TargetNameColor(1, 0, 10), 0xFFFFFFFFu);
    // Levels 15 and 10 gave orange for kind 1 above, so the white here comes from the kind.
    EXPECT_EQ(TargetNameColor(0, 15, 10), 0xFFFFFFFFu);
    EXPECT_EQ(TargetNameColor(8, 15, 10), 0xFFFFFFFFu);
    EXPECT_EQ(TargetNameColor(-1, 15, 10), 0xFFFFFFFFu);

    // The name is set before the window is made, since no refresh follows and the label must be
    // right from the start.
    target.name = "<Wolf>";
    TagetPopWnd* wnd = OpenWindow<TagetPopWnd>();
    ASSERT_NE(wnd, nullptr);
    auto* label = FindControl<Framework::UI::Control::Label>(*wnd, "lbl_name");
    // The window comes to the same colour as the direct call with 15 and 10, using the levels of
    // the target and of the player's character.
    EXPECT_EQ(label->GetTitle().color, 0xFFFF8000u);
    EXPECT_NE(label->GetTitle().text, "<Wolf>"); // escaped for the label's markup
    EXPECT_NE(label->GetTitle().text.find("Wolf"), std::string::npos);
}

TEST_F(TargetWindowsTest, TheHealthBarShowsTheTargetsHealthOnEveryTick)
{
    TagetPopWnd* wnd = OpenWindow<TagetPopWnd>();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(Visible(*wnd, "processbar_hp"));
    // Half health of a bar of 150 is 75, and the window shows it on opening, before the first
    // tick.
    EXPECT_EQ(BarWidth(*wnd), 75);
    target.health = 0.25f;
    CTimeMsg tick(16, 0, 0);
    EXPECT_FALSE(wnd->OnMessage(&tick));
    // A quarter of 150 is 37.5; the width is cut to 37, not rounded up.
    EXPECT_EQ(BarWidth(*wnd), 37);
    target.health = 1.0f;
    // The contents refresh sets the bar as well, without a tick, and is taken, where the tick is
    // passed on.
    EXPECT_TRUE(wnd->OnMessage(std::make_unique<GM::Target::RefreshContentsUI>().get()));
    EXPECT_EQ(BarWidth(*wnd), 150);
}

TEST_F(TargetWindowsTest, APlayerTargetOffersTheButtonThatMatchesThePopUp)
{
    TagetPopWnd* wnd = OpenWindow<TagetPopWnd>();
    ASSERT_NE(wnd, nullptr);
    EXPECT_FALSE(Visible(*wnd, "pan_showpcpop"));

    // The change of kind reaches the window with the RefreshAllUI message; until then the panel of
    // the buttons stays hidden.
    target.kind = 0;
    EXPECT_TRUE(wnd->OnMessage(std::make_unique<GM::Target::RefreshAllUI>().get()));
    EXPECT_TRUE(Visible(*wnd, "pan_showpcpop"));
    EXPECT_TRUE(Visible(*wnd, "btn_showpcpop"));
    EXPECT_FALSE(Visible(*wnd, "btn_closepcpop"));
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_showpcpop", 1, 0));

    // The recorder leaves shown false after Open, so the open pop-up is set up here, and the next
    // refresh swaps the two buttons.
    popUp.shown = true;
    wnd->OnMessage(std::make_unique<GM::Target::RefreshAllUI>().get());
    EXPECT_FALSE(Visible(*wnd, "btn_showpcpop"));
    EXPECT_TRUE(Visible(*wnd, "btn_closepcpop"));
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_closepcpop", 1, 0));
    // A name that is none of the window's buttons is not taken, even when the event says it comes
    // from a button.
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "lbl_name", 1, 0));
    EXPECT_THAT(calls, ElementsAre("open 77", "hide"));

    // Closing the target window closes an open pop-up.
    popUp.shown = true;
    calls.clear();
    Factory().Destroy(TagetPopWnd::kId);
    EXPECT_THAT(calls, ElementsAre("hide"));
}

TEST_F(TargetWindowsTest, AMonsterTargetOpensNoPopUp)
{
    TagetPopWnd* wnd = OpenWindow<TagetPopWnd>();
    ASSERT_NE(wnd, nullptr);
    // With a target of kind 1 both clicks are still taken, but the pop-up handler hears nothing,
    // neither an open nor a hide.
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_showpcpop", 1, 0));
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_closepcpop", 1, 0));
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(TargetWindowsTest, ThePopUpsButtonsActZeroToFiveAndFollowIsAConsoleWordWhileItLives)
{
    // The command registry exists before the window opens, so that the window can enter its word
    // there, and it outlives the window, which takes the word out again when destroyed.
    Framework::System::Support::Console::Command::Provider registry;
    PcPopWnd* wnd = OpenWindow<PcPopWnd>();
    ASSERT_NE(wnd, nullptr);
    // Each choice acts and closes the pop-up.
    for (const char* button : {"btn_trade", "btn_party", "btn_whisper", "btn_friend", "btn_follow", "btn_inviteguild"})
        EXPECT_TRUE(wnd->OnEvent(IControl::kButton, button, 1, 0)) << button;
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_other", 1, 0));
    // Subtype 0 on a known button is not a click and causes no action.
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_trade", 0, 0));
    // The number of each action is the button's place in the list above, so btn_trade is 0 and
    // btn_follow is 4, and each action comes before its hide.
    EXPECT_THAT(calls, ElementsAre("act 0", "hide", "act 1", "hide", "act 2", "hide", "act 3", "hide", "act 4", "hide", "act 5", "hide"));

    calls.clear();
    EXPECT_TRUE(Registered("follow"));
    CConsoleCommandMsg follow("follow", {}, "follow");
    EXPECT_TRUE(wnd->OnMessage(&follow));
    CConsoleCommandMsg other("lead", {}, "lead");
    EXPECT_FALSE(wnd->OnMessage(&other));
    // The console word runs the same action as btn_follow, number 4, but leaves the pop-up as it
    // is: no hide is written.
    EXPECT_THAT(calls, ElementsAre("act 4"));
    Factory().Destroy(PcPopWnd::kId);
    EXPECT_FALSE(Registered("follow"));
}

// A press anywhere but on the open pop-up closes it and goes on to what lies under the cursor; a
// press on the pop-up, the cursor's comings and goings and the releases leave it open.
TEST_F(TargetWindowsTest, APressElsewhereClosesThePopUpAndIsNotTaken)
{
    Framework::System::Support::Console::Command::Provider registry;
    PcPopWnd* wnd = OpenWindow<PcPopWnd>();
    ASSERT_NE(wnd, nullptr);
    ASSERT_NE(wnd->GetWindow(), nullptr);
    // The id belongs to a button inside the pop-up and not to the pop-up itself, so a press on a
    // child has to count as a press on it. Adding 1000 gives an id that stands for a control
    // elsewhere.
    const auto own = static_cast<std::uint32_t>(wnd->GetWindow()->FindByName("btn_party")->GetId());
    struct Case {
        std::uint32_t target;
        std::uint32_t kind;
        bool closes;
    };
    // Kinds 1 and 3 are the presses: off the pop-up they close it, on it they do not. Kinds 7 and
    // 2 close nothing even with a target elsewhere.
    const Case cases[] = {{own, 1, false},       {own, 3, false},  {own + 1000, 7, false}, {own + 1000, 2, false},
                          {own + 1000, 1, true}, {MouseRecord::kNone, 3, true}};
    for (const Case& press : cases) {
        calls.clear();
        popUp.shown = true;
        CMouseEventMsg mouse(press.target, press.kind, MouseRecord{});
        EXPECT_FALSE(wnd->OnMessage(&mouse));
        // The recorder clears shown in Hide, so a false flag after the message means that the
        // window asked for the closing.
        EXPECT_EQ(!popUp.shown, press.closes) << press.target << " kind " << press.kind;
    }
    calls.clear();
    popUp.shown = false;
    // The same press closed the pop-up in the table above; the one difference is that shown is
    // already false.
    CMouseEventMsg closed(own + 1000, 1, MouseRecord{});
    EXPECT_FALSE(wnd->OnMessage(&closed));
    EXPECT_THAT(calls, IsEmpty()) << "a closed pop-up is not closed again";
    Factory().Destroy(PcPopWnd::kId);
    EXPECT_FALSE(Registered("follow"));
}

} // namespace
} // namespace WindowHandlers

namespace WindowHandlers {
namespace {

// The heads-up windows whose layouts are missing open without a window, and neither their making
// nor their ticks report the controls they would have changed.
TEST_F(TargetWindowsTest, HeadsUpWindowsWithoutALayoutTickQuietly)
{
    // An empty script takes the place of the one from the constructor, so the target window finds
    // no layout to build from.
    shelf.PutScript("UI/Game2/ui_targetpop.txt", {});
    for (std::int32_t id : {7, 27, 28, 29}) {
        Framework::UI::IUIHandler* wnd = Factory().Create(id);
        // The handler itself is made and registered even though it has no window, so its ticks
        // still arrive and must cope with that.
        ASSERT_NE(wnd, nullptr) << id;
        EXPECT_EQ(wnd->GetWindow(), nullptr) << id;
        CTimeMsg tick(16, 0, 0);
        EXPECT_FALSE(wnd->OnMessage(&tick)) << id;
    }
    // The check stands after the loop and so covers the making and the ticks of all four handlers.
    EXPECT_THAT(traps, IsEmpty());
}

} // namespace
} // namespace WindowHandlers
