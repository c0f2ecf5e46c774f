/*
 * Runs two small buttons that behave alike whether the mouse meets the control itself or one of
 * its panel children. Messages to the quick slot and events from its panels end in the same step
 * methods, which choose a frame state, redraw the frame child and raise an event. A separate cool
 * state decides which effects may start or stop, and most of them also need an icon to be set. A
 * raise can destroy the control, so where members are used afterwards its result is checked first.
 */
#include "module/ui/control/quickslot.h"

#include "module/dollstage/message/mousemsg.h"
#include "module/system/message/message.h"
#include "module/ui/control/basic.h"
#include "module/ui/control/child.h"
#include "module/ui/control/panel.h"

namespace Framework::UI::Control {

namespace {

// The quick slot's frame pictures are indexes 100 to 105 of "skill_line".
constexpr std::int32_t kFrameBase = 100;
// Has to match the number of FrameState values, since Create fills one picture for each.
constexpr std::int32_t kFrameStates = 6;
// The scenes of the slot's effects.
constexpr std::int32_t kCoolScene = 8;
constexpr std::int32_t kFlashScene = 9;
constexpr std::int32_t kFlashDuration = 600;
constexpr std::int32_t kReadyKey = 2;
constexpr std::int32_t kReadyDuration = 2000;

} // namespace

QuickSlotCtrl::~QuickSlotCtrl()
{
    if (m_bCreated)
        QuickSlotCtrl::Close();
}

bool QuickSlotCtrl::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || m_pComposite == nullptr || !IsAddressedTo(message, m_pComposite))
        return false;
    if (message->GetType() == CMouseEventMsg::kType) {
        switch (static_cast<const CMouseEventMsg*>(message)->m_dwKind) {
        case 1: OnPressLook(); return true;
        case 2: OnClick(); return true;
        case 3: OnRightPress(); return true;
        case CMouseEventMsg::kEnter: OnEnter(0); return true;
        case CMouseEventMsg::kLeave: OnLeave(); return true;
        default: return false;
        }
    }
    if (message->GetType() == CDragNDropMsg::kType) {
        const auto* drop = static_cast<const CDragNDropMsg*>(message);
        // Zero marks a step of a drag still under way, not its end.
        if (drop->m_dwDropped == 0) {
            Raise(11, 0);
            return true;
        }
        // The drop of a left drag counts as the click. False means the slot is gone, and the lines
        // below would read its members.
        if (drop->m_Press.button == PressRecord::kLeft && !OnClick())
            return true;
        // Compares the id picked at the release with the slot's own; any other id gives 1.
        const bool elsewhere = drop->m_Mouse.pickId != static_cast<std::uint32_t>(m_pComposite->GetId());
        Raise(10, elsewhere ? 1 : 0);
        return true;
    }
    return false;
}

void QuickSlotCtrl::SetTitle(const TitleInfo& title) { static_cast<void>(title); }

bool QuickSlotCtrl::OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype,
                                 std::int32_t parameter)
{
    static_cast<void>(name);
    if (type != kPanel)
        return false;
    // These are the numbers a child panel raises, not the slot's own: a panel's 3 is a click,
    // which the slot raises as 1, and its 2 a right press.
    switch (subtype) {
    case 1: OnPressLook(); break;
    case 2: OnRightPress(); break;
    case 3: OnClick(); break;
    case 4: OnEnter(parameter); break;
    case 5: OnLeave(); break;
    case 10: Raise(10, 0); break;
    default: break;
    }
    return true;
}

bool QuickSlotCtrl::Create(const std::string& name, const DrawOptions& options)
{
    if (!IControl::Create(name, options))
        return false;
    m_Image.color = 0;
    // The icon starts from the slot's own image id and index, with colour 0.
    m_IconImage = {0, m_Image.imageId, m_Image.index};
    const std::int32_t frames = ImageIdOf("skill_line");
    // emplace would keep old entries, so a second Create has to start from an empty map.
    m_Frames.clear();
    // State 4, toggled with the cursor over it, gets index 104.
    for (std::int32_t state = 0; state < kFrameStates; ++state)
        m_Frames.emplace(state, ImageInfo{0, frames, kFrameBase + state});
    return true;
}

void QuickSlotCtrl::ApplyProperty(const ControlProperty& property)
{
    static_cast<void>(property);
    Update(m_State);
}

QuickSlotCtrl::IComposite* QuickSlotCtrl::Child(const char* suffix) const
{
    return FindChildOfType(m_pComposite, m_strName + suffix, kPanel);
}

Panel* QuickSlotCtrl::ChildPanel(const char* suffix) const
{
    IComposite* child = Child(suffix);
    return child != nullptr ? static_cast<Panel*>(child->GetControl()) : nullptr;
}

