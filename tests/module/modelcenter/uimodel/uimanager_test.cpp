// The tool UI manager's layer groups, activation and routing, and the simple controls on top of
// it: the text control's wrap and log, the progress bar, the panel and the text button fed as the
// stage's mouse posts, and a dialog dragged by its title.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/inputmsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/modelcenter/modelcenter.h"
#include "module/dollstage/message/papermsg.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/panel.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/progressbar.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/text.h"
#include "module/system/console/commandmsg.h"
#include "uitool_fixture.h"

namespace {

using ToolManagerTest = ToolUITest;

// One manager at a time: a second one while the first lives, and the end of a manager when the
// instance is already gone, are reported with their check texts.
TEST_F(ToolManagerTest, ASecondManagerOrAnEndWithoutTheInstanceIsReported)
{
    // The fixture has already made a manager in SetUp, so this one is the second. It is reported,
    // yet it still takes over the instance pointer.
    auto second = std::make_unique<CUIManager>();
    EXPECT_EQ(traps, std::vector<std::string>{"ms_pInstance == NULL"});
    EXPECT_EQ(IUIManager::ms_pInstance, second.get());
    // Ending the second manager clears the shared pointer although the first is still alive. That
    // sets up the other report: the first then ends with no instance to clear.
    second.reset();
    EXPECT_EQ(IUIManager::ms_pInstance, nullptr);
    manager.reset();
    EXPECT_EQ(traps, (std::vector<std::string>{"ms_pInstance == NULL", "ms_pInstance"}));
    // Both reports were expected, so the list is emptied before the test ends. The fixture's own
    // reset of the manager in TearDown then finds an empty pointer and does nothing.
    traps.clear();
}

// Each activation hands out a new z, 0x10000 above the last one of the group, so the numbers run
// out in time. The manager then numbers the group's windows afresh from the base, keeping their
// order and putting the activated window on top.
TEST_F(ToolManagerTest, ZValuesStepFromTheBaseAndRenumberAtTheLimit)
{
    CUIWindow* first = Add("first", "");
    CUIWindow* second = Add("second", "");
    EXPECT_EQ(first->GetZ(), 0x41010000);
    EXPECT_EQ(second->GetZ(), 0x41020000);
    // The fixed and top groups count on their own, so these two calls don't disturb the count of
    // the normal group that the loop relies on.
    EXPECT_EQ(manager->NextWindowZ(CUIWindow::kFixed), 0x30010000);
    EXPECT_EQ(manager->NextWindowZ(CUIWindow::kTop), 0x51010000);
    // 2 handed out; the 3839th would equal the limit.
    for (int i = 3; i < 3839; ++i)
        manager->ActivateWindow(i % 2 == 0 ? second : first);
    EXPECT_EQ(manager->GetGroup(CUIWindow::kNormal).zCounter, 0x4ffe0000);
    // The next value would be the limit 0x4fff0000, so this activation renumbers: "second" gets
    // the first value and "first", just activated, the one above it.
    manager->ActivateWindow(first);
    EXPECT_EQ(second->GetZ(), 0x41010000);
    EXPECT_EQ(first->GetZ(), 0x41020000);
    EXPECT_EQ(manager->GetActiveWindowId(), first->GetId());
}

// "front" is added last and so starts above "back". A press on a control whose name starts with
// panel_slot leaves the order and the focus alone, while a press on "plain" raises its window,
// makes it active and focuses the control.
TEST_F(ToolManagerTest, APressRaisesAndFocusesExceptOnAPanelSlot)
{
    CUIWindow* back = Add("back", "window_visible true\ncreate_control panel panel_slot3\n{\n}\n"
                                  "create_control panel plain\n{\n}\n");
    CUIWindow* front = Add("front", "window_visible true\n");
    const std::int32_t frontZ = front->GetZ();
    Mouse(Control(back, "panel_slot3"), 1);
    EXPECT_LT(back->GetZ(), frontZ);
    EXPECT_FALSE(Control(back, "panel_slot3")->IsFocused());
    Mouse(Control(back, "plain"), 7);
    EXPECT_LT(back->GetZ(), frontZ) << "entering is no press";
    // Kind 3 counts as a press just as kind 1 does, which the kind 7 before it does not.
    Mouse(Control(back, "plain"), 3);
    EXPECT_GT(back->GetZ(), frontZ);
    EXPECT_TRUE(Control(back, "plain")->IsFocused());
    EXPECT_EQ(manager->GetActiveWindowId(), back->GetId());
}

TEST_F(ToolManagerTest, TheControlUnderTheCursorIsNamedOrNotAControl)
{
    CUIWindow* window = Add("w", "create_control panel named\n{\n}\n");
    Mouse(Control(window, "named"), 0);
    EXPECT_EQ(kernel.GetSystemInformation()->GetEntries().at("Control Under Cursor"), "named");
    // An untouched record with the id kNone stands for a cursor over no paper. The entry must be
    // overwritten then, or the name of the last control would linger.
    MouseRecord nothing;
    CMouseEventMsg over(MouseRecord::kNone, 0, nothing);
    manager->OnMessage(&over);
    EXPECT_EQ(kernel.GetSystemInformation()->GetEntries().at("Control Under Cursor"), "Not Control");
}

// Records the keys its window sees.
class KeyWindow final : public CUIWindow {
public:
    // The list is held by reference, so it has to outlive the last key sent to the window.
    explicit KeyWindow(std::vector<std::string>& seen) : m_Seen(seen) {}
    bool OnMessage(Framework::System::IMessage* message) override
    {
        // The name is noted before the base class handles the message, and the base's result is
        // returned unchanged, so recording doesn't alter the routing.
        if (message->GetType() == CKeyDownMsg::kType)
            m_Seen.push_back(GetName());
        return CUIWindow::OnMessage(message);
    }

private:
    std::vector<std::string>& m_Seen;
};

// With no active window to take it, a key is offered to the groups from the lowest to the highest.
// The windows are added in another order, so the expected list can't come from the order of
// adding.
TEST_F(ToolManagerTest, KeysWithoutAnActiveWindowGoToTheFixedNormalAndTopGroups)
{
    std::vector<std::string> seen;
    // The upper-case "TOP" checks that the layer word is read without regard to case.
    for (const auto& [name, layer] : std::vector<std::pair<std::string, std::string>>{
             {"top", "TOP"}, {"normal", "normal"}, {"fixed", "fixed"}, {"last", "normal"}}) {
        data->Write("ui/test/" + name + ".txt", "window_layer " + layer + "\nwindow_visible true\n");
        auto* window = new KeyWindow(seen);
        window->SetName(name);
        window->SetScriptFile("UI\\Test\\" + name + ".txt");
        manager->AddWindow(window, name);
    }
    // The window added last, "last", is the active one. Removing it leaves no active window, id
    // -1, and the assertion below guards that precondition, since an active window would change
    // the route.
    manager->RemoveWindowById(manager->GetActiveWindowId());
    ASSERT_EQ(manager->GetActiveWindowId(), -1);
    // Anything recorded while the windows were being set up is dropped here.
    seen.clear();
    CKeyDownMsg key(65);
    EXPECT_FALSE(manager->OnMessage(&key));
    EXPECT_EQ(seen, (std::vector<std::string>{"fixed", "normal", "top"}));
    EXPECT_EQ(manager->FindWindowByName("last"), nullptr);
}

// The group lists top-level windows, so three nested ones count as one, yet searches by id and
// name reach down to the grandchild. Removing the middle window takes its own child along and
// leaves the parent.
TEST_F(ToolManagerTest, WindowsNestRemoveAndTakeTheConsoleWord)
{
    Add("parent", "");
    Add("child", "", "parent");
    Add("grandchild", "", "child");
    CUIWindow* grandchild = manager->FindWindowByName("grandchild");
    ASSERT_NE(grandchild, nullptr);
    EXPECT_EQ(manager->GetGroup(CUIWindow::kNormal).windows.size(), 1u);
    EXPECT_EQ(manager->FindWindowById(grandchild->GetId()), grandchild);
    manager->RemoveWindow("child");
    EXPECT_EQ(manager->FindWindowByName("grandchild"), nullptr);
    EXPECT_NE(manager->FindWindowByName("parent"), nullptr);
    // Removing an unknown name must pass without effect.
    manager->RemoveWindow("nosuch");
    CConsoleCommandMsg word("ui_", {"allwindowname"}, "ui_ allwindowname");
    // The manager takes the console word when it knows the argument and returns false for another,
    // which leaves the word to others.
    EXPECT_TRUE(manager->OnMessage(&word));
    CConsoleCommandMsg other("ui_", {"x"}, "ui_ x");
    EXPECT_FALSE(manager->OnMessage(&other));
}

TEST_F(ToolManagerTest, TheModelCentersPartsMakeTheManagerWithItsCommandTableLoaded)
{
    // The fixture's manager has to go first, since the parts make one of their own and a second
    // living manager would be reported.
    manager.reset();
    Model::Center::Provider::Parts parts;
    std::unique_ptr<ISystemModel> made = parts.MakeToolUIManager();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetId(), 6);
    ASSERT_NE(IUIManager::ms_pInstance, nullptr);
    // The test makes no InitCommands call on this manager, so finding the kind by its word shows
    // that the table was loaded while it was being made.
    EXPECT_EQ(IUIManager::ms_pInstance->GetCommand()->KindIndex("textbutton"), 12);
    made.reset();
    EXPECT_EQ(IUIManager::ms_pInstance, nullptr);
}

