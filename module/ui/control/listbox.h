#pragma once
// The list box: a scrollable column of row buttons made at run time, of which one is selected. The
// rows are named "listItem_%x" with their index; the scroll bar the layout declares inside the list
// (its own name followed by "_scroll") chooses the first row shown.

#include <cstdint>
#include <string>
#include <vector>

#include "module/ui/control.h"
#include "module/ui/control/basic.h"
#include "module/ui/records.h"

namespace Framework::UI::Control {

class Button;
class VScroll;

class ListBox final : public PictureControl {
public:
    // The height a list keeps free above and below its rows, and the top of row 0.
    static constexpr std::int32_t kMargin = 20;
    static constexpr std::int32_t kFirstTop = 10;

    ListBox() = default;
    // Forgets the rows (the composite tree owns them), then closes when created.
    ~ListBox() override;

    // Offered first to the back end. Then takes, so that they go no further, the mouse events
    // addressed to its own composite of kinds 1, 2, 5, 6, 7 and 8 and a left drop addressed to it;
    // right presses and everything else are left.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Passed to the back end.
    void SetTitle(const TitleInfo& title) override;
    // The scroll bar's move lays the rows out again; a row button's click selects that row. True
    // for those.
    bool OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype,
                      std::int32_t parameter) override;
    std::int32_t GetType() const override { return kListBox; }
    // As every control, then pushes its state at once.
    bool Create(const std::string& name, const DrawOptions& options) override;
    // Offers every picture of the list block to the back end's ReleaseImage, then closes.
    bool Close() override;
    // Takes the list block; the background is the picture of state 0 when there is one; the number
    // of visible rows is (height - 20) / row height (none for a row height of 0 or less); pushes the
    // state.
    void ApplyProperty(const ControlProperty& property) override;

    // Finds the scroll bar child. Run by the layout builder after the children were read.
    void FindScroll();
    // Replaces the rows by one per non-empty text, selects row 0 (raising (1, 0) when there is one)
    // and lays the rows out. The selection's handler may destroy the window: nothing of the list is
    // touched after it.
    void SetItems(const std::vector<std::string>& texts);
    // Destroys every row.
    void ClearItems();
    // Appends a row button for the text; nothing for an empty text.
    void AddItem(const std::string& text);
    // Checks the row of the name (the part before the first '_' kept with the rest) and raises
    // (1, its index); unchecks every other row. False when the handler destroyed the list.
    bool SelectByName(const std::string& name);
    // Shows the rows from the scroll bar's position on; nothing without a scroll bar.
    void LayoutRows();

    std::int32_t GetVisibleRows() const { return m_nVisibleRows; }
    std::size_t GetRowCount() const { return m_Rows.size(); }
    // The row's button, or null.
    Button* GetRow(std::size_t index) const;

private:
    struct Row {
        IComposite* composite = nullptr;
        Button* button = nullptr;
    };

    std::int32_t m_nVisibleRows = 0;
    std::vector<Row> m_Rows;
    ControlProperty::ListBox m_List;
    VScroll* m_pScroll = nullptr;
};

} // namespace Framework::UI::Control
