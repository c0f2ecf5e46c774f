// The SDL back end of the real program: native windows, input events and the desktop size.

#include <SDL.h>

#include <cstdio>
#include <map>

#include "platform/backend.h"
#include "platform/native_clock.h"

namespace Platform {

namespace {

class SdlBackend final : public IBackend {
public:
    ~SdlBackend() override
    {
        for (auto& [handle, window] : m_windows)
            SDL_DestroyWindow(window);
        m_windows.clear();
        SDL_Quit();
    }

    bool CreateNativeWindow(WindowHandle window, const char* title, const Rect& client,
                            std::uint32_t style) override
    {
        Uint32 flags = (style & WS_VISIBLE) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
        if ((style & WS_CAPTION) != WS_CAPTION)
            flags |= SDL_WINDOW_BORDERLESS;
        SDL_Window* native = SDL_CreateWindow(title, client.left, client.top, client.right - client.left,
                                              client.bottom - client.top, flags);
        if (native == nullptr)
            return false;
        m_windows[window] = native;
        return true;
    }

    void DestroyNativeWindow(WindowHandle window) override
    {
        auto it = m_windows.find(window);
        if (it == m_windows.end())
            return;
        SDL_DestroyWindow(it->second);
        m_windows.erase(it);
    }

    void SetNativeStyle(WindowHandle window, std::uint32_t style) override
    {
        auto it = m_windows.find(window);
        if (it == m_windows.end())
            return;
        SDL_SetWindowBordered(it->second, (style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
        if (style & WS_VISIBLE)
            SDL_ShowWindow(it->second);
        else
            SDL_HideWindow(it->second);
    }

    void PollInput(IInputSink& sink) override
    {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
            case SDL_QUIT:
                if (!m_windows.empty())
                    sink.PushInput(m_windows.begin()->first, WM_CLOSE, 0, 0);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    const WindowHandle handle = HandleOf(event.window.windowID);
                    if (handle != 0)
                        sink.PushInput(handle, WM_CLOSE, 0, 0);
                }
                break;
            default: break;
            }
        }
    }

    void WaitInput(std::uint32_t timeoutMs) override
    {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs));
    }

    int ScreenWidth() override { return DesktopMode().w; }
    int ScreenHeight() override { return DesktopMode().h; }

    std::uint32_t Milliseconds() override
    {
        return static_cast<std::uint32_t>(NativeNanoseconds() / 1000000u);
    }
    std::uint64_t Nanoseconds() override { return NativeNanoseconds(); }
    std::string ModulePath() override { return NativeModulePath(); }

    void ShowMessageBox(const char* text, const char* caption) override
    {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
    }

private:
    WindowHandle HandleOf(Uint32 windowId) const
    {
        for (const auto& [handle, window] : m_windows) {
            if (SDL_GetWindowID(window) == windowId)
                return handle;
        }
        return 0;
    }

    static SDL_DisplayMode DesktopMode()
    {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
            mode.w = 1024;
            mode.h = 768;
        }
        return mode;
    }

    std::map<WindowHandle, SDL_Window*> m_windows;
};

} // namespace

std::unique_ptr<IBackend> CreateSdlBackend()
{
    // The program turns SIGINT and SIGTERM into a close request itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlBackend>();
}

} // namespace Platform
