/*
 * Runs the latching press panels and the cool-down display. The press handler moves the state
 * between idle, latched and releasing, while the drag handler of each kind decides when Release is
 * called, and Release picks the look from that state. Overlays are looked up by name, so they show
 * only once Apply has made them. The cooling panel stands apart: it turns a progress share into a
 * grid cell and posts that part of the image to its paper.
 */
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/presspanel.h"

#include <algorithm>
#include <cmath>

#include "module/dollstage/message/mousemsg.h"
#include "module/dollstage/message/papermsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/controlparts.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/skill/iusefacade.h"

namespace {

constexpr std::uint32_t kPressPanelLeftDown = 1;
constexpr const char* kPressOverSuffix = "PANELOVER";
constexpr const char* kPressCheckSuffix = "PANELCHECK";

} // namespace

void CUIPressPanel::OnCreate()
{
    SetChecked(kIdle);
    SetImageState(0);
    // ShowOverlay skips an overlay that does not exist, so this can run before Apply.
    ShowOverlay(kPressOverSuffix, false);
    ShowOverlay(kPressCheckSuffix, false);
}

void CUIPressPanel::Apply()
{
    for (const auto& [suffix, frame] : {std::pair{kPressCheckSuffix, kCheckFrame}, std::pair{kPressOverSuffix, kOverFrame}}) {
        CUIControl* overlay = CreateChildControl(CK_PANEL, GetName() + suffix);
        if (overlay == nullptr)
            continue;
        // CUIButtonPress compares the picked paper with its own, so an overlay that could be
        // picked would count as another paper.
        overlay->SetIntersectable(false);
        overlay->SetVisible(false);
        overlay->SetEnabled(true);
        overlay->SetGroup(GetGroup());
        overlay->SetDrawSize(GetDrawSize());
        // A copy, so shifting it to the overlay's frame leaves the panel's own image as it was.
        CUICtrlImageInfo image = GetImageInfo();
        image.left = ToolLayout::Offset(image.left, frame, image.width);
        image.state = 0;
        overlay->SetImage(image);
        AddChild(overlay);
    }
    OnCreate();
}

void CUIPressPanel::ShowOverlay(const std::string& suffix, bool visible)
{
    CUIControl* overlay = FindChildByName(GetName() + suffix);
    if (overlay == nullptr)
        return;
    overlay->SetVisible(visible);
    // Placed at the panel's current draw position on each call, even when hiding.
    overlay->SetPaperPosition(GetDrawInfo().x, GetDrawInfo().y);
}

void CUIPressPanel::Release()
{
    RaiseEvent(m_Events.release, 0);
    // Read after the event is raised, so a state changed by a handler during that call decides the
    // look. The state itself stays: kReleasing is not kLatched, so the next press latches just as
    // it does from idle.
    if (GetChecked() == kLatched) {
        SetImageState(3);
    } else if (GetChecked() == kReleasing) {
        SetImageState(0);
        ShowOverlay(kPressOverSuffix, false);
        ShowOverlay(kPressCheckSuffix, false);
    }
}

bool CUIPressPanel::OnOwnMessage(Framework::System::IMessage* message)
{
    if (!IsEnabled())
        return false;
    const auto own = static_cast<std::uint32_t>(GetId());
    if (message->GetType() == CDragNDropMsg::kType) {
        const auto* drag = static_cast<const CDragNDropMsg*>(message);
        return drag->GetSource() == own && OnOwnDrag(*drag);
    }
    if (message->GetType() != CMouseEventMsg::kType)
        return false;
    const auto* mouse = static_cast<const CMouseEventMsg*>(message);
    if (mouse->GetTarget() != own)
        return false;
    // Read once before any event, so the branches below follow the state the message found, even
    // if a handler changes it.
    const bool latched = GetChecked() == kLatched;
    if (mouse->m_dwKind == kPressPanelLeftDown) {
        RaiseEvent(m_Events.press, 0);
        if (latched) {
            // With release number 0, the first press latches (image 2), its release shows 3, the
            // second press sets kReleasing and its release shows 0. With another number the second
            // press leaves it latched, and the release shows 3 again.
            if (m_nReleaseNumber == 0)
                SetChecked(kReleasing);
            ShowOverlay(kPressOverSuffix, false);
            ShowOverlay(kPressCheckSuffix, true);
        } else {
            SetChecked(kLatched);
            SetImageState(2);
        }
    } else if (mouse->m_dwKind == CMouseEventMsg::kEnter) {
        RaiseEvent(m_Events.enter, 0);
        if (latched) {
            ShowOverlay(kPressOverSuffix, true);
            ShowOverlay(kPressCheckSuffix, false);
        } else {
            SetImageState(1);
        }
    } else if (mouse->m_dwKind == CMouseEventMsg::kLeave) {
        RaiseEvent(m_Events.leave, 0);
        if (latched) {
            ShowOverlay(kPressOverSuffix, false);
            ShowOverlay(kPressCheckSuffix, false);
        } else {
            SetImageState(0);
        }
    }
    // Mouse kinds not handled above are taken too, without an event.
    return true;
}

