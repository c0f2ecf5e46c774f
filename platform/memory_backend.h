#pragma once
// The in-memory back end: no display, a clock the test sets, input the test pushes, and a record
// of what the windows got.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/render_recording.h"

namespace Platform {

class MemoryBackend final : public IBackend {
public:
    struct NativeWindow {
        std::string title;
        Rect client;
        std::uint32_t style = 0;
        std::vector<std::uint32_t> styleChanges;
        bool destroyed = false;
        bool textInput = true;
        GammaRamp gamma;       // starts as the identity ramp (entry i is i * 257)
        int gammaChanges = 0;  // ramps set
    };
    struct Box {
        std::string text, caption;
        BoxKind kind = BoxKind::Error;
    };

    MemoryBackend();

    // Test controls.
    void SetScreenSize(int width, int height);
    void SetTime(std::uint32_t milliseconds);
    void Advance(std::uint32_t milliseconds);
    void SetModulePath(std::string path);
    void SetLocalTime(const LocalTime& time) { m_localTime = time; }
    void FailWindowCreation(bool fail);
    // Whether the display has a gamma ramp (it has by default).
    void SetGammaSupported(bool supported) { m_gammaSupported = supported; }
    // Queues an input message for the next poll.
    void QueueInput(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam);
    // Queues a WM_IME_COMPOSITION carrying the strings for the GCS_* bits.
    void QueueComposition(WindowHandle window, LPARAM bits, std::string result, std::string composition);

    // What happened.
    const std::map<WindowHandle, NativeWindow>& Windows() const { return m_windows; }
    const std::vector<Box>& MessageBoxes() const { return m_boxes; }
    bool CursorVisible() const { return m_cursorVisible; }
    // The drawing device layer of this back end: its adapters, failures and call log.
    RecordingRender& Render() { return *m_render; }

    bool CreateNativeWindow(WindowHandle window, const char* title, const Rect& client,
                            std::uint32_t style) override;
    void DestroyNativeWindow(WindowHandle window) override;
    void SetNativeStyle(WindowHandle window, std::uint32_t style) override;
    void SetNativeRect(WindowHandle window, const Rect& client) override;
    std::unique_ptr<IRenderSystem> CreateRenderSystem(WindowHandle window) override;
    bool GetGammaRamp(WindowHandle window, GammaRamp& ramp) override;
    bool SetGammaRamp(WindowHandle window, const GammaRamp& ramp) override;
    void SetCursorVisible(bool visible) override { m_cursorVisible = visible; }
    void SetTextInput(WindowHandle window, bool enabled) override;
    void PollInput(IInputSink& sink) override;
    void WaitInput(std::uint32_t timeoutMs) override;
    int ScreenWidth() override { return m_screenWidth; }
    int ScreenHeight() override { return m_screenHeight; }
    std::uint32_t Milliseconds() override { return static_cast<std::uint32_t>(m_nanoseconds / 1000000u); }
    std::uint64_t Nanoseconds() override { return m_nanoseconds; }
    LocalTime GetLocalTime() override { return m_localTime; }
    // Lets the clock run for the time.
    void Sleep(std::uint32_t milliseconds) override { Advance(milliseconds); }
    std::string ModulePath() override;
    // Records the box; never blocks.
    void ShowMessageBox(const char* text, const char* caption, BoxKind kind) override;

private:
    struct Input {
        WindowHandle window;
        std::uint32_t message;
        WPARAM wParam;
        LPARAM lParam;
        std::string result, composition;
    };
    int m_screenWidth = 1280;
    int m_screenHeight = 1024;
    std::uint64_t m_nanoseconds = 0;
    std::string m_modulePath;
    bool m_failWindows = false;
    bool m_cursorVisible = true;
    bool m_gammaSupported = true;
    std::deque<Input> m_input;
    std::map<WindowHandle, NativeWindow> m_windows;
    std::vector<Box> m_boxes;
    LocalTime m_localTime{2024, 1, 1, 1, 0, 0, 0, 0};
    std::shared_ptr<RecordingRender> m_render = std::make_shared<RecordingRender>();
};

// Installs a fresh in-memory back end and returns it (owned by the layer).
MemoryBackend& InstallMemoryBackend();

} // namespace Platform
