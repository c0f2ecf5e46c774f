#pragma once
// The game scene's own keys: movement (W, A, S, D), the camera (arrows, PageUp, PageDown), Escape
// for the open windows and the system window, the window keys (C, K, G, P, Q, H, M) and F12 for a
// screenshot.

#include <cstdint>

#include "module/ui/window.h"

namespace Framework::Model::Scene::Game::Shortcut {

class Game final : public Framework::UI::IWindow::IHandler::IShortcut {
public:
    // Key down (0x20001), key up (0x20002) and the tick (0x40001) are read; the tick, the camera
    // keys and unknown keys are never taken. The typed Escape (0x20004) is Escape while a message
    // box is open (the box keeps the keys then) and is not taken otherwise.
    bool OnMessage(Framework::System::IMessage* message) override;

private:
    enum Vertical : std::int32_t { kNoVertical = 0, kUp = 1, kDown = 2 };
    enum Horizontal : std::int32_t { kNoHorizontal = 0, kLeft = 1, kRight = 2 };
    enum Zoom : std::int32_t { kNoZoom = 0, kZoomOut = 1, kZoomIn = 2 };
    // Strafe and forward share one scale: 0 the first key (A, W) held, 1 none, 2 the second (D, S).
    enum Axis : std::int32_t { kFirst = 0, kNone = 1, kSecond = 2 };

    bool OnKeyDown(std::uint32_t key);
    bool OnKeyUp(std::uint32_t key);
    void OnTick(std::uint32_t elapsed) const;
    // Sets the axis to the state and posts the movement keys.
    void Steer(std::int32_t& axis, std::int32_t state);

    std::int32_t m_nVertical = kNoVertical;
    std::int32_t m_nHorizontal = kNoHorizontal;
    std::int32_t m_nZoom = kNoZoom;
    std::int32_t m_nStrafe = kNone;
    std::int32_t m_nForward = kNone;
};

} // namespace Framework::Model::Scene::Game::Shortcut
