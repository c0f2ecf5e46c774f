// The tool library's stepping, scrolling and choosing controls: the spin, the vertical scroll bar
// and its drag panel; the button; the combo box and the slide bar; the tab control and the pop-up
// menu. They are driven through the manager as the stage's mouse drives them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect_recorders.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/dollstage/message/papermsg.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/button.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/combobox.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/paneldrag.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/popupmenu.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/scrollbar.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/slidebar.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/spin.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/tabctrl.h"
#include "uitool_fixture.h"

namespace {

// Keeps every event that reaches the window as "name:argument1:argument2".
class RecordingWindow final : public CUIWindow {
public:
    // Records first and then hands the event to the base class, whose answer is returned, so
    // recording does not change whether an event counts as taken.
    bool OnControlEvent(const ControlEvent& event) override
    {
        events.push_back(event.name + ":" + std::to_string(event.argument1) + ":" + std::to_string(event.argument2));
        return CUIWindow::OnControlEvent(event);
    }
    std::vector<std::string> events;
};

// Input goes in through the manager and results are read from two places: the control's own state,
// and the messages last posted for its paper. What reaches the window is checked through the
// recording window's events.
class CompoundControlTest : public ToolUITest {
protected:
    // A shown recording window "rec" of the script (each in a file of its own, as loaded scripts
    // are kept by name).
    RecordingWindow* AddRecording(const std::string& script)
    {
        const std::string file = "rec" + std::to_string(scripts++);
        data->Write("ui/test/" + file + ".txt", "window_visible true\n" + script);
        auto* window = new RecordingWindow();
        window->SetName("rec");
        window->SetScriptFile("UI\\Test\\" + file + ".txt");
        // The name and the script path are set before the manager gets the window. The script's
        // controls exist once this returns, since tests look them up at once. The window is handed
        // over here and not deleted by the test.
        manager->AddWindow(window, "rec");
        return window;
    }
    int scripts = 0;
    // A control of the kind made by the window and added to it, shown and enabled.
    template <typename Control>
    Control* Make(CUIWindow* window, std::int32_t kind, const std::string& name)
    {
        // Creating a control does not add it to the window; the factory test deletes what it
        // creates for that reason. AddControl hands it over, after which the window's
        // DeleteControl is the way to remove it.
        CUIControl* control = window->CreateControl(kind, name);
        EXPECT_NE(control, nullptr);
        window->AddControl(control);
        control->SetEnabled(true);
        control->SetVisible(true);
        // The cast is unchecked, so the kind passed in must be the one that makes a Control.
        return static_cast<Control*>(control);
    }
    // A left drag step by (dx, dy) of a press begun on the control, the cursor over the paper
    // given (none for -1).
    bool Step(const CUIControl* control, std::int32_t dx, std::int32_t dy, bool dropped, std::int32_t over)
    {
        return Drag(control, 0, 0, dx, dy, dropped, over);
    }
    // A plain left click: the press, then the drop over the control.
    void Click(const CUIControl* control)
    {
        // The drop names the control's own id as the paper under the cursor. With -1 instead it
        // would be a release elsewhere, which a button answers by going back to state 0 without an
        // event.
        Mouse(control, 1);
        Step(control, 0, 0, true, control->GetId());
    }
    bool Tick(std::uint32_t gameTime)
    {
        CTimeMsg tick(10, gameTime, gameTime);
        return manager->OnMessage(&tick);
    }
    bool Shown(const CUIControl* control) const
    {
        // Reads the last visibility message posted for the control, not a flag of the control.
        // Without such a message the control counts as not shown.
        const CPaperVisibleMsg* visible = Last<CPaperVisibleMsg>(control);
        return visible != nullptr && visible->m_byVisible != 0;
    }
    // A 15 x 160 scroll bar "bar" of the window, built and set up from the page state.
    CUIVScrollBar* MakeBar(CUIWindow* window, const CUIPageState& page)
    {
        auto* bar = Make<CUIVScrollBar>(window, CK_VSCROLLBAR, "bar");
        // Size and colour are set before building, and the page state comes last because it sizes
        // and shows the parts that the build has made. The images go in the order up button, down
        // button, thumb, background.
        bar->SetDrawSize({15, 160});
        bar->SetBackColor(0xFF102030);
        bar->BuildScrollBar({Image("up.dds", 15, 15), Image("down.dds", 15, 15), Image("bar.dds", 15, 30), Image("back.dds", 15, 40)});
        bar->UpdateScrollBar(page);
        return bar;
    }
    static CUICtrlImageInfo Image(const char* texture, std::int32_t width, std::int32_t height)
    {
        CUICtrlImageInfo image;
        image.texture = texture;
        image.width = width;
        image.height = height;
        return image;
    }
};

TEST_F(CompoundControlTest, TheFactoryMakesEachSteppingScrollingAndChoosingKind)
{
    CUIWindow* window = Add("w", "");
    for (std::int32_t kind : {CK_BUTTON, CK_VSCROLLBAR, CK_SLIDEBAR, CK_COMBOBOX, CK_POPUPMENU, CK_TABCTRL, CK_SPIN,
                              CK_COMBO_ITEMPANEL, CK_TAB_BUTTON, CK_PANEL_DRAG}) {
        SCOPED_TRACE(kind);
        CUIControl* control = window->CreateControl(kind, "x");
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetKind(), kind);
        EXPECT_EQ(control->GetOwnerWindow(), window);
        // The control was created but not added to the window, so the test still owns it and has
        // to free it.
        delete control;
    }
    EXPECT_EQ(window->CreateControl(13, "x"), nullptr) << "the kind the tab script key once asked for makes none";
}

