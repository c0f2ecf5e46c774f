/*
 * Gives the controls common tests for mouse messages, a checked way to make child parts, and
 * readers for script arguments. The message helpers compare the type first, then the control's id,
 * and hand back the typed message or null, so a control can test and use it in one step. The
 * script readers turn tokens into counts, images and colours; apart from ScriptCount they leave
 * range checks to the caller.
 */
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/controlkit.h"

#include "module/dollstage/message/mousemsg.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/tools/uimanager.h"
#include "platform/debug.h"

namespace UIControl {

const CMouseEventMsg* MouseAt(Framework::System::IMessage* message, std::int32_t id)
{
    // The static_cast below checks nothing at run time, so the type has to be settled first. The
    // message itself must not be null.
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
    // The source stays the control where the press began, so this still matches after the cursor
    // has moved off it.
    return drag->GetSource() == static_cast<std::uint32_t>(id) ? drag : nullptr;
}

bool LeftDropAt(Framework::System::IMessage* message, std::int32_t id)
{
    const CDragNDropMsg* drag = DragAt(message, id);
    return drag != nullptr && drag->m_dwDropped != 0 && drag->m_Press.button == PressRecord::kLeft;
}

bool LeftCancelAt(Framework::System::IMessage* message, std::int32_t id)
{
    if (message->GetType() != CDragCancelMsg::kType)
        return false;
    const PressRecord& press = static_cast<const CDragCancelMsg*>(message)->m_Press;
    return press.button == PressRecord::kLeft && press.source == static_cast<std::uint32_t>(id);
}

CUIControl* MakePart(CUIControl& owner, std::int32_t kind, const std::string& name, const char* checkText)
{
    CUIControl* part = owner.CreateChildControl(kind, name);
    // Callers downcast the result to the class of the kind they asked for, so a part of another
    // kind must not get out. The returned part is the caller's to add or delete.
    if (part != nullptr && part->GetKind() == kind)
        return part;
    delete part;
    if (checkText != nullptr)
        Platform::DebugTrap(checkText);
    return nullptr;
}

IUICommand* Commands() { return IUIManager::ms_pInstance != nullptr ? IUIManager::ms_pInstance->GetCommand() : nullptr; }

std::int32_t ScriptCount(const std::vector<std::string>& tokens, std::size_t index)
{
    const std::int32_t count = ScriptNumber(tokens, index);
    // Both ends are allowed: 0 and 256 pass, while 257 and -5 give -1, which can therefore never
    // be mistaken for a count.
    if (count >= 0 && count <= kMaxScriptCount)
        return count;
    Util::FormatDebug("Tool control count refused (0 to %d): %s %d", kMaxScriptCount, tokens.empty() ? "" : tokens[0].c_str(), count);
    return -1;
}

CUICtrlImageInfo ScriptImage(const std::vector<std::string>& tokens, std::size_t file)
{
    CUICtrlImageInfo image;
    // Read without a bounds check, so the caller must have made sure the token exists. With file
    // at 1, the image uses tokens 1 to 5.
    image.texture = tokens[file];
    image.left = ScriptNumber(tokens, file + 1);
    image.top = ScriptNumber(tokens, file + 2);
    image.width = ScriptNumber(tokens, file + 3);
    image.height = ScriptNumber(tokens, file + 4);
    return image;
}

std::uint32_t ScriptColor(const std::vector<std::string>& tokens, std::size_t first, std::size_t count)
{
    std::uint32_t color = 0;
    // Each step moves the earlier numbers up one byte: 255, 128, 0 gives 0xFF, then 0xFF80, then
    // 0xFF8000. A number above 255 spills into the byte above it.
    for (std::size_t i = 0; i < count; ++i)
        color = color * 0x100u + static_cast<std::uint32_t>(ScriptNumber(tokens, first + i));
    return color;
}

CUICtrlImageInfo AllStates(CUICtrlImageInfo image)
{
    // The image is a copy, so the caller's own record keeps its flags.
    image.stateFlags = {1, 1, 1, 1};
    return image;
}

} // namespace UIControl
