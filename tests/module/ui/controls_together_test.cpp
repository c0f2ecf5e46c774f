// The controls working together in windows built from layouts, fed through the window handler as
// the model center feeds it: the scroll bar steered by its real arrow buttons, the text box's choice
// buttons, and window handlers that destroy the window while a control's event is out.

#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "basic_control_fixture.h"
#include "module/controller/message/inputmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/ui/control/button.h"
#include "module/ui/control/scroll.h"
#include "module/ui/control/textbox.h"

namespace {

using BasicControls::At;
using Framework::UI::Control::TextBox;
using Framework::UI::Control::VScroll;
using testing::ElementsAre;

// A window with a scroll bar "s" at screen (100, 50), 20 by 200: arrows of 20, a bar of 10 (the
// track runs 20 to 180 inside it), maximum 10, step 3; the keys go to the down button.
std::vector<std::string> ScrollWindow(const std::string& downKeys = "")
{
    return {"<window> name w rect 0 0 400 400",
            "<vscroll> id s rect 100 50 20 200 maxvalue 10 buttontick 3",
            "<button> id s_upbtn rect 0 0 20 20 <image> key none index 1 </image> </button>",
            "<button> id s_downbtn rect 0 180 20 20 " + downKeys + " <image> key none index 2 </image> </button>",
            "<panel> id s_bar rect 0 20 20 10 moveable true </panel>",
            "</vscroll> </window>"};
}

// A window with a text box "t" at (0, 0), 300 by 210 (ten rows of 20 within margins of 5), whose
// state-0 title styles its choice buttons, with its scroll bar; the keys go to the text box.
std::vector<std::string> TextBoxWindow(const std::string& keys = "")
{
    return {"<window> name w rect 0 0 400 400",
            "<textbox> id t rect 0 0 300 210 " + keys,
            "<title> state none fontIndex 4 color ff112233 </title>",
            "<vscroll> id t_scroll rect 280 0 20 210",
            "<button> id t_scroll_upbtn rect 0 0 20 20 </button>",
            "<button> id t_scroll_downbtn rect 0 190 20 20 </button>",
            "<panel> id t_scroll_bar rect 0 20 20 10 moveable true </panel>",
            "</vscroll> </textbox> </window>"};
}

using ControlsTogetherTest = BasicControls::BasicControlTest;

TEST_F(ControlsTogetherTest, APressAndReleaseOnTheDownArrowStepTheScrollBarTwice)
{
    ASSERT_NE(Build(ScrollWindow()), nullptr);
    auto* scroll = ControlNamed<VScroll>("s");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(Drawn("s_downbtn").imageIndex, 2) << "the arrow is a real button with its picture";

    Mouse("s_downbtn", 1, 110, 240);
    EXPECT_EQ(scroll->GetPos(), 3) << "the press steps";
    Drop("s_downbtn", true, PressRecord::kLeft, Pointer(110, 240));
    EXPECT_EQ(scroll->GetPos(), 6) << "and the click steps again";
    EXPECT_EQ(Named("s_bar")->GetDesc().rect.top, 20 + 6 * 15);
    EXPECT_THAT(events.lines, ElementsAre("1 s_downbtn 0 0", "4 s 6 3", "1 s_downbtn 1 " + At(110, 240), "4 s 6 6"));

    events.lines.clear();
    Mouse("s_upbtn", 1, 110, 60);
    Drop("s_upbtn", true, PressRecord::kLeft, Pointer(300, 60)); // released outside: no click
    EXPECT_EQ(scroll->GetPos(), 3);
    EXPECT_THAT(events.lines, ElementsAre("1 s_upbtn 0 0", "4 s 6 3"));
}

TEST_F(ControlsTogetherTest, AHeldRepeatArrowStepsEveryRepeatAndADraggedBarFollowsTheCursor)
{
    ASSERT_NE(Build(ScrollWindow("type 1")), nullptr);
    auto* scroll = ControlNamed<VScroll>("s");
    Tick(1000);
    Mouse("s_downbtn", 1, 110, 240);
    Tick(1100);
    Tick(1201);
    Tick(1402);
    EXPECT_EQ(scroll->GetPos(), 9) << "the press and two repeats";

    // A left press on the bar, then a drag step up to screen y 50 + 20: the track's top.
    Mouse("s_bar", 1, 110, 210);
    Drop("s_bar", false, PressRecord::kLeft, Pointer(110, 210, 110, 210));
    Drop("s_bar", false, PressRecord::kLeft, Pointer(110, 70, 110, 210));
    EXPECT_EQ(scroll->GetPos(), 0);
    EXPECT_EQ(Named("s_bar")->GetDesc().rect.top, 20);
}

TEST_F(ControlsTogetherTest, AChoiceButtonShowsItsTitleAndItsClickReachesTheWindowHandler)
{
    ASSERT_NE(Build(TextBoxWindow()), nullptr);
    auto* box = ControlNamed<TextBox>("t");
    ASSERT_NE(box, nullptr);
    box->SetText("question@yes=1@no=2", true);
    EXPECT_EQ(Text("1_select").text, "yes");
    EXPECT_EQ(Text("1_select").font, 4) << "styled by the box's state-0 title";
    EXPECT_EQ(Text("1_select").color, 0xff112233u);
    EXPECT_EQ(Text("2_select").text, "no");
    EXPECT_EQ(Drawn("1_select").visible, 1);
    EXPECT_EQ(Drawn("1_select").rect.top, 25) << "on the row after the text";

    // The button's own events, raised through the text box to the window's handler, which reads
    // the answer from the name; the text box leaves them alone.
    Mouse("1_select", 1, 20, 30);
    Drop("1_select", true, PressRecord::kLeft, Pointer(20, 30));
    EXPECT_THAT(events.lines, ElementsAre("1 1_select 0 0", "1 1_select 1 " + At(20, 30)));
    EXPECT_FALSE(box->OnChildEvent(Framework::UI::IControl::kButton, "1_select", 1, 0));
}

// Writes the events as the event list does; at the first event that begins with the trigger it
// runs the action and takes the event.
class ActingHandler final : public Framework::UI::IUIHandler {
public:
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override
    {
        const std::string line = Util::Format("%d %s %d %d", type, name.c_str(), subtype, parameter);
        lines.push_back(line);
        if (!action || line.rfind(trigger, 0) != 0)
            return false;
        const std::function<void()> run = std::move(action);
        action = nullptr;
        run();
        return true;
    }