// --- Spin, vertical scroll bar and drag panel ---

using ScrollBarTest = CompoundControlTest;

TEST_F(ScrollBarTest, TheThumbAndTrackFollowThePageState)
{
    // The range is the line count less the page lines. The expected thumb heights fit lineHeight *
    // (pageLines - range) - 25: for 12 lines, 16 * 8 - 25 = 103. Where that turns negative, as
    // with 40 lines or a line height of 2, one line height is expected instead. The track end fits
    // page height - thumb - 10: 160 - 103 - 10 = 47, and 20 - 2 - 10 = 8 in the last case.
    const struct {
        CUIPageState page;
        std::int32_t thumb, trackEnd, range;
    } cases[] = {
        {{true, 12, 10, 16}, 103, 47, 2},
        {{true, 40, 10, 16}, 16, 134, 30},
        {{true, 11, 10, 16}, 16 * 9 - 25, 160 - 119 - 10, 1},
        {{true, 12, 10, 2}, 2, 8, 2}, // a track end short of the track start
    };
    RecordingWindow* window = AddRecording("");
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.page.lineCount);
        CUIVScrollBar* bar = MakeBar(window, entry.page);
        auto* thumb = static_cast<CUIPanelDrag*>(Control(window, "bar_vbar"));
        EXPECT_EQ(thumb->GetDrawSize(), (std::pair{15, entry.thumb}));
        EXPECT_EQ(thumb->GetTrackEnd(), entry.trackEnd);
        EXPECT_EQ(thumb->GetRange(), entry.range);
        // The thumb starts at 15, directly below the 15 high up button, even in the last case,
        // where the track ends at 8.
        EXPECT_EQ(thumb->GetDrawPoint(), (std::pair{0, 15}));
        EXPECT_EQ(thumb->GetMoveType(), CUIPanelDrag::kVertical);
        CUIControl* back = Control(window, "bar_bg");
        EXPECT_EQ(back->GetDrawSize(), (std::pair{15, entry.page.lineHeight * entry.page.pageLines}));
        EXPECT_EQ(back->GetColorInfo().argb, 0xFF102030u);
        EXPECT_EQ(Control(window, "bar_downbutton")->GetParentControl(), back);
        // The button's place comes from the bar's own height of 160, so it stays at 145 even in
        // the last case, where the background is only 20 high.
        EXPECT_EQ(PaperAt(Control(window, "bar_downbutton")).second, 160 - 15) << "the down button sits at the bottom";
        for (const char* part : {"bar_bg", "bar_upbutton", "bar_downbutton", "bar_vbar"})
            EXPECT_TRUE(Shown(Control(window, part))) << part;
        bar->UpdateScrollBar({false, 5, 10, 16});
        for (const char* part : {"bar_bg", "bar_upbutton", "bar_downbutton", "bar_vbar"})
            EXPECT_FALSE(Shown(Control(window, part))) << part;
        // The bar is deleted so that the next pass can make parts with the same names and the
        // lookups find the new ones.
        window->DeleteControl(bar->GetId());
    }
}

