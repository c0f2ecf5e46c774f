#pragma once
// The tool list: a page of rows over a longer sequence of lines, each line a row of column texts,
// with single or multiple selection, a keyboard cursor row stepped by the arrow keys and an
// optional vertical scroll bar "<name>_vsbar". Each page row is a child "<name>_select_areaNN"
// (kind 24) holding a selection bar "<row>_selectbar" and one text per column "<row>_text_NN".

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

// One line of a list: its column texts from the left.
class CListLineData {
public:
    void AddColumnText(const std::string& text) { m_Columns.push_back(text); }
    const std::vector<std::string>& GetColumns() const { return m_Columns; }

private:
    std::vector<std::string> m_Columns;
};

class CUIList final : public CUIControl {
public:
    // Column and page-line counts a script may ask for.
    static constexpr std::int32_t kMaxCount = 256;
    // Events raised: a row clicked in single selection (second argument: the line).
    static constexpr std::int32_t kSelected = 0;
    // Arrow keys.
    static constexpr std::uint32_t kKeyUp = 38;
    static constexpr std::uint32_t kKeyDown = 40;

    // One page row.
    class CItemPanel final : public CUIControl {
    public:
        // Events raised (second argument: the row index).
        static constexpr std::int32_t kClicked = 1;
        static constexpr std::int32_t kCtrlClicked = 2;

        CItemPanel(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_LIST_ITEMPANEL) {}
        // While enabled: a dropped left drag that began on the row tints its selection bar and
        // raises 2 when the modifiers are Ctrl alone, else 1; taken.
        bool OnOwnMessage(Framework::System::IMessage* message) override;

        std::int32_t GetRowIndex() const { return m_nRowIndex; }
        // Shows the texts in its columns (the empty text where a line has none) and the tint.
        void Show(const std::vector<std::string>* columns, bool selected);

    private:
        friend class CUIList;
        std::uint32_t m_dwSelectColor = 0;
        std::int32_t m_nRowIndex = -1;
        std::vector<CUIControl*> m_ColumnTexts;
        CUIControl* m_pSelectBar = nullptr;
        std::int32_t m_nNextX = 0;
    };

    CUIList(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_LIST) {}
    // Rows' clicks select lines; the scroll bar's steps scroll; its thumb's drag sets the first line
    // by its ratio. Other events go on.
    bool OnChildEvent(const ControlEvent& event) override;
    // Drag origins 0.
    void OnCreate() override;
    // Makes the page rows with their selection bars and column texts.
    void Apply() override;
    // While enabled: Up and Down move the cursor row and select (taken); the rest goes on.
    bool OnOwnMessage(Framework::System::IMessage* message) override;
    // The list's keys, then the base keys.
    void ParseScriptLine(const std::vector<std::string>& tokens) override;

    // Appends a line; while the page has free rows it shows.
    void AddLine(CListLineData line);
    // No lines, nothing shown or selected.
    void ClearLines();
    // The line at the index; none outside the lines. Valid until the lines change.
    CListLineData* GetLine(std::int32_t index);
    // Selects line first visible + n alone, scrolling down when n is at or past the end shown.
    void SelectLine(std::int32_t n);
    // Hands the page state to the scroll bar.
    void UpdateListScrollBar();
    // One line down or up; false when the list cannot move.
    bool ScrollDown();
    bool ScrollUp();

    std::vector<std::int32_t> GetSelected() const { return {m_Selected.begin(), m_Selected.end()}; }
    std::int32_t GetLineCount() const { return static_cast<std::int32_t>(m_Lines.size()); }
    std::int32_t GetFirstVisible() const { return m_nFirstVisible; }
    std::int32_t GetEndVisible() const { return m_nEndVisible; }
    std::int32_t GetShownLines() const { return m_nShownLines; }
    std::int32_t GetPageLines() const { return m_nPageLines; }
    std::int32_t GetColumnCount() const { return m_nColumnCount; }
    const std::vector<std::int32_t>& GetColumnWidths() const { return m_ColumnWidths; }
    std::int32_t GetCursorRow() const { return m_nCursorRow; }
    bool IsMulti() const { return m_bMulti; }
    std::uint32_t GetSelectColor() const { return m_dwSelectColor; }
    std::uint32_t GetGridColor() const { return m_dwGridColor; }
    const std::vector<CItemPanel*>& GetRows() const { return m_Rows; }

    // Shows the lines from the first visible on the rows with their selection.
    void Redraw();

private:
    void OnRowEvent(const ControlEvent& event);
    void OnArrow(std::uint32_t key);
    void MakeScrollBar();
    void MakeRow(std::int32_t row);
    // The scroll bar's thumb follows the first visible line.
    void MoveThumb();
    CUIControl* Thumb() const;

    bool m_bMulti = false;
    std::uint32_t m_dwSelectColor = 0;
    std::uint32_t m_dwGridColor = 0;
    std::int32_t m_nColumnCount = 0;
    std::int32_t m_nHeaderHeight = 0;
    std::vector<std::int32_t> m_ColumnWidths;
    std::int32_t m_nRowWidth = 0;
    std::int32_t m_nPageLines = 0;
    std::int32_t m_nLineHeight = 0;
    std::int32_t m_nFirstVisible = 0;
    std::int32_t m_nEndVisible = 0;
    std::int32_t m_nShownLines = 0;
    std::vector<CListLineData> m_Lines;
    std::vector<CItemPanel*> m_Rows;
    std::set<std::int32_t> m_Selected;
    std::int32_t m_nDragFirst = 0;
    std::int32_t m_nDragEnd = 0;
    std::int32_t m_nCursorRow = 0;
    CUICtrlImageInfo m_ScrollUp;
    CUICtrlImageInfo m_ScrollDown;
    CUICtrlImageInfo m_ScrollBar;
    CUICtrlImageInfo m_ScrollBack;
    std::uint32_t m_dwBackColor = 0;
    // The scroll bar this list made (one of its children); none without one.
    CUIControl* m_pScrollBar = nullptr;
};
