// The button: presses, clicks, the cursor, the checked, inert and repeat kinds, the disabled
// picture, its click sound and its titles per state, on a button built from a layout.

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "basic_control_fixture.h"
#include "module/ui/control/button.h"

namespace {

using BasicControls::At;
using Framework::UI::Control::Button;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// A button "ok" at (10, 20)-(110, 50) whose pictures of the states 0 to 4 have the indexes 10 to
// 14, with click sound 9, the title "OK" in font 1 and, for the cursor over it, font 2 in green.
std::vector<std::string> ButtonLayout(const std::string& keys)
{
    // The keys go at the end of the button's own line, so a test can add settings such as "check
    // true" or "type 2" without touching the pictures and titles.
    return {
        "<window> name w rect 0 0 400 300 </window>",
        "<button> id ok rect 10 20 100 30 sound 9 " + keys,
        "  <image> key none index 10 </image> <image> key over index 11 </image>",
        "  <image> key down index 12 </image> <image> key disable index 13 </image>",
        "  <image> key check index 14 </image>",
        "  <title> state none text OK fontIndex 1 color ff000000 </title>",
        "  <title> state over fontIndex 2 color ff00ff00 </title>",
        "</button>",
    };
}

// ReleaseInside and ReleaseOutside are sent as drops and the other steps as mouse messages; Run
// holds the mapping.
enum class Step { Press, RightPress, Enter, Leave, ReleaseInside, ReleaseOutside };

struct ButtonCase {
    const char* name;
    const char* keys;
    std::vector<Step> steps;
    // In the order they were raised, without the type and the name that Raised cuts off.
    std::vector<std::string> raised; // the button's events: "SUBTYPE PARAMETER"
    // It equals 10 plus the state, so 12 means the picture of state 2.
    std::int32_t shown;              // the picture index at the end
    bool sounds;                     // the press played the click sound
};

class ButtonTest : public BasicControls::BasicControlTest {
protected:
    void Run(Step step)
    {
        switch (step) {
        case Step::Press: Mouse("ok", 1, 50, 30); break;
        case Step::RightPress: Mouse("ok", 3, 50, 30); break;
        case Step::Enter: Mouse("ok", CMouseEventMsg::kEnter, 40, 25); break;
        case Step::Leave: Mouse("ok", CMouseEventMsg::kLeave, 5, 5); break;
        // The rectangle starts at (10, 20) and is 100 by 30, so (109, 49) is the last point inside
        // it.
        case Step::ReleaseInside: Drop("ok", true, PressRecord::kLeft, Pointer(109, 49)); break;
        // The right edge is exclusive: x 110 is already outside, while y 30 is still within the
        // height, so the x alone decides.
        case Step::ReleaseOutside: Drop("ok", true, PressRecord::kLeft, Pointer(110, 30)); break;
        }
    }
    // The events of the button as "SUBTYPE PARAMETER".
    std::vector<std::string> Raised() const
    {
        std::vector<std::string> raised;
        // A line starts with the type and the name. The prefix "1 ok " has five characters, so "1
        // ok 0 0" becomes "0 0"; lines of other types or names are left out.
        for (const std::string& line : events.lines) {
            if (line.rfind("1 ok ", 0) == 0)
                raised.push_back(line.substr(5));
        }
        return raised;
    }
};

TEST_F(ButtonTest, PressesClicksAndTheCursorByKind)
{
    // The click carries the point of the release, not that of the press at (50, 30).
    const std::string inside = At(109, 49);
    // The last three rows send several steps to show what a kind suppresses. The checked button
    // stays on 14 through enter, press and leave, the inert one still follows the release to 11,
    // and disabled wins over checked, so 13 is shown and not 14.
    const ButtonCase cases[] = {
        {"a left press raises 0 and shows down", "", {Step::Press}, {"0 0"}, 12, true},
        {"a release inside clicks and shows over", "", {Step::Press, Step::ReleaseInside}, {"0 0", "1 " + inside}, 11, true},
        {"a release outside raises nothing and shows none", "", {Step::Press, Step::ReleaseOutside}, {"0 0"}, 10, true},
        {"the cursor enters and leaves", "", {Step::Enter, Step::Leave}, {"4 " + At(40, 25), "5 0"}, 10, false},
        {"a right press shows down", "", {Step::RightPress}, {"2 " + At(50, 30)}, 12, false},
        {"checked: only the click", "check true",
         {Step::Enter, Step::Press, Step::RightPress, Step::Leave, Step::ReleaseInside}, {"1 " + inside}, 14, false},
        {"inert: no press, hover or sound, but the click", "type 2",
         {Step::Enter, Step::Press, Step::ReleaseInside}, {"1 " + inside}, 11, false},
        {"disabled (also when marked checked): nothing", "enable false check true",
         {Step::Enter, Step::Press, Step::ReleaseInside}, {}, 13, false},
    };
    for (const ButtonCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A button is built anew for each row, so no press, hover or check carries over from the
        // row before.
        ASSERT_NE(Build(ButtonLayout(test.keys)), nullptr);
        // Cleared after the build, so that the check below counts just the sounds of the steps.
        sounds.calls.clear();
        for (Step step : test.steps)
            Run(step);
        EXPECT_THAT(Raised(), ElementsAreArray(test.raised));
        EXPECT_EQ(Drawn("ok").imageIndex, test.shown);
        // The 9 among the arguments is the sound number of the layout. One call is expected even
        // when a release follows the press, so the release adds no sound.
        if (test.sounds)
            EXPECT_THAT(sounds.calls, ElementsAre(EffectCall{"FireEvent", {15, 0, 9, 0, 0}}));
        else
            EXPECT_THAT(sounds.calls, IsEmpty());
    }
}

// The results tell whether the button took the message, which is a separate matter from whether it
// raised an event: the right drop below is taken and raises nothing.
TEST_F(ButtonTest, WhatItTakes)
{
    ASSERT_NE(Build(ButtonLayout("")), nullptr);
    EXPECT_TRUE(Mouse("ok", 1));
    EXPECT_TRUE(Mouse("ok", CMouseEventMsg::kEnter));
    EXPECT_FALSE(Mouse("ok", 2)) << "the left release comes as the drop";
    EXPECT_TRUE(Drop("ok", false, PressRecord::kRight, Pointer(50, 30))) << "every drop on it";
    EXPECT_FALSE(Tick(1000));
    // The messages above raised events of their own; without this the check after the right drop
    // would see them.
    events.lines.clear();
    EXPECT_TRUE(Drop("ok", true, PressRecord::kRight, Pointer(50, 30)));
    EXPECT_THAT(events.lines, IsEmpty()) << "only a left drop clicks";

    // The point lies inside the button but the id is one past its own, so it is the id of the
    // message that decides whether the button answers.
    CMouseEventMsg elsewhere(Id("ok") + 1, 1, Pointer(50, 30));
    EXPECT_FALSE(Send(elsewhere));
    EXPECT_THAT(events.lines, IsEmpty());
}

// Holding the press is simulated by ticks with a rising time; the button has to raise the press
// event again by itself, without further mouse messages.
TEST_F(ButtonTest, TheRepeatKindHeldForASecondRaisesAboutFourMore)
{
    ASSERT_NE(Build(ButtonLayout("type 1")), nullptr);
    std::uint32_t now = 1000;
    // A tick before the press lets the button know the time 1000 at which the hold starts.
    Tick(now);
    Mouse("ok", 1, 50, 30);
    // 62 ticks run, from 1016 to 1992, so the button is held for 992 ms; now is 2008 when the loop
    // ends.
    for (now += 16; now <= 2000; now += 16)
        Tick(now);
    // The first "0 0" is the press itself and the other four are repeats, raised with the same
    // subtype and parameter.
    EXPECT_THAT(Raised(), ElementsAre("0 0", "0 0", "0 0", "0 0", "0 0"));

    events.lines.clear();
    Drop("ok", true, PressRecord::kLeft, Pointer(50, 30));
    // 30 ticks of 16 ms make 480 ms, about twice the average gap between the repeats above, so a
    // hold that had not ended would show here.
    for (int i = 0; i < 30; ++i)
        Tick(now += 16);
    EXPECT_THAT(Raised(), ElementsAre("1 " + At(50, 30))) << "released: no more repeats";
}

// The titles are merged, not replaced: a state's title changes just what it gives, and a state
// without one leaves the shown title alone.
TEST_F(ButtonTest, TitlesFollowTheStatesThatHaveThemAndAnEmptyTitleKeepsTheOld)
{
    ASSERT_NE(Build(ButtonLayout("multiline true")), nullptr);
    auto* button = ControlNamed<Button>("ok");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Text("ok").text, "OK");
    EXPECT_EQ(Text("ok").font, 1);