TEST_F(ScrollBarTest, AHeldButtonStepsAboutEvery100msAndAClickOnceAtTheNextTick)
{
    RecordingWindow* window = AddRecording("");
    CUIVScrollBar* bar = MakeBar(window, {true, 30, 10, 16});
    CUIControl* up = Control(window, "bar_upbutton");
    EXPECT_TRUE(Mouse(up, 1));
    EXPECT_TRUE(bar->IsFocused());
    EXPECT_EQ(up->GetImageInfo().state, 2);
    EXPECT_TRUE(window->events.empty()) << "the bar answers its own buttons";

    // The first tick after the press raises no step; the second, 16 ms later, raises the one a
    // short click is due. Later steps have to wait for the repeat time.
    EXPECT_FALSE(Tick(1000));
    EXPECT_FALSE(Tick(1016));
    EXPECT_EQ(window->events, (std::vector<std::string>{"bar:0:1"})) << "a click steps once at the next tick";
    window->events.clear();
    // These are 63 ticks over about a second. A wait of 100 ms can end only on a tick, so at 16 ms
    // a step takes about 7 ticks, or 112 ms, which gives around 9 steps. The bounds leave room for
    // that rounding.
    for (std::uint32_t t = 1032; t <= 2032; t += 16)
        Tick(t);
    EXPECT_GE(window->events.size(), 7u);
    EXPECT_LE(window->events.size(), 10u);
    for (const std::string& event : window->events)
        EXPECT_EQ(event, "bar:0:1");

    window->events.clear();
    Step(up, 0, 0, true, -1); // released elsewhere: the button shows 0 again
    for (std::uint32_t t = 3000; t <= 3500; t += 16)
        Tick(t);
    EXPECT_TRUE(window->events.empty());

    // The clock wraps between two ticks: the time held is still measured.
    Mouse(Control(window, "bar_downbutton"), 1);
    // The press of the down button has its first tick here and its single step at the next one,
    // which is cleared away below.
    Tick(0xFFFFFF00u);
    Tick(0xFFFFFF10u);
    window->events.clear();
    Tick(0xFFFFFF20u);
    // From 0xFFFFFF20 to 0x00000010 unsigned subtraction gives 240 ms. A signed or plain
    // greater-than comparison would see time running backwards and hold the step back. One step is
    // due, not one for each 100 ms missed.
    Tick(0x00000010u);
    EXPECT_EQ(window->events, (std::vector<std::string>{"bar:1:1"}));
}

TEST_F(ScrollBarTest, TheThumbStaysInItsTrackWithItsRatioFrom0To1)
{
    RecordingWindow* window = AddRecording("");
    CUIVScrollBar* bar = MakeBar(window, {true, 12, 10, 16});
    auto* thumb = static_cast<CUIPanelDrag*>(Control(window, "bar_vbar"));
    // The steps add up, each starting where the last one ended. The track runs from 15 to 47, a
    // span of 32: -50 is held at 15, 16 more gives 31 and 16 / 32 = 0.5, 500 is held at 47, and 8
    // back gives 39 and 24 / 32 = 0.75.
    const struct {
        std::int32_t dy;
        std::int32_t y;
        float ratio;
    } steps[] = {{-50, 15, 0.0f}, {16, 31, 0.5f}, {500, 47, 1.0f}, {-8, 39, 0.75f}};
    for (const auto& step : steps) {
        EXPECT_TRUE(Step(thumb, 0, step.dy, false, -1));
        EXPECT_EQ(thumb->GetDrawPoint(), (std::pair{0, step.y})) << step.dy;
        EXPECT_FLOAT_EQ(thumb->GetRatio(), step.ratio);
    }
    // A move raises an event even when the thumb is held at an end of its track, hence four events
    // for four steps. The drop below raises a different one and is not reported as taken.
    EXPECT_EQ(window->events, (std::vector<std::string>(4, "bar_vbar:2:0")));
    window->events.clear();
    EXPECT_FALSE(Step(thumb, 0, 0, true, -1));
    EXPECT_EQ(window->events, (std::vector<std::string>{"bar_vbar:1:0"}));

    // With a range of 2, position 1 is half of the 32 span: 15 + 16 = 31.
    thumb->SetScrollPosition(1);
    EXPECT_EQ(thumb->GetDrawPoint(), (std::pair{0, 31}));
    EXPECT_FLOAT_EQ(thumb->MoveBy(-100), 0.0f);
    EXPECT_FLOAT_EQ(thumb->MoveBy(100), 1.0f);

    // A range of 0 and a track without span divide by nothing: the thumb stays, the ratio reads 0.
    bar->UpdateScrollBar({true, 10, 10, 2});
    // Ten lines on a page of ten leave a range of 0, and the page height of 20 puts the track end
    // before its start at 15. Both divisors are therefore unusable at once.
    thumb->SetScrollPosition(3);
    EXPECT_EQ(thumb->GetDrawPoint(), (std::pair{0, 15}));
    EXPECT_FLOAT_EQ(thumb->MoveBy(40), 0.0f);
    // The drag is still taken although the thumb cannot move, so it does not fall through to
    // whatever lies behind.
    EXPECT_TRUE(Step(thumb, 0, 40, false, -1));
    EXPECT_FLOAT_EQ(thumb->GetRatio(), 0.0f);
    EXPECT_EQ(thumb->GetDrawPoint(), (std::pair{0, 15}));
}

