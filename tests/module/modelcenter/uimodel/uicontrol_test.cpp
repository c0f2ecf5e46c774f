// The tool control base, the control factory and registry, and the tool window base: script keys,
// placement, layers, image states, events, focus and tab order, the window's place on the display,
// the title drag and the window's message gate.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/controller/message/inputmsg.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/papermsg.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"
#include "module/modelcenter/uimodel/uiwindow/uiwindow.h"
#include "uitool_fixture.h"

namespace {

using ControlBaseTest = ToolUITest;

// Visibility and enabling need the word true: "yes" leaves "off" hidden, and "plain", which has
// neither line, stays hidden and disabled. The hidden state is also told to the paper, by a
// visible message carrying 0, so the checks cover both the flag and what was posted.
TEST_F(ControlBaseTest, WithoutTrueVisibleAndEnableLinesAControlStaysHiddenAndDisabled)
{
    // control_enable false stands on both sides of the image line, so that the second one acts
    // with the four-state image already in place. That is the case the state 3 check looks at.
    CUIWindow* window = Add("w", "window_visible true\n"
                                 "create_control panel plain\n{\n}\n"
                                 "create_control panel off\n{\ncontrol_visible yes\ncontrol_enable false\n"
                                 "control_image oooo a.dds 0 0 10 10\ncontrol_enable false\n}\n"
                                 "create_control panel on\n{\ncontrol_visible true\ncontrol_enable true\n}\n");
    for (const char* name : {"plain", "off"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Control(window, name)->IsShown());
        EXPECT_FALSE(Control(window, name)->IsEnabled());
    }
    EXPECT_EQ(Control(window, "off")->GetImageInfo().state, 3) << "a disabled control whose image has state 3 shows it";
    EXPECT_TRUE(Control(window, "on")->IsShown());
    EXPECT_TRUE(Control(window, "on")->IsEnabled());
    EXPECT_EQ(Last<CPaperVisibleMsg>(Control(window, "on"))->m_byVisible, 1);
    EXPECT_EQ(Last<CPaperVisibleMsg>(Control(window, "plain"))->m_byVisible, 0);
}

// The word base is worked out for each axis by itself: "inner" mixes a fixed width of 7 with the
// height of 200 it takes from "outer", which in turn has no parent control and so gets the
// window's 300 by 200. The words width and height read the display instead, 1024 by 768 here.
TEST_F(ControlBaseTest, BaseTakesTheParentsPaperSizeOrTheWindowsSize)
{
    CUIWindow* window = Add("w", "window_size 300 200\n"
                                 "create_control panel outer\n{\ncontrol_drawsize base base\n"
                                 "create_control panel inner\n{\ncontrol_drawsize 7 base\n}\n}\n"
                                 "create_control panel display\n{\ncontrol_drawsize width height\n}\n");
    EXPECT_EQ(Control(window, "outer")->GetDrawSize(), (std::pair{300, 200}));
    EXPECT_EQ(Control(window, "inner")->GetDrawSize(), (std::pair{7, 200}));
    EXPECT_EQ(Control(window, "display")->GetDrawSize(), (std::pair{1024, 768}));
}

// A paper's place is the window's position plus the draw points down the chain of parents. With
// the window at 100, 40 and "parent" at its default 0, 0, "child" at 5, 5 lands on 105, 45.
TEST_F(ControlBaseTest, ChildrenLieRelativeToTheirParentAndFollowItsMoves)
{
    CUIWindow* window = Add("w", "window_position 100 40\nwindow_size 400 300\n"
                                 "create_control panel parent\n{\ncontrol_drawsize 200 100\n"
                                 "create_control panel child\n{\ncontrol_drawpoint 5 5\ncontrol_drawsize 20 10\n"
                                 "create_control panel grandchild\n{\ncontrol_drawpoint 1 2\n}\n}\n"
                                 "create_control panel right\n{\ncontrol_drawpoint 5 5\ncontrol_drawsize 20 10\n"
                                 "control_alignaxis right top\n}\n"
                                 "create_control panel middle\n{\ncontrol_drawpoint 0 0\ncontrol_drawsize 20 10\n"
                                 "control_alignaxis center center\n}\n"
                                 "create_control panel absolute\n{\ncontrol_drawpoint 3 4\ncontrol_alignaxis x y\n}\n}\n");
    EXPECT_EQ(PaperAt(Control(window, "child")), (std::pair{105, 45}));
    // Right alignment counts from the parent's right edge and takes off the control's own width,
    // so x is 285 here. The top axis leaves y as the plain sum, 40 + 5.
    EXPECT_EQ(PaperAt(Control(window, "right")), (std::pair{100 + 200 + 5 - 20, 45}));
    // Centring puts the middle of the control on the middle of its parent: half of 200 less half
    // of 20 gives 90 across, half of 100 less half of 10 gives 45 down, which makes 190, 85 on the
    // display.
    EXPECT_EQ(PaperAt(Control(window, "middle")), (std::pair{100 + 100 - 10, 40 + 50 - 5}));
    // The axes x and y take the draw point as a place on the display, so neither the window's
    // position nor the parent's is added.
    EXPECT_EQ(PaperAt(Control(window, "absolute")), (std::pair{3, 4}));

    // Moving a control has to post new positions for its descendants at every depth, not just for
    // its direct children. The child becomes 100 + 10 + 5 and 40 + 20 + 5, and the grandchild adds
    // its own 1, 2 to that.
    Control(window, "parent")->SetDrawPoint({10, 20});
    EXPECT_EQ(PaperAt(Control(window, "child")), (std::pair{115, 65}));
    EXPECT_EQ(PaperAt(Control(window, "grandchild")), (std::pair{116, 67}));
}

// The flag string holds one character per state, and a state marked "-" is refused. "p" allows
// state 1 alone, so asking for 2 leaves it at 0, while 1 is taken and moves the source rectangle
// one width of 32 to the right.
TEST_F(ControlBaseTest, ImageStatesFollowTheFlagsTheDirectionAndTheDivision)
{
    // In "p" the division line comes before the image line on purpose: the image line clears the
    // stored division, but the division message already posted to the paper stands.
    CUIWindow* window = Add("w", "create_control panel p\n{\ncontrol_drawdiv all 4\ncontrol_image -o-- a.dds 0 0 32 16\n}\n"
                                 "create_control panel q\n{\ncontrol_image oooo a.dds 0 0 32 16\n}\n"
                                 "create_control panel v\n{\ncontrol_imagedivide vertical\ncontrol_image oooo a.dds 8 0 32 16\n}\n");
    CUIControl* p = Control(window, "p");
    EXPECT_EQ(p->GetImageInfo().divisionKind, 0) << "a fresh image record resets the stored division";
    EXPECT_EQ(Last<CPaperDivisionMsg>(p)->m_nMode, 3) << "the paper keeps the division sent last";
    p->SetImageState(2);
    EXPECT_EQ(p->GetImageInfo().state, 0);
    p->SetImageState(1);
    EXPECT_EQ(p->GetImageInfo().state, 1);
    EXPECT_EQ(Last<CPaperImageMsg>(p)->m_nX, 32);

    CUIControl* q = Control(window, "q");
    q->SetImageState(2);
    // State 2 lies two widths to the right in the texture, 2 * 32 = 64, on the same row.
    EXPECT_EQ(Last<CPaperImageMsg>(q)->m_nX, 64);
    EXPECT_EQ(Last<CPaperImageMsg>(q)->m_nY, 0);
    // Setting a direction of 2 changes where a state is found: state 3 is expected at x 32, not at
    // the 96 that three widths to the right would give.
    q->SetImageDirection(2);
    q->SetImageState(3);
    EXPECT_EQ(Last<CPaperImageMsg>(q)->m_nX, 32);
    CUIControl* v = Control(window, "v");
    v->SetImageState(2);
    // With the vertical division the states lie below each other: x keeps the left edge of 8 from
    // the script, and y is 2 * 16 = 32.
    EXPECT_EQ(Last<CPaperImageMsg>(v)->m_nX, 8);
    EXPECT_EQ(Last<CPaperImageMsg>(v)->m_nY, 32);
}

// The reset takes the name to spare and the text that marks the group. "radio_b" loses both its
// image state and its check, "radio_a" keeps both as the one just chosen, and "other" is left
// alone because its name lacks "radio_".
TEST_F(ControlBaseTest, ResetRadioClearsOnlyTheOtherNamesOfTheGroup)
{
    // The flags allow state 2, which the loop below needs, since a refused state would leave
    // nothing to reset.
    CUIWindow* window = Add("w", "create_control panel radio_a\n{\ncontrol_image ooo- a.dds 0 0 8 8\n}\n"
                                 "create_control panel radio_b\n{\ncontrol_image ooo- a.dds 0 0 8 8\n}\n"
                                 "create_control panel other\n{\ncontrol_image ooo- a.dds 0 0 8 8\n}\n");
    for (const char* name : {"radio_a", "radio_b", "other"}) {
        Control(window, name)->SetImageState(2);
        Control(window, name)->SetChecked(1);
    }
    window->ResetRadioControls("radio_a", "radio_");
    EXPECT_EQ(Control(window, "radio_a")->GetImageInfo().state, 2);
    EXPECT_EQ(Control(window, "radio_a")->GetChecked(), 1);
    EXPECT_EQ(Control(window, "radio_b")->GetImageInfo().state, 0);
    EXPECT_EQ(Control(window, "radio_b")->GetChecked(), 0);
    EXPECT_EQ(Control(window, "other")->GetImageInfo().state, 2);
}

// Each nested control lies 100 above its parent unless the script gives a delta, which replaces
// the 100 and is not added to it: "c" is at 200 + 7 = 207, not 307.
TEST_F(ControlBaseTest, LayersAreTheWindowsZPlus100PerLevel)
{
    CUIWindow* window = Add("w", "create_control panel a\n{\ncreate_control panel b\n{\n"
                                 "create_control panel c\n{\ncontrol_layerdelta 7\n}\n}\n}\n");
    const std::int32_t z = window->GetZ();
    // The first window added to the normal group gets this z. The wide gap to the next window's z
    // leaves room for the layers of its controls.
    EXPECT_EQ(z, 0x41010000);
    EXPECT_EQ(Last<CPaperLayerMsg>(Control(window, "a"))->m_nLayer, z + 100);
    EXPECT_EQ(Last<CPaperLayerMsg>(Control(window, "b"))->m_nLayer, z + 200);
    EXPECT_EQ(Last<CPaperLayerMsg>(Control(window, "c"))->m_nLayer, z + 207);
}

// Deleting a control takes its children with it, and the child's paper goes first: the destroy
// messages name b, then a. A second delete with the same id finds nothing and returns false.
TEST_F(ControlBaseTest, ADeletedControlDestroysItsPaperAndLeavesTheRegistry)
{
    CUIWindow* window = Add("w", "create_control panel a\n{\ncreate_control panel b\n{\n}\n}\n");
    // The ids are copied out first, because the control pointers are no longer valid once
    // DeleteControl has run. The same ids name the papers in the destroy messages.
    const std::int32_t a = Control(window, "a")->GetId();
    const std::int32_t b = Control(window, "b")->GetId();
    ASSERT_EQ(manager->FindControl(b), Control(window, "b"));
    EXPECT_TRUE(window->DeleteControl(a));
    EXPECT_FALSE(window->DeleteControl(a));
    EXPECT_EQ(manager->FindControl(a), nullptr);
    EXPECT_EQ(manager->FindControl(b), nullptr);
    std::vector<std::uint32_t> destroyed;
    for (const CDestroyDollMsg* message : kernel.PostedOf<CDestroyDollMsg>())
        destroyed.push_back(message->GetDollId());
    EXPECT_EQ(destroyed, (std::vector<std::uint32_t>{static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(a)}));
}

// CreateControl answers null for a kind it doesn't make, including the negative one, so callers
// must check the result before using it.
TEST_F(ControlBaseTest, TheFactoryMakesTheKindsOfThisBuildAndNoneForOthers)
{
    CUIWindow* window = Add("w", "");
    for (std::int32_t kind : {6, 9, 35, -1}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(window->CreateControl(kind, "x"), nullptr);
    }
    // Refused kinds must not leave an empty entry in the window's list.
    EXPECT_TRUE(window->GetControls().empty());
    for (std::int32_t kind : {CK_PANEL, CK_TEXT, CK_TEXTBUTTON, CK_PROGRESSBAR, CK_WINDOWTITLE}) {
        SCOPED_TRACE(kind);
        CUIControl* control = window->CreateControl(kind, "x");
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetKind(), kind);
        EXPECT_EQ(control->GetOwnerWindow(), window);
        EXPECT_EQ(control->GetInfo().ownerWindowId, window->GetId());
        // The control made here belongs to the caller, so the test deletes it on each turn of the
        // loop.
        delete control;
    }
}

