// The list box and the combo box, built from layouts with their run-time children and steered
// through their rows, their scroll bar and the keyboard focus that presses move.

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "basic_control_fixture.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/ui/control.h"
#include "module/ui/control/button.h"
#include "module/ui/control/combobox.h"
#include "module/ui/control/label.h"
#include "module/ui/control/listbox.h"
#include "module/ui/control/scroll.h"

namespace {

using Framework::UI::ComboItem;
using Framework::UI::IControl;
using Framework::UI::Rect;
using Framework::UI::Control::Button;
using Framework::UI::Control::ComboBox;
using Framework::UI::Control::Label;
using Framework::UI::Control::ListBox;
using Framework::UI::Control::VScroll;
using testing::ElementsAre;
using testing::IsEmpty;

// A list of 120 x 120 at (10, 10) with rows of 20 (five visible) and its scroll bar.
std::vector<std::string> ListLayout(std::int32_t rowHeight = 20)
{
    // The bar starts with maxvalue 0 because the list sets the maximum itself once it has rows.
    // The title text "x" is a filler that the rows replace with their own text; they keep its
    // colour.
    return {"<window> name w rect 0 0 400 400",
            "<listbox> id l rect 10 10 120 120 nodewidth 100 nodeheight " + std::to_string(rowHeight),
            "  <title> state none color ff112233 fontIndex 3 text x </title>",
            "  <image> key check screen rows.dds index 4 </image>",
            "  <vscroll> id l_scroll rect 100 0 20 120 maxvalue 0 buttontick 1",
            "    <button> id l_scroll_upbtn rect 0 0 20 20 </button>",
            "    <button> id l_scroll_downbtn rect 0 100 20 20 </button>",
            "    <panel> id l_scroll_bar rect 0 20 20 10 moveable true </panel>",
            "  </vscroll>",
            "</listbox>",
            "<panel> id elsewhere rect 200 200 50 50 </panel>",
            "</window>"};
}

class ListBoxTest : public BasicControls::BasicControlTest {
protected:
    ListBox* List() const { return ControlNamed<ListBox>("l"); }
    std::vector<std::string> Texts(std::size_t count)
    {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < count; ++i)
            texts.push_back("row" + std::to_string(i));
        return texts;
    }
    const Framework::UI::ControlDesc& RowDesc(const std::string& name) { return Named(name)->GetDesc(); }
};

TEST_F(ListBoxTest, SetItemsSelectsTheFirstRowAndChecksItsButton)
{
    Build(ListLayout());
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetVisibleRows(), 5) << "(120 - 20) / 20";
    List()->SetItems({"alpha", "beta", "gamma"});

    // SetItems selects row 0 itself, and that raises the list's event 1 with the row position as
    // its value.
    EXPECT_THAT(events.lines, ElementsAre("21 l 1 0"));
    ASSERT_EQ(List()->GetRowCount(), 3u);
    EXPECT_TRUE(List()->GetRow(0)->IsChecked());
    EXPECT_FALSE(List()->GetRow(1)->IsChecked());
    // The rows take the list's title of state 0 with their own text, and its checked picture.
    EXPECT_EQ(List()->GetRow(1)->GetTitle().text, "beta");
    EXPECT_EQ(List()->GetRow(1)->GetTitle().color, 0xff112233u);
    EXPECT_EQ(Drawn("listItem_0").imageIndex, 4) << "the checked row shows the picture of state 4";
    const Framework::UI::ControlDesc& second = RowDesc("listItem_1");
    EXPECT_EQ(second.layer, 50);
    EXPECT_EQ(second.rect, (Rect{5, 30, 105, 48})) << "offset 5, width 100, laid out 2 pixels short";
}

TEST_F(ListBoxTest, RowsAreNamedInHexadecimalAndAClickSelectsTheRow)
{
    Build(ListLayout());
    List()->SetItems(Texts(12));
    events.lines.clear();
    // Row names count in hexadecimal while event values are decimal here: position 11 is
    // listItem_b by name and 11 in the event line.
    ASSERT_NE(window->FindByName("listItem_b"), nullptr) << "the twelfth row";

    // Dispatch stands in for the click. It raises the row button's own event, which the list
    // answers with its own event carrying the row position; selecting row 11 also unchecks row 0.
    Named("listItem_b")->Dispatch(IControl::kButton, "listItem_b", 1, 0);
    EXPECT_THAT(events.lines, ElementsAre("1 listItem_b 1 0", "21 l 1 11"));
    EXPECT_TRUE(List()->GetRow(11)->IsChecked());
    EXPECT_FALSE(List()->GetRow(0)->IsChecked());
}

