/*
 * Runs two kinds of tab display: buttons that each own a panel, and a left/right toggle drawn with
 * six frame panels. Script lines create the parts, and their order matters, because sizes, images
 * and the start position apply to what is added later. A tab button sends its index up to the
 * control, which shows the matching panel, hides the others and raises the selection. The toggle's
 * check panels take the same route through OnToggle, and both kinds store the selection in one
 * current index.
 */
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/tabctrl.h"

#include "module/dollstage/message/mousemsg.h"
#include "module/modelcenter/uimodel/uicommon/uicommand.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/controlkit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/panel.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "platform/debug.h"

namespace {

// The toggle's frame panels.
constexpr const char* kTabFrames[] = {"left_0", "left_1", "left_2", "right_0", "right_1", "right_2"};

} // namespace

bool CUITabCtrl::CTabButton::OnOwnMessage(Framework::System::IMessage* message)
{
    if (!IsEnabled())
        return false;
    const CMouseEventMsg* mouse = UIControl::MouseAt(message, GetId());
    if (mouse == nullptr || mouse->m_dwKind != UIControl::kLeftPress)
        return false;
    // The index was set when the tab was added. The tab control receives it as the event's second
    // argument and checks it against its own list.
    RaiseEvent(0, m_nTab);
    return true;
}

std::string CUITabCtrl::NextName(const char* suffix)
{
    // Buttons and panels draw from one counter, so a tab normally uses two numbers: with the
    // counter at 10 the button's name ends in A and the panel's in B. The counter never goes back,
    // so names are not reused after a failed tab.
    return Util::Format("%s%s%X", GetName().c_str(), suffix, static_cast<unsigned>(m_nNameCounter++));
}

CUIControl* CUITabCtrl::AddPart(std::int32_t kind, const std::string& name)
{
    CUIControl* part = UIControl::MakePart(*this, kind, name, "pUIControl->GetKind() == kind");
    if (part != nullptr)
        AddChild(part);
    return part;
}

void CUITabCtrl::ParseScriptLine(const std::vector<std::string>& tokens)
{
    if (tokens.empty())
        return;
    const std::string& key = tokens[0];
    if (key == "ctab_buttonsize" && tokens.size() >= 3) {
        m_ButtonSize = {ScriptNumber(tokens, 1), ScriptNumber(tokens, 2)};
    } else if (key == "ctab_buttonimage" && tokens.size() >= 6) {
        const CUICtrlImageInfo image = UIControl::ScriptImage(tokens, 1);
        // The fields are copied one by one so that a division set earlier by "ctab_buttonimagediv"
        // survives; assigning the whole image would overwrite it.
        m_ButtonImage.texture = image.texture;
        m_ButtonImage.left = image.left;
        m_ButtonImage.top = image.top;
        m_ButtonImage.width = image.width;
        m_ButtonImage.height = image.height;
    } else if (key == "ctab_buttonimagediv" && tokens.size() >= 3) {
        IUICommand* commands = UIControl::Commands();
        m_ButtonImage.divisionKind = commands != nullptr ? commands->DrawDivIndex(tokens[1]) : 0;
        m_ButtonImage.divisionCount = ScriptNumber(tokens, 2);
    } else if (key == "ctab_tabstartwidth" && tokens.size() >= 2) {
        // Sets where the next tab button goes; tabs already made stay in place.
        m_nNextX = ScriptNumber(tokens, 1);
    } else if (key == "ctab_addtabbutton" && tokens.size() >= 8) {
        MakeFrames(tokens);
    } else if (key == "ctab_checkleft" && tokens.size() >= 5) {
        MakeCheck("left_check", tokens);
    } else if (key == "ctab_checkright" && tokens.size() >= 5) {
        MakeCheck("right_check", tokens);
    } else if (key == "ctab_addexbutton" && tokens.size() >= 6) {
        CUICtrlImageInfo image;
        image.left = ScriptNumber(tokens, 2);
        image.top = ScriptNumber(tokens, 3);
        image.width = ScriptNumber(tokens, 4);
        image.height = ScriptNumber(tokens, 5);
        // The image is built for this one button and leaves the stored button image alone. Token 1
        // is the step to the next tab, while the button is drawn as wide as its image.
        AddTabWith(ScriptNumber(tokens, 1), "", image, false);
    } else if (key == "create_tabcontrol" && tokens.size() >= 3) {
        CreateOnTab(tokens[1], ScriptNumber(tokens, 2));
    }
    CUIControl::ParseScriptLine(tokens);
}