    Mouse("ok", CMouseEventMsg::kEnter);
    EXPECT_EQ(Text("ok").text, "OK") << "text and position stay";
    EXPECT_EQ(Text("ok").font, 2);
    EXPECT_EQ(Text("ok").color, 0xff00ff00u);
    EXPECT_TRUE(Text("ok").multiline) << "the button's multiline flag";
    EXPECT_EQ(button->GetImageState(), Framework::UI::kImageOver);

    Mouse("ok", 1);
    EXPECT_EQ(Text("ok").font, 2) << "state 2 has no title: the title stays";
    EXPECT_EQ(button->GetImageState(), Framework::UI::kImageDown);

    // A default title has an empty text; setting it must clear neither the text that is drawn nor
    // the one the button reports.
    Framework::UI::TitleInfo empty;
    button->SetTitle(empty);
    EXPECT_EQ(Text("ok").text, "OK");
    EXPECT_EQ(button->GetTitle().text, "OK");

    button->SetCheck(true);
    EXPECT_EQ(Drawn("ok").imageIndex, 14);
    // Unchecking goes back to the picture of state 0, although the button was last in the down
    // state, whose picture is 12.
    button->SetCheck(false);
    EXPECT_EQ(Drawn("ok").imageIndex, 10);
}

TEST_F(ButtonTest, AMissingPictureKeepsTheShownOneAndDisablingShowsState3)
{
    // Only state 0 has a picture here, so the states 2 and 3 are entered without one of their own.
    ASSERT_NE(Build({"<window> </window>", "<button> id ok rect 0 0 10 10 <image> key none index 5 color ff </image> </button>"}),
              nullptr);
    auto* button = ControlNamed<Button>("ok");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Drawn("ok").imageIndex, 5);
    Mouse("ok", 1);
    // The state advances even though the picture can't follow, so the two have to be checked
    // separately.
    EXPECT_EQ(button->GetImageState(), Framework::UI::kImageDown);
    EXPECT_EQ(Drawn("ok").imageIndex, 5);
    Named("ok")->SetEnable(false);
    EXPECT_EQ(button->GetImageState(), Framework::UI::kImageDisable);
    EXPECT_FALSE(Mouse("ok", 1));
    Named("ok")->SetEnable(true);
    // Enabling starts again from state 0; the press made before the disabling is not restored.
    EXPECT_EQ(button->GetImageState(), Framework::UI::kImageNone);
    EXPECT_TRUE(Mouse("ok", 1));
}