using SimpleControlTest = ToolUITest;

// The lines of the last text message of the control, as "text@x,y".
std::vector<std::string> TextLines(const Framework::DollStage::Message::Panel::Text* message)
{
    std::vector<std::string> lines;
    // A control that never posted a text gives an empty list, so a comparison fails with readable
    // output and no null is followed.
    if (message != nullptr) {
        for (const auto& line : message->m_Lines)
            lines.push_back(line.text + "@" + std::to_string(line.x) + "," + std::to_string(line.y));
    }
    return lines;
}

// The limit is 100 - 10 = 90 pixels, and a line ends after the byte that passes it: 12 bytes are
// 84 wide, 13 are 91, so "m" still stays on the first line. The next line starts at the same x and
// 15 lower, 3 + 15 = 18.
TEST_F(SimpleControlTest, WrappedTextBreaksPastTheWidthLessTenMovingMultiByteCharactersWhole)
{
    CUIWindow* window = Add("w", "create_control text t\n{\ncontrol_drawsize 100 50\nctext_info 1\n}\n");
    auto* text = static_cast<CUIText*>(Control(window, "t"));
    using Text = Framework::DollStage::Message::Panel::Text;
    // 7 pixels a byte: 13 bytes are 91 wide.
    text->AddWrappedText(4, 0xff00ff00, 2, 3, "abcdefghijklmnopq");
    EXPECT_EQ(TextLines(Last<Text>(text)), (std::vector<std::string>{"abcdefghijklm@2,3", "nopq@2,18"}));
    EXPECT_EQ(text->LineLength(0), 13);
    EXPECT_EQ(text->LineLength(1), 4);
    // Asking past the last line gives 0, so callers needn't check the line count first.
    EXPECT_EQ(text->LineLength(2), 0);
    // The 13th byte is the first half of a two-byte character. Breaking after it would split the
    // character, so both bytes move down and the first line keeps 12. The new text also replaces
    // the old one in the message.
    text->AddWrappedText(4, 0xff00ff00, 0, 0, "abcdefghijkl\xC3\xA9xy");
    EXPECT_EQ(TextLines(Last<Text>(text)), (std::vector<std::string>{"abcdefghijkl@0,0", "\xC3\xA9xy@0,15"}));
    text->SetWrap(false);
    // Forty bytes are 280 wide, far past the limit, so a single line shows that wrapping is off.
    text->AddWrappedText(4, 0, 0, 0, std::string(40, 'w'));
    EXPECT_EQ(Last<Text>(text)->m_Lines.size(), 1u);
}

