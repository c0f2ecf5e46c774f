// The panel, the label, the progress bar and the tab button, built from layouts, and the control
// factory that makes them.

#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "basic_control_fixture.h"
#include "module/ui/control/button.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/processbar.h"
#include "module/ui/control/tabbutton.h"

namespace {

using BasicControls::At;
using Framework::UI::IControl;
using Framework::UI::Control::Button;
using Framework::UI::Control::Label;
using Framework::UI::Control::Panel;
using Framework::UI::Control::ProcessBar;
using Framework::UI::Control::TabButton;
using testing::ElementsAre;
using testing::IsEmpty;

using BasicControlsTest = BasicControls::BasicControlTest;

// Each control is made straight from the factory, with no window or composite around it, so the
// loop body has to destroy what it made. The type list has to be extended by hand when the factory
// learns another class.
TEST_F(BasicControlsTest, TheFactoryMakesEachClassByItsType)
{
    for (std::int32_t type : {IControl::kPanel, IControl::kButton, IControl::kProcessBar, IControl::kLabel,
                              IControl::kTabButton}) {
        IControl* control = IControl::IFactory::ms_pInstance->CreateControl(type);
        ASSERT_NE(control, nullptr) << type;
        EXPECT_EQ(control->GetType(), type);
        // A control that belongs to no composite must not turn up under the id -1, or a failed
        // lookup by id could hand out an unrelated control.
        EXPECT_NE(IControl::IReference::ms_pInstance->FindByComposite(-1), control);
        EXPECT_TRUE(IControl::IFactory::ms_pInstance->DestroyControl(control));
    }
}

// A panel "p" at (20, 30)-(120, 80) with pictures 0 (index 1) and 2 (index 3), the last read (the
// current one) index 3.
std::vector<std::string> PanelLayout(const std::string& keys)
{
    // The layout gives left, top, width and height, while the rects the tests compare hold edges:
    // 20 + 100 and 30 + 50 give the right edge 120 and the bottom edge 80. The keys go in ahead of
    // the images.
    return {
        "<window> rect 0 0 400 300 </window>",
        "<panel> id p rect 20 30 100 50 " + keys + " <image> key none index 1 </image> <image> key down index 3 </image>",
        "</panel>",
    };
}

// An expected line starts with the control type, 0 for a panel, then the id, the subtype and the
// parameter.
TEST_F(BasicControlsTest, PanelMouseKindsRaiseTheirSubtypes)
{
    struct Kind {
        std::uint32_t kind;
        const char* raised;
    };
    // At packs x into the high 16 bits: 25 * 65536 + 35 = 1638435. Entering is the one mouse kind
    // here whose event carries the position; the others carry 0.
    const std::string enter = At(25, 35);
    ASSERT_NE(Build(PanelLayout("noneimage true")), nullptr);
    EXPECT_EQ(Drawn("p").imageIndex, 3) << "the last picture read";
    // Subtypes do not simply follow the message kinds: kind 2 raises subtype 3 and kind 3 raises
    // subtype 2, so the pairs are spelled out.
    for (const auto& [kind, raised] : {Kind{1, "0 p 1 0"}, Kind{2, "0 p 3 0"}, Kind{3, "0 p 2 0"}}) {
        events.lines.clear();
        EXPECT_TRUE(Mouse("p", kind, 25, 35)) << kind;
        EXPECT_THAT(events.lines, ElementsAre(raised)) << kind;
    }
    // The list is emptied once for the next three messages, so the two lines expected at the end
    // also show that the right release added nothing.
    events.lines.clear();
    EXPECT_TRUE(Mouse("p", CMouseEventMsg::kLeave, 25, 35));
    EXPECT_EQ(Drawn("p").imageIndex, 1) << "the hover-image panel shows state 0 when the cursor leaves";
    EXPECT_TRUE(Mouse("p", CMouseEventMsg::kEnter, 25, 35));
    EXPECT_EQ(Drawn("p").imageIndex, 3) << "and state 2 while it is over it";
    EXPECT_FALSE(Mouse("p", 4, 25, 35)) << "a right release is not the panel's";
    EXPECT_THAT(events.lines, ElementsAre("0 p 5 0", "0 p 4 " + enter));

    // Without the flag the picture stays.
    ASSERT_NE(Build(PanelLayout("")), nullptr);
    Mouse("p", CMouseEventMsg::kLeave);
    EXPECT_EQ(Drawn("p").imageIndex, 3);
}

// The click object carries the position inside the panel, (25 - 20, 37 - 30) = (5, 7), and comes
// before the plain events. The drop is reported as not taken even though it raised events.
TEST_F(BasicControlsTest, ADropRaisesTheClickFirstAndAFixedPanelLeavesItToOthers)
{
    ASSERT_NE(Build(PanelLayout("")), nullptr);
    EXPECT_FALSE(Drop("p", true, PressRecord::kLeft, Pointer(25, 37)));
    EXPECT_THAT(events.lines, ElementsAre("click 0 p 5 7", "0 p 3 0", "0 p 10 0"));

    events.lines.clear();
    EXPECT_FALSE(Drop("p", true, PressRecord::kRight, Pointer(25, 37)));
    EXPECT_THAT(events.lines, ElementsAre("click 0 p 5 7", "0 p 10 0")) << "the release is the left button's";

    events.lines.clear();
    EXPECT_FALSE(Drop("p", false, PressRecord::kLeft, Pointer(25, 37, 0, 0)));
    EXPECT_THAT(events.lines, IsEmpty()) << "a fixed panel ignores the drag";
}

// The steps depend on one another: the drag state is kept in the panel from one message to the
// next, so reordering them changes what each one raises.
TEST_F(BasicControlsTest, AMoveablePanelReportsEachAxisOfALeftDragBegunInsideIt)
{
    ASSERT_NE(Build(PanelLayout("moveable true")), nullptr);
    // Both points lie left of and above the panel, whose corner is (20, 30). The moveable panel
    // still takes these messages, but raises nothing for them.
    EXPECT_TRUE(Drop("p", false, PressRecord::kLeft, Pointer(5, 5, 0, 0)));
    EXPECT_TRUE(Drop("p", false, PressRecord::kLeft, Pointer(9, 9, 5, 5)));
    EXPECT_THAT(events.lines, IsEmpty()) << "not begun inside";

    EXPECT_TRUE(Drop("p", false, PressRecord::kLeft, Pointer(50, 40, 50, 40)));
    EXPECT_THAT(events.lines, IsEmpty()) << "the first step inside begins the drag";
    // Both x and y differ from the previous position, so there is one event per changed axis. The
    // two lines are equal because each carries the whole new position, not the axis or the
    // distance.
    EXPECT_TRUE(Drop("p", false, PressRecord::kLeft, Pointer(53, 44, 50, 40)));
    EXPECT_THAT(events.lines, ElementsAre("0 p 7 " + At(53, 44), "0 p 7 " + At(53, 44)));
    events.lines.clear();
    // Here x stays at 53 and just y changes, from 44 to 46, which leaves a single event.
    EXPECT_TRUE(Drop("p", false, PressRecord::kLeft, Pointer(53, 46, 53, 44)));
    EXPECT_THAT(events.lines, ElementsAre("0 p 7 " + At(53, 46)));
    EXPECT_FALSE(Drop("p", false, PressRecord::kRight, Pointer(55, 46, 53, 46))) << "only the left button drags";

    events.lines.clear();
    // The click offset (60 - 20, 50 - 30) = (40, 20) still counts from the original corner: the
    // panel reports the drag but does not move itself. Unlike the drop on a fixed panel, this one
    // is taken and raises no subtype 10.
    EXPECT_TRUE(Drop("p", true, PressRecord::kLeft, Pointer(60, 50)));
    EXPECT_THAT(events.lines, ElementsAre("click 0 p 40 20", "0 p 3 0"));
    EXPECT_FALSE(Drop("p", true, PressRecord::kLeft, Pointer(60, 50))) << "the drag has ended";
}

TEST_F(BasicControlsTest, PanelSettersPushThePicture)
{
    ASSERT_NE(Build(PanelLayout("")), nullptr);
    auto* panel = ControlNamed<Panel>("p");
    ASSERT_NE(panel, nullptr);
    // The first value is the colour, with alpha in its top byte. SetAlpha below replaces that byte
    // alone, turning 0x11223344 into 0x80223344.
    panel->SetImage({0x11223344u, 7, 8});
    EXPECT_EQ(Drawn("p").imageId, 7);
    panel->SetAlpha(0x80);
    EXPECT_EQ(Drawn("p").color, 0x80223344u);
    panel->SetText("hello");
    panel->SetTextColor(0xff0000ffu);
    EXPECT_EQ(Text("p").text, "hello");
    EXPECT_EQ(Text("p").color, 0xff0000ffu);
    EXPECT_EQ(Drawn("p").rect, (Framework::UI::Rect{20, 30, 120, 80}));
}

// A label "l" 100 pixels wide with the keys and the title text.
std::vector<std::string> LabelLayout(const std::string& keys, const std::string& text)
{
    // The text is put between quotes in the layout line, so it must not hold a quote itself. The 4
    // in the title position is the y the label tests expect back.
    return {"<window> rect 0 0 400 300 </window>",
            "<label> id l rect 10 10 100 20 " + keys + " <title> position 0 4 text \"" + text + "\" </title> </label>"};
}

// A text counts as fitting when it is narrower than the label width less 5 pixels, here 95.
// Otherwise it starts at x 1 whatever its alignment.
TEST_F(BasicControlsTest, LabelPlacesItsTextByAlignmentWhenItFits)
{
    struct Placement {
        const char* keys;
        const char* text;
        std::int32_t x;
    };
    // Widths are bytes times 7. In the last two rows the C++ escape yields one backslash, which
    // breaks the line in multiline mode: "abcdef" is 42 wide and (100 - 42 - 5) / 2 gives 26. In
    // single-line mode it counts as a byte like the rest: 63 wide, so (100 - 63 - 5) / 2 = 16.
    const Placement placements[] = {
        {"", "abc", 3},                          // 21 pixels: fits, left
        {"align center", "abc", 37},             // (100 - 21 - 5) / 2
        {"align right", "abc", 74},              // 100 - 21 - 5
        {"align right", "abcdefghijklm", 4},     // 91 pixels: 4 to spare
        {"align right", "abcdefghijklmn", 1},    // 98 pixels: not narrower than 100 - 5
        {"align center", "abcdefghijklmn", 1},
        {"", "abcdefghijklmn", 1},
        {"multiline true align center", "ab\\abcdef", 26}, // the widest line, 42 pixels
        {"multiline false align center", "ab\\abcdef", 16}, // the whole text, 9 bytes
    };
    for (const Placement& placement : placements) {
        SCOPED_TRACE(std::string(placement.keys) + " " + placement.text);
        ASSERT_NE(Build(LabelLayout(placement.keys, placement.text)), nullptr);
        EXPECT_EQ(Text("l").x, placement.x);
        EXPECT_EQ(Text("l").y, 4);
        EXPECT_EQ(Text("l").lineHeight, 16);
    }
}

TEST_F(BasicControlsTest, LabelLaysOutAgainForNewTextsAndWidths)
{
    ASSERT_NE(Build(LabelLayout("align right", "abc")), nullptr);
    auto* label = ControlNamed<Label>("l");
    ASSERT_NE(label, nullptr);
    // Ten bytes are 70 pixels wide, so right alignment gives 100 - 70 - 5 = 25.
    label->SetText("abcdefghij");
    EXPECT_EQ(Text("l").x, 25);
    EXPECT_EQ(Text("l").text, "abcdefghij");

    Framework::UI::ControlDesc desc = Named("l")->GetDesc();
    desc.rect.right = desc.rect.left + 200;
    Named("l")->SetDesc(desc);
    // Setting the label's own title again makes it lay the text out against the new width: 200 -
    // 70 - 5 = 125.
    label->SetTitle(label->GetTitle());
    EXPECT_EQ(Text("l").x, 125);

    label->SetTextColor(0xff123456u);
    EXPECT_EQ(Text("l").color, 0xff123456u);
    label->SetColor(0x7f000000u);
    EXPECT_EQ(Drawn("l").color, 0x7f000000u);

    // Laid out as a text of width 0 it would move to 200 - 0 - 5 = 195, so the unchanged 125 shows
    // that the layout step was skipped.
    label->SetText("");
    EXPECT_EQ(Text("l").x, 125) << "an empty text is not laid out";
}

// Without a maxsize key the full width is 100, not the 50 of the layout rect.
TEST_F(BasicControlsTest, BarWidthIsThePercentageOfItsMaximum)
{
    struct Width {
        float percent;
        std::int32_t width;
    };
    ASSERT_NE(Build({"<window> rect 0 0 400 300 </window>", "<processbar> id bar rect 10 10 50 8 </processbar>"}),
              nullptr);
    auto* bar = ControlNamed<ProcessBar>("bar");
    ASSERT_NE(bar, nullptr);
    // Percentages are held between 0 and 100, so 150 and infinity fill the bar and -20 empties it.
    // NaN needs a case of its own because it compares false with both limits, and converting it to
    // an integer is undefined in C++.
    for (const auto& [percent, width] : {Width{150.0f, 100}, Width{33.3f, 33}, Width{100.0f, 100}, Width{0.0f, 0},
                                         Width{-20.0f, 0}, Width{std::numeric_limits<float>::quiet_NaN(), 0},
                                         Width{std::numeric_limits<float>::infinity(), 100}}) {
        bar->SetPercent(percent);
        // The control's own state and the rect its panel was last told must agree after each
        // change.
        const Framework::UI::Rect rect = Named("bar")->GetState().rect;
        EXPECT_EQ(rect.right - rect.left, width) << percent;
        EXPECT_EQ(Drawn("bar").rect, rect) << percent;
    }

    // With maxsize 40, 50 percent is 20 pixels. The bar starts at x 0, so its right edge equals
    // its width, and the layout width of 5 plays no part.
    ASSERT_NE(Build({"<window> </window>", "<processbar> id bar rect 0 0 5 5 maxsize 40 </processbar>"}), nullptr);
    ControlNamed<ProcessBar>("bar")->SetPercent(50.0f);
    EXPECT_EQ(Named("bar")->GetState().rect.right, 20);
}

// A tab "tab" whose pictures of tab states 8 and 9 have the indexes 8 and 9 and two child buttons
// whose normal and checked pictures are 20 and 24, 30 and 34.
std::vector<std::string> TabLayout()
{
    // The button ids are the tab's id followed by _tab1 and _tab2, the same words that key the
    // tab's pictures. The buttons sit side by side, split at x 100.
    return {
        "<window> rect 0 0 400 300 </window>",
        "<tab> id tab rect 0 0 200 30 <image> key tab1 index 8 </image> <image> key tab2 index 9 </image>",
        "  <button> id tab_tab1 rect 0 0 100 30 <image> key none index 20 </image> <image> key check index 24 </image> </button>",
        "  <button> id tab_tab2 rect 100 0 100 30 <image> key none index 30 </image> <image> key check index 34 </image> </button>",
        "</tab>",
    };
}

// SelectTab counts from 0 and shows the picture of state 8 plus the index. Selecting one button
// also has to uncheck the other, which then returns to its normal picture.
TEST_F(BasicControlsTest, TabSelectionChecksOneChildButton)
{
    ASSERT_NE(Build(TabLayout()), nullptr);
    auto* tab = ControlNamed<TabButton>("tab");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(Drawn("tab").imageIndex, 8) << "state 8 is shown from the start";

    tab->SelectTab(1);
    EXPECT_EQ(Drawn("tab").imageIndex, 9);
    EXPECT_FALSE(ControlNamed<Button>("tab_tab1")->IsChecked());
    EXPECT_TRUE(ControlNamed<Button>("tab_tab2")->IsChecked());
    tab->SelectTab(0);
    EXPECT_EQ(Drawn("tab").imageIndex, 8);
    EXPECT_TRUE(ControlNamed<Button>("tab_tab1")->IsChecked());
    EXPECT_EQ(Drawn("tab_tab1").imageIndex, 24);
    EXPECT_FALSE(ControlNamed<Button>("tab_tab2")->IsChecked());
    EXPECT_EQ(Drawn("tab_tab2").imageIndex, 30);

    // There are two tabs, so index 2 names none, and the picture and checks left by SelectTab(0)
    // stay as they were.
    tab->SelectTab(2);
    EXPECT_EQ(Drawn("tab").imageIndex, 8);
    EXPECT_TRUE(ControlNamed<Button>("tab_tab1")->IsChecked());
    EXPECT_FALSE(ControlNamed<Button>("tab_tab2")->IsChecked());
}

// The button reports its own click first, as type 1 with the pointer position. The tab follows, as
// type 11 with the index of the chosen tab as the parameter. A press raises an event from the
// button alone.
TEST_F(BasicControlsTest, AClickOfATabsButtonIsTheTabsClick)
{
    ASSERT_NE(Build(TabLayout()), nullptr);
    Mouse("tab_tab2", 1, 150, 10);
    Drop("tab_tab2", true, PressRecord::kLeft, Pointer(150, 10));
    EXPECT_THAT(events.lines, ElementsAre("1 tab_tab2 0 0", "1 tab_tab2 1 " + At(150, 10), "11 tab 1 1"));
    events.lines.clear();
    // No press message comes before this drop, yet the click is raised: the drop message by itself
    // is enough.
    Drop("tab_tab1", true, PressRecord::kLeft, Pointer(50, 10));
    EXPECT_THAT(events.lines, ElementsAre("1 tab_tab1 1 " + At(50, 10), "11 tab 1 0"));
    events.lines.clear();
    Mouse("tab", 1, 50, 10);
    EXPECT_THAT(events.lines, IsEmpty()) << "the tab itself takes no message";
}

} // namespace
