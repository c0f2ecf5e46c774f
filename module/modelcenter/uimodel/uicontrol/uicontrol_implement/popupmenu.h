#pragma once
// The pop-up menu: a group of item controls (its children) in which the clicked item and the
// selected item are tinted with a highlight colour and every other item has its own colour.

#include <cstdint>
#include <string>
#include <vector>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

class CUIPopUpMenu final : public CUIControl {
public:
    CUIPopUpMenu(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_POPUPMENU) {}
    // A click (1) highlights the item, an entry (2) only the selection; every event then goes on.
    bool OnChildEvent(const ControlEvent& event) override;
    // Records each item's own colour.
    void Apply() override;
    // While the menu is not shown any message forgets the selection; nothing is taken.
    bool OnOwnMessage(Framework::System::IMessage* message) override;
    // "popup_color a r g b", then the base keys.
    void ParseScriptLine(const std::vector<std::string>& tokens) override;

    // The item that stays highlighted; every item of another name gets its own colour.
    void SetSelection(const std::string& name);
    const std::string& GetSelection() const { return m_strSelected; }
    std::uint32_t GetHighlightColor() const { return m_dwHighlight; }

private:
    // Every item highlighted, then each that is neither the name nor the selection given its own
    // colour again.
    void Highlight(const std::string& name);
    void RestoreColor(CUIControl* item, std::size_t index);

    std::vector<std::uint32_t> m_ItemColors;
    std::string m_strSelected;
    std::uint32_t m_dwHighlight = 0;
};
