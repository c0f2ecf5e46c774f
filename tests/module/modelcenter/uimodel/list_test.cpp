// The tool list: its rows and scroll bar, paging and scrolling, row clicks in single and multiple
// selection, the arrow keys' cursor row, and the scroll bar's thumb setting the first line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/controller/message/inputmsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/list.h"
#include "uitool_fixture.h"

namespace {

// The numbers the tests calculate with: 2 columns, 3 rows, a header of 5 and rows of 16 pixels.
// The third column width is one too many on purpose. The text ends with a newline so that extra
// lines can follow, and a later key can replace a value set here.
constexpr const char* kListLines = "control_drawpoint 10 10\ncontrol_drawsize 200 60\ncontrol_drawdiv all 4\n"
                                   "control_visible true\ncontrol_enable true\nclist_size 2 3\nclist_columnwidth 50\n"
                                   "clist_columnwidth 70\nclist_columnwidth 99\nclist_columnheight 5\nclist_lineheight 16\n"
                                   "clist_color select 255 0 0\naddcontrol_image up sb.dds 0 0 15 15\n"
                                   "addcontrol_image down sb.dds 0 15 15 15\naddcontrol_image bar sb.dds 0 30 15 15\n"
                                   "addcontrol_image back color 255 10 20 30\n";

// A list has a fixed set of row controls, three here, that show whichever lines are scrolled into
// view. Row numbers in the helpers are therefore places on the page, and the line behind a row is
// the first visible line plus the row.
class ListTest : public ToolUITest {
protected:
    // A shown window recording its events with the list "l" of the lines (and the extra lines).
    CUIList* MakeList(const std::string& extra = "", int lines = 0)
    {
        const std::string file = "l" + std::to_string(++made) + ".txt";
        data->Write("ui/test/" + file, "window_visible true\ncreate_control list l\n{\n" + std::string(kListLines) + extra + "}\n");
        window = new EventWindow();
        // The window's name carries the number too, so a second list does not clash with a window
        // still in the manager. The controls inside keep the same names in each window, which is
        // why the helpers look them up in the current one.
        window->SetName("w" + std::to_string(made));
        window->SetScriptFile("UI\\Test\\" + file);
        manager->AddWindow(window, window->GetName());
        auto* list = static_cast<CUIList*>(Control(window, "l"));
        for (int i = 0; i < lines; ++i) {
            CListLineData line;
            line.AddColumnText("a" + std::to_string(i));
            line.AddColumnText("b" + std::to_string(i));
            list->AddLine(std::move(line));
        }
        // Cleared after the lines are added, so a test sees only the events it causes.
        window->events.clear();
        return list;
    }
    // The first column's text each row shows.
    std::vector<std::string> Rows(const CUIList* list) const
    {
        std::vector<std::string> shown;
        for (const CUIList::CItemPanel* row : list->GetRows()) {
            const auto* text = Last<Framework::DollStage::Message::Panel::Text>(Control(window, row->GetName() + "_text_00"));
            // A row without a line shows an empty string, so "?" stands apart from it: no text was
            // sent to the row, or a text without lines.
            shown.push_back(text != nullptr && !text->m_Lines.empty() ? text->m_Lines[0].text : "?");
        }
        return shown;
    }
    // Whether each row's selection bar is tinted.
    std::vector<int> Tints(const CUIList* list) const
    {
        std::vector<int> tints;
        for (const CUIList::CItemPanel* row : list->GetRows()) {
            const CPaperColorMsg* color = Last<CPaperColorMsg>(Control(window, row->GetName() + "_selectbar"));
            // A bar counts as tinted only if its latest colour message switches the colour on; one
            // never coloured and one switched off both give 0.
            tints.push_back(color != nullptr && color->m_byUse != 0 ? 1 : 0);
        }
        return tints;
    }
    // The zero is a fixed part of the name, so this reaches rows 0 to 9 only.
    CUIControl* Row(int index) const { return Control(window, "l_select_area0" + std::to_string(index)); }
    // A click on the row with the modifier bits held.
    bool ClickWith(const CUIControl* row, std::uint32_t modifiers)
    {
        PressRecord press;
        press.button = PressRecord::kLeft;
        press.pickKind = MouseRecord::kPanel;
        // The row is both the source of the press and the target of the message, so the press and
        // release belong to the same control and make a click, not a drag to another place.
        press.source = static_cast<std::uint32_t>(row->GetId());
        MouseRecord mouse;
        mouse.modifiers = modifiers;
        CDragNDropMsg message(static_cast<std::uint32_t>(row->GetId()), 1, press, mouse);
        return manager->OnMessage(&message);
    }
    // Reaches the list only while it has the focus, so a test must call SetFocus first.
    bool Arrow(std::uint32_t key)
    {
        CKeyDownMsg message(key);
        return manager->OnMessage(&message);
    }