// A bad line costs only itself or its own block, and reading goes on after it. An unknown kind
// drops its whole block, nested controls included, so "inside" isn't made either, while "short"
// after it still is.
TEST_F(ControlBaseTest, BadScriptsAreSkippedNeverStopped)
{
    // Seventy nested blocks, none of them closed, go past the nesting limit: d0 to d62 are made,
    // which is 63 levels, and d63 is not. The missing closing braces also show that the end of the
    // script is no obstacle.
    std::string deep;
    for (int i = 0; i < 70; ++i)
        deep += "create_control panel d" + std::to_string(i) + "\n{\n";
    CUIWindow* window = Add("w", "create_control unused6 nothing\n{\ncontrol_visible true\ncreate_control panel inside\n{\n}\n}\n"
                                 "create_control panel\n"
                                 "create_control panel short\n{\ncontrol_drawpoint 5\ncontrol_image oooo\ncontrol_drawsize 3 4\n}\n"
                                 "load_script other.txt\n" +
                                     deep);
    EXPECT_EQ(window->FindControlByName("nothing"), nullptr);
    EXPECT_EQ(window->FindControlByName("inside"), nullptr);
    // A draw point with one number is ignored as a whole, so x doesn't become 5. The size line
    // after it still counts.
    EXPECT_EQ(Control(window, "short")->GetDrawPoint(), (std::pair{0, 0}));
    EXPECT_EQ(Control(window, "short")->GetDrawSize(), (std::pair{3, 4}));
    EXPECT_NE(window->FindControlByName("d62"), nullptr);
    EXPECT_EQ(window->FindControlByName("d63"), nullptr);
    // A window whose script can't be found is still added, without controls, and the file's name
    // must turn up in the diagnostics.
    CUIWindow* missing = new CUIWindow();
    missing->SetName("missing");
    missing->SetScriptFile("UI\\Test\\absent.txt");
    manager->AddWindow(missing, "missing");
    EXPECT_TRUE(missing->GetControls().empty());
    bool reported = false;
    for (const std::string& line : diagnostics)
        reported = reported || line.find("absent.txt") != std::string::npos;
    EXPECT_TRUE(reported);
}

