#pragma once
// What the tool controls share: reading the stage's mouse messages at a control's paper, and
// making the parts of a compound control.

#include <cstdint>
#include <string>
#include <vector>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

namespace Framework::System {
class IMessage;
}
class CMouseEventMsg;
class CDragNDropMsg;
class IUICommand;

namespace UIControl {

// The mouse event kind of a left press.
inline constexpr std::uint32_t kLeftPress = 1;

// The mouse event at the paper of the id, or null.
const CMouseEventMsg* MouseAt(Framework::System::IMessage* message, std::int32_t id);
// The drag step or drop of a press that began on the paper of the id, or null.
const CDragNDropMsg* DragAt(Framework::System::IMessage* message, std::int32_t id);
// A dropped drag of the left button that began on the paper of the id.
bool LeftDropAt(Framework::System::IMessage* message, std::int32_t id);
// A cancelled drag of the left button that began on the paper of the id.
bool LeftCancelAt(Framework::System::IMessage* message, std::int32_t id);

// A part of the compound control: made by the owner window's factory under the name and checked
// to be of the kind; none when it cannot be made or is of another kind, which is then deleted.
// With a check text the failure is a broken invariant reported by it. The part is not yet added.
CUIControl* MakePart(CUIControl& owner, std::int32_t kind, const std::string& name, const char* checkText);

// The tool UI manager's command table; null without one.
IUICommand* Commands();

// The largest count a script may give for a set of child controls (rows, columns, lines).
inline constexpr std::int32_t kMaxScriptCount = 256;
// The count of a script line's argument, or -1 (reported with the key) when it lies outside 0 to
// kMaxScriptCount.
std::int32_t ScriptCount(const std::vector<std::string>& tokens, std::size_t index);

// The image of "file left top width height" read from the token at file on (the line holds
// them).
CUICtrlImageInfo ScriptImage(const std::vector<std::string>& tokens, std::size_t file);

// The colour of count numbers from the token at first on, the first the highest byte ("a r g b"
// or "r g b").
std::uint32_t ScriptColor(const std::vector<std::string>& tokens, std::size_t first, std::size_t count);

// The image record with every state offered.
CUICtrlImageInfo AllStates(CUICtrlImageInfo image);

} // namespace UIControl
