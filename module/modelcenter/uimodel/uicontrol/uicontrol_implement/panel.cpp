/*
 * Translates mouse and drag messages addressed to a control into events for its owner. The panel
 * keeps no state and takes what it handles. The text button records press and hover in two flags,
 * and ApplyLook derives the caption colour and image state from those flags, so it follows each
 * change of them.
 */
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/panel.h"

#include "module/dollstage/message/mousemsg.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/controlkit.h"
#include "module/system/message/message.h"

bool CUIPanel::OnOwnMessage(Framework::System::IMessage* message)
{
    if (!IsEnabled())
        return false;
    if (const CMouseEventMsg* mouse = UIControl::MouseAt(message, GetId()); mouse != nullptr) {
        if (mouse->m_dwKind == UIControl::kLeftPress)
            RaiseEvent(kPressed, 0);
        else if (mouse->m_dwKind == CMouseEventMsg::kEnter)
            RaiseEvent(kEntered, 0);
        else if (mouse->m_dwKind == CMouseEventMsg::kLeave)
            RaiseEvent(kLeft, 0);
        return true;
    }
    if (UIControl::LeftDropAt(message, GetId())) {
        RaiseEvent(kDropped, 0);
        return true;
    }
    return false;
}

void CUITextButton::Build() { ApplyLook(); }

// Hover outranks press: a button held down with the cursor outside looks idle, but m_bPressed
// stays set, so coming back shows state 1 again.
void CUITextButton::ApplyLook()
{
    if (m_bHovered) {
        SetTextColor(kHoverColor);
        SetImageState(m_bPressed ? 1 : 0);
    } else {
        SetTextColor(kIdleColor);
        SetImageState(0);
    }
}

bool CUITextButton::OnOwnMessage(Framework::System::IMessage* message)
{
    if (!IsEnabled())
        return false;
    if (const CMouseEventMsg* mouse = UIControl::MouseAt(message, GetId()); mouse != nullptr) {
        if (mouse->m_dwKind == UIControl::kLeftPress) {
            // Set before the event is raised, so a handler that asks IsPressed already sees the
            // new state.
            m_bPressed = true;
            RaiseEvent(kPressed, 0);
            ApplyLook();
        } else if (mouse->m_dwKind == CMouseEventMsg::kEnter) {
            m_bHovered = true;
            ApplyLook();
        } else if (mouse->m_dwKind == CMouseEventMsg::kLeave) {
            m_bHovered = false;
            ApplyLook();
        }
        return false;
    }
    if (UIControl::LeftDropAt(message, GetId())) {
        m_bPressed = false;
        RaiseEvent(kDropped, 0);
        ApplyLook();
        return true;
    }
    // A cancelled drag clears the press without raising an event.
    if (UIControl::LeftCancelAt(message, GetId())) {
        m_bPressed = false;
        ApplyLook();
        return true;
    }
    return false;
}