TEST_F(ScrollBarTest, SpinButtonsLieOneBelowTheOtherAndRaiseTheSpinsEvents)
{
    RecordingWindow* window = AddRecording("");
    auto* spin = Make<CUISpin>(window, CK_SPIN, "spin");
    spin->BuildSpin({30, 0, 10, 12, 3, 2, Image("up.dds", 10, 12), Image("down.dds", 10, 12)});
    spin->Apply();
    CUIControl* up = Control(window, "spin_upbutton");
    CUIControl* down = Control(window, "spin_downbutton");
    // The down button lies one button height below the up button: 1 + 12 = 13, at the same x.
    EXPECT_EQ(up->GetDrawPoint(), (std::pair{30, 1}));
    EXPECT_EQ(down->GetDrawPoint(), (std::pair{30, 13}));
    EXPECT_EQ(down->GetDrawSize(), (std::pair{10, 12}));
    EXPECT_EQ(down->GetImageInfo().divisionKind, 3);
    EXPECT_TRUE(Shown(up));
    // The spin's own paper is taken out of hit testing while its buttons stay pressable.
    EXPECT_EQ(Last<CPaperIntersectableMsg>(spin)->m_byIntersectable, 0);
    Mouse(up, 1);
    Mouse(down, 1);
    // The window sees the spin's name with 0 for up and 1 for down. The buttons' own events stop
    // at the spin, so no "spin_upbutton" entry appears.
    EXPECT_EQ(window->events, (std::vector<std::string>{"spin:0:0", "spin:1:0"}));
}

// --- Button ---

using ButtonTest = CompoundControlTest;

TEST_F(ButtonTest, PressReleaseEnterAndLeaveFollowTheOfferedStatesAndTheStyle)
{
    RecordingEventEffect effects;
    const std::vector<std::uint32_t> click{15, 0, 2, 0, 0};
    // An o at place n of the flags offers image state n. "plain" has no state 2, so its press
    // changes nothing, raises nothing and makes no sound, yet its release still raises an event
    // and shows state 1. A check button that is on goes to 1 when pressed; a radio button that is
    // on stays at 2 and raises nothing on release.
    const struct {
        const char* name;
        const char* flags;
        std::uint32_t style;
        std::int32_t state; // before
        std::vector<std::string> pressEvents;
        std::int32_t pressState;
        bool sound;
        std::vector<std::string> releaseEvents; // the drop over the button
        std::int32_t releaseState;
    } cases[] = {
        {"push", "oooo", 0, 0, {"push:0:0"}, 2, true, {"push:1:0"}, 1},
        {"plain", "oo--", 0, 0, {}, 0, false, {"plain:1:0"}, 1},
        {"check", "oooo", CUIButton::kCheckStyle, 2, {"check:0:0"}, 1, false, {"check:1:0"}, 1},
        {"radio", "oooo", CUIButton::kRadioStyle, 2, {"radio:0:0"}, 2, true, {}, 2},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        RecordingWindow* window = AddRecording(std::string("create_control button ") + entry.name + "\n{\ncontrol_image " +
                                               entry.flags + " b.dds 0 0 20 10\ncontrol_visible true\ncontrol_enable true\n}\n");
        auto* button = static_cast<CUIButton*>(Control(window, entry.name));
        // Style and starting state are set after the script has built the button, and the recorded
        // effects are cleared after that, so that only the press can account for a sound.
        button->AddStyle(entry.style);
        button->SetImageState(entry.state);
        effects.calls.clear();
        EXPECT_TRUE(Mouse(button, 1));
        EXPECT_EQ(window->events, entry.pressEvents);
        EXPECT_EQ(button->GetImageInfo().state, entry.pressState);
        const std::vector<EffectCall> sounds = entry.sound ? std::vector<EffectCall>{{"FireEvent", click}} : std::vector<EffectCall>{};
        EXPECT_EQ(effects.calls, sounds);
        window->events.clear();
        EXPECT_TRUE(Step(button, 0, 0, true, button->GetId()));
        EXPECT_EQ(window->events, entry.releaseEvents);
        EXPECT_EQ(button->GetImageInfo().state, entry.releaseState);
        // The next case adds a window under the same name, so this one has to go first.
        manager->RemoveWindow("rec");
    }
}