    std::string trigger;
    std::function<void()> action;
    std::vector<std::string> lines;
};

struct DestroyCase {
    const char* name;
    std::vector<std::string> layout;
    std::string trigger;
    std::function<void()> act; // what the user does
};

// Each handler destroys the window, and with it the raising control, at the event; the control
// must touch nothing of itself after its raise (ASan reports any use of the freed window).
TEST_F(ControlsTogetherTest, AHandlerMayDestroyTheWindowAtAControlsEvent)
{
    const auto focusAndKey = [this](std::string name, std::uint32_t key) {
        return [this, name, key] {
            Mouse(name, 1, 20, 20); // the press moves the focus
            CKeyDownMsg down(key);
            Send(down);
        };
    };
    const auto focusAndChar = [this](std::string name, std::uint32_t code) {
        return [this, name, code] {
            Mouse(name, 1, 20, 20);
            CCharMsg typed(code);
            Send(typed);
        };
    };
    const auto click = [this](std::string name, std::int32_t x, std::int32_t y) {
        return [this, name, x, y] {
            Mouse(name, 1, x, y);
            if (window != nullptr) // the press may have destroyed it
                Drop(name, true, PressRecord::kLeft, Pointer(x, y));
        };
    };
    const auto drag = [this](std::string name, std::int32_t fromX, std::int32_t fromY, std::int32_t toX,
                             std::int32_t toY) {
        return [this, name, fromX, fromY, toX, toY] {
            Mouse(name, 1, fromX, fromY);
            Drop(name, false, PressRecord::kLeft, Pointer(fromX, fromY, fromX, fromY));
            if (window != nullptr)
                Drop(name, false, PressRecord::kLeft, Pointer(toX, toY, fromX, fromY));
        };
    };
    const auto wheel = [this] {
        ControlNamed<TextBox>("t")->SetText("0\\1\\2\\3\\4\\5\\6\\7\\8\\9\\10\\11", false);
        MouseRecord mouse = Pointer(20, 20);
        mouse.pickId = Id("t");
        CMouseWheelMsg turn(-120, mouse);
        Send(turn);
    };
    const auto choose = [this] {
        ControlNamed<TextBox>("t")->SetText("question@yes=1", true);
        Mouse("1_select", 1, 20, 30);
        Drop("1_select", true, PressRecord::kLeft, Pointer(20, 30));
    };
    const auto holdRepeat = [this] {
        Tick(1000);
        Mouse("s_downbtn", 1, 110, 240);
        Tick(1300);
    };
    const std::vector<std::string> editWindow = {"<window> name w rect 0 0 400 400",
                                                 "<edit> id e rect 10 10 98 20 </edit> </window>"};
    const std::vector<std::string> slideWindow = {
        "<window> name w rect 0 0 400 400", "<slidebar> id sl rect 10 300 200 20 min 0 max 100 minmaxpos 0 180",
        "<panel> id sl_bar rect 0 0 20 20 moveable true </panel>", "</slidebar> </window>"};
    const std::vector<std::string> fixedPanelWindow = {"<window> name w rect 0 0 400 400",
                                                       "<panel> id p rect 20 30 100 50 </panel> </window>"};

    const DestroyCase cases[] = {
        {"the edit's Enter", editWindow, "2 e 4 0", focusAndKey("e", 13)},
        {"the edit's quote on an empty text", editWindow, "2 e 12 0", focusAndChar("e", '"')},
        {"the text box's Enter", TextBoxWindow("inputmode true"), "6 t 4 0", focusAndKey("t", 13)},
        {"the text box's quote", TextBoxWindow("inputmode true"), "6 t 12 0", focusAndChar("t", '"')},
        {"the scroll bar's step at an arrow's press", ScrollWindow(), "4 s 6 3", click("s_downbtn", 110, 240)},
        {"the scroll bar's step at an arrow's click", ScrollWindow(), "4 s 6 6", click("s_downbtn", 110, 240)},
        {"the scroll bar's step at a held arrow's repeat", ScrollWindow("type 1"), "4 s 6 6", holdRepeat},
        {"the scroll bar's step at a drag of its bar", ScrollWindow(), "4 s 6", drag("s_bar", 110, 75, 110, 200)},
        {"the text box's scroll bar at a wheel turn", TextBoxWindow(), "4 t_scroll 6", wheel},
        {"a choice button's click", TextBoxWindow(), "1 1_select 1", choose},
        {"the slide bar's drag", slideWindow, "19 sl 7 0", drag("sl_bar", 15, 305, 100, 305)},
        {"a fixed panel's drop", fixedPanelWindow, "0 p 10 0", click("p", 30, 40)},
    };
    for (const DestroyCase& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_NE(Build(test.layout), nullptr);
        ActingHandler handler;
        handler.trigger = test.trigger;
        handler.action = [this] {
            Framework::UI::IWindow::IFactory::ms_pInstance->DestroyWindow(window);
            window = nullptr;
        };
        window->SetHandler(&handler);
        test.act();
        EXPECT_EQ(window, nullptr) << "the trigger never came; events: " << testing::PrintToString(handler.lines);
        if (window != nullptr)
            window->SetHandler(&events);
    }
}

TEST_F(ControlsTogetherTest, AChoiceHandlerMayReplaceTheTextAndWithItTheClickedButton)
{
    ASSERT_NE(Build(TextBoxWindow()), nullptr);
    auto* box = ControlNamed<TextBox>("t");
    box->SetText("question@yes=1@no=2", true);
    ActingHandler handler;
    handler.trigger = "1 1_select 1";
    handler.action = [box] { box->SetText("next page@fine=7", true); };
    window->SetHandler(&handler);
    Mouse("1_select", 1, 20, 30);
    Drop("1_select", true, PressRecord::kLeft, Pointer(20, 30));
    EXPECT_EQ(window->FindByName("1_select"), nullptr);
    EXPECT_EQ(Text("7_select").text, "fine");
    window->SetHandler(&events);
}

} // namespace
