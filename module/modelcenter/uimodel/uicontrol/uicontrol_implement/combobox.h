#pragma once
// The combo box: the drop-down list of a combo field, a hidden panel of item rows shown on demand
// above everything else. It reports the row under the cursor and the row chosen, and hides itself
// after a choice.

#include <cstdint>
#include <string>
#include <vector>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

// The combo box's item texts, in order.
struct CComboBoxItemData {
    std::vector<std::string> texts;
};

class CUIComboBox final : public CUIControl {
public:
    // The combo box's event (second argument: the item index).
    static constexpr std::int32_t kChosen = 0;

    // One row of the list.
    class CItemPanel final : public CUIControl {
    public:
        // Events raised (second argument: the item index).
        static constexpr std::int32_t kEntered = 0;
        static constexpr std::int32_t kChosen = 1;

        CItemPanel(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_COMBO_ITEMPANEL) {}
        // While enabled, at its paper: entering tints it and raises 0, leaving takes the tint off
        // (neither taken); the left release of a drag begun on it raises 1 and is taken.
        bool OnOwnMessage(Framework::System::IMessage* message) override;
        void SetSelectColor(std::uint32_t argb) { m_dwSelectColor = argb; }
        void SetItemIndex(std::int32_t index) { m_nItemIndex = index; }
        std::int32_t GetItemIndex() const { return m_nItemIndex; }

    private:
        std::uint32_t m_dwSelectColor = 0;
        std::int32_t m_nItemIndex = -1;
    };

    CUIComboBox(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_COMBOBOX) {}
    // A row's choice hides the combo box and raises 0 with the index; other events go on.
    bool OnChildEvent(const ControlEvent& event) override;
    // Resets the fields; the combo box lies 1000 above its container.
    void OnCreate() override;
    // Sizes the box to its rows and makes the rows ("<name>_select_areaNN"), all hidden.
    void Build() override;
    // Takes nothing.
    bool OnOwnMessage(Framework::System::IMessage*) override { return false; }
    // Shows or hides the box whatever its owner shows.
    void SetVisible(bool flag) override;
    // "ccombobox_edge", "ccombobox_size" (at most 256 rows), "ccombobox_lineheight",
    // "ccombobox_color select"; then the base keys.
    void ParseScriptLine(const std::vector<std::string>& tokens) override;

    void SetComboItems(const std::vector<std::string>& texts) { m_Items.texts = texts; }
    // Reaches the rows at the next RebuildCombo.
    void AddComboItem(const std::string& text) { m_Items.texts.push_back(text); }
    // One row per item, each showing its text.
    void RebuildCombo();
    // The item's text; "" out of range.
    std::string GetComboItemText(std::int32_t index) const;
    // Every row's text blanked.
    void ClearRowTexts();
    std::int32_t GetRows() const { return m_nRows; }

private:
    void DeleteRows();
    // The row of the id; none when gone.
    CUIControl* Row(std::int32_t id);

    std::int32_t m_nLeft = 0;
    std::int32_t m_nTop = 0;
    std::int32_t m_nRight = 0;
    std::int32_t m_nBottom = 0;
    std::int32_t m_nRows = 0;
    std::int32_t m_nLineHeight = 0;
    std::uint32_t m_dwSelectColor = 0;
    CComboBoxItemData m_Items;
    std::vector<std::int32_t> m_RowIds;
};