TEST_F(ButtonTest, AReleaseElsewhereReturnsTo0AndTheCursorHoversUnlessChecked)
{
    RecordingWindow* window = AddRecording("create_control button b\n{\ncontrol_image oooo b.dds 0 0 20 10\n"
                                           "control_visible true\ncontrol_enable true\n}\n");
    CUIControl* button = Control(window, "b");
    Mouse(button, 1);
    // The press has raised an event of its own. Clearing it here lets the empty list below show
    // that neither the drag nor the release elsewhere raises one.
    window->events.clear();
    EXPECT_FALSE(Step(button, 5, 5, false, -1));
    EXPECT_FALSE(Step(button, 5, 5, true, -1));
    EXPECT_EQ(button->GetImageInfo().state, 0);
    EXPECT_TRUE(window->events.empty());

    // Unlike the drag before it, hovering is taken and raises events: 2 on entering and 3 on
    // leaving, while the image goes to state 1 and back to 0.
    EXPECT_TRUE(Mouse(button, CMouseEventMsg::kEnter));
    EXPECT_EQ(button->GetImageInfo().state, 1);
    EXPECT_TRUE(Mouse(button, CMouseEventMsg::kLeave));
    EXPECT_EQ(button->GetImageInfo().state, 0);
    EXPECT_EQ(window->events, (std::vector<std::string>{"b:2:0", "b:3:0"}));

    button->AddStyle(CUIButton::kRadioStyle);
    // State 2 is what makes a radio button count as checked. Without it the two cursor messages
    // below would change the image as they did above.
    button->SetImageState(2);
    window->events.clear();
    Mouse(button, CMouseEventMsg::kEnter);
    Mouse(button, CMouseEventMsg::kLeave);
    EXPECT_EQ(button->GetImageInfo().state, 2) << "a checked button ignores the cursor";
    EXPECT_TRUE(window->events.empty());

    button->SetEnabled(false);
    EXPECT_FALSE(Mouse(button, 1)) << "a disabled button takes nothing";
}

TEST_F(ButtonTest, TheRadioVisitorSwitchesOffTheOtherButtonsOfTheGroup)
{
    std::string script;
    for (const char* name : {"r1", "r2", "r3", "x"}) {
        // The three r buttons share group 4 and x is in group 5, so x shows that the visitor stays
        // within its group.
        script += std::string("create_control button ") + name + "\n{\ncontrol_image oooo b.dds 0 0 20 10\ncontrol_group " +
                  (name[0] == 'r' ? "4" : "5") + "\n}\n";
    }
    RecordingWindow* window = AddRecording(script);
    // All four start switched on, so a 0 found afterwards must come from the visitor.
    for (const char* name : {"r1", "r2", "r3", "x"})
        Control(window, name)->SetImageState(2);
    // The arguments are the group and the name of the button to keep. r3 is switched off although
    // it comes after r2, so the visit must not end at the kept button.
    CRadioGroupImageStateVisitor visitor(4, "r2");
    EXPECT_FALSE(window->VisitControls(visitor));
    std::vector<std::int32_t> states;
    for (const char* name : {"r1", "r2", "r3", "x"})
        states.push_back(Control(window, name)->GetImageInfo().state);
    EXPECT_EQ(states, (std::vector<std::int32_t>{0, 2, 0, 2}));
}

// --- Combo box and slide bar ---

using ChoiceTest = CompoundControlTest;

TEST_F(ChoiceTest, TheComboShowsARowPerItemAndHidesAfterAChoice)
{
    RecordingWindow* window = AddRecording("create_control combobox c\n{\ncontrol_drawsize 100 0\n"
                                           "ccombobox_edge 2 3 4 5\nccombobox_size 5\nccombobox_lineheight 10\n"
                                           "ccombobox_color select 255 0 0\ncontrol_textcolor 1 2 3\n"
                                           "control_enable true\ncontrol_build\n}\n");
    auto* combo = static_cast<CUIComboBox*>(Control(window, "c"));
    EXPECT_EQ(combo->GetInfo().layerDelta, 1000);
    // The edges are left 2, top 3, right 4 and bottom 5. The height is the top and bottom edges
    // plus five rows of 10, and a row is 100 - 2 - 4 = 94 wide.
    EXPECT_EQ(combo->GetDrawSize(), (std::pair{100, 3 + 5 + 50}));
    EXPECT_FALSE(Shown(combo)) << "the list is hidden until asked for";
    CUIControl* row4 = Control(window, "c_select_area04");
    EXPECT_EQ(row4->GetDrawPoint(), (std::pair{2, 42}));
    EXPECT_EQ(row4->GetDrawSize(), (std::pair{94, 10}));
    EXPECT_EQ(row4->GetTextInfo().color, 0xFF010203u);

    // Setting the items is followed by a rebuild, which fits the rows to them: three rows are
    // left, numbered 00 to 02, and the height falls from 58 to 38.
    combo->SetComboItems({"a", "b", "c"});
    combo->RebuildCombo();
    EXPECT_EQ(window->FindControlByName("c_select_area03"), nullptr);
    EXPECT_EQ(combo->GetDrawSize(), (std::pair{100, 3 + 5 + 30}));
    CUIControl* row1 = Control(window, "c_select_area01");
    EXPECT_EQ(row1->GetTextInfo().text, "b");
    EXPECT_EQ(row1->GetTextInfo().y, 3);
    EXPECT_EQ(combo->GetComboItemText(2), "c");
    // An index past the last item or below 0 gives an empty text instead of reading outside the
    // list.
    EXPECT_EQ(combo->GetComboItemText(3), "");
    EXPECT_EQ(combo->GetComboItemText(-1), "");

    combo->SetVisible(true);
    EXPECT_TRUE(Shown(combo));
    EXPECT_TRUE(Shown(row1));
    // The row is coloured on entering, here with the script's select colour 255 0 0 at full alpha,
    // but the message is not reported as taken. Leaving switches the colour off through m_byUse
    // instead of posting another colour.
    EXPECT_FALSE(Mouse(row1, CMouseEventMsg::kEnter));
    EXPECT_EQ(Last<CPaperColorMsg>(row1)->m_dwColor, 0xFFFF0000u);
    EXPECT_FALSE(Mouse(row1, CMouseEventMsg::kLeave));
    EXPECT_EQ(Last<CPaperColorMsg>(row1)->m_byUse, 0);
    // The drop over the row makes the choice. Hiding the list must hide its rows with it, as
    // showing it above showed them.
    EXPECT_TRUE(Step(row1, 0, 0, true, row1->GetId()));
    EXPECT_FALSE(Shown(combo));
    EXPECT_FALSE(Shown(row1));
    EXPECT_EQ(window->events, (std::vector<std::string>{"c_select_area01:0:1", "c:0:1"})) << "the row under the cursor, then the choice";
}

