/*
 * Turns mouse and drag messages addressed to a panel into numbered events, and keeps the picture
 * and title it draws. OnMessage sends each message by its type to OnMouseEvent or OnDrop, and
 * OnDrop passes the drags of a moveable panel on to m_Drag. A handler run by Raise may destroy the
 * panel, so the result is tested wherever a member is needed afterwards.
 */
#include "module/ui/control/panel.h"

#include "module/dollstage/message/mousemsg.h"
#include "module/system/message/message.h"
#include "module/ui/control/event.h"

namespace Framework::UI::Control {

bool Panel::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || m_pComposite == nullptr || !IsAddressedTo(message, m_pComposite))
        return false;
    if (message->GetType() == CMouseEventMsg::kType) {
        const auto* event = static_cast<const CMouseEventMsg*>(message);
        return OnMouseEvent(event->m_dwKind, PositionParameter(event->m_Mouse.x, event->m_Mouse.y));
    }
    if (message->GetType() == CDragNDropMsg::kType) {
        const auto* drop = static_cast<const CDragNDropMsg*>(message);
        return OnDrop(drop->m_dwDropped, drop->m_Press.button, drop->m_Mouse);
    }
    return false;
}

bool Panel::OnMouseEvent(std::uint32_t kind, std::int32_t position)
{
    switch (kind) {
    case 1: Raise(1, 0); return true;
    // The event numbers do not follow the kinds: kind 2 raises 3 and kind 3 raises 2.
    case 2: Raise(3, 0); return true;
    case 3: Raise(2, 0); return true;
    case CMouseEventMsg::kEnter:
        // The order of the operands matters: when Raise returns false, m_bHoverImage is not read.
        if (Raise(4, position) && m_bHoverImage)
            ShowImageState(kImageDown);
        return true;
    case CMouseEventMsg::kLeave:
        if (Raise(5, 0) && m_bHoverImage)
            ShowImageState(kImageNone);
        return true;
    default: return false;
    }
}

bool Panel::OnDrop(std::uint32_t dropped, std::int32_t button, const MouseRecord& mouse)
{
    if (dropped != 0) {
        const Rect& rect = m_State.rect;
        // The click carries a place relative to the panel: a mouse x of 130 over a left edge of
        // 100 gives 30.
        Event::Click click(kPanel, m_pComposite->GetName(), WrapSubtract(mouse.x, rect.left), WrapSubtract(mouse.y, rect.top));
        if (!RaiseObject(&click))
            return true;
        // A left drop also raises 3, the same event as mouse kind 2.
        if (button == PressRecord::kLeft && !Raise(3, 0))
            return true;
    }
    if (!m_bMoveable) {
        // Left to others; but when the handler destroyed the panel, nothing may walk on.
        if (dropped != 0 && !Raise(10, 0))
            return true;
        return false;
    }
    return m_Drag.Step(dropped, button, mouse, m_State.rect, true,
                       [this](std::int32_t position) { return Raise(7, position); });
}

void Panel::SetTitle(const TitleInfo& title)
{
    if (m_pDraw == nullptr)
        return;
    m_Title = title;
    m_pDraw->SetText(m_Title);
    Push();
}

void Panel::ApplyProperty(const ControlProperty& property)
{
    m_bMoveable = property.panel.moveable;
    m_bHoverImage = property.panel.hoverImage;
    m_Images = property.panel.images;
    m_Image = property.image;
    Push();
}

void Panel::SetAlpha(std::uint8_t alpha)
{
    // Only the top byte changes: alpha 0x80 on 0xFF112233 gives 0x80112233. The cast comes before
    // the shift because a promoted signed int could overflow.
    m_Image.color = (m_Image.color & 0x00ffffffu) | (static_cast<std::uint32_t>(alpha) << 24);
    Push();
}

void Panel::SetImage(const ImageInfo& image)
{
    m_Image = image;
    Push();
}

void Panel::SetText(const std::string& text)
{
    if (m_pDraw == nullptr)
        return;
    m_Title.text = text;
    m_pDraw->SetText(m_Title);
    Push();
}

void Panel::SetTextColor(std::uint32_t color)
{
    if (m_pDraw == nullptr)
        return;
    m_Title.color = color;
    m_pDraw->SetText(m_Title);
    Push();
}

void Panel::ShowImageState(std::int32_t state)
{
    // A state without a picture leaves the current one in place. A found picture replaces the
    // whole record, including one given through SetImage.
    const auto image = m_Images.find(state);
    if (image == m_Images.end())
        return;
    m_Image = image->second;
    Push();
}

} // namespace Framework::UI::Control