TEST_F(SimpleControlTest, TheLogShowsTheLastTenLinesAndKeepsAtMost200)
{
    CUIWindow* window = Add("w", "create_control text log\n{\ncontrol_drawsize 300 400\n}\n");
    auto* text = static_cast<CUIText*>(Control(window, "log"));
    using Text = Framework::DollStage::Message::Panel::Text;
    // The number is put in both the text and the colour, so the checks can tell that each line
    // keeps its own colour: the last is 11, or 0x0b.
    for (int i = 0; i < 12; ++i)
        text->AddLogLine(0xff000000u + static_cast<std::uint32_t>(i), "line" + std::to_string(i));
    const Text* shown = Last<Text>(text);
    ASSERT_EQ(shown->m_Lines.size(), 10u);
    EXPECT_EQ(shown->m_Lines.front().text, "line2");
    // The ten lines shown are set from the bottom of the control, which puts the oldest of them
    // 200 above the lower edge of 400.
    EXPECT_EQ(shown->m_Lines.front().y, 400 - 200);
    EXPECT_EQ(shown->m_Lines.back().text, "line11");
    EXPECT_EQ(shown->m_Lines.back().color, 0xff00000bu);
    // This makes 201 lines in total, one more than is kept, so "line0" falls out and "line1"
    // becomes the oldest.
    for (int i = 12; i < 201; ++i)
        text->AddLogLine(0, "line" + std::to_string(i));
    EXPECT_EQ(text->CopyLines().size(), 200u);
    EXPECT_EQ(text->CopyLines().front(), "line1");
    text->ClearText();
    EXPECT_TRUE(text->CopyLines().empty());
    // Clearing posts one empty line and not an empty message, so the paper replaces what it was
    // showing.
    EXPECT_EQ(TextLines(Last<Text>(text)), (std::vector<std::string>{"@0,0"}));
}