void QuickSlotCtrl::SetSkillIcon(const ImageInfo& icon)
{
    // Set even when "_skill" is missing, since the cool-down methods and UpdateFrame go by this
    // flag. The frame child is not redrawn here and follows at the next UpdateFrame.
    m_bIconSet = true;
    m_IconImage = icon;
    if (IComposite* skill = Child("_skill")) {
        skill->SetVisible(true);
        static_cast<Panel*>(skill->GetControl())->SetImage(m_IconImage);
    }
}

void QuickSlotCtrl::ClearSkill()
{
    m_IconImage = {0xFFFFFFu, 0, 0};
    // Has to be cleared before UpdateFrame, which hides "_grd" because of it. StopCoolTime goes by
    // the cool state alone and still works afterwards.
    m_bIconSet = false;
    if (IComposite* skill = Child("_skill")) {
        static_cast<Panel*>(skill->GetControl())->SetImage(m_IconImage);
        skill->SetVisible(false);
    }
    UpdateFrame();
    StopCoolTime();
}

void QuickSlotCtrl::SetTooltip(const std::string& text)
{
    m_strTooltip = text;
    for (const char* suffix : {"_cool", "_grd", "_skill"}) {
        if (Panel* panel = ChildPanel(suffix))
            panel->SetTooltip(text);
    }
}

void QuickSlotCtrl::SetToggle(bool toggled)
{
    m_bToggled = toggled;
    if (toggled) {
        m_nFrameState = kToggled;
        PlayReadyEffect();
    } else {
        m_nFrameState = kNormal;
        StopCoolTime();
    }
}

void QuickSlotCtrl::StartCoolTime(std::int32_t elapsed, std::int32_t total)
{
    // A start during a running cool-down is ignored, so the first one keeps its times.
    if (!m_bIconSet || m_byCoolState == kCooling)
        return;
    IComposite* cool = Child("_cool");
    if (cool == nullptr)
        return;
    // The total goes before the elapsed time here, the reverse of this method's parameters.
    PostPanelEffect(cool, kCoolScene, total, elapsed, 1, true);
    m_byCoolState = kCooling;
}

void QuickSlotCtrl::EndCoolTime()
{
    if (m_byCoolState != kCooling)
        return;
    if (IComposite* skill = Child("_skill"))
        PostPanelEffect(skill, kFlashScene, kFlashDuration, 0, 1, true);
    // Has to run while the state is still kCooling: PlayReadyEffect returns at once when it finds
    // kReady.
    if (m_bToggled)
        PlayReadyEffect();
    m_byCoolState = kReady;
}

void QuickSlotCtrl::PlayReadyEffect()
{
    if (m_byCoolState == kReady || !m_bIconSet)
        return;
    IComposite* cool = Child("_cool");
    // Without the child the cool state stays as it was, so a later call can try again.
    if (cool == nullptr)
        return;
    PostPanelEffect(cool, kCoolScene, kReadyDuration, 0, 0, true, kReadyKey);
    m_byCoolState = kReady;
}

void QuickSlotCtrl::StopCoolTime()
{
    if (m_byCoolState == kIdle)
        return;
    IComposite* cool = Child("_cool");
    if (cool == nullptr)
        return;
    // Zero times and a false last argument end the scene instead of starting it.
    PostPanelEffect(cool, kCoolScene, 0, 0, 0, false);
    if (IComposite* skill = Child("_skill"))
        PostPanelEffect(skill, kCoolScene, 0, 0, 0, false);
    m_byCoolState = kIdle;
}

void QuickSlotCtrl::UpdateFrame()
{
    IComposite* frame = Child("_grd");
    if (frame == nullptr)
        return;
    frame->SetVisible(m_bIconSet);
    if (!m_bIconSet)
        return;
    auto* panel = static_cast<Panel*>(frame->GetControl());
    const auto image = m_Frames.find(m_nFrameState);
    // A state without a picture leaves the panel's last one in place.
    if (image != m_Frames.end())
        panel->SetImage(image->second);
    // Set again on each update, which also reaches a frame panel that did not exist when
    // SetTooltip ran.
    panel->SetTooltip(m_strTooltip);
}

void QuickSlotCtrl::ShowFrame(std::int32_t plain, std::int32_t toggled)
{
    m_nFrameState = m_bToggled ? toggled : plain;
    UpdateFrame();
}

bool QuickSlotCtrl::OnPressLook()
{
    ShowFrame(kPressed, kToggledPressed);
    return true;
}

bool QuickSlotCtrl::OnRightPress()
{
    ShowFrame(kPressed, kToggledPressed);
    return Raise(2, 0);
}

