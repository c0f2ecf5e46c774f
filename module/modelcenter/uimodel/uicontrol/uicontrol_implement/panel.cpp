#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/panel.h"

#include "module/dollstage/message/mousemsg.h"
#include "module/system/message/message.h"

namespace {

// The mouse event at the control's paper, or null.
const CMouseEventMsg* MouseAt(Framework::System::IMessage* message, std::int32_t id)
{
    if (message->GetType() != CMouseEventMsg::kType)
        return nullptr;
    const auto* mouse = static_cast<const CMouseEventMsg*>(message);
    return mouse->GetTarget() == static_cast<std::uint32_t>(id) ? mouse : nullptr;
}

// A dropped drag of the left button that began on the control's paper.
bool LeftDropAt(Framework::System::IMessage* message, std::int32_t id)
{
    if (message->GetType() != CDragNDropMsg::kType)
        return false;
    const auto* drag = static_cast<const CDragNDropMsg*>(message);
    return drag->m_dwDropped != 0 && drag->m_Press.button == PressRecord::kLeft &&
           drag->GetSource() == static_cast<std::uint32_t>(id);
}

constexpr std::uint32_t kLeftPress = 1;

} // namespace

bool CUIPanel::OnOwnMessage(Framework::System::IMessage* message)
{
    if (!IsEnabled())
        return false;
    if (const CMouseEventMsg* mouse = MouseAt(message, GetId()); mouse != nullptr) {
        if (mouse->m_dwKind == kLeftPress)
            RaiseEvent(kPressed, 0);
        else if (mouse->m_dwKind == CMouseEventMsg::kEnter)
            RaiseEvent(kEntered, 0);
        else if (mouse->m_dwKind == CMouseEventMsg::kLeave)
            RaiseEvent(kLeft, 0);
        return true;
    }
    if (LeftDropAt(message, GetId())) {
        RaiseEvent(kDropped, 0);
        return true;
    }
    return false;
}

void CUITextButton::Build() { ApplyLook(); }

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
    if (const CMouseEventMsg* mouse = MouseAt(message, GetId()); mouse != nullptr) {
        if (mouse->m_dwKind == kLeftPress) {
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
    if (LeftDropAt(message, GetId())) {
        m_bPressed = false;
        RaiseEvent(kDropped, 0);
        ApplyLook();
        return true;
    }
    if (message->GetType() == CDragCancelMsg::kType &&
        static_cast<const CDragCancelMsg*>(message)->m_Press.button == PressRecord::kLeft) {
        m_bPressed = false;
        ApplyLook();
        return true;
    }
    return false;
}
