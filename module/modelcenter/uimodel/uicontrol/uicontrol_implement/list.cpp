/*
 * Shows a window of lines on a fixed set of row controls: the rows stay in place, and each change
 * of the window or the selection ends in Redraw, which refills them. Script keys set the sizes and
 * make the scroll bar, Apply makes the rows, and AddLine fills them. Clicks, bar steps, thumb
 * drags and arrow keys move the half-open range from m_nFirstVisible to m_nEndVisible or change
 * m_Selected, which holds line indexes, not row indexes. A step moves the thumb after the window;
 * a drag moves the window after the thumb.
 */
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/list.h"

#include <algorithm>
#include <cstdio>

#include "module/controller/message/inputmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/controlparts.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/paneldrag.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/scrollbar.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"

namespace {

// The scroll bar's width and where a row's column texts sit below its top.
constexpr std::int32_t kListBarWidth = 15;
constexpr std::int32_t kListTextTop = 3;
// Added once above the first row, not between rows: the distance from row to row is the line
// height alone.
constexpr std::int32_t kListRowGap = 2;

// The name with the number in two digits after the suffix.
std::string ListNumberedName(const std::string& name, const char* suffix, std::int32_t number)
{
    // At least two digits: 7 gives "07" and 123 gives "123", so rows past 99 still get distinct
    // names. Sixteen bytes hold any 32-bit number with its sign and terminator.
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%.2d", number);
    return name + suffix + digits;
}

// An opaque colour of the line's r g b from the index on.
std::uint32_t ListColor(const std::vector<std::string>& tokens, std::size_t from)
{
    // Only the low byte counts, so 256 becomes 0 and no part can spill into its neighbour.
    const auto part = [&tokens](std::size_t index) { return static_cast<std::uint32_t>(ScriptNumber(tokens, index)) & 0xffu; };
    // For example, 255 128 0 gives 0xffff8000.
    return 0xff000000u | part(from) << 16 | part(from + 1) << 8 | part(from + 2);
}

} // namespace

bool CUIList::CItemPanel::OnOwnMessage(Framework::System::IMessage* message)
{
    // A click is a finished left drag whose source is this row, so a press that began on another
    // control and ended here is left alone.
    if (!IsEnabled() || message->GetType() != CDragNDropMsg::kType)
        return false;
    const auto* drag = static_cast<const CDragNDropMsg*>(message);
    if (drag->m_dwDropped == 0 || drag->m_Press.button != PressRecord::kLeft || drag->GetSource() != static_cast<std::uint32_t>(GetId()))
        return false;
    // The tint shows at once; the list's Redraw on the event then settles it, for example removing
    // it again from a blank row.
    if (m_pSelectBar != nullptr)
        m_pSelectBar->SetColor(true, m_dwSelectColor);
    // The row index goes out, not the line, because the row does not know how far the list is
    // scrolled; OnRowEvent adds the first visible line.
    RaiseEvent(drag->m_Mouse.modifiers == MouseRecord::kCtrl ? kCtrlClicked : kClicked, m_nRowIndex);
    return true;
}

void CUIList::CItemPanel::Show(const std::vector<std::string>* columns, bool selected)
{
    static const std::string kEmpty;
    // Every text is written, even past the line's last column or for a null line, else the texts
    // of the line shown here before would remain.
    for (std::size_t column = 0; column < m_ColumnTexts.size(); ++column) {
        const bool has = columns != nullptr && column < columns->size();
        m_ColumnTexts[column]->SetTextString(has ? (*columns)[column] : kEmpty);
    }
    if (m_pSelectBar != nullptr)
        m_pSelectBar->SetColor(selected, selected ? m_dwSelectColor : 0);
}

void CUIList::OnCreate()
{
    // Each thumb drag counts from these two values instead of the current window; AddLine later
    // sets the end.
    m_nDragFirst = 0;
    m_nDragEnd = 0;
}