using ToolWindowTest = ToolUITest;

// Without a size line a window covers the display. Right and bottom alignment start from the far
// edges: 1024 - 200 - 10 = 814 and 768 - 100 - 10 = 658. Centring gives 512 - 100 + 1 = 413 and
// 384 - 50 + 2 = 336.
TEST_F(ToolWindowTest, TheWindowLiesOnTheDisplayReadOnEveryCall)
{
    CUIWindow* plain = Add("plain", "");
    EXPECT_EQ(plain->GetSize(), (std::pair{1024, 768}));
    CUIWindow* corner = Add("corner", "window_size 200 100\nwindow_alignaxis right bottom\nwindow_position -10 -10\n");
    EXPECT_EQ(corner->GetScreenPosition(), (std::pair{814, 658}));
    CUIWindow* centre = Add("centre", "window_size 200 100\nwindow_alignaxis center center\nwindow_position 1 2\n");
    EXPECT_EQ(centre->GetScreenPosition(), (std::pair{413, 336}));
    // No window is told of the new width, so the right-aligned one must work out its place when
    // asked: 800 - 200 - 10 = 590.
    kernel.GetPropertyManager()->SetValue("display_width", "800");
    EXPECT_EQ(corner->GetScreenPosition(), (std::pair{590, 658}));
}