    EventWindow* window = nullptr;
    int made = 0;
};

TEST_F(ListTest, TheRowsLieBelowTheHeaderWithTheirSelectionBarsColumnsAndTheScrollBar)
{
    CUIList* list = MakeList();
    ASSERT_EQ(list->GetRows().size(), 3u);
    EXPECT_EQ(list->GetColumnWidths(), (std::vector<std::int32_t>{50, 70})) << "widths beyond the column count are ignored";
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        CUIControl* row = Row(index);
        EXPECT_EQ(row->GetKind(), CK_LIST_ITEMPANEL);
        // The first row starts 7 pixels down, the header's 5 and 2 more, and the others follow at
        // 23 and 39. The last one ends at 55, inside the list's height of 60.
        EXPECT_EQ(row->GetDrawPoint(), (std::pair{4, index * 16 + 5 + 2}));
        // The row is as wide as its columns together, 50 + 70, and the second column starts where
        // the first ends.
        EXPECT_EQ(row->GetDrawSize(), (std::pair{120, 16}));
        EXPECT_EQ(row->GetLayerDelta(), 3);
        EXPECT_TRUE(row->IsShown());
    }
    CUIControl* bar = Control(window, "l_select_area01_selectbar");
    EXPECT_EQ(bar->GetDrawSize(), (std::pair{120, 16}));
    EXPECT_EQ(bar->GetLayerDelta(), -2);
    CUIControl* second = Control(window, "l_select_area01_text_01");
    EXPECT_EQ(second->GetDrawPoint(), (std::pair{50, 3}));
    EXPECT_EQ(second->GetDrawSize(), (std::pair{70, 16}));
    EXPECT_EQ(second->GetLayerDelta(), -1);
    CUIControl* scroll = Control(window, "l_vsbar");
    EXPECT_EQ(scroll->GetKind(), CK_VSCROLLBAR);
    EXPECT_EQ(scroll->GetParentControl(), list);
    // The bar stands at the right edge: 200 less its width of 15, over the full height of the
    // list.
    EXPECT_EQ(scroll->GetDrawPoint(), (std::pair{185, 0}));
    EXPECT_EQ(scroll->GetDrawSize(), (std::pair{15, 60}));
    EXPECT_EQ(list->GetSelectColor(), 0xffff0000u);
}

TEST_F(ListTest, AddedLinesFillThePageAndScrollingStopsAtTheEnds)
{
    CUIList* list = MakeList("", 2);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"a0", "a1", ""}));
    for (int i = 2; i < 5; ++i) {
        CListLineData line;
        line.AddColumnText("a" + std::to_string(i));
        list->AddLine(std::move(line));
    }
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"a0", "a1", "a2"}));
    EXPECT_EQ(list->GetLineCount(), 5);
    // The two numbers are the direction, 1 for down and 0 for up, and the count of lines to move.
    EXPECT_TRUE(list->OnChildEvent(ControlEvent{CK_VSCROLLBAR, "l_vsbar", 1, 1}));
    EXPECT_TRUE(list->ScrollDown());
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"a2", "a3", "a4"}));
    // Five lines on a page of three allow 0 to 2 as the first line. The event and the call before
    // this have used up both steps, so the answer is false and nothing moves.
    EXPECT_FALSE(list->ScrollDown()) << "no further than the last line";
    list->OnChildEvent(ControlEvent{CK_VSCROLLBAR, "l_vsbar", 0, 100});
    EXPECT_EQ(list->GetFirstVisible(), 0) << "a long step up stops at the first line";
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"a0", "a1", "a2"}));
    EXPECT_EQ(list->GetLine(4)->GetColumns(), std::vector<std::string>{"a4"});
    // An index past either end gives null, so a caller has to check before using the line.
    EXPECT_EQ(list->GetLine(5), nullptr);
    EXPECT_EQ(list->GetLine(-1), nullptr);
    list->ClearLines();
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(list->GetLineCount(), 0);
}