void CUIList::MakeRow(std::int32_t index)
{
    CUIControl* made = CreateChildControl(CK_LIST_ITEMPANEL, ListNumberedName(GetName(), "_select_area", index));
    // The kind is checked before the downcast. A control of another kind has no parent yet, so it
    // is deleted here.
    if (made == nullptr || made->GetKind() != CK_LIST_ITEMPANEL) {
        delete made;
        return;
    }
    auto* row = static_cast<CItemPanel*>(made);
    AddChild(row);
    m_Rows.push_back(row);
    row->SetGroup(GetGroup());
    row->SetDrawSize({m_nRowWidth, m_nLineHeight});
    // With line height 20 and header height 24, row 3 starts at 3 x 20 + 24 + 2 = 86.
    row->SetDrawPoint({GetImageInfo().divisionCount,
                       Saturate32(std::int64_t{index} * m_nLineHeight + m_nHeaderHeight + kListRowGap)});
    row->SetEnabled(true);
    row->SetVisible(true);
    row->SetLayerDelta(3);
    row->m_dwSelectColor = m_dwSelectColor;
    row->m_nRowIndex = index;
    if (CUIControl* bar = CreateChildControl(CK_PANEL, row->GetName() + "_selectbar"); bar != nullptr) {
        bar->SetGroup(row->GetGroup());
        // The bar covers the whole row and takes its size from the row, so the row must be sized
        // first.
        bar->SetDrawSize({row->GetDrawInfo().width, row->GetDrawInfo().height});
        bar->SetEnabled(true);
        bar->SetVisible(true);
        bar->SetLayerDelta(-2);
        row->AddChild(bar);
        row->m_pSelectBar = bar;
    }
    for (std::int32_t column = 0; column < m_nColumnCount; ++column) {
        CUIControl* text = CreateChildControl(CK_TEXT, ListNumberedName(row->GetName(), "_text_", column));
        if (text == nullptr)
            continue;
        // A column without a width of its own gets 0, and the next text starts at the same x.
        // Widths 50, 80 and 30 put the texts at 0, 50 and 130.
        const std::int32_t width = static_cast<std::size_t>(column) < m_ColumnWidths.size() ? m_ColumnWidths[static_cast<std::size_t>(column)] : 0;
        text->SetGroup(row->GetGroup());
        text->SetDrawSize({width, row->GetDrawInfo().height});
        text->SetDrawPoint({row->m_nNextX, kListTextTop});
        row->m_nNextX = Saturate32(std::int64_t{row->m_nNextX} + width);
        text->SetTextFont(GetTextInfo().font);
        text->SetTextColor(GetTextInfo().color);
        text->SetEnabled(true);
        text->SetVisible(true);
        text->SetLayerDelta(-1);
        row->AddChild(text);
        row->m_ColumnTexts.push_back(text);
    }
    // Applied last, when the bar and the texts are already its children.
    row->Apply();
}

void CUIList::Apply()
{
    // The rows are appended to m_Rows, not replaced, so one call is enough, after the script has
    // set the page lines, columns and sizes.
    for (std::int32_t index = 0; index < m_nPageLines; ++index)
        MakeRow(index);
}

void CUIList::MakeScrollBar()
{
    // ParseScriptLine calls this on the "back" image line, so the list's size and the up, down and
    // bar images must come from earlier lines.
    CUIControl* made = CreateChildControl(CK_VSCROLLBAR, GetName() + "_vsbar");
    if (made == nullptr || made->GetKind() != CK_VSCROLLBAR) {
        delete made;
        Util::FormatDebug("Tool list without its scroll bar: %s", GetName().c_str());
        return;
    }
    auto* bar = static_cast<CUIVScrollBar*>(made);
    // The bar stands inside the right edge: a list 200 wide puts it at x 185.
    bar->SetDrawPoint({Saturate32(std::int64_t{GetDrawSize().first} - kListBarWidth), 0});
    bar->SetDrawSize({kListBarWidth, GetDrawSize().second});
    bar->SetEnabled(true);
    bar->SetVisible(true);
    bar->BuildScrollBar(CUIScrollBarInfo{m_ScrollUp, m_ScrollDown, m_ScrollBar, m_ScrollBack});
    bar->SetBackColor(m_dwBackColor);
    bar->Apply();
    AddChild(bar);
    // Set only here, after the kind check, which is what lets UpdateListScrollBar cast it back.
    m_pScrollBar = bar;
}