TEST_F(ChoiceTest, ARowCountAbove256IsRefused)
{
    // Only the first size is accepted. The one far too large, the negative one and the one without
    // a number each leave the 3 in place, so the build makes three rows.
    RecordingWindow* window = AddRecording("create_control combobox c\n{\nccombobox_size 3\nccombobox_size 100000\n"
                                           "ccombobox_size -1\nccombobox_size\nccombobox_lineheight 10\ncontrol_build\n}\n");
    auto* combo = static_cast<CUIComboBox*>(Control(window, "c"));
    EXPECT_EQ(combo->GetRows(), 3);
    EXPECT_EQ(combo->GetChildren().size(), 3u);
}

TEST_F(ChoiceTest, TheSlideBarTurnsTheThumbsPlaceIntoItsValue)
{
    RecordingEventEffect effects;
    RecordingWindow* window = AddRecording("create_control slidebar s\n{\ncontrol_drawsize 220 20\n"
                                           "cslidebar_type horizontal\ncslidebar_length 100\ncslidebar_value 7\n"
                                           "cslidebar_minvalue 0.5\naddcontrol_image btn knob.dds 0 0 20 20\n"
                                           "addcontrol_check x pressed.dds 20 0 20 20\naddcontrol_drawsize 20 20\n"
                                           "addcontrol_drawpoint 0 0\naddcontrol_drawdiv horizontal 4\n"
                                           "control_visible true\ncontrol_enable true\n}\n");
    auto* slide = static_cast<CUISlideBar*>(Control(window, "s"));
    EXPECT_EQ(slide->GetBarType(), 1);
    CUIControl* thumb = Control(window, "s_btn");
    EXPECT_EQ(thumb->GetImageInfo().divisionKind, 1);
    EXPECT_EQ(thumb->GetImageInfo().texture, "knob.dds");

    // The thumb can travel 220 - 20 = 200 for a length of 100. At 100 the value is 100 / 200 * 100
    // = 50, plus the minimum of 0.5; GetSlideValue reads it as the whole number 50. The 30 down is
    // dropped because the bar is horizontal.
    EXPECT_TRUE(Step(thumb, 100, 30, false, -1));
    EXPECT_EQ(thumb->GetDrawPoint(), (std::pair{100, 0}));
    EXPECT_FLOAT_EQ(slide->GetValue(), 50.5f);
    EXPECT_EQ(slide->GetSlideValue(), 50);
    // The image given by addcontrol_check is shown while the thumb is dragged; the drop puts the
    // first one back.
    EXPECT_EQ(thumb->GetImageInfo().texture, "pressed.dds");
    EXPECT_TRUE(Step(thumb, 500, 0, false, -1));
    EXPECT_EQ(thumb->GetDrawPoint(), (std::pair{200, 0})) << "the thumb stops at the slider's end";
    EXPECT_EQ(slide->GetSlideValue(), 100);
    Step(thumb, 0, 0, true, -1);
    EXPECT_EQ(thumb->GetImageInfo().texture, "knob.dds");
    // The second argument of a move is the 7 from cslidebar_value, not the place of the thumb, so
    // a receiver has to ask the bar for its value.
    EXPECT_EQ(window->events, (std::vector<std::string>{"s:0:7", "s:0:7", "s:1:0"}));

    slide->SetSlideValue(150);
    EXPECT_EQ(thumb->GetDrawPoint(), (std::pair{200, 0})) << "a value above the length leaves the thumb";
    // This is the reverse of the drag: 25 / 100 * 200 = 50.
    slide->SetSlideValue(25);
    EXPECT_EQ(thumb->GetDrawPoint(), (std::pair{50, 0}));
    EXPECT_EQ(slide->GetSlideValue(), 25);
}