// The bar starts half full, 100 of 200. A value of 25 out of 100 then gives a quarter, 50.
TEST_F(SimpleControlTest, TheProgressBarIsItsValuesShareOfTheFullWidth)
{
    CUIWindow* window = Add("w", "create_control progressbar bar\n{\ncprogress_draw 0 0 200 10\n}\n");
    auto* bar = static_cast<CUIProgressBar*>(Control(window, "bar"));
    EXPECT_EQ(bar->GetDrawSize(), (std::pair{100, 10}));
    bar->SetValue(25);
    bar->Refresh();
    EXPECT_EQ(bar->GetDrawSize(), (std::pair{50, 10}));
    // The new range pulls the value of 25 down to its upper end, 20, which fills the bar. The
    // width follows without a call to Refresh.
    bar->SetRange(10, 20);
    EXPECT_EQ(bar->GetValue(), 20);
    EXPECT_EQ(bar->GetDrawSize(), (std::pair{200, 10}));
    // A range with equal ends has no length to divide by, and a reversed one makes no sense as a
    // share. In both cases the width stays at 200.
    bar->SetRange(30, 30);
    EXPECT_EQ(bar->GetDrawSize(), (std::pair{200, 10}));
    bar->SetRange(5, -5);
    EXPECT_EQ(bar->GetDrawSize(), (std::pair{200, 10}));
    EXPECT_EQ(Last<CPaperSizeMsg>(bar)->m_nWidth, 200);
    CConsoleCommandMsg draw("cprogress_draw", {"1", "2", "60", "8"}, "cprogress_draw 1 2 60 8");
    // The line sets a new place and full width while the bar is full, so it is drawn at the whole
    // 60. The result is false even though the line was applied.
    EXPECT_FALSE(bar->OnOwnMessage(&draw));
    EXPECT_EQ(bar->GetDrawSize(), (std::pair{60, 8}));
    EXPECT_EQ(bar->GetDrawPoint(), (std::pair{1, 2}));
    // With too few numbers the line changes nothing, not even the x it does give.
    CConsoleCommandMsg shortLine("cprogress_draw", {"1"}, "cprogress_draw 1");
    EXPECT_FALSE(bar->OnOwnMessage(&shortLine));
    EXPECT_EQ(bar->GetDrawSize(), (std::pair{60, 8}));
}

