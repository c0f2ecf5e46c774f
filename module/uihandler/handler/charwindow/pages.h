#pragma once
// What the three pages of the character window share: the feature windows they open, close and
// ask about, each of which may be absent.

#include "module/gamehandler/windowtoggle.h"

namespace Framework::UIHandler::Handler::CharWindow {

// True when the feature is present and its window shown.
inline bool IsOpen(const Framework::GameHandler::IWindowToggle* toggle) { return toggle != nullptr && toggle->IsShown(); }
// Hides or shows the feature's window; nothing without the feature.
inline void HideWindow(Framework::GameHandler::IWindowToggle* toggle)
{
    if (toggle != nullptr)
        toggle->Hide();
}
inline void ShowWindow(Framework::GameHandler::IWindowToggle* toggle)
{
    if (toggle != nullptr)
        toggle->Show();
}

} // namespace Framework::UIHandler::Handler::CharWindow