TEST_F(ListBoxTest, TheScrollBarChoosesTheFirstRowShown)
{
    Build(ListLayout());
    List()->SetItems(Texts(8));
    auto* scroll = ControlNamed<VScroll>("l_scroll");
    ASSERT_NE(scroll, nullptr);
    // The maximum is the highest first row that still fills the list: 8 - 5 = 3.
    EXPECT_EQ(scroll->GetMax(), 3) << "8 rows, 5 visible";
    EXPECT_FALSE(RowDesc("listItem_5").visible);

    // One step makes row 1 the first one shown. Rows 1 to 5 move up, which puts row 5 at 10 + 4 x
    // 20 = 90, and the rows outside that range are hidden, not destroyed.
    scroll->StepDown();
    EXPECT_FALSE(RowDesc("listItem_0").visible);
    EXPECT_TRUE(RowDesc("listItem_1").visible);
    EXPECT_EQ(RowDesc("listItem_1").rect.top, 10);
    EXPECT_TRUE(RowDesc("listItem_5").visible);
    EXPECT_EQ(RowDesc("listItem_5").rect.top, 90);
    EXPECT_FALSE(RowDesc("listItem_6").visible);
}

TEST_F(ListBoxTest, PressesOnTheBackgroundAreTakenRightButtonEventsAreNot)
{
    Build(ListLayout());
    struct Case {
        std::uint32_t kind;
        bool taken;
    };
    for (const Case& c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{4, false}, Case{5, true}, Case{6, true},
                          Case{CMouseEventMsg::kEnter, true}, Case{CMouseEventMsg::kLeave, true}})
        EXPECT_EQ(Mouse("l", c.kind), c.taken) << "kind " << c.kind;
    // The second argument is true for the release that ends a drag. The list takes it for the left
    // button, and leaves both the right button and the steps of a drag untaken.
    EXPECT_TRUE(Drop("l", true, PressRecord::kLeft, Pointer(20, 20)));
    EXPECT_FALSE(Drop("l", true, PressRecord::kRight, Pointer(20, 20)));
    EXPECT_FALSE(Drop("l", false, PressRecord::kLeft, Pointer(20, 20))) << "a drag step goes on";
}

TEST_F(ListBoxTest, EmptyTextsAddNoRowAndANewListDestroysTheOldRows)
{
    Build(ListLayout());
    // Four texts give three rows. The positions close up over the empty text, so "b" is row 1, and
    // a position reported by the list can differ from the index in the caller's own texts.
    List()->SetItems({"a", "", "b", "c"});
    EXPECT_EQ(List()->GetRowCount(), 3u);
    EXPECT_EQ(List()->GetRow(1)->GetTitle().text, "b");

    List()->SetItems({"only"});
    EXPECT_EQ(List()->GetRowCount(), 1u);
    EXPECT_EQ(window->FindByName("listItem_1"), nullptr);
    EXPECT_EQ(window->FindByName("listItem_2"), nullptr);

    events.lines.clear();
    List()->SetItems({});
    EXPECT_EQ(List()->GetRowCount(), 0u);
    EXPECT_THAT(events.lines, IsEmpty()) << "no row to select";
}

TEST_F(ListBoxTest, ARowHeightOfZeroShowsNoRows)
{
    Build(ListLayout(0));
    // A height of zero counts as no visible rows instead of being divided by. The rows are still
    // made, but hidden, and the scroll maximum is 2 - 0 = 2.
    EXPECT_EQ(List()->GetVisibleRows(), 0);
    List()->SetItems({"a", "b"});
    EXPECT_FALSE(RowDesc("listItem_0").visible);
    EXPECT_EQ(ControlNamed<VScroll>("l_scroll")->GetMax(), 2);
}

