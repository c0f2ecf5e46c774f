#pragma once
// The window handlers as the renderer reaches them after a display change. No window handler
// exists yet, so both do nothing.

namespace Framework::UIHandler::Handler {

class Reference {
public:
    // Refreshes every window.
    static void RefreshAll() {}
};

class WndManager {
public:
    // Sets the default window positions and moves every open window to its remembered position.
    static void ResetPositions() {}
};

} // namespace Framework::UIHandler::Handler