// The distances of the steps add up, and the first one is held back until the second: 30 + 30 and
// 20 + 20 take the window from 100, 50 to 160, 90.
TEST_F(ToolWindowTest, ATitleDragMovesTheWindowAndStopsAtTheScreensEdges)
{
    CUIWindow* window = Add("w", ToolUIFiles::kDialog);
    CUIControl* title = Control(window, "title");
    EXPECT_TRUE(Drag(title, 0, 0, 30, 20, false));
    EXPECT_EQ(window->GetScreenPosition(), (std::pair{100, 50})) << "the first step only starts the drag";
    EXPECT_TRUE(Drag(title, 30, 20, 60, 40, false));
    EXPECT_EQ(window->GetScreenPosition(), (std::pair{160, 90}));
    EXPECT_TRUE(Drag(title, 60, 40, 2000, 2000, true));
    // The lower limit is 700, not the display's height of 768, so a window 200 high stops at y
    // 500.
    EXPECT_EQ(window->GetScreenPosition(), (std::pair{1024 - 300, 700 - 200}));
    // The drop above ended that drag, so this step starts a new one and moves nothing yet. Its
    // -5000 takes effect with the next step, where the position stops at 0, 0.
    EXPECT_TRUE(Drag(title, 0, 0, -5000, -5000, false));
    EXPECT_TRUE(Drag(title, 0, 0, -1, -1, false));
    EXPECT_EQ(window->GetScreenPosition(), (std::pair{0, 0}));
}

