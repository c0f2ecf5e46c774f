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

    // The size in pixels of the picture the window shows: the device's back buffer, which
    // presenting stretches over the whole window (full screen on the desktop's mode when the
    // display has no mode of the buffer's size, or a window of another size). Zero for none.
    void SetPictureSize(int width, int height)
    {
        m_pictureWidth = width;
        m_pictureHeight = height;
    }
    // Turns a point of the window, in SDL's window coordinates, into the point of the picture
    // shown there; unchanged while no picture is set or the window has no size.
    void ToPicture(int& x, int& y) const
    {
        int width = 0, height = 0;
        SDL_GetWindowSize(m_window, &width, &height);
        if (m_pictureWidth <= 0 || m_pictureHeight <= 0 || width <= 0 || height <= 0)
            return;
        x = static_cast<int>(static_cast<long long>(x) * m_pictureWidth / width);
        y = static_cast<int>(static_cast<long long>(y) * m_pictureHeight / height);
    }

private:
    SDL_Window* m_window;
    bool m_closed = false;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
};

} // namespace Platform