// A handler that destroys its window at the button's click, as a message box's does.
class ClosingHandler final : public Framework::UI::IUIHandler {
public:
    bool OnEvent(std::int32_t type, const std::string&, std::int32_t subtype, std::int32_t) override
    {
        // The null check makes this work once: after the first click the pointer is cleared, so a
        // later one can't destroy the window again.
        if (type == Framework::UI::IControl::kButton && subtype == 1 && window != nullptr) {
            // This runs inside the button's own handling of the drop, so the button must not touch
            // itself or its window once the event has been raised.
            Framework::UI::IWindow::IFactory::ms_pInstance->DestroyWindow(window);
            window = nullptr;
            // Taking the event ends its route here, so it isn't offered on to the composites of
            // the window that was just destroyed.
            return true;
        }
        return false;
    }

    // Borrowed from the test, which sets it before the click; null afterwards shows that the
    // handler ran.
    Framework::UI::IWindow* window = nullptr;
};

TEST_F(ButtonTest, AHandlerMayDestroyTheWindowAtTheClick)
{
    ASSERT_NE(Build(ButtonLayout("")), nullptr);
    ClosingHandler closing;
    closing.window = window;
    window->SetHandler(&closing);
    Mouse("ok", 1, 50, 30);
    Drop("ok", true, PressRecord::kLeft, Pointer(50, 30));
    EXPECT_EQ(closing.window, nullptr);
    // The fixture's pointer still names the destroyed window and has to be cleared before anything
    // else uses it.
    window = nullptr;
}

} // namespace