// Focus moves to the next higher tab index, whatever the order in the script. With nothing focused
// it starts at the lowest, "b" with 2, then goes to 5 and 9, and wraps. "d" shares index 9 with
// "c" and is passed over, as the search asks for a higher index.
TEST_F(ToolWindowTest, TabFocusesTheNextTabIndexWrapsAndTheKeyGoesOn)
{
    CUIWindow* window = Add("w", "window_visible true\n"
                                 "create_control panel a\n{\ncontrol_tab 5\n}\n"
                                 "create_control panel b\n{\ncontrol_tab 2\n}\n"
                                 "create_control panel c\n{\ncontrol_tab 9\n}\n"
                                 "create_control panel d\n{\ncontrol_tab 9\n}\n");
    std::vector<std::string> focused;
    for (int i = 0; i < 4; ++i) {
        CKeyDownMsg tab(9);
        // The result is false although the focus moved, so the key stays available to whoever
        // comes after the manager.
        EXPECT_FALSE(manager->OnMessage(&tab));
        for (const char* name : {"a", "b", "c", "d"}) {
            if (Control(window, name)->IsFocused())
                focused.push_back(name);
        }
    }
    EXPECT_EQ(focused, (std::vector<std::string>{"b", "a", "c", "b"}));
}

TEST_F(ToolWindowTest, TheVisibleMessageShowsOrHidesTheWindowWithItsControlsAndActivatesIt)
{
    CUIWindow* other = Add("other", "window_visible true\n");
    CUIWindow* window = Add("w", "create_control panel p\n{\ncontrol_visible true\n}\n");
    Add("child", "create_control panel q\n{\ncontrol_visible true\n}\n", "w");
    CUIWindow* child = manager->FindWindowByName("child");
    // Adding a window can change which one is active, so "other" is activated here to make sure
    // that the later change comes from the visible message.
    manager->ActivateWindow(other);
    CUIWndVisibleMsg show("w", true);
    EXPECT_FALSE(manager->OnMessage(&show)) << "with the game mode at 0 a hidden window sees nothing";
    mode.SetMode(Framework::ModelCenter::IMode::kMapTool);
    EXPECT_TRUE(manager->OnMessage(&show));
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(child->IsVisible());
    EXPECT_TRUE(Control(window, "p")->IsShown());
    EXPECT_EQ(Last<CPaperVisibleMsg>(Control(window, "p"))->m_byVisible, 1);
    EXPECT_EQ(manager->GetActiveWindowId(), window->GetId());
    EXPECT_GT(window->GetZ(), other->GetZ());
    CUIWndVisibleMsg hide("w", false);
    EXPECT_TRUE(manager->OnMessage(&hide));
    EXPECT_FALSE(child->IsVisible());
    EXPECT_EQ(Last<CPaperVisibleMsg>(Control(window, "p"))->m_byVisible, 0);
    // Hiding the active window hands activity back to the window that is still visible.
    EXPECT_EQ(manager->GetActiveWindowId(), other->GetId());
}

