#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/controlkit.h"

#include "module/dollstage/message/mousemsg.h"
#include "module/system/message/message.h"
#include "platform/debug.h"

namespace UIControl {

const CMouseEventMsg* MouseAt(Framework::System::IMessage* message, std::int32_t id)
{
    if (message->GetType() != CMouseEventMsg::kType)
        return nullptr;
    const auto* mouse = static_cast<const CMouseEventMsg*>(message);
    return mouse->GetTarget() == static_cast<std::uint32_t>(id) ? mouse : nullptr;
}

const CDragNDropMsg* DragAt(Framework::System::IMessage* message, std::int32_t id)
{
    if (message->GetType() != CDragNDropMsg::kType)
        return nullptr;
    const auto* drag = static_cast<const CDragNDropMsg*>(message);
    return drag->GetSource() == static_cast<std::uint32_t>(id) ? drag : nullptr;
}

bool LeftDropAt(Framework::System::IMessage* message, std::int32_t id)
{
    const CDragNDropMsg* drag = DragAt(message, id);
    return drag != nullptr && drag->m_dwDropped != 0 && drag->m_Press.button == PressRecord::kLeft;
}

CUIControl* MakePart(CUIControl& owner, std::int32_t kind, const std::string& name, const char* checkText)
{
    CUIControl* part = owner.CreateChildControl(kind, name);
    if (part != nullptr && part->GetKind() == kind)
        return part;
    delete part;
    Platform::DebugTrap(checkText);
    return nullptr;
}

CUICtrlImageInfo AllStates(CUICtrlImageInfo image)
{
    image.stateFlags = {1, 1, 1, 1};
    return image;
}

} // namespace UIControl
