#pragma once
// The game-side handler of a window, as the interface framework reaches it.

namespace Framework::UI {

class IUIHandler {
public:
    virtual ~IUIHandler() = default;
    // Asked to close the window by the Escape key: true when the handler took the key (it closed
    // its window or otherwise handled it).
    virtual bool OnClose() { return false; }
};

} // namespace Framework::UI
