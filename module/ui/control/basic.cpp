/*
 * Gives the controls their shared groundwork: testing a message's target, packing cursor
 * positions, measuring text, filling the draw record and raising events. A control's state is
 * stored first and then copied with the current picture into a record for the back end. Events go
 * out through a flag on the raising call's stack, which the control's destruction sets, so the
 * caller can tell whether its control still exists.
 */
#include "module/ui/control/basic.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/system/message/message.h"

namespace Framework::UI::Control {

void PushState(IDraw* draw, const IControl::IComposite* composite, const ControlState& state, const ImageInfo& image)
{
    if (draw == nullptr || composite == nullptr)
        return;
    DrawState record;
    record.visible = state.visible ? 1 : 0;
    record.layer = state.layer;
    record.rect = state.rect;
    record.clip = state.clip;
    record.color = image.color;
    record.imageId = image.imageId;
    record.imageIndex = image.index;
    draw->Update(record);
}

bool IsAddressedTo(const Framework::System::IMessage* message, const IControl::IComposite* composite)
{
    if (message == nullptr || composite == nullptr || !message->IsDelivery())
        return false;
    // The cast relies on the IsDelivery test above, which itself runs only once the message is
    // known not to be null.
    const auto* delivered = static_cast<const Framework::System::Message::IDelivery*>(message);
    return delivered->GetTarget() == static_cast<std::uint32_t>(composite->GetId());
}

bool TakesPassiveMouse(const Framework::System::IMessage* message, const IControl::IComposite* composite)
{
    if (message == nullptr || !IsAddressedTo(message, composite))
        return false;
    if (message->GetType() == CMouseEventMsg::kType) {
        switch (static_cast<const CMouseEventMsg*>(message)->m_dwKind) {
        case 1:
        case 2:
        case 5:
        case 6:
        case CMouseEventMsg::kEnter:
        case CMouseEventMsg::kLeave: return true;
        default: return false;
        }
    }
    if (message->GetType() == CDragNDropMsg::kType) {
        const auto* drop = static_cast<const CDragNDropMsg*>(message);
        return drop->m_dwDropped != 0 && drop->m_Press.button == PressRecord::kLeft;
    }
    return false;
}

// y must lie in 0..65535: it is OR-ed in unmasked, so higher bits would spill into the x half. For
// x 3 and y 5 the result is 196608 + 5 = 196613, which PositionX and PositionY split into 3 and 5
// again.
std::int32_t PositionParameter(std::int32_t x, std::int32_t y)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(x) << 16) | static_cast<std::uint32_t>(y));
}

std::int32_t PositionX(std::int32_t parameter)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(parameter) >> 16);
}

std::int32_t PositionY(std::int32_t parameter)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(parameter) & 0xffffu);
}

// The right and bottom edges lie outside, so adjoining rectangles never both claim a pixel: with
// left 10 and right 20, x 19 is inside and x 20 is not.
bool Contains(const Rect& rect, std::int32_t x, std::int32_t y)
{
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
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

PictureControl::~PictureControl()
{
    if (m_bCreated)
        PictureControl::Close();
}

void PictureControl::Update(const ControlState& state)
{
    m_State = state;
    Push();
}

bool PictureControl::Close()
{
    if (!m_bCreated)
        return false;
    if (m_pDraw != nullptr)
        m_pDraw->ReleaseImage(m_Image);
    return IControl::Close();
}

// m_pCut is null unless a raise is in progress; otherwise it points to a local of the innermost
// Survive, which outlives this object.
EventLine::~EventLine()
{
    if (m_pCut != nullptr)
        *m_pCut = true;
}

// After a cut only locals may be read, because m_pCut itself is gone. With raise B nested in raise
// A, destruction sets B's flag, B sets A's, and both return false.
template <typename Call>
bool EventLine::Survive(Call call)
{
    bool cut = false;
    bool* outer = m_pCut;
    m_pCut = &cut;
    call();
    if (cut) {
        // The owner is gone: so is this line; the raises further out learn it too.
        if (outer != nullptr)
            *outer = true;
        return false;
    }
    m_pCut = outer;
    return true;
}

bool EventLine::Raise(IControl::IComposite* composite, std::int32_t subtype, std::int32_t parameter, bool* taken)
{
    bool took = false;
    const bool alive = composite == nullptr || Survive([&] { took = composite->RaiseEvent(subtype, parameter); });
    // Written even when the control was destroyed, so taken must point outside the control.
    if (taken != nullptr)
        *taken = took;
    return alive;
}

bool EventLine::RaiseObject(IControl::IComposite* composite, IControl::IEvent* event)
{
    if (composite == nullptr)
        return true;
    return Survive([&] { composite->RaiseObjectEvent(event); });
}

} // namespace Framework::UI::Control