TEST_F(SimpleControlTest, APanelRaisesPressThenDropEnterAndLeave)
{
    // The window is built by hand because the fixture's Add makes a plain CUIWindow, which
    // wouldn't record the events.
    auto* window = new EventWindow();
    data->Write("ui/test/w.txt", ToolUIFiles::kDialog);
    window->SetName("w");
    window->SetScriptFile("UI\\Test\\w.txt");
    manager->AddWindow(window, "w");
    CUIControl* frame = Control(window, "frame");
    EXPECT_TRUE(Mouse(frame, 1));
    EXPECT_TRUE(Drag(frame, 0, 0, 20, 20, true));
    EXPECT_TRUE(Mouse(frame, 7));
    EXPECT_TRUE(Mouse(frame, 8));
    EXPECT_TRUE(Mouse(frame, 2)) << "other kinds are taken without an event";
    // The event numbers are not the mouse kinds: press 1 is reported as 3, the drop as 0, enter 7
    // as 1 and leave 8 as 2.
    EXPECT_EQ(window->events, (std::vector<std::string>{"frame:3", "frame:0", "frame:1", "frame:2"}));
    window->events.clear();
    // A disabled panel refuses the press and raises no event.
    frame->SetEnabled(false);
    EXPECT_FALSE(Mouse(frame, 1));
    EXPECT_TRUE(window->events.empty());
}

// The image state follows the press and the text colour follows the hover, each by itself. After
// the drop the state is back at 0 while the text stays white, and it turns grey once the cursor
// leaves.
TEST_F(SimpleControlTest, ATextButtonShowsPressAndHoverInItsStateAndColour)
{
    auto* window = new EventWindow();
    data->Write("ui/test/w.txt", ToolUIFiles::kDialog);
    window->SetName("w");
    window->SetScriptFile("UI\\Test\\w.txt");
    manager->AddWindow(window, "w");
    auto* button = static_cast<CUITextButton*>(Control(window, "ok"));
    EXPECT_EQ(button->GetTextInfo().color, CUITextButton::kIdleColor);
    struct Step {
        const char* what;
        std::int32_t state;
        std::uint32_t color;
    };
    EXPECT_FALSE(Mouse(button, 1));
    EXPECT_FALSE(Mouse(button, 7));
    const Step pressedHovered{"pressed and hovered", 1, 0xFFFFFFFF};
    EXPECT_EQ(button->GetImageInfo().state, pressedHovered.state) << pressedHovered.what;
    // The colour is read from the posted message here, to see that the change reached the paper
    // and not just the stored text info.
    EXPECT_EQ(Last<Framework::DollStage::Message::Panel::Text>(button)->m_Lines.at(0).color, pressedHovered.color);
    EXPECT_TRUE(Drag(button, 0, 0, 20, 20, true));
    EXPECT_EQ(button->GetImageInfo().state, 0);
    EXPECT_EQ(button->GetTextInfo().color, 0xFFFFFFFFu);
    EXPECT_FALSE(Mouse(button, 8));
    EXPECT_EQ(button->GetImageInfo().state, 0);
    EXPECT_EQ(button->GetTextInfo().color, 0xFF888888u);
    // Press, enter, drop and leave raise just two events, where the panel raises one for each of
    // these four.
    EXPECT_EQ(window->events, (std::vector<std::string>{"ok:0", "ok:1"}));
    Mouse(button, 1);
    CDragCancelMsg cancel(LeftDragOnPanel(static_cast<std::uint32_t>(button->GetId())));
    EXPECT_TRUE(button->OnOwnMessage(&cancel));
    EXPECT_FALSE(button->IsPressed());
}