void CUIPressPanel::ParseScriptLine(const std::vector<std::string>& tokens)
{
    if (!tokens.empty() && tokens[0] == "control_buttonpress")
        m_nReleaseNumber = ScriptNumber(tokens, 1);
    CUIControl::ParseScriptLine(tokens);
}

bool CUISkillPress::OnOwnDrag(const CDragNDropMsg& drag)
{
    if (drag.m_dwDropped != 0 && drag.m_Press.button == PressRecord::kLeft)
        Release();
    // Not taken even after a release.
    return false;
}

bool CUIButtonPress::OnOwnDrag(const CDragNDropMsg& drag)
{
    if (drag.m_Mouse.pickId != drag.GetSource()) {
        // A first press shows state 2, so dragging off the panel undoes the latch.
        if (GetImageInfo().state != 3)
            OnCreate();
        return false;
    }
    if (drag.m_dwDropped == 0 || drag.m_Press.button != PressRecord::kLeft)
        return false;
    Release();
    return true;
}

void CUICoolingPanel::ParseScriptLine(const std::vector<std::string>& tokens)
{
    if (!tokens.empty() && tokens[0] == "cs_coolinginfo") {
        if (tokens.size() < 3) {
            Util::FormatDebug("Tool cooling panel line short of its frames: %s", GetName().c_str());
        } else {
            // Negative numbers become 0 before the cast, which would otherwise make them huge;
            // ShowProgress then shows nothing.
            m_dwFrames = static_cast<std::uint32_t>(std::max(ScriptNumber(tokens, 1), 0));
            m_dwPerRow = static_cast<std::uint32_t>(std::max(ScriptNumber(tokens, 2), 0));
        }
    }
    CUIControl::ParseScriptLine(tokens);
}

void CUICoolingPanel::ShowProgress()
{
    using Framework::Article::ISkill;
    // Without frames or rows there is no frame to show.
    if (m_pKey == nullptr || ISkill::IUseFacade::ms_pInstance == nullptr || m_dwFrames == 0 || m_dwPerRow == 0)
        return;
    const float fraction = ISkill::IUseFacade::ms_pInstance->GetProgress(m_pKey);
    // std::clamp lets NaN through, and converting NaN to an integer is undefined, so it is
    // replaced by 0 first.
    const float share = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
    // 16 frames, 4 to a row, at share 0.5 give 7.5, cut to 7: row 1, column 3. The last frame
    // appears only at share 1. The check for 0 frames above keeps the unsigned subtraction from
    // wrapping.
    const auto index = static_cast<std::uint32_t>(share * static_cast<float>(m_dwFrames - 1));
    m_dwRow = index / m_dwPerRow;
    m_dwColumn = index % m_dwPerRow;
    // The stored image is only read, so each call offsets from the first frame and shifts do not
    // add up.
    const CUICtrlImageInfo& image = GetImageInfo();
    auto* message = new CPaperImageMsg(static_cast<std::uint32_t>(GetId()));
    message->m_strImage = image.texture;
    message->m_nX = ToolLayout::Offset(image.left, m_dwColumn, image.width);
    message->m_nY = ToolLayout::Offset(image.top, m_dwRow, image.height);
    message->m_nWidth = image.width;
    message->m_nHeight = image.height;
    PostMessageToKernel(message);
}
