/*
 * Makes two stacked buttons and passes their presses on as up and down events. It holds no value
 * of its own: whoever receives the events does the stepping. BuildSpin names the buttons after the
 * control, and the event handler recognises them by those same names, so the suffixes must match
 * in both places.
 */
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/spin.h"

#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/controlkit.h"

void CUISpin::OnCreate()
{
    m_nClicked = 0;
    m_nSecond = 0;
}

void CUISpin::Apply() { SetIntersectable(false); }

bool CUISpin::OnChildEvent(const ControlEvent& event)
{
    if (event.kind == CK_BUTTON && event.argument1 == 0) {
        if (event.name == GetName() + "_upbutton") {
            m_nClicked = 1;
            RaiseEvent(kUp, 0);
            // The press is answered false although the event was raised, and the base handler is
            // not called for it.
            return false;
        }
        if (event.name == GetName() + "_downbutton") {
            m_nClicked = 1;
            RaiseEvent(kDown, 0);
            return false;
        }
    }
    return CUIControl::OnChildEvent(event);
}

void CUISpin::BuildSpin(const CUISpinInfo& info)
{
    // With y 0 and a button height of 8 the buttons start at 1 and 9, so they touch without
    // overlapping.
    const struct {
        const char* suffix;
        const CUICtrlImageInfo& image;
        std::int32_t y;
    } buttons[] = {{"_upbutton", info.up, info.y + 1}, {"_downbutton", info.down, info.y + info.buttonHeight + 1}};
    for (const auto& button : buttons) {
        CUIControl* part = UIControl::MakePart(*this, CK_BUTTON, GetName() + button.suffix, "pUIControl->GetKind() == CK_BUTTON");
        if (part == nullptr)
            continue;
        AddChild(part);
        part->SetGroup(GetGroup());
        part->SetImage(UIControl::AllStates(button.image));
        part->SetDrawSize({info.buttonWidth, info.buttonHeight});
        part->SetDrawPoint({info.x, button.y});
        part->SetImageDivision(info.divisionKind, info.divisionCount);
        part->SetEnabled(true);
        part->SetVisible(true);
        part->Apply();
    }
}