TEST_F(ListTest, ARowClickSelectsItsLineAndAnEmptyRowClearsTheSelection)
{
    CUIList* list = MakeList("", 2);
    EXPECT_TRUE(Click(Row(1)));
    EXPECT_EQ(window->events, std::vector<std::string>{"l:0"});
    EXPECT_EQ(list->GetSelected(), std::vector<std::int32_t>{1});
    EXPECT_EQ(Tints(list), (std::vector<int>{0, 1, 0}));
    // The cursor row counts from 1, so row 1 gives 2; 0 means that there is no cursor row.
    EXPECT_EQ(list->GetCursorRow(), 2);
    window->events.clear();
    // Two lines fill rows 0 and 1, so this row exists but has no line behind it. The click is
    // still taken.
    EXPECT_TRUE(Click(Row(2)));
    EXPECT_TRUE(window->events.empty()) << "a click on an empty row raises nothing";
    EXPECT_TRUE(list->GetSelected().empty());
    EXPECT_EQ(Tints(list), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(ClickWith(Row(0), MouseRecord::kCtrl));
    EXPECT_EQ(list->GetSelected(), std::vector<std::int32_t>{0}) << "a single-selection list keeps one line";
    EXPECT_EQ(window->events, std::vector<std::string>{"l:0"});
}

TEST_F(ListTest, InMultipleSelectionOnlyCtrlAloneAddsALine)
{
    CUIList* list = MakeList("clist_type multi\n", 3);
    const struct {
        int row;
        std::uint32_t modifiers;
        std::vector<std::int32_t> selected;
    } clicks[] = {{0, 0, {0}},
                  {2, MouseRecord::kCtrl, {0, 2}},
                  {1, MouseRecord::kCtrl | MouseRecord::kShift, {1}},
                  {2, MouseRecord::kCtrl, {1, 2}},
                  {0, MouseRecord::kShift, {0}}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.row);
        ClickWith(Row(click.row), click.modifiers);
        EXPECT_EQ(list->GetSelected(), click.selected);
    }
    EXPECT_TRUE(window->events.empty()) << "a multiple-selection list raises nothing";
}

TEST_F(ListTest, TheArrowKeysMoveTheCursorRowAndSelectWithoutAnEvent)
{
    struct Case {
        const char* name;
        int lines;
        int clickRow; // -1: none
        std::vector<std::uint32_t> keys;
        std::vector<std::int32_t> selected;
        std::int32_t cursor;
        std::int32_t first;
    };
    const std::uint32_t up = CUIList::kKeyUp;
    const std::uint32_t down = CUIList::kKeyDown;
    const Case cases[] = {
        {"first Down without a cursor selects the second line", 5, -1, {down}, {1}, 2, 0},
        {"Down then Up after a click on row 0", 5, 0, {down, up}, {0}, 1, 0},
        {"a further Up keeps line 0 with no cursor row", 5, 0, {down, up, up}, {0}, 0, 0},
        {"Down past the page scrolls", 5, -1, {down, down, down}, {3}, 4, 1},
        {"Down at the last line stops", 3, -1, {down, down, down}, {2}, 4, 0},
        {"Up from below the page ends two rows higher", 5, -1, {down, down, down, up}, {2}, 2, 1},
        {"Up at the top row scrolls up", 5, -1, {down, down, down, up, up, up}, {0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUIList* list = MakeList("", c.lines);
        ASSERT_TRUE(window->SetFocus(list->GetId()));
        if (c.clickRow >= 0)
            Click(Row(c.clickRow));
        // The click on a row raises its own event, so it is dropped here and the check below
        // judges the keys alone.
        window->events.clear();
        for (std::uint32_t key : c.keys)
            EXPECT_TRUE(Arrow(key));
        EXPECT_EQ(list->GetSelected(), c.selected);
        EXPECT_EQ(list->GetCursorRow(), c.cursor);
        EXPECT_EQ(list->GetFirstVisible(), c.first);
        EXPECT_TRUE(window->events.empty());
        // The window takes its list with it; the next case starts with a new one, without a
        // cursor, a selection or a scrolled page.
        manager->RemoveWindow(window->GetName());
    }
}

TEST_F(ListTest, DraggingTheThumbSetsTheFirstLineByItsRatio)
{
    CUIList* list = MakeList("", 5);
    list->UpdateListScrollBar();
    CUIControl* thumb = Control(window, "l_vsbar_vbar");
    ASSERT_EQ(thumb->GetKind(), CK_PANEL_DRAG);
    EXPECT_TRUE(thumb->IsShown());
    // Far more than the 7 pixels the thumb can move, so it stops at the end. The drags continue
    // from where the thumb stands: 7 here, then 4, then 0.
    EXPECT_TRUE(Drag(thumb, 0, 0, 0, 100, false));
    EXPECT_EQ(list->GetFirstVisible(), 2) << "the track's end shows the last page";
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"a2", "a3", "a4"}));
    EXPECT_TRUE(Drag(thumb, 0, 0, 0, -3, false));
    // The place on the track is scaled to the range of 2 and rounded down: 4 * 2 / 7 gives 1.
    EXPECT_EQ(list->GetFirstVisible(), 1) << "4 of the track's 7 pixels: one line";
    EXPECT_TRUE(Drag(thumb, 0, 0, 0, -100, false));
    EXPECT_EQ(list->GetFirstVisible(), 0);
    EXPECT_TRUE(list->ScrollDown());
    // The bar's own place is subtracted to get the thumb's place inside it: 15 for the up button,
    // and half of the 7 pixels rounded down to 3.
    EXPECT_EQ(Last<CPaperMoveMsg>(thumb)->m_nY - Last<CPaperMoveMsg>(Control(window, "l_vsbar"))->m_nY, 15 + 3)
        << "scrolling moves the thumb: line 1 of a range of 2";
}