TEST_F(ChoiceTest, ASlideBarWithoutSpanOrLengthNeverDivides)
{
    // The thumb is as wide as the bar, so its travel is 0, and the length is 0 as well. Dragging
    // would divide by the travel and setting a value by the length; both must leave the thumb at
    // 0.
    RecordingWindow* window = AddRecording("create_control slidebar s\n{\ncontrol_drawsize 20 20\ncslidebar_length 0\n"
                                           "addcontrol_image btn knob.dds 0 0 20 20\ncontrol_visible true\ncontrol_enable true\n}\n");
    auto* slide = static_cast<CUISlideBar*>(Control(window, "s"));
    CUIControl* thumb = Control(window, "s_btn");
    EXPECT_TRUE(Step(thumb, 40, 0, false, -1));
    EXPECT_EQ(thumb->GetDrawPoint(), (std::pair{0, 0}));
    EXPECT_EQ(slide->GetSlideValue(), 0);
    slide->SetSlideValue(0);
    EXPECT_EQ(thumb->GetDrawPoint(), (std::pair{0, 0}));
}

// --- Tab control and pop-up menu ---

using TabTest = CompoundControlTest;

TEST_F(TabTest, TabsLieSideBySideAndAPressShowsOnlyItsPanel)
{
    RecordingWindow* window = AddRecording("create_control tabctrl t\n{\ncontrol_drawsize 300 200\nctab_tabstartwidth 10\n"
                                           "ctab_addexbutton 60 0 0 50 20\nctab_addexbutton 60 0 20 50 20\n"
                                           "ctab_addexbutton 80 0 40 70 20\ncreate_tabcontrol inner 1\ncreate_tabcontrol loose 9\n"
                                           "control_visible true\ncontrol_enable true\n}\n");
    auto* tabs = static_cast<CUITabCtrl*>(Control(window, "t"));
    ASSERT_EQ(tabs->GetTabs().size(), 3u);
    // Buttons and panels share one running number: the tab at index i has button 2i and panel 2i +
    // 1.
    const char* buttons[] = {"t_tabbutton_0", "t_tabbutton_2", "t_tabbutton_4"};
    const char* panels[] = {"t_tabpanel_1", "t_tabpanel_3", "t_tabpanel_5"};
    // A tab starts where the widths before it end: 10 from the start width, then 10 + 60 = 70 and
    // 70 + 60 = 130. The 80 of the last tab would matter only to a fourth.
    const std::int32_t xs[] = {10, 70, 130};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Control(window, buttons[i])->GetDrawPoint(), (std::pair{xs[i], -18}));
        EXPECT_EQ(Control(window, panels[i])->GetDrawSize(), (std::pair{300, 200}));
        EXPECT_EQ(Shown(Control(window, panels[i])), i == 0);
    }
    // The 1 after the name is the index of the tab, which is the second one and so has panel 3.
    // The inner control is 2 smaller than its panel in both directions.
    EXPECT_EQ(Control(window, "inner")->GetParentControl(), Control(window, "t_tabpanel_3"));
    EXPECT_EQ(Control(window, "inner")->GetDrawSize(), (std::pair{298, 198}));
    EXPECT_EQ(Control(window, "loose")->GetParentControl(), tabs) << "an index without a tab puts it on the control";

    EXPECT_TRUE(Mouse(Control(window, buttons[2]), 1));
    EXPECT_EQ(window->events, (std::vector<std::string>{"t:0:2"}));
    EXPECT_EQ(tabs->GetCurrent(), 2);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Shown(Control(window, panels[i])), i == 2) << panels[i];
        // The current tab's button is put a layer above and the others a layer below, so the order
        // has to change together with the panel.
        EXPECT_EQ(Control(window, buttons[i])->GetLayerDelta(), i == 2 ? 1 : -1);
    }

    // An index whose button has another name changes nothing and the tab control raises nothing.
    window->events.clear();
    // The event is handed in directly with the name of button 0 but index 1, whose button is
    // "t_tabbutton_2". Because name and index disagree, the current tab stays, and the event goes
    // on to the window under the button's own name.
    tabs->OnChildEvent({CK_TAB_BUTTON, buttons[0], 0, 1});
    EXPECT_EQ(tabs->GetCurrent(), 2);
    EXPECT_FALSE(Shown(Control(window, panels[1])));
    EXPECT_EQ(window->events, (std::vector<std::string>{std::string(buttons[0]) + ":0:1"}));
}

