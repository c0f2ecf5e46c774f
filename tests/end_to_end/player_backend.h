#pragma once
// The end-to-end test's back end: the program's own SDL back end with the test as the player in
// front of it. It reports the installation's bin/talmire as the module path, and at every input
// poll it lets the test step its servers and hands on the input the test queued, one message per
// poll, after the window's own events. The render system it hands out reads the texts drawn on
// the screen (screen_text.h).

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "screen_text.h"

namespace EndToEnd {

class PlayerBackend final : public Platform::IBackend {
public:
    // Wraps the back end (owned); the poll hook runs at every input poll, before the queued input
    // is handed on.
    PlayerBackend(std::unique_ptr<Platform::IBackend> inner, std::string modulePath, std::function<void()> poll);

    // Queues a move of the mouse to the client point.
    void Hover(int x, int y);
    // Queues a left click at the client point: a move there, the button down, the button up.
    void Click(int x, int y);
    // Queues a right click at the client point: a move there, the right button down and up.
    void RightClick(int x, int y);
    // Queues a left click at the client point with Shift held.
    void ShiftClick(int x, int y);
    // Queues a left-button drag from the first client point to the second: the button down at the
    // first, the moves in the steps between, the button up at the second.
    void Drag(int fromX, int fromY, int toX, int toY, int steps);
    // Queues a key's down and up.
    void Key(int virtualKey);
    // Queues the key's down and up while the modifier key is held.
    void KeyWith(int modifier, int virtualKey);
    // Queues each character of the text as typed.
    void Type(const std::string& text);
    // Queues the window's close (what the window manager's close button sends).
    void Close();
    // Whether queued input is still waiting to be handed on.
    bool Busy() const { return !m_Queued.empty(); }
    // The texts the program's device draws on the screen.
    const ScreenText& Screen() const { return *m_pScreen; }
    // Calls the hook at every frame the program presents, once the screen shows it (see
    // ScreenText::OnPresented); null: none.
    void OnPresented(std::function<void()> hook) { m_pScreen->OnPresented(std::move(hook)); }
    // Moves the program's clock on by the time at once, as a busy machine that held the program up
    // that long between two of its looks at the clock would: from now on the back end's
    // Milliseconds and Nanoseconds run that much ahead of the machine's.
    void Stall(std::chrono::milliseconds time) { m_Stalled += time; }

    bool CreateNativeWindow(Platform::WindowHandle window, const char* title, const Platform::Rect& client,
                            std::uint32_t style) override;
    void DestroyNativeWindow(Platform::WindowHandle window) override;
    void SetNativeStyle(Platform::WindowHandle window, std::uint32_t style) override;
    void SetNativeRect(Platform::WindowHandle window, const Platform::Rect& client) override;
    std::unique_ptr<Platform::IRenderSystem> CreateRenderSystem(Platform::WindowHandle window) override;
    bool GetGammaRamp(Platform::WindowHandle window, Platform::GammaRamp& ramp) override;
    bool SetGammaRamp(Platform::WindowHandle window, const Platform::GammaRamp& ramp) override;
    void SetCursorVisible(bool visible) override;
    void SetTextInput(Platform::WindowHandle window, bool enabled) override;
    void PollInput(Platform::IInputSink& sink) override;
    void WaitInput(std::uint32_t timeoutMs) override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    std::uint32_t Milliseconds() override;
    std::uint64_t Nanoseconds() override;
    Platform::LocalTime GetLocalTime() override;
    void Sleep(std::uint32_t milliseconds) override;
    std::string ModulePath() override { return m_strModulePath; }
    void ShowMessageBox(const char* text, const char* caption, Platform::BoxKind kind) override;

private:
    struct Input {
        std::uint32_t message;
        Platform::WPARAM wParam;
        Platform::LPARAM lParam;
    };

    std::unique_ptr<Platform::IBackend> m_pInner;
    std::string m_strModulePath;
    std::function<void()> m_Poll;
    std::shared_ptr<ScreenText> m_pScreen = std::make_shared<ScreenText>();
    std::deque<Input> m_Queued;
    Platform::WindowHandle m_Window = 0;  // the program's main window, where the input goes; 0 before it is made
    std::chrono::milliseconds m_Stalled{0};  // how far the program's clock runs ahead
};

} // namespace EndToEnd