CUIControl* CUIList::Thumb() const
{
    // Only the scroll bar's own parts are searched, and only when the list made one.
    if (m_pScrollBar == nullptr)
        return nullptr;
    CUIControl* thumb = m_pScrollBar->FindChildByName(m_pScrollBar->GetName() + "_vbar");
    // The kind check lets the callers cast the result to CUIPanelDrag.
    return thumb != nullptr && thumb->GetKind() == CK_PANEL_DRAG ? thumb : nullptr;
}

void CUIList::MoveThumb()
{
    // Called after a step only; in a drag the thumb itself is the source of the position.
    if (CUIControl* thumb = Thumb(); thumb != nullptr)
        static_cast<CUIPanelDrag*>(thumb)->SetScrollPosition(m_nFirstVisible);
}

void CUIList::Redraw()
{
    // One pass: each row gets its final texts and tint (a blank row where no line is shown).
    for (std::size_t row = 0; row < m_Rows.size(); ++row) {
        const std::int64_t line = std::int64_t{m_nFirstVisible} + static_cast<std::int64_t>(row);
        const bool shown = line < m_nEndVisible && line < static_cast<std::int64_t>(m_Lines.size());
        const auto index = static_cast<std::int32_t>(line);
        m_Rows[row]->Show(shown ? &m_Lines[static_cast<std::size_t>(index)].GetColumns() : nullptr,
                          shown && m_Selected.count(index) != 0);
    }
}

bool CUIList::ScrollDown()
{
    // When all lines fit on the page the end already equals the line count, so nothing moves.
    if (m_nEndVisible >= static_cast<std::int32_t>(m_Lines.size()))
        return false;
    // Both ends move together, which keeps the window's length.
    ++m_nFirstVisible;
    ++m_nEndVisible;
    MoveThumb();
    Redraw();
    return true;
}

bool CUIList::ScrollUp()
{
    if (m_nFirstVisible <= 0)
        return false;
    --m_nFirstVisible;
    --m_nEndVisible;
    MoveThumb();
    Redraw();
    return true;
}

void CUIList::AddLine(CListLineData line)
{
    m_Lines.push_back(std::move(line));
    // With 10 page lines the first ten lines each widen the window by one; the eleventh is only
    // stored and appears by scrolling, so it needs no redraw.
    if (m_nShownLines < m_nPageLines) {
        ++m_nShownLines;
        ++m_nEndVisible;
        Redraw();
    }
    m_nDragEnd = m_nEndVisible;
}

void CUIList::ClearLines()
{
    m_Lines.clear();
    // The shown count must return to 0 with the lines, else AddLine would take the page for full
    // and show none of the new ones.
    m_nFirstVisible = 0;
    m_nEndVisible = 0;
    m_nShownLines = 0;
    m_nDragFirst = 0;
    m_nDragEnd = 0;
    m_Selected.clear();
    Redraw();
}

CListLineData* CUIList::GetLine(std::int32_t index)
{
    return index >= 0 && index < static_cast<std::int32_t>(m_Lines.size()) ? &m_Lines[static_cast<std::size_t>(index)] : nullptr;
}

void CUIList::SelectLine(std::int32_t n)
{
    m_Selected.clear();
    // The line index is fixed before the loop below, because ScrollDown changes m_nFirstVisible.
    m_Selected.insert(Saturate32(std::int64_t{m_nFirstVisible} + n));
    if (n >= m_nEndVisible) {
        for (std::int64_t steps = std::int64_t{n} - m_nFirstVisible - m_nShownLines + 1; steps > 0 && ScrollDown(); --steps) {
        }
    }
    Redraw();
}

void CUIList::UpdateListScrollBar()
{
    CUIControl* bar = m_pScrollBar;
    if (bar == nullptr) {
        Util::FormatDebug("Tool list without its scroll bar: %s", GetName().c_str());
        return;
    }
    // AddLine and ClearLines do not tell the bar about a new count, so this is called after the
    // lines change. The first value says whether the lines exceed one page.
    const auto count = static_cast<std::int32_t>(m_Lines.size());
    static_cast<CUIVScrollBar*>(bar)->UpdateScrollBar(CUIPageState{count > m_nPageLines, count, m_nPageLines, m_nLineHeight});
}