void CUITabCtrl::MakeFrames(const std::vector<std::string>& tokens)
{
    const CUICtrlImageInfo base = UIControl::ScriptImage(tokens, 1);
    const Point point{ScriptNumber(tokens, 6), ScriptNumber(tokens, 7)};
    for (std::int32_t frame = 0; frame < 6; ++frame) {
        CUIControl* panel = AddPart(CK_PANEL, kTabFrames[frame]);
        if (panel == nullptr)
            continue;
        CUICtrlImageInfo image = base;
        // The six pictures lie one below the other in the texture, in the order of the name list.
        // With top 100 and height 20, "left_0" is at 100 and "right_0", the fourth, at 160.
        image.top = base.top + frame * base.height;
        panel->SetImage(image);
        panel->SetDrawSize({base.width, base.height});
        panel->SetDrawPoint(point);
        panel->SetEnabled(true);
        // The frames share one draw point, so they start hidden and ShowFrame brings up one at a
        // time.
        panel->SetVisible(false);
        panel->SetImageDirection(1);
        panel->SetIntersectable(false);
        panel->Apply();
    }
}

void CUITabCtrl::MakeCheck(const char* name, const std::vector<std::string>& tokens)
{
    CUIControl* panel = AddPart(CK_PANEL, name);
    if (panel == nullptr)
        return;
    panel->SetDrawSize({ScriptNumber(tokens, 3), ScriptNumber(tokens, 4)});
    panel->SetDrawPoint({ScriptNumber(tokens, 1), ScriptNumber(tokens, 2)});
    panel->SetEnabled(true);
    panel->SetVisible(true);
    panel->Apply();
}

void CUITabCtrl::AddTab(std::int32_t width, const std::string& caption) { AddTabWith(width, caption, m_ButtonImage, true); }

void CUITabCtrl::AddTabWith(std::int32_t width, const std::string& caption, const CUICtrlImageInfo& image, bool stored)
{
    const std::string buttonName = NextName("_tabbutton_");
    CUIControl* made = AddPart(CK_TAB_BUTTON, buttonName);
    if (made == nullptr)
        return;
    auto* button = static_cast<CTabButton*>(made);
    // Read before the tab is stored; the first tab starts in front with its panel showing.
    const bool first = m_Tabs.empty();
    button->SetImage(image);
    if (stored) {
        button->SetDrawSize({width, image.height});
        button->SetImageDivision(image.divisionKind, image.divisionCount);
    } else {
        button->SetDrawSize({image.width, image.height});
    }
    // The button sits above the control and reaches 2 pixels into it: an image height of 24 gives
    // y = -22.
    button->SetDrawPoint({m_nNextX, 2 - image.height});
    if (stored)
        button->SetText(4, 4, caption);
    else
        button->SetTextString(caption);
    button->SetEnabled(true);
    button->SetVisible(true);
    // The count before the insertion is the place this tab will have in the list. The click
    // handler relies on the two being equal.
    button->SetTab(static_cast<std::int32_t>(m_Tabs.size()));
    button->Apply();

    CUIControl* panel = AddPart(CK_PANEL, NextName("_tabpanel_"));
    if (panel == nullptr) {
        // The button is already a child, so it is detached and destroyed here. Otherwise it would
        // stay on screen with no entry in the tab list.
        delete DetachChildById(button->GetId());
        return;
    }
    panel->SetDrawPoint({0, 0});
    panel->SetDrawSize(GetDrawSize());
    panel->SetEnabled(true);
    button->SetLayerDelta(first ? 1 : -1);
    panel->SetVisible(first);
    panel->Apply();

    // Ids are stored, not pointers, and looked up again on each selection, so a part that has gone
    // is simply not found.
    m_Tabs.push_back({buttonName, button->GetId(), panel->GetId()});
    // Moves on after a complete tab, so a failed one leaves no gap.
    m_nNextX += width;
}

