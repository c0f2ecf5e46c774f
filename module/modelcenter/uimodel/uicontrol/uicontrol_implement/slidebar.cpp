/*
 * Maps a thumb's position along a track to a value and back. Script lines fill in the length, the
 * minimum and the thumb's look, and Apply then makes the thumb or updates it from those fields. A
 * drag turns the position into a value and raises an event, while SetSlideValue goes the other way
 * and raises none. Both directions use the same span, so they agree apart from rounding.
 */
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/slidebar.h"

#include "module/modelcenter/uimodel/uicommon/uicommand.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/controlkit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/paneldrag.h"
#include "module/system/util/util.h"

void CUISlideBar::ParseScriptLine(const std::vector<std::string>& tokens)
{
    if (tokens.empty())
        return;
    const std::string& key = tokens[0];
    IUICommand* commands = UIControl::Commands();
    if (key == "addcontrol_check") {
        // A line that is too short is dropped here too, and the base never sees this key.
        if (tokens.size() >= 7) {
            m_PressedImage = UIControl::ScriptImage(tokens, 2);
            m_bHasPressed = true;
        }
        return;
    }
    if (key == "cslidebar_type" && tokens.size() >= 2)
        m_nBarType = commands != nullptr ? commands->BarTypeIndex(tokens[1]) : 0;
    else if (key == "cslidebar_length" && tokens.size() >= 2)
        m_dwLength = static_cast<std::uint32_t>(ScriptNumber(tokens, 1));
    else if (key == "cslidebar_value" && tokens.size() >= 2)
        m_nEventValue = ScriptNumber(tokens, 1);
    else if (key == "cslidebar_minvalue" && tokens.size() >= 2)
        m_fMinimum = Util::ToFloat(tokens[1]);
    else if (key == "addcontrol_image" && tokens.size() >= 7 && tokens[1] == "btn")
        m_ThumbImage = UIControl::ScriptImage(tokens, 2);
    else if (key == "addcontrol_drawsize" && tokens.size() >= 3)
        m_ThumbSize = {ScriptNumber(tokens, 1), ScriptNumber(tokens, 2)};
    else if (key == "addcontrol_drawpoint" && tokens.size() >= 3)
        m_ThumbPoint = {ScriptNumber(tokens, 1), ScriptNumber(tokens, 2)};
    else if (key == "addcontrol_drawdiv" && tokens.size() >= 3) {
        m_nThumbDivisionKind = commands != nullptr ? commands->DrawDivIndex(tokens[1]) : 0;
        m_nThumbDivisionCount = ScriptNumber(tokens, 2);
    }
    CUIControl::ParseScriptLine(tokens);
}

CUIControl* CUISlideBar::Thumb() const { return FindChildByName(GetName() + "_btn"); }

void CUISlideBar::Apply()
{
    // An existing thumb is reused, so calling Apply again updates it in place of adding a second
    // one.
    CUIControl* thumb = Thumb();
    if (thumb == nullptr) {
        thumb = UIControl::MakePart(*this, CK_PANEL_DRAG, GetName() + "_btn", "pUIControl->GetKind() == CK_PANEL_DRAG");
        if (thumb == nullptr)
            return;
        AddChild(thumb);
    }
    // A child with the thumb's name could be of another kind, and the cast below relies on this
    // check.
    if (thumb->GetKind() != CK_PANEL_DRAG)
        return;
    thumb->SetGroup(GetGroup());
    thumb->SetImage(UIControl::AllStates(m_ThumbImage));
    thumb->SetDrawSize(m_ThumbSize);
    thumb->SetDrawPoint(m_ThumbPoint);
    thumb->SetImageDivision(m_nThumbDivisionKind, m_nThumbDivisionCount);
    thumb->SetEnabled(true);
    thumb->SetVisible(true);
    auto* drag = static_cast<CUIPanelDrag*>(thumb);
    drag->SetMoveType(CUIPanelDrag::kHorizontal);
    // The span comes from the slider's width and the thumb image's width, so Apply has to run
    // again after either changes for the limit to follow.
    drag->SetHorizontalLimit(Span());
    thumb->Apply();
}

bool CUISlideBar::OnChildEvent(const ControlEvent& event)
{
    if (event.kind != CK_PANEL_DRAG)
        return CUIControl::OnChildEvent(event);
    CUIControl* thumb = Thumb();
    if (event.argument1 == CUIPanelDrag::kDragged) {
        const std::int32_t span = Span();
        // With a slider 110 wide and a thumb image 10 wide the span is 100. A drag to 40 with
        // length 50 and minimum 10 gives 0.4 x 50 + 10 = 30. A span of zero or less gives the
        // minimum, which avoids a division by zero.
        const double share = span > 0 ? static_cast<double>(event.argument2) / span : 0.0;
        m_fValue = static_cast<float>(m_fMinimum + share * m_dwLength);
        m_nValue = static_cast<std::int32_t>(m_fValue);
        // The value is stored before the event, so a handler can read the new one. The event
        // itself carries the configured event value, not the position.
        const bool taken = RaiseEvent(kDragged, m_nEventValue);
        if (m_bHasPressed && thumb != nullptr)
            thumb->SetImage(UIControl::AllStates(m_PressedImage));
        return taken;
    }
    const bool taken = RaiseEvent(kOther, 0);
    if (m_bHasPressed && thumb != nullptr)
        thumb->SetImage(UIControl::AllStates(m_ThumbImage));
    return taken;
}

void CUISlideBar::SetSlideValue(std::int32_t v)
{
    // The sign is tested before the cast, since a negative number would become a huge unsigned
    // one. A zero length is refused because it is the divisor below.
    if (v < 0 || static_cast<std::uint32_t>(v) > m_dwLength || m_dwLength == 0)
        return;
    CUIControl* thumb = Thumb();
    // Without a thumb the value stays as it was too, so Apply has to come first.
    if (thumb == nullptr)
        return;
    // The product is made in 64 bits to avoid overflow. With span 100, length 50 and v 25 the
    // thumb goes to 50; v counts from the minimum, so a minimum of 10 gives the value 35.
    const auto x = static_cast<std::int32_t>(static_cast<std::int64_t>(Span()) * v / m_dwLength);
    thumb->SetDrawPoint({x, thumb->GetDrawPoint().second});
    m_fValue = m_fMinimum + static_cast<float>(v);
    m_nValue = static_cast<std::int32_t>(m_fValue);
}