// A drag cancel reaches the paper where its press began: with the "ok" buttons of two windows
// pressed, the cancel of either press releases that button and leaves the other pressed.
TEST_F(SimpleControlTest, ATextButtonTakesOnlyTheCancelOfAPressThatBeganOnIt)
{
    auto* first = static_cast<CUITextButton*>(Control(Add("a", ToolUIFiles::kDialog), "ok"));
    auto* second = static_cast<CUITextButton*>(Control(Add("b", ToolUIFiles::kDialog), "ok"));
    // Both orders are tried, so a rule that favoured the window added first or last would fail in
    // one of them. Each turn ends with both buttons released, so the next one starts clean.
    for (CUITextButton* cancelled : {first, second}) {
        CUITextButton* other = cancelled == first ? second : first;
        Mouse(first, 1);
        Mouse(second, 1);
        ASSERT_TRUE(first->IsPressed());
        ASSERT_TRUE(second->IsPressed());
        CDragCancelMsg cancel(LeftDragOnPanel(static_cast<std::uint32_t>(cancelled->GetId())));
        EXPECT_TRUE(manager->OnMessage(&cancel));
        EXPECT_FALSE(cancelled->IsPressed()) << cancelled->GetId();
        EXPECT_TRUE(other->IsPressed()) << "the cancel of " << cancelled->GetId() << " is not another's";
        // A right drag's cancel, or one begun on no paper, releases nothing.
        PressRecord right = LeftDragOnPanel(static_cast<std::uint32_t>(other->GetId()));
        right.button = PressRecord::kRight;
        CDragCancelMsg rightCancel(right);
        manager->OnMessage(&rightCancel);
        CDragCancelMsg nowhere(LeftDragOnPanel(MouseRecord::kNone));
        manager->OnMessage(&nowhere);
        EXPECT_TRUE(other->IsPressed());
        // The other button must still answer its own cancel after ignoring the foreign ones.
        CDragCancelMsg otherCancel(LeftDragOnPanel(static_cast<std::uint32_t>(other->GetId())));
        EXPECT_TRUE(manager->OnMessage(&otherCancel));
        EXPECT_FALSE(other->IsPressed());
    }
}

// The frame lies 10, 30 from the window's corner and the button 5, 5 from the frame. The three
// steps add up to 30, 20, with the first, held-back step included, and each of the three papers
// shifts by exactly that.
TEST_F(SimpleControlTest, DraggingTheTitleMovesEveryPaperOfTheDialog)
{
    CUIWindow* window = Add("w", ToolUIFiles::kDialog);
    CUIControl* title = Control(window, "title");
    EXPECT_EQ(PaperAt(title), (std::pair{100, 50}));
    EXPECT_EQ(PaperAt(Control(window, "frame")), (std::pair{110, 80}));
    EXPECT_EQ(PaperAt(Control(window, "ok")), (std::pair{115, 85}));
    EXPECT_EQ(title->GetDrawSize(), (std::pair{300, 20}));
    Drag(title, 0, 0, 10, 5, false);
    Drag(title, 10, 5, 25, 15, false);
    Drag(title, 25, 15, 30, 20, true);
    EXPECT_EQ(PaperAt(title), (std::pair{130, 70}));
    EXPECT_EQ(PaperAt(Control(window, "frame")), (std::pair{140, 100}));
    EXPECT_EQ(PaperAt(Control(window, "ok")), (std::pair{145, 105}));
}

} // namespace
