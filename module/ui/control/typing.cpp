/*
 * Connects the text controls to the keyboard, the input method and the caret. Caret and text-input
 * changes are posted to the kernel as messages, while key states are read directly. TextControl
 * uses these helpers when the focus moves, and CheckTyped sorts a typed character before a derived
 * control inserts it.
 */
#include "module/ui/control/typing.h"

#include "module/controller/event/input.h"
#include "module/controller/message/inputmsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/system/util/util.h"
#include "platform/input.h"

namespace Framework::UI::Control {

namespace {

void PostCaret(std::int32_t compositeId, bool enabled, std::int32_t x, std::int32_t y, std::int32_t font,
               std::uint32_t color)
{
    auto* caret = new Framework::DollStage::Message::Panel::Caret(static_cast<std::uint32_t>(compositeId));
    caret->m_byEnabled = enabled ? 1 : 0;
    caret->m_nX = x;
    caret->m_nY = y;
    caret->m_nFont = font;
    caret->m_dwColor = color;
    PostMessageToKernel(caret);
}

} // namespace

namespace Typing {

void ShowCaret(std::int32_t compositeId, std::int32_t x, std::int32_t y, std::int32_t font, std::uint32_t color)
{
    PostCaret(compositeId, true, x, y, font, color);
}

void EnableTextInput(bool enable) { PostMessageToKernel(new CImeEnableMsg(enable)); }

bool InsertState() { return Platform::GetKeyState(Platform::VK_INSERT) != 0; }

bool ControlOrAltHeld()
{
    using Framework::Controller::MsgQueue::Event::IInput;
    const IInput* input = IInput::ms_pInstance;
    return input != nullptr && (input->IsKeyDown(Platform::VK_CONTROL) || input->IsKeyDown(Platform::VK_MENU));
}

// 7 gives 3, and -4 gives 0.
std::int32_t HalfOrZero(std::int32_t difference) { return difference > 0 ? difference / 2 : 0; }

} // namespace Typing

TextControl::TextControl() : m_bOverwrite(Typing::InsertState()) {}

void TextControl::OnFocusChange(std::int32_t compositeId)
{
    // Focus changes of other composites are ignored, so they cannot switch this control's caret or
    // text input.
    if (!TakesText() || m_pComposite == nullptr || compositeId != m_pComposite->GetId())
        return;
    const bool focused = m_pComposite->HasFocus();
    Typing::EnableTextInput(focused);
    if (focused)
        UpdateCaret();
    else
        HideCaret();
}

void TextControl::HideCaret()
{
    if (m_pComposite != nullptr)
        PostCaret(m_pComposite->GetId(), false, 0, 0, 0, m_Title.color);
}

Typing::Typed TextControl::CheckTyped(std::uint32_t code, bool emptyText, std::uint8_t inputType)
{
    using Typing::Typed;
    // Tested first, so the character class checks below see ASCII codes only.
    if (code >= 0x80)
        return Typed::kTaken;
    if (code == '"' && emptyText) {
        bool taken = false;
        // The control may no longer exist here, so the caller must stop using it too.
        if (!Raise(12, 0, &taken))
            return Typed::kGone;
        if (taken)
            return Typed::kTaken;
    }
    // The space is excepted because it is not a graphic character. A quote that no handler took
    // also continues here.
    if (code != ' ' && Util::IsGraph(static_cast<int>(code)) == 0)
        return Typed::kNotTaken;
    const bool letter = Util::IsAlpha(static_cast<int>(code)) != 0;
    const bool number = Util::IsDigit(static_cast<int>(code)) != 0 || code == '.';
    // '.' passes types 2 and 3 but not 1; a space is swallowed by all three.
    const bool passes = inputType == 1 ? letter : inputType == 2 ? number : inputType == 3 ? letter || number : true;
    return passes ? Typed::kInsert : Typed::kTaken;
}

} // namespace Framework::UI::Control
