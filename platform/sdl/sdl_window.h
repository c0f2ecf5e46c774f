#pragma once
// A native window of the SDL back end, shared with the OpenGL contexts made on it (internal to the
// platform layer).

#include <SDL.h>

namespace Platform {

// Owns an SDL window. The back end and every context made on the window hold it shared: when the
// program destroys its window the back end only closes it (hidden, told apart as closed), and the
// SDL window goes with its last owner, so a context never draws through a destroyed window.
class SdlWindow {
public:
    // Takes the window (not null).
    explicit SdlWindow(SDL_Window* window) : m_window(window) {}
    ~SdlWindow() { SDL_DestroyWindow(m_window); }
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The SDL window; valid while this lives, closed or not.
    SDL_Window* Get() const { return m_window; }
    // Hides the window for good: the program has destroyed it.
    void Close()
    {
        SDL_HideWindow(m_window);
        m_closed = true;
    }
    bool IsClosed() const { return m_closed; }

private:
    SDL_Window* m_window;
    bool m_closed = false;
};

} // namespace Platform
