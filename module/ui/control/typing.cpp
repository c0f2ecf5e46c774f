#include "module/ui/control/typing.h"

#include "module/controller/event/input.h"
#include "module/controller/message/inputmsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/system/util/util.h"
#include "platform/input.h"

namespace Framework::UI::Control::Typing {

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

DrawState DrawStateOf(const ControlState& state, const ImageInfo& image)
{
    DrawState draw;
    draw.visible = state.visible ? 1 : 0;
    draw.layer = state.layer;
    draw.rect = state.rect;
    draw.clip = state.clip;
    draw.color = image.color;
    draw.imageId = image.imageId;
    draw.imageIndex = image.index;
    return draw;
}

void Measure(std::int32_t font, const std::string& text, std::int32_t& width, std::int32_t& height)
{
    int w = 0;
    int h = 0;
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        kernel->MeasureText(font, text.c_str(), w, h);
    width = w;
    height = h;
}

std::int32_t WidthOf(std::int32_t font, const std::string& text)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    Measure(font, text, width, height);
    return width;
}

void ShowCaret(std::int32_t compositeId, std::int32_t x, std::int32_t y, std::int32_t font, std::uint32_t color)
{
    PostCaret(compositeId, true, x, y, font, color);
}

void HideCaret(std::int32_t compositeId, std::uint32_t color) { PostCaret(compositeId, false, 0, 0, 0, color); }

void EnableTextInput(bool enable) { PostMessageToKernel(new CImeEnableMsg(enable)); }

bool InsertState() { return Platform::GetKeyState(Platform::VK_INSERT) != 0; }

bool ControlOrAltHeld()
{
    using Framework::Controller::MsgQueue::Event::IInput;
    const IInput* input = IInput::ms_pInstance;
    return input != nullptr && (input->IsKeyDown(Platform::VK_CONTROL) || input->IsKeyDown(Platform::VK_MENU));
}

std::int32_t HalfOrZero(std::int32_t difference) { return difference > 0 ? difference / 2 : 0; }

Typed CheckTyped(std::uint32_t code, bool emptyText, std::uint8_t inputType, IControl::IComposite* composite)
{
    if (code >= 0x80)
        return Typed::kTaken;
    if (code == '"' && emptyText && composite != nullptr && composite->RaiseEvent(12, 0))
        return Typed::kTaken;
    if (code != ' ' && Util::IsGraph(static_cast<int>(code)) == 0)
        return Typed::kNotTaken;
    const bool letter = Util::IsAlpha(static_cast<int>(code)) != 0;
    const bool number = Util::IsDigit(static_cast<int>(code)) != 0 || code == '.';
    const bool passes = inputType == 1 ? letter : inputType == 2 ? number : inputType == 3 ? letter || number : true;
    return passes ? Typed::kInsert : Typed::kTaken;
}

} // namespace Framework::UI::Control::Typing
