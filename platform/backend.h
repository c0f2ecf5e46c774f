#pragma once
// The back end below the platform layer: the native window, input, screen, clocks and dialogs.
// The program installs the SDL back end; tests install the in-memory one. Nothing is installed
// by default: the first use makes an in-memory back end, so that no test ever opens a display.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/debug.h"
#include "platform/process.h"
#include "platform/window.h"

namespace Platform {

class IRenderSystem;
struct GammaRamp;

// Receives input messages from a back end while it is polled.
class IInputSink {
public:
    virtual ~IInputSink() = default;
    virtual void PushInput(WindowHandle window, std::uint32_t message, WPARAM wParam,
                           LPARAM lParam) = 0;
    // Pushes a WM_IME_COMPOSITION with the GCS_* bits in lParam and the strings it carries.
    virtual void PushComposition(WindowHandle window, LPARAM bits, const std::string& result,
                                 const std::string& composition) = 0;
};

class IBackend {
public:
    virtual ~IBackend() = default;

    // Makes the native window for a client rectangle in screen coordinates; false on failure.
    virtual bool CreateNativeWindow(WindowHandle window, const char* title, const Rect& client,
                                    std::uint32_t style) = 0;
    virtual void DestroyNativeWindow(WindowHandle window) = 0;
    // Applies a new style (caption and frame or none) to the native window.
    virtual void SetNativeStyle(WindowHandle window, std::uint32_t style) = 0;
    // Moves and sizes the native window to a client rectangle in screen coordinates.
    virtual void SetNativeRect(WindowHandle window, const Rect& client) = 0;
    // The drawing device layer over the window; null when there is none for it.
    virtual std::unique_ptr<IRenderSystem> CreateRenderSystem(WindowHandle window) = 0;

    // The gamma ramp of the display the window shows on; false where it has none. Setting must
    // not allocate (the crash handling gives the ramp back).
    virtual bool GetGammaRamp(WindowHandle window, GammaRamp& ramp) = 0;
    virtual bool SetGammaRamp(WindowHandle window, const GammaRamp& ramp) = 0;

    // Shows or hides the cursor over the program's windows.
    virtual void SetCursorVisible(bool visible) = 0;
    // Switches text input (typed characters and composition) of a window on or off.
    virtual void SetTextInput(WindowHandle window, bool enabled) = 0;

    // Hands every pending input event to the sink as window messages.
    virtual void PollInput(IInputSink& sink) = 0;
    // Waits up to the given time for input (an in-memory back end lets its clock run instead).
    virtual void WaitInput(std::uint32_t timeoutMs) = 0;

    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;

    // Monotonic clocks: milliseconds wrapping at 2^32, and nanoseconds.
    virtual std::uint32_t Milliseconds() = 0;
    virtual std::uint64_t Nanoseconds() = 0;
    // The wall-clock date and time in the local time zone.
    virtual LocalTime GetLocalTime() = 0;
    // Blocks the thread for the time (an in-memory back end lets its clock run instead).
    virtual void Sleep(std::uint32_t milliseconds) = 0;

    // Full path of the running executable.
    virtual std::string ModulePath() = 0;

    // Shows a modal box of the kind (an error or an information) with an OK button.
    virtual void ShowMessageBox(const char* text, const char* caption, BoxKind kind) = 0;
};

// Installs a back end (the layer owns it) and forgets every window of the previous one.
void InstallBackend(std::unique_ptr<IBackend> backend);
IBackend& Backend();

// Makes the SDL back end; null when SDL cannot start its video. When the connection to an X display
// is lost, the process ends at once with a line on standard error and status 1.
std::unique_ptr<IBackend> CreateSdlBackend();

} // namespace Platform
