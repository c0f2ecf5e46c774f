/*
 * Answers the mouse at an enabled button by changing its picture state and raising the matching
 * event. The picture state also serves as the check mark: 2 means checked for the check and radio
 * styles, but merely pressed for a push button. The press comes as a mouse message, while moving
 * off and letting go come as drag messages tied to the button the press began on. A button does
 * not clear its radio group itself; that takes a walk with the visitor.
 */
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/button.h"

#include "module/dollstage/message/mousemsg.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/controlkit.h"
#include "module/system/message/message.h"

namespace {

// The click sound's effect event.
constexpr std::int32_t kClickEvent = 15;
constexpr std::uint32_t kClickSound = 2;

} // namespace

// The state indexes the flags without a bounds check; the callers here pass 0 to 2.
bool CUIButton::Offers(std::int32_t state) const { return GetImageInfo().stateFlags[static_cast<std::size_t>(state)] != 0; }

bool CUIButton::IsButtonChecked() const
{
    return GetImageInfo().state == 2 && (GetStyle() == kCheckStyle || GetStyle() == kRadioStyle);
}

bool CUIButton::OnOwnMessage(Framework::System::IMessage* message)
{
    if (!IsEnabled())
        return false;
    if (const CMouseEventMsg* mouse = UIControl::MouseAt(message, GetId()); mouse != nullptr) {
        if (mouse->m_dwKind == UIControl::kLeftPress) {
            // A checked radio button fails this test and takes the next branch, so pressing it
            // again keeps state 2 and raises kPressed once more.
            if (IsButtonChecked() && GetStyle() == kCheckStyle) {
                SetImageState(1);
                RaiseEvent(kPressed, 0);
            } else if (Offers(2)) {
                SetImageState(2);
                RaiseEvent(kPressed, 0);
                PlayEventEffect(kClickEvent, 0, kClickSound, 0, 0);
            }
        } else if (mouse->m_dwKind == CMouseEventMsg::kEnter) {
            if (!IsButtonChecked()) {
                SetImageState(1);
                RaiseEvent(kEntered, 0);
            }
        } else if (mouse->m_dwKind == CMouseEventMsg::kLeave) {
            if (!IsButtonChecked() && Offers(0)) {
                SetImageState(0);
                RaiseEvent(kLeft, 0);
            }
        }
        return true;
    }
    const CDragNDropMsg* drag = UIControl::DragAt(message, GetId());
    if (drag == nullptr)
        return false;
    // The drag's source is where the press began, so the panel now under the cursor has to be
    // compared separately.
    const bool over = drag->m_Mouse.pickKind == MouseRecord::kPanel && drag->m_Mouse.pickId == static_cast<std::uint32_t>(GetId());
    if (!over) {
        SetImageState(0);
        return false;
    }
    if (drag->m_dwDropped != 0 && drag->m_Press.button == PressRecord::kLeft && !IsButtonChecked() && Offers(1)) {
        SetImageState(1);
        RaiseEvent(kReleased, 0);
    }
    return true;
}

bool CRadioGroupImageStateVisitor::Visit(CUIControl* control)
{
    // Sparing the control of the given name lets the newly checked button keep state 2 while the
    // others in its group drop to 0.
    if (control != nullptr && control->GetGroup() == m_nGroup && control->GetName() != m_strName)
        control->SetImageState(0);
    return false;
}