void CUIList::OnRowEvent(const ControlEvent& event)
{
    const std::int32_t rowIndex = event.argument2;
    const std::int64_t line = std::int64_t{m_nFirstVisible} + rowIndex;
    // The cursor row counts from 1, so that 0 can stand for the place above the page. A Ctrl click
    // leaves the cursor where it was.
    if (event.argument1 == CItemPanel::kClicked)
        m_nCursorRow = Saturate32(std::int64_t{rowIndex} + 1);
    // A click on a blank row drops the selection and raises nothing.
    if (line >= m_nEndVisible || line < 0) {
        m_Selected.clear();
        Redraw();
        return;
    }
    // Only a Ctrl click in a multiple list adds to the selection. A line already selected stays
    // selected, since the set just keeps it.
    if (event.argument1 == CItemPanel::kClicked || !m_bMulti)
        m_Selected.clear();
    // The line is selected before the window hears of it, so that a window that refills the list
    // on the event keeps what it made.
    m_Selected.insert(static_cast<std::int32_t>(line));
    Redraw();
    if (!m_bMulti)
        RaiseEvent(kSelected, static_cast<std::int32_t>(line));
}

bool CUIList::OnChildEvent(const ControlEvent& event)
{
    if (event.kind == CK_LIST_ITEMPANEL && (event.argument1 == CItemPanel::kClicked || event.argument1 == CItemPanel::kCtrlClicked)) {
        OnRowEvent(event);
        return true;
    }
    if (event.kind == CK_VSCROLLBAR && (event.argument1 == CUIVScrollBar::kStepUp || event.argument1 == CUIVScrollBar::kStepDown)) {
        // The second argument is the number of lines to step; the loop ends at the first step that
        // cannot move.
        for (std::int32_t step = 0; step < event.argument2; ++step) {
            if (!(event.argument1 == CUIVScrollBar::kStepDown ? ScrollDown() : ScrollUp()))
                break;
        }
        return true;
    }
    if (event.kind == CK_PANEL_DRAG && event.argument1 == CUIPanelDrag::kDragged) {
        CUIControl* thumb = Thumb();
        // Other drag panels can raise the same event, so only the thumb of this list's own bar is
        // answered.
        if (thumb != nullptr && thumb->GetName() == event.name) {
            // Counting from the drag origin rather than the current window keeps repeated drag
            // events from adding up.
            m_nFirstVisible = m_nDragFirst;
            m_nEndVisible = m_nDragEnd;
            // With 50 lines on a page of 10 the range is 40, so a ratio of 0.5 moves the window 20
            // lines. With fewer lines than the page the range is negative and the window stays at
            // its origin.
            const auto range = static_cast<float>(std::int64_t{GetLineCount()} - m_nPageLines);
            const auto lines = static_cast<std::int32_t>(static_cast<CUIPanelDrag*>(thumb)->GetRatio() * range);
            if (lines > 0) {
                m_nFirstVisible += lines;
                m_nEndVisible += lines;
            }
            Redraw();
            return true;
        }
    }
    return CUIControl::OnChildEvent(event);
}

void CUIList::OnArrow(std::uint32_t key)
{
    // The cursor runs from 0 (above the page) to the shown count + 1 (below it); both outer places
    // mean that the list scrolls. Arrow keys select without raising kSelected.
    const std::int32_t below = m_nShownLines + 1;
    if (key == kKeyUp) {
        // After a scroll down the selected line sits in the last shown row, so the cursor is
        // brought back there before it steps up.
        if (m_nCursorRow == below)
            m_nCursorRow = m_nShownLines;
        if (m_nCursorRow > 0)
            --m_nCursorRow;
        // At the very top the first line keeps its selection.
        if (m_nFirstVisible == 0 && m_nCursorRow == 0)
            return;
        m_Selected.clear();
        // Cursor 0 gives the line just above the window, which ScrollUp then brings into the first
        // row.
        m_Selected.insert(m_nFirstVisible + m_nCursorRow - 1);
        Redraw();
        if (m_nCursorRow == 0)
            ScrollUp();
        return;
    }
    // After a scroll up the selected line sits in the first row, so the step down starts from 1.
    if (m_nCursorRow == 0)
        m_nCursorRow = 1;
    if (m_nCursorRow < below)
        ++m_nCursorRow;
    // At the end of the list the last line stays selected. The first test covers a cursor left
    // from a time when more rows were shown.
    if (m_nCursorRow > below || (m_nEndVisible >= GetLineCount() && m_nCursorRow == below))
        return;
    m_Selected.clear();
    m_Selected.insert(m_nFirstVisible + m_nCursorRow - 1);
    Redraw();
    if (m_nCursorRow == below)
        ScrollDown();
}

