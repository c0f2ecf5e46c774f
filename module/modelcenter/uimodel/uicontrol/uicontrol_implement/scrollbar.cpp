/*
 * Builds a scroll bar from a background panel, two buttons and a drag thumb, fits it to a list's
 * page state and turns held or clicked buttons into step events. BuildScrollBar comes first; later
 * calls look the parts up by name and pass over most that are missing. A button event just sets a
 * flag, and the time tick does the stepping, so a click and a hold share one path. The press time
 * and the click flag are the state that links the two handlers.
 */
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/scrollbar.h"

#include <algorithm>

#include "module/controller/message/timemsg.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/controlkit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/paneldrag.h"
#include "module/system/message/message.h"
#include "platform/debug.h"

CUIControl* CUIVScrollBar::Part(const char* suffix) const { return FindChildByName(GetName() + suffix); }

void CUIVScrollBar::BuildScrollBar(const CUIScrollBarInfo& info)
{
    // The other parts are placed inside this panel, so without it nothing else is built.
    CUIControl* back = UIControl::MakePart(*this, CK_PANEL, GetName() + "_bg", "pUIControl_Base->GetKind() == CK_PANEL");
    if (back == nullptr)
        return;
    AddChild(back);
    back->SetGroup(GetGroup());
    back->SetImage(UIControl::AllStates(info.back));
    back->SetDrawPoint({0, 0});
    // A first size; each update replaces it with the bar width and the height of a page.
    back->SetDrawSize(GetDrawSize());
    back->SetImageDivision(3, 3);
    back->SetEnabled(false);
    back->SetVisible(false);
    back->Apply();

    const struct {
        const char* suffix;
        std::int32_t kind;
        const CUICtrlImageInfo& image;
        const char* check;
        bool bottom;
    } parts[] = {{"_upbutton", CK_BUTTON, info.up, "pUIControl->GetKind() == CK_BUTTON", false},
                 {"_downbutton", CK_BUTTON, info.down, "pUIControl->GetKind() == CK_BUTTON", true},
                 {"_vbar", CK_PANEL_DRAG, info.thumb, "pUIControl->GetKind() == CK_PANEL_DRAG", false}};
    // A part that cannot be made is left out and the rest are still built.
    for (const auto& entry : parts) {
        CUIControl* part = UIControl::MakePart(*this, entry.kind, GetName() + entry.suffix, entry.check);
        if (part == nullptr)
            continue;
        AddChild(part);
        part->SetGroup(GetGroup());
        part->SetImage(UIControl::AllStates(entry.image));
        if (entry.kind == CK_BUTTON) {
            part->SetDrawSize({entry.image.width, entry.image.height});
            part->SetDrawPoint({0, 0});
            if (entry.bottom)
                part->SetAlignAxis(0, 2);
            part->SetImageDivision(3, 2);
        } else {
            part->SetDrawPoint({0, CUIPanelDrag::kTrackStart});
            part->SetImageDivision(3, 3);
        }
        part->SetEnabled(true);
        part->SetVisible(false);
        part->Apply();
        // Placed inside the background while still a child of the bar.
        part->SetParentControl(back);
    }
}

std::int32_t CUIVScrollBar::ThumbHeight(const CUIPageState& page)
{
    // With line height 20, 10 page lines and 12 lines this gives 20 x (20 - 12) - 25 = 135. With
    // 19 lines it gives -5, so the thumb falls back to one line, 20. The more lines there are, the
    // shorter the thumb gets.
    const std::int32_t room = page.lineHeight * (2 * page.pageLines - page.lineCount) - 25;
    if (room < 0 || room < page.lineHeight)
        return page.lineHeight;
    // The cap matters for short lists: 5 lines on the same page give 275, cut to 100.
    return std::min(room, page.lineHeight * page.lineCount);
}

void CUIVScrollBar::UpdateScrollBar(const CUIPageState& page)
{
    if (CUIControl* back = Part("_bg"); back != nullptr) {
        back->SetGroup(GetGroup());
        back->SetDrawPoint({0, 0});
        back->SetDrawSize({kWidth, page.lineHeight * page.pageLines});
        back->SetColor(true, m_dwBackColor);
        back->SetVisible(page.show);
        back->Apply();
    }
    for (const char* suffix : {"_upbutton", "_downbutton"}) {
        if (CUIControl* button = Part(suffix); button != nullptr)
            button->SetVisible(page.show);
    }
    CUIControl* found = Part("_vbar");
    // The part was found by name, so its kind is checked before the cast to a drag panel.
    if (found == nullptr || found->GetKind() != CK_PANEL_DRAG)
        return;
    auto* thumb = static_cast<CUIPanelDrag*>(found);
    thumb->SetVisible(page.show);
    if (!page.show)
        return;
    const std::int32_t height = ThumbHeight(page);
    thumb->SetDrawSize({kWidth, height});
    // The range is given the same height the thumb was just sized to, and the position is reset
    // after it, so the thumb starts from the new limits.
    thumb->SetRange(page, height);
    thumb->ResetPosition();
    thumb->SetMoveType(CUIPanelDrag::kVertical);
}

bool CUIVScrollBar::OnOwnMessage(Framework::System::IMessage* message)
{
    if (!IsEnabled() || message->GetType() != CTimeMsg::kType || !IsShown() || !IsFocused())
        return false;
    const std::uint32_t now = static_cast<const CTimeMsg*>(message)->m_dwGameTime;
    // Zero means that no timing is running, so this tick just starts it. A click noted before then
    // steps on the following tick.
    if (m_dwPressTime == 0) {
        m_dwPressTime = now;
        return false;
    }
    // Unsigned, so a clock that wraps still measures the time held.
    if (now - m_dwPressTime <= kRepeat && m_byClicked == 0)
        return false;
    m_byClicked = 0;
    // Back to zero, so the next tick starts a new wait. With ticks at 1000, 1050 and 1110 the
    // first starts the timing, the second is too early and the third steps.
    m_dwPressTime = 0;
    const struct {
        const char* suffix;
        std::int32_t event;
    } steps[] = {{"_upbutton", kStepUp}, {"_downbutton", kStepDown}};
    for (const auto& step : steps) {
        CUIControl* button = Part(step.suffix);
        if (button == nullptr) {
            Platform::DebugTrap("pUIControl != NULL");
            return false;
        }
        // The click flag ends the wait but does not say which button was clicked; the image state
        // at this tick decides that.
        if (button->GetImageInfo().state == 2)
            RaiseEvent(step.event, 1);
    }
    return false;
}

bool CUIVScrollBar::OnChildEvent(const ControlEvent& event)
{
    if (event.kind == CK_BUTTON && event.argument1 == 0 &&
        (event.name == GetName() + "_upbutton" || event.name == GetName() + "_downbutton")) {
        m_byClicked = 1;
        return true;
    }
    return CUIControl::OnChildEvent(event);
}
