/*
 * Turns mouse, drop and time messages into button events and matching picture changes. OnMessage
 * picks a handler, which updates the pressed and hovered flags, shows an image state through
 * m_Looks and raises an event: 0 for a left press or its repeat, 1 for a click, 2 for a right
 * press, 4 for entering and 5 for leaving. A handler of the event may destroy the button, so a
 * raise is either the last step or has its result checked before any member is used again.
 */
#include "module/ui/control/button.h"

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/system/message/message.h"
#include "module/ui/control/basic.h"

namespace Framework::UI::Control {

namespace {

// The effect event kind of a button's click sound.
constexpr std::int32_t kClickSoundEvent = 15;

} // namespace

// Closing has to happen here: the base destructor can only reach PictureControl::Close, which
// offers the current picture and not the whole image map.
Button::~Button()
{
    if (m_bCreated)
        Button::Close();
}

bool Button::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || m_pComposite == nullptr || !m_bEnabled)
        return false;
    switch (message->GetType()) {
    case CMouseEventMsg::kType: {
        if (!IsAddressedTo(message, m_pComposite))
            return false;
        const auto* event = static_cast<const CMouseEventMsg*>(message);
        const std::int32_t position = PositionParameter(event->m_Mouse.x, event->m_Mouse.y);
        switch (event->m_dwKind) {
        case 1: OnPress(); return true;
        case 3: OnRightPress(position); return true;
        case CMouseEventMsg::kEnter: OnEnter(position); return true;
        case CMouseEventMsg::kLeave: OnLeave(); return true;
        default: return false;
        }
    }
    case CDragNDropMsg::kType: {
        if (!IsAddressedTo(message, m_pComposite))
            return false;
        const auto* drop = static_cast<const CDragNDropMsg*>(message);
        if (drop->m_dwDropped != 0 && drop->m_Press.button == PressRecord::kLeft)
            OnRelease(drop->m_Mouse.x, drop->m_Mouse.y);
        return true;
    }
    case CTimeMsg::kType:
        // Ticks carry no target check. The negation leaves a tick untaken while the button lives
        // and takes it once the button is destroyed.
        return !OnTick(static_cast<const CTimeMsg*>(message)->m_dwGameTime);
    default:
        return false;
    }
}

void Button::SetTitle(const TitleInfo& title)
{
    if (m_pDraw == nullptr || title.text.empty())
        return;
    // Show also comes through here with a state's font and colour, so those become part of the
    // current title.
    m_Looks.title = title;
    m_pDraw->SetText(title);
}

bool Button::Close()
{
    if (!m_bCreated)
        return false;
    m_Looks.Release(m_pDraw);
    return IControl::Close();
}

void Button::ApplyProperty(const ControlProperty& property)
{
    m_Looks.Take(property.button, m_Image);
    m_strTooltip = m_Looks.property.tooltip;
    Push();
}

void Button::SetEnable(bool enable)
{
    IControl::SetEnable(enable);
    ShowImageState(enable ? kImageNone : kImageDisable);
}

// The image state stays as it is, so showing that same state again keeps this picture, while a
// change to another state that has a picture replaces it.
void Button::SetImage(const ImageInfo& image)
{
    m_Image = image;
    Push();
}

void Button::SetCheck(bool check)
{
    m_bChecked = check;
    ShowImageState(check ? kImageCheck : kImageNone);
}

void Button::ShowImageState(std::int32_t state)
{
    m_Looks.Show(state, m_Image, [this] { Push(); }, [this](const TitleInfo& title) { SetTitle(title); });
}

void Button::OnPress()
{
    if (IgnoresPointer())
        return;
    m_bPressed = m_bHovered = true;
    // Raised before the sound and the picture, so a press that destroys the button plays and draws
    // nothing.
    if (!Raise(0, 0))
        return;
    PlayEventEffect(kClickSoundEvent, 0, m_Looks.property.sound, 0, 0);
    ShowImageState(kImageDown);
}

void Button::OnRightPress(std::int32_t position)
{
    if (IgnoresPointer())
        return;
    m_bPressed = m_bHovered = true;
    ShowImageState(kImageDown);
    Raise(2, position);
}

void Button::OnEnter(std::int32_t position)
{
    if (IgnoresPointer())
        return;
    m_bHovered = true;
    m_bPressed = false;
    ShowImageState(kImageOver);
    Raise(4, position);
}

void Button::OnLeave()
{
    if (IgnoresPointer())
        return;
    m_bPressed = m_bHovered = false;
    ShowImageState(kImageNone);
    Raise(5, 0);
}

// IgnoresPointer is not asked here, which lets checked and inert buttons click.
void Button::OnRelease(std::int32_t x, std::int32_t y)
{
    m_bPressed = false;
    std::int32_t state = kImageNone;
    if (Contains(m_State.rect, x, y)) {
        m_bHovered = true;
        if (!Raise(1, PositionParameter(x, y)))
            return;
        state = kImageOver;
    } else {
        m_bHovered = false;
    }
    // Read after the raise, so a click handler that checks the button keeps the checked picture.
    if (!m_bChecked)
        ShowImageState(state);
}

bool Button::OnTick(std::uint32_t now)
{
    if (m_Looks.property.type == kRepeat && m_bPressed) {
        // Idle ticks keep m_dwLastRepeat current, so the wait counts from the last tick before the
        // press: after 1000, a tick at 1200 does nothing and one at 1201 repeats. The unsigned
        // difference stays right when the clock wraps.
        if (now - m_dwLastRepeat > kRepeatInterval) {
            // Stored before the raise, since the button may not exist afterwards.
            m_dwLastRepeat = now;
            return Raise(0, 0);
        }
        return true;
    }
    m_dwLastRepeat = now;
    return true;
}

// Without a title of state 0 the previous title stays; the shown state is left alone in either
// case.
void ButtonLooks::Take(const ButtonProperty& block, ImageInfo& image)
{
    property = block;
    const auto picture = property.images.find(kImageNone);
    if (picture != property.images.end())
        image = picture->second;
    else
        image.color = 0;
    const auto text = property.titles.find(kTitleNone);
    if (text != property.titles.end())
        title = text->second;
}

void ButtonLooks::Release(IDraw* draw) const
{
    if (draw == nullptr)
        return;
    for (const auto& picture : property.images)
        draw->ReleaseImage(picture.second);
}

} // namespace Framework::UI::Control
