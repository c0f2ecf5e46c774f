#include "module/ui/control/basic.h"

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
    const auto* delivered = static_cast<const Framework::System::Message::IDelivery*>(message);
    return delivered->GetTarget() == static_cast<std::uint32_t>(composite->GetId());
}

std::int32_t PositionParameter(std::int32_t x, std::int32_t y)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(x) << 16) | static_cast<std::uint32_t>(y));
}

bool Contains(const Rect& rect, std::int32_t x, std::int32_t y)
{
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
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

EventLine::~EventLine()
{
    if (m_pCut != nullptr)
        *m_pCut = true;
}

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

bool EventLine::Raise(IControl::IComposite* composite, std::int32_t subtype, std::int32_t parameter)
{
    if (composite == nullptr)
        return true;
    return Survive([&] { composite->RaiseEvent(subtype, parameter); });
}

bool EventLine::RaiseObject(IControl::IComposite* composite, IControl::IEvent* event)
{
    if (composite == nullptr)
        return true;
    return Survive([&] { composite->RaiseObjectEvent(event); });
}

} // namespace Framework::UI::Control
