#pragma once
// What the stage's mouse reports of a left drag begun on a tool window's control: the press
// record the drag steps and the drop carry; and a left press and a click on a tool control handed
// to the tool UI manager as the stage's mouse reports them.

#include <cstdint>

#include "module/dollstage/message/mousemsg.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"
#include "module/modelcenter/uimodel/uimanager.h"

// The press of a left drag begun on the panel (control) of the id, held and dragging.
inline PressRecord LeftDragOnPanel(std::uint32_t source)
{
    PressRecord press;
    press.dragging = 1;
    press.state = PressRecord::kHeld;
    press.pickKind = MouseRecord::kPanel;
    press.button = PressRecord::kLeft;
    press.source = source;
    return press;
}

// A left press on the control (none: nothing), as the stage's mouse reports it, to the tool UI
// manager (none: nothing).
inline void PressOn(CUIControl* control)
{
    auto* manager = dynamic_cast<CUIManager*>(IUIManager::ms_pInstance);
    if (control == nullptr || manager == nullptr)
        return;
    MouseRecord mouse;
    mouse.SetPick(MouseRecord::kPanel, static_cast<std::uint32_t>(control->GetId()), 0.0f, 0.0f, 0.0f);
    CMouseEventMsg message(static_cast<std::uint32_t>(control->GetId()), 1, mouse);
    manager->OnMessage(&message);
}

// The end of a click on the control: a left drag begun on it dropped over it.
inline void ReleaseOn(CUIControl* control)
{
    auto* manager = dynamic_cast<CUIManager*>(IUIManager::ms_pInstance);
    if (control == nullptr || manager == nullptr)
        return;
    const PressRecord press = LeftDragOnPanel(static_cast<std::uint32_t>(control->GetId()));
    MouseRecord mouse;
    mouse.SetPick(MouseRecord::kPanel, static_cast<std::uint32_t>(control->GetId()), 0.0f, 0.0f, 0.0f);
    CDragNDropMsg message(static_cast<std::uint32_t>(control->GetId()), 1, press, mouse);
    manager->OnMessage(&message);
}