bool CUIList::OnOwnMessage(Framework::System::IMessage* message)
{
    if (IsEnabled() && message->GetType() == CKeyDownMsg::kType) {
        const std::uint32_t key = static_cast<const CKeyDownMsg*>(message)->m_dwKey;
        if (key == kKeyUp || key == kKeyDown) {
            OnArrow(key);
            return true;
        }
    }
    return CUIControl::OnOwnMessage(message);
}

void CUIList::ParseScriptLine(const std::vector<std::string>& tokens)
{
    if (tokens.empty())
        return;
    const std::string& key = tokens[0];
    const auto word = [&tokens](std::size_t index) { return index < tokens.size() ? tokens[index] : std::string(); };
    if (key == "clist_type") {
        m_bMulti = word(1) == "multi";
    } else if (key == "clist_size") {
        const std::int32_t columns = ScriptNumber(tokens, 1);
        const std::int32_t lines = ScriptNumber(tokens, 2);
        // Both counts are refused together, and the former ones stay.
        if (columns < 0 || columns > kMaxCount || lines < 0 || lines > kMaxCount) {
            Util::FormatDebug("Tool list %s refuses %d columns and %d lines (at most %d each)", GetName().c_str(), columns, lines, kMaxCount);
        } else {
            m_nColumnCount = columns;
            m_nPageLines = lines;
        }
    } else if (key == "clist_columnwidth") {
        // Widths past the column count are ignored, so "clist_size" must come before them. The row
        // width grows with each accepted one.
        if (static_cast<std::int32_t>(m_ColumnWidths.size()) < m_nColumnCount) {
            m_ColumnWidths.push_back(ScriptNumber(tokens, 1));
            m_nRowWidth = Saturate32(std::int64_t{m_nRowWidth} + m_ColumnWidths.back());
        }
    } else if (key == "clist_columnheight") {
        m_nHeaderHeight = ScriptNumber(tokens, 1);
    } else if (key == "clist_lineheight") {
        m_nLineHeight = ScriptNumber(tokens, 1);
    } else if (key == "clist_color") {
        if (word(1) == "select")
            m_dwSelectColor = ListColor(tokens, 2);
        else if (word(1) == "grid")
            m_dwGridColor = ListColor(tokens, 2);
    } else if (key == "addcontrol_image") {
        const std::string part = word(1);
        if (part == "up") {
            m_ScrollUp = ToolLayout::ImageArguments(tokens, 2);
        } else if (part == "down") {
            m_ScrollDown = ToolLayout::ImageArguments(tokens, 2);
        } else if (part == "bar") {
            m_ScrollBar = ToolLayout::ImageArguments(tokens, 2);
        } else if (part == "back") {
            if (word(2) == "color") {
                const auto value = [&tokens](std::size_t index) { return static_cast<std::uint32_t>(ScriptNumber(tokens, index)) & 0xffu; };
                // Here alpha comes first, unlike the opaque list colours: 128 255 0 0 gives
                // 0x80ff0000.
                m_dwBackColor = value(3) << 24 | value(4) << 16 | value(5) << 8 | value(6);
            } else {
                m_ScrollBack = ToolLayout::ImageArguments(tokens, 2);
            }
            // The "back" line completes the bar, whether it names a colour or an image.
            MakeScrollBar();
        }
    }
    // The list's own keys go on to the base as well.
    CUIControl::ParseScriptLine(tokens);
}