bool QuickSlotCtrl::OnClick()
{
    // The raise comes before the frame is chosen, so a listener that calls SetToggle(true) gets
    // frame 3 here instead of 0.
    if (!Raise(1, 0))
        return false;
    ShowFrame(kNormal, kToggled);
    return true;
}

bool QuickSlotCtrl::OnEnter(std::int32_t parameter)
{
    // The frame is drawn before the raise, after which the slot may no longer exist.
    ShowFrame(kOver, kToggledOver);
    return Raise(4, parameter);
}

bool QuickSlotCtrl::OnLeave()
{
    ShowFrame(kNormal, kToggled);
    return Raise(5, 0);
}

EmotiButton::~EmotiButton()
{
    if (m_bCreated)
        EmotiButton::Close();
}

bool EmotiButton::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || m_pComposite == nullptr || !m_bEnabled || !IsAddressedTo(message, m_pComposite))
        return false;
    if (message->GetType() == CMouseEventMsg::kType) {
        const std::uint32_t kind = static_cast<const CMouseEventMsg*>(message)->m_dwKind;
        // A left release, kind 2, is not taken; the click on release comes from the drop below.
        if (kind != 1 && kind != 3 && kind != CMouseEventMsg::kEnter && kind != CMouseEventMsg::kLeave)
            return false;
        if (IgnoresPointer())
            return true;
        // Translates mouse kinds into panel subtypes (1 to 1, 3 to 2, enter to 4, leave to 5), so
        // the button and its children share one path.
        OnChildEvent(kPanel, m_strName, kind == 1 ? 1 : kind == 3 ? 2 : kind == CMouseEventMsg::kEnter ? 4 : 5, 0);
        return true;
    }
    if (message->GetType() == CDragNDropMsg::kType) {
        const auto* drop = static_cast<const CDragNDropMsg*>(message);
        // Drag steps still under way and drops of other buttons are taken without effect.
        if (drop->m_dwDropped == 0 || drop->m_Press.button != PressRecord::kLeft)
            return true;
        m_bPressed = false;
        m_bHovered = Contains(m_State.rect, drop->m_Mouse.x, drop->m_Mouse.y);
        // Raises only for a release inside the rectangle; when the raise returns false, the look
        // is not touched any more.
        if (m_bHovered && !Raise(1, 0))
            return true;
        ShowImageState(m_bHovered ? kImageOver : kImageNone);
        return true;
    }
    return false;
}

void EmotiButton::SetTitle(const TitleInfo& title)
{
    if (m_pDraw != nullptr && !title.text.empty())
        m_pDraw->SetText(title);
}

bool EmotiButton::OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype,
                               std::int32_t parameter)
{
    static_cast<void>(name);
    static_cast<void>(parameter);
    if (type != kPanel)
        return false;
    switch (subtype) {
    case 1:
    case 2:
        // Both flags are set before the raise so that a listener already sees the pressed button;
        // the subtype is raised under its own number.
        m_bPressed = m_bHovered = true;
        if (Raise(subtype, 0))
            ShowImageState(kImageDown);
        break;
    case 4:
        m_bHovered = true;
        m_bPressed = false;
        if (Raise(4, 0))
            ShowImageState(kImageOver);
        break;
    case 5:
        m_bPressed = m_bHovered = false;
        ShowImageState(kImageNone);
        break;
    default: break;
    }
    return true;
}

bool EmotiButton::Close()
{
    if (!m_bCreated)
        return false;
    // The pictures are released through the back end before the base close runs.
    m_Looks.Release(m_pDraw);
    return IControl::Close();
}

void EmotiButton::ApplyProperty(const ControlProperty& property)
{
    m_Looks.Take(property.button, m_Image);
    Push();
}

void EmotiButton::SetEnable(bool enable)
{
    IControl::SetEnable(enable);
    ShowImageState(enable ? kImageNone : kImageDisable);
}

void EmotiButton::SetTooltip(const std::string& text)
{
    // The search is repeated until the child is found; from then on the pointer is kept, so the
    // child has to live as long as tooltips are set.
    if (m_pEmoti == nullptr)
        m_pEmoti = FindChildOfType(m_pComposite, m_strName + "_emoti", kPanel);
    m_strTooltip = text;
    if (m_pEmoti != nullptr)
        static_cast<Panel*>(m_pEmoti->GetControl())->SetTooltip(text);
}

void EmotiButton::ShowImageState(std::int32_t state)
{
    // The looks choose the picture and title and call back to push and draw them; SetTitle skips
    // an empty text, so such a state draws no new title.
    m_Looks.Show(state, m_Image, [this] { Push(); }, [this](const TitleInfo& title) { SetTitle(title); });
}

} // namespace Framework::UI::Control
