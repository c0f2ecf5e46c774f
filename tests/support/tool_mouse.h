#pragma once
// What the stage's mouse reports of a left drag begun on a tool window's control: the press
// record the drag steps and the drop carry.

#include <cstdint>

#include "module/dollstage/message/mousemsg.h"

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