// The same press on the same enabled panel is refused at first and taken after the mode changes,
// so the difference comes from the window's gate and not from the control.
TEST_F(ToolWindowTest, AHiddenWindowSeesMessagesOnlyInTheMapToolsMode)
{
    CUIWindow* window = Add("w", "create_control panel p\n{\ncontrol_visible true\ncontrol_enable true\n}\n");
    Add("shown", "window_visible true\ncreate_control panel q\n{\n}\n");
    CUIControl* panel = Control(window, "p");
    EXPECT_FALSE(Mouse(panel, 1));
    mode.SetMode(Framework::ModelCenter::IMode::kMapTool);
    EXPECT_TRUE(Mouse(panel, 1));
}

// Records the z values the library gives the window.
class LayeredWindow final : public CUIWindow {
public:
    void SetZ(std::int32_t z) override
    {
        zs.push_back(z);
        // The call must be passed on, or the window would keep its old z and the comparison of the
        // last record with GetZ would fail.
        CUIWindow::SetZ(z);
    }
    std::vector<std::int32_t> zs;
};

TEST_F(ToolWindowTest, TheLibraryReachesWindowsAndControlsThroughTheirInterfaces)
{
    // The script is written in lower case with forward slashes, while the window names it with
    // backslashes and mixed case. Both must lead to the same file for the panel to exist.
    data->Write("ui/test/layered.txt", "window_visible true\ncreate_control panel p\n{\ncontrol_visible true\n}\n");
    auto* layered = new LayeredWindow();
    layered->SetName("layered");
    layered->SetScriptFile("UI\\Test\\layered.txt");
    manager->AddWindow(layered, "layered");
    ASSERT_FALSE(layered->zs.empty()) << "placing the window sets its z through the derived window";
    EXPECT_EQ(layered->zs.back(), layered->GetZ());

    // From here the calls go through the base interfaces, so an operation that isn't virtual
    // there, or isn't overridden, would show up as a missing effect.
    IUIWindow& window = *layered;
    IUIControl& panel = *Control(layered, "p");
    window.SetVisible(false);
    EXPECT_FALSE(panel.IsShown());
    window.SetVisible(true);
    panel.SetDrawPoint({5, 6});
    EXPECT_EQ(PaperAt(Control(layered, "p")), (std::pair{5, 6}));
    // This sum holds for a control directly in the window. A nested one would also need the deltas
    // of its parents.
    EXPECT_EQ(panel.GetInfo().layerDelta + window.GetZ(), panel.GetDrawInfo().layer);

    const std::size_t posted = kernel.posted.size();
    window.Reserved();
    EXPECT_EQ(kernel.posted.size(), posted) << "the reserved operation does nothing in the base";
}

} // namespace
