/*
 * Tints menu items using a recorded list of their own colours and the name of the selected item.
 * Colours are matched to items by position among the children, so Apply has to run once the items
 * are in place and again if their order changes.
 */
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/popupmenu.h"

#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/controlkit.h"
#include "module/system/message/message.h"

void CUIPopUpMenu::ParseScriptLine(const std::vector<std::string>& tokens)
{
    if (tokens.empty())
        return;
    if (tokens[0] == "popup_color" && tokens.size() >= 5)
        m_dwHighlight = UIControl::ScriptColor(tokens, 1, 4);
    CUIControl::ParseScriptLine(tokens);
}

void CUIPopUpMenu::Apply()
{
    m_ItemColors.clear();
    for (const CUIControl* item : GetChildren())
        m_ItemColors.push_back(item->GetColorInfo().argb);
}

void CUIPopUpMenu::RestoreColor(CUIControl* item, std::size_t index)
{
    // An item beyond the recorded list keeps the colour it has.
    if (index < m_ItemColors.size())
        item->SetColor(true, m_ItemColors[index]);
}

void CUIPopUpMenu::Highlight(const std::string& name)
{
    std::size_t index = 0;
    for (CUIControl* item : GetChildren()) {
        // With B selected and C clicked, A, B and C are all tinted here, then only A gets its own
        // colour back.
        item->SetColor(true, m_dwHighlight);
        if (item->GetName() != name && item->GetName() != m_strSelected)
            RestoreColor(item, index);
        ++index;
    }
}

void CUIPopUpMenu::SetSelection(const std::string& name)
{
    m_strSelected = name;
    std::size_t index = 0;
    for (CUIControl* item : GetChildren()) {
        // The named item is not tinted here; the next Highlight does that.
        if (item->GetName() != name)
            RestoreColor(item, index);
        ++index;
    }
}

bool CUIPopUpMenu::OnChildEvent(const ControlEvent& event)
{
    if (event.argument1 == 1)
        Highlight(event.name);
    else if (event.argument1 == 2)
        Highlight("");
    return CUIControl::OnChildEvent(event);
}

bool CUIPopUpMenu::OnOwnMessage(Framework::System::IMessage*)
{
    if (!IsShown())
        m_strSelected.clear();
    return false;
}