TEST_F(ListTest, SelectLineScrollsALineBelowThePageIntoTheLastRow)
{
    CUIList* list = MakeList("", 5);
    list->SelectLine(1);
    EXPECT_EQ(list->GetSelected(), std::vector<std::int32_t>{1});
    EXPECT_EQ(Tints(list), (std::vector<int>{0, 1, 0}));
    list->SelectLine(4);
    EXPECT_EQ(list->GetSelected(), std::vector<std::int32_t>{4});
    EXPECT_EQ(list->GetFirstVisible(), 2);
    EXPECT_EQ(Tints(list), (std::vector<int>{0, 0, 1}));
}

// Refills the list whenever a line is chosen.
class RefillWindow final : public CUIWindow {
public:
    bool OnControlEvent(const ControlEvent& event) override
    {
        if (event.kind == CK_LIST && event.argument1 == CUIList::kSelected) {
            auto* list = static_cast<CUIList*>(FindControlByName(event.name));
            // Runs while the list is still handling the click that raised the event, so the list
            // must not count on its lines or selection being the same afterwards.
            list->ClearLines();
            CListLineData line;
            line.AddColumnText("fresh");
            list->AddLine(std::move(line));
        }
        return CUIWindow::OnControlEvent(event);
    }
};

TEST_F(ListTest, AWindowThatRefillsTheListOnAChoiceKeepsNoStaleSelection)
{
    data->Write("ui/test/refill.txt", "window_visible true\ncreate_control list l\n{\n" + std::string(kListLines) + "}\n");
    auto* refill = new RefillWindow();
    refill->SetName("refill");
    refill->SetScriptFile("UI\\Test\\refill.txt");
    manager->AddWindow(refill, "refill");
    // This test uses a window class of its own, so the helpers that look controls up in the
    // window, such as Rows and Row, must not be called here.
    window = nullptr;
    auto* list = static_cast<CUIList*>(refill->FindControlByName("l"));
    for (int i = 0; i < 3; ++i) {
        CListLineData line;
        line.AddColumnText("old");
        list->AddLine(std::move(line));
    }
    Click(refill->FindControlByName("l_select_area02"));
    EXPECT_EQ(list->GetLineCount(), 1);
    EXPECT_TRUE(list->GetSelected().empty());
}

TEST_F(ListTest, HugeScriptNumbersPlaceRowsAtTheEdgeOfTheRange)
{
    CUIList* list = MakeList("clist_lineheight 2147483647\nclist_columnwidth 1\n", 3);
    ASSERT_EQ(list->GetRows().size(), 3u);
    // Row 2 would lie at twice the largest 32-bit number plus 7; the place has to stop at the
    // maximum instead of wrapping to a negative one.
    EXPECT_EQ(Row(2)->GetDrawPoint().second, 2147483647);
    // The place on the screen adds the list's own offset to a number already at the maximum, so
    // that sum must be limited too.
    EXPECT_EQ(PaperAt(Row(2)).second, 2147483647) << "the row's place saturates";
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"a0", "a1", "a2"}));
}

TEST_F(ListTest, CountsBeyond256AreRefusedAndReported)
{
    // One bad number refuses the whole line: if "-1 2" were taken in part, the page would have 2
    // lines. The 2 and 3 of the common lines stay in force.
    CUIList* list = MakeList("clist_size 300 3\nclist_size 2 1000\nclist_size -1 2\n");
    EXPECT_EQ(list->GetColumnCount(), 2);
    EXPECT_EQ(list->GetPageLines(), 3);
    std::size_t reports = 0;
    for (const std::string& line : diagnostics)
        reports += line.find("refuses") != std::string::npos ? 1 : 0;
    // One report for each of the three refused clist_size lines.
    EXPECT_EQ(reports, 3u);
}

} // namespace