// A combo of 106 x 20 at (10, 10) with four items of 20 pixels; the second item's data is -1.
std::vector<std::string> ComboLayout()
{
    // An item's index is its position in the list, its data the number reported when it is chosen.
    // The data values -1 and 0 lie on either side of the limit for raising an event.
    return {"<window> name w rect 0 0 400 400",
            "<combobox> id c rect 10 10 106 20",
            "  <nodeinfo> btnrect 90 0 16 16 selrect 0 0 90 20",
            "    <image> key btn_none screen b.dds index 1 </image> <image> key btn_over screen b.dds index 2 </image>",
            "    <image> key btn_down screen b.dds index 3 </image> <image> key sel_back screen s.dds index 5 </image>",
            "  </nodeinfo>",
            "  <iteminfo> rect 0 0 90 20",
            "    <item> index 0 data 5 text zero </item> <item> index 1 data -1 text one </item>",
            "    <item> index 2 data 7 text two </item> <item> index 3 data 0 text three </item>",
            "  </iteminfo>",
            "</combobox>",
            "<panel> id elsewhere rect 200 200 50 50 </panel>",
            "</window>"};
}

class ComboBoxTest : public BasicControls::BasicControlTest {
protected:
    void SetUp() override
    {
        Build(ComboLayout());
        ASSERT_NE(Combo(), nullptr);
    }
    ComboBox* Combo() const { return ControlNamed<ComboBox>("c"); }
    // The combo opens, chooses and closes on focus changes, so the tests steer it by moving the
    // focus instead of sending presses.
    void Focus(const std::string& name) { Named(name)->SetFocus(); }
    void Open()
    {
        Focus("combo_drop_btn");
        // A fatal assertion in a helper leaves the helper, not the test, so a test goes on after a
        // failed Open.
        ASSERT_TRUE(Combo()->IsDropped());
    }
    // Returns a copy, so a rect saved before opening keeps its values when the combo grows.
    Rect ComboRect() { return Named("c")->GetDesc().rect; }
    std::string Shown() { return ControlNamed<Label>("combo_selectitem_lbl")->GetTitle().text; }
};

TEST_F(ComboBoxTest, ApplyPropertyBuildsTheButtonTheSelectionAndTheHiddenList)
{
    auto* drop = ControlNamed<Button>("combo_drop_btn");
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(Drawn("combo_drop_btn").imageIndex, 1) << "btn_none";
    EXPECT_EQ(Named("combo_drop_btn")->GetDesc().rect, (Rect{90, 0, 106, 16}));
    EXPECT_EQ(Shown(), "zero");
    EXPECT_EQ(Drawn("combo_selectitem_lbl").imageIndex, 5) << "sel_back";
    EXPECT_FALSE(Named("combo_itemlist_lbl")->GetDesc().visible);
    // The list begins at 19, one pixel above the combo's lower edge at 20, and ends at 19 + 89 =
    // 108.
    EXPECT_EQ(Named("combo_itemlist_lbl")->GetDesc().rect, (Rect{0, 19, 90, 108})) << "4 x 20 + 9 high";
    for (const char* name : {"c_itemlabel_0", "c_itemlabel_1", "c_itemlabel_2", "c_itemlabel_3"})
        EXPECT_EQ(window->FindByName(name)->GetParent(), Named("combo_itemlist_lbl")) << name;
    // Item labels are placed relative to the list, not the combo: position 2 runs from 2 x 20 = 40
    // to 60.
    EXPECT_EQ(Named("c_itemlabel_2")->GetDesc().rect, (Rect{0, 40, 90, 60}));
    EXPECT_EQ(Combo()->GetSelectedData(), 5);

    // Applying again replaces the children instead of adding to them.
    Combo()->ApplyProperty(Framework::UI::ControlProperty());
    // The three children left are the button, the selection label and the list. The empty property
    // brings no items, so the old item labels are gone as well.
    EXPECT_EQ(Named("c")->GetChildren().size(), 3u);
    EXPECT_EQ(window->FindByName("c_itemlabel_0"), nullptr);
}

TEST_F(ComboBoxTest, TheDropButtonOpensTheListAndTheComboGrowsUntilItCloses)
{
    const Rect closed = ComboRect();
    EXPECT_EQ(closed, (Rect{10, 10, 116, 30}));
    Open();
    EXPECT_TRUE(Named("combo_itemlist_lbl")->GetDesc().visible);
    EXPECT_EQ(ComboRect().bottom, 30 + 89) << "four items of 20 and the tag of 9";
    EXPECT_EQ(ComboRect().right, closed.right);

    Focus("c_itemlabel_2");
    // The value is the item's data, 7, not its position 2. Choosing also closes the list, which
    // gives the combo its old rect back.
    EXPECT_THAT(events.lines, ElementsAre("20 c 1 7"));
    EXPECT_EQ(Shown(), "two");
    EXPECT_EQ(Combo()->GetSelectedText(), "two");
    EXPECT_FALSE(Combo()->IsDropped());
    EXPECT_FALSE(Named("combo_itemlist_lbl")->GetDesc().visible);
    EXPECT_EQ(ComboRect(), closed);
}

