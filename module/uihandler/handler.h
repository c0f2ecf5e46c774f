#pragma once
// The window-moving operations that the window manager and the other owners of windows share.
// Each works on the handler's window; a handler without a window is left alone.

#include <cstdint>

namespace Framework::UI {
class IUIHandler;
}

namespace Framework::UIHandler::Handler {

// Moves the window's left-top corner to (x, y), keeping its width and height.
void MoveTo(Framework::UI::IUIHandler* handler, std::int32_t x, std::int32_t y);
// Moves the window so that its centre is (x, y): MoveTo(x - w / 2, y - h / 2), the halves rounded
// toward zero.
void CenterAt(Framework::UI::IUIHandler* handler, std::int32_t x, std::int32_t y);
// The window's left and top; (0, 0) for a handler without a window.
void GetPosition(Framework::UI::IUIHandler* handler, std::int32_t& x, std::int32_t& y);

} // namespace Framework::UIHandler::Handler
