#pragma once
// What the tool controls share: reading the stage's mouse messages at a control's paper, and
// making the parts of a compound control.

#include <cstdint>
#include <string>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

namespace Framework::System {
class IMessage;
}
class CMouseEventMsg;
class CDragNDropMsg;

namespace UIControl {

// The mouse event kind of a left press.
inline constexpr std::uint32_t kLeftPress = 1;

// The mouse event at the paper of the id, or null.
const CMouseEventMsg* MouseAt(Framework::System::IMessage* message, std::int32_t id);
// The drag step or drop of a press that began on the paper of the id, or null.
const CDragNDropMsg* DragAt(Framework::System::IMessage* message, std::int32_t id);
// A dropped drag of the left button that began on the paper of the id.
bool LeftDropAt(Framework::System::IMessage* message, std::int32_t id);

// A part of the compound control: made by the owner window's factory under the name and checked
// to be of the kind (the check text names the failure); none (reported) when it cannot be made or
// is of another kind, which is then deleted. The part is not yet added.
CUIControl* MakePart(CUIControl& owner, std::int32_t kind, const std::string& name, const char* checkText);

// The image record with every state offered.
CUICtrlImageInfo AllStates(CUICtrlImageInfo image);

} // namespace UIControl