TEST_F(ComboBoxTest, ChoosingAnItemRaisesItsDataOnlyWhenItIsZeroOrMore)
{
    struct Case {
        const char* label;
        std::vector<std::string> events;
        const char* shown;
    };
    // Data below zero holds back the event, but the item is still chosen and shown, and the list
    // closes. A caller that relies on the event alone does not hear of "one". Zero counts as valid
    // data.
    for (const Case& c : {Case{"c_itemlabel_1", {}, "one"}, Case{"c_itemlabel_3", {"20 c 1 0"}, "three"}}) {
        events.lines.clear();
        Open();
        Focus(c.label);
        EXPECT_EQ(events.lines, c.events) << c.label;
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_FALSE(Combo()->IsDropped()) << c.label;
    }
}

TEST_F(ComboBoxTest, FocusElsewhereClosesTheList)
{
    Open();
    // Focus on a control that is not one of the items closes the list without choosing: the
    // selection stays and no event is raised.
    Focus("elsewhere");
    EXPECT_FALSE(Combo()->IsDropped());
    EXPECT_EQ(ComboRect(), (Rect{10, 10, 116, 30}));
    EXPECT_THAT(events.lines, IsEmpty());
    EXPECT_EQ(Shown(), "zero");
}

TEST_F(ComboBoxTest, TheHoveredItemLabelIsTintedAndTheOthersCleared)
{
    Open();
    EXPECT_FALSE(Mouse("c_itemlabel_1", CMouseEventMsg::kEnter)) << "the combo takes nothing";
    EXPECT_EQ(Drawn("c_itemlabel_1").color, ComboBox::kHighlight);
    EXPECT_EQ(Drawn("c_itemlabel_0").color, 0u);
    // No leave is sent for the first label; entering the second one is enough to clear its tint.
    Mouse("c_itemlabel_2", CMouseEventMsg::kEnter);
    EXPECT_EQ(Drawn("c_itemlabel_1").color, 0u);
    EXPECT_EQ(Drawn("c_itemlabel_2").color, ComboBox::kHighlight);

    Focus("elsewhere");
    EXPECT_EQ(Drawn("c_itemlabel_2").color, 0u) << "closing clears the highlight";
}

TEST_F(ComboBoxTest, AnItemWhoseIndexIsAlreadyAPositionIsRefused)
{
    // ComboItem holds data, index and text. Index 2 is refused because four items already fill
    // positions 0 to 3; index 4 is the next free position and is accepted.
    EXPECT_FALSE(Combo()->AddItem(ComboItem{9, 2, "again"}, true));
    EXPECT_EQ(Combo()->GetItems().size(), 4u);
    EXPECT_TRUE(Combo()->AddItem(ComboItem{9, 4, "four"}, true));
    EXPECT_EQ(Combo()->GetItems().size(), 5u);
    ASSERT_NE(window->FindByName("c_itemlabel_4"), nullptr);
    // With true as the second argument the list is already rebuilt here: five items end at 19 + 5
    // x 20 + 9 = 128.
    EXPECT_EQ(Named("combo_itemlist_lbl")->GetDesc().rect.bottom, 19 + 5 * 20 + 9);

    Combo()->SelectItem(4);
    EXPECT_EQ(Combo()->GetSelectedData(), 9);
}

TEST_F(ComboBoxTest, WithoutAnItemAtTheSelectedPositionTheTextIsEmptyAndTheDataMinusOne)
{
    Combo()->SelectItem(2);
    // Clearing the items leaves the selected position at 2 although nothing is there any more, so
    // the getters fall back to an empty text and -1. The item "one" also has the data -1, so that
    // value alone does not prove that no item is selected.
    Combo()->ClearItems(true);
    EXPECT_EQ(Combo()->GetSelectedText(), "");
    EXPECT_EQ(Combo()->GetSelectedData(), -1);
    EXPECT_EQ(Shown(), "") << "the rebuilt list shows the empty selection";
    EXPECT_EQ(window->FindByName("c_itemlabel_0"), nullptr);

    Combo()->SelectItem(-3);
    EXPECT_EQ(Combo()->GetSelectedPosition(), 2) << "no item there: the position stays";
}

} // namespace