TEST_F(TabTest, TheToggleShowsTheFrameOfItsSideAndHover)
{
    RecordingWindow* window = AddRecording("create_control tabctrl t\n{\nctab_addtabbutton f.dds 0 0 40 10 5 5\n"
                                           "ctab_checkleft 0 0 40 10\nctab_checkright 40 0 40 10\n"
                                           "control_visible true\ncontrol_enable true\n}\n");
    const char* frames[] = {"left_0", "left_1", "left_2", "right_0", "right_1", "right_2"};
    for (std::int32_t i = 0; i < 6; ++i) {
        CUIControl* frame = Control(window, frames[i]);
        // The six frames lie below each other in the texture, each 10 high: left 0 to 2 at 0, 10
        // and 20, right 0 to 2 at 30, 40 and 50.
        EXPECT_EQ(frame->GetImageInfo().top, i * 10);
        EXPECT_EQ(frame->GetImageDirection(), 1);
        EXPECT_FALSE(Shown(frame));
    }
    // Joins the names of all the frames shown, so two frames left on together would also fail a
    // comparison, and an empty text means that none is shown.
    const auto shownFrame = [&] {
        std::string shown;
        for (const char* frame : frames)
            shown += Shown(Control(window, frame)) ? frame : "";
        return shown;
    };
    Click(Control(window, "right_check"));
    EXPECT_EQ(shownFrame(), "right_0");
    EXPECT_EQ(window->events, (std::vector<std::string>{"t:0:1"}));
    // The frame is named after the current side, while the other side's check moves it: right
    // stays current, and hovering, pressing and leaving the left check show its frames 1, 2 and 0.
    Mouse(Control(window, "left_check"), CMouseEventMsg::kEnter);
    EXPECT_EQ(shownFrame(), "right_1");
    // Only the press is sent, without the drop that Click adds, so the side does not change.
    Mouse(Control(window, "left_check"), 1);
    EXPECT_EQ(shownFrame(), "right_2");
    Mouse(Control(window, "left_check"), CMouseEventMsg::kLeave);
    EXPECT_EQ(shownFrame(), "right_0");
    Mouse(Control(window, "right_check"), CMouseEventMsg::kEnter);
    EXPECT_EQ(shownFrame(), "right_0") << "the current side's own hover changes nothing";
}

TEST_F(TabTest, ThePopUpKeepsTheClickedAndTheSelectedItemHighlighted)
{
    std::string script = "create_control popupmenu m\n{\npopup_color 255 9 9 9\ncontrol_visible true\ncontrol_enable true\n";
    // The items are written inside the menu's own braces, which makes them its children; the
    // closing brace follows after the loop. Each gets a red of its own, 1, 2 or 3, to tell it from
    // the menu's highlight.
    for (const char* name : {"a", "b", "c"}) {
        script += std::string("create_control textbutton ") + name + "\n{\ncontrol_color true 255 " + (name[0] == 'a' ? "1" : name[0] == 'b' ? "2" : "3") +
                  " 0 0\ncontrol_visible true\ncontrol_enable true\n}\n";
    }
    RecordingWindow* window = AddRecording(script + "}\n");
    auto* menu = static_cast<CUIPopUpMenu*>(Control(window, "m"));
    // One item is selected and another clicked, so that the two reasons for a highlight can be
    // told apart. Item c has neither and keeps its own colour.
    menu->SetSelection("b");
    Click(Control(window, "a"));
    // Reads the last colour posted for an item and follows the pointer unchecked, so a colour
    // message must exist for the name asked for.
    const auto color = [&](const char* name) { return Last<CPaperColorMsg>(Control(window, name))->m_dwColor; };
    EXPECT_EQ(color("a"), 0xFF090909u);
    EXPECT_EQ(color("b"), 0xFF090909u);
    EXPECT_EQ(color("c"), 0xFF030000u);
    EXPECT_EQ(window->events, (std::vector<std::string>{"a:0:0", "a:1:0"})) << "the items' events go on";

    window->SetVisible(false);
    CTimeMsg tick(10, 1, 1);
    // The tick goes straight to the menu instead of through the manager, so the result does not
    // depend on whether a hidden window is still given ticks.
    menu->OnMessage(&tick);
    EXPECT_EQ(menu->GetSelection(), "") << "a hidden menu forgets its selection";
}

} // namespace