void CUITabCtrl::CreateOnTab(const std::string& name, std::int32_t index)
{
    // The kind this key once asked for makes nothing; the control is a panel.
    CUIControl* control = CreateChildControl(CK_PANEL, name);
    if (control == nullptr)
        return;
    control->SetDrawPoint({1, 1});
    // One pixel is left free on each side: a control of 200 x 100 gives a panel of 198 x 98. The
    // size is that of the tab control, even when a tab's panel becomes the parent.
    control->SetDrawSize({GetDrawSize().first - 2, GetDrawSize().second - 2});
    control->SetEnabled(true);
    control->SetVisible(true);
    control->Apply();
    // With an index outside the list, or a panel that is not found, the new control hangs on the
    // tab control itself and does not follow any tab.
    CUIControl* holder = this;
    if (index >= 0 && static_cast<std::size_t>(index) < m_Tabs.size()) {
        const std::int32_t panelId = m_Tabs[static_cast<std::size_t>(index)].panelId;
        if (CUIControl* panel = FindSelfOrBelow([panelId](const CUIControl* c) { return c->GetId() == panelId; }); panel != nullptr)
            holder = panel;
    }
    holder->AddChild(control);
}

void CUITabCtrl::SetChildImageState(const std::string& name, std::int32_t state)
{
    CUIControl* child = FindChildByName(name);
    if (child == nullptr) {
        Platform::DebugTrap("pUIControl != NULL");
        return;
    }
    child->SetImageState(state);
}

void CUITabCtrl::ShowFrame(const char* name)
{
    // All frames are hidden first, so at most one shows afterwards; a name that is not found
    // leaves none.
    for (const char* frame : kTabFrames) {
        if (CUIControl* panel = FindChildByName(frame); panel != nullptr)
            panel->SetVisible(false);
    }
    if (CUIControl* panel = FindChildByName(name); panel != nullptr)
        panel->SetVisible(true);
}

bool CUITabCtrl::OnToggle(const ControlEvent& event)
{
    const bool left = event.name == "left_check";
    // The side of the panel, and the other side's frames it shows while not current.
    const std::int32_t side = left ? 0 : 1;
    switch (event.argument1) {
    case CUIPanel::kDropped:
        ShowFrame(left ? "left_0" : "right_0");
        // The current side is stored before the event is raised, so a handler already sees the new
        // selection.
        m_nCurrent = side;
        RaiseEvent(kSelected, side);
        return true;
    case CUIPanel::kEntered:
        // Pointing at the side that is not current changes the look but not the selection. With
        // the left side current, entering the right panel shows "left_1" and leaving it goes back
        // to "left_0". On the current side the event is taken without a change.
        if (m_nCurrent != side)
            ShowFrame(left ? "right_1" : "left_1");
        return true;
    case CUIPanel::kLeft:
        if (m_nCurrent != side)
            ShowFrame(left ? "right_0" : "left_0");
        return true;
    case CUIPanel::kPressed:
        if (m_nCurrent != side)
            ShowFrame(left ? "right_2" : "left_2");
        return true;
    default:
        return false;
    }
}

bool CUITabCtrl::OnChildEvent(const ControlEvent& event)
{
    if (event.kind == CK_TAB_BUTTON && event.argument1 == 0) {
        const std::int32_t index = event.argument2;
        // The index must be in range and the name must be that of the button stored there. A tab
        // button that is not in this control's list therefore goes on to the base.
        if (index < 0 || static_cast<std::size_t>(index) >= m_Tabs.size() || m_Tabs[static_cast<std::size_t>(index)].buttonName != event.name)
            return CUIControl::OnChildEvent(event);
        // Every tab is set, not just the old and the new one, so the result does not depend on
        // what was showing before.
        for (std::size_t tab = 0; tab < m_Tabs.size(); ++tab) {
            const bool selected = tab == static_cast<std::size_t>(index);
            const std::int32_t buttonId = m_Tabs[tab].buttonId;
            const std::int32_t panelId = m_Tabs[tab].panelId;
            if (CUIControl* button = FindSelfOrBelow([buttonId](const CUIControl* c) { return c->GetId() == buttonId; }); button != nullptr)
                button->SetLayerDelta(selected ? 1 : -1);
            if (CUIControl* panel = FindSelfOrBelow([panelId](const CUIControl* c) { return c->GetId() == panelId; }); panel != nullptr)
                panel->SetVisible(selected);
        }
        m_nCurrent = index;
        RaiseEvent(kSelected, index);
        return true;
    }
    // The toggle is asked about its two check panels alone; an event it does not handle still
    // reaches the base.
    if (event.kind == CK_PANEL && (event.name == "left_check" || event.name == "right_check") && OnToggle(event))
        return true;
    return CUIControl::OnChildEvent(event);
}
