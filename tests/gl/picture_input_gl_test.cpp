// The mouse over a window whose picture is stretched: presenting stretches the device's back
// buffer over the whole window (full screen on the desktop's mode when the display has no mode of
// the buffer's size), so the mouse messages tell the point of the picture under the mouse, in the
// back buffer's pixels, as the program's windows are laid out and drawn. The test makes a window,
// render system and device of its own beside the environment's.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "own_window.h"
#include "platform/backend.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/window.h"

namespace GlPictureInputTesting {

using namespace Platform;

constexpr std::int32_t kWindowWidth = 160;
constexpr std::int32_t kWindowHeight = 120;

// The points of the mouse messages the window had.
class MouseSink final : public IInputSink {
public:
    explicit MouseSink(WindowHandle window) : m_window(window) {}
    void PushInput(WindowHandle window, std::uint32_t message, WPARAM, LPARAM lParam) override
    {
        if (window == m_window && (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP))
            points.push_back({message, static_cast<int>(lParam & 0xFFFF), static_cast<int>((lParam >> 16) & 0xFFFF)});
    }
    void PushComposition(WindowHandle, LPARAM, const std::string&, const std::string&) override {}

    struct Point {
        std::uint32_t message;
        int x, y;
        bool operator==(const Point&) const = default;
        friend void PrintTo(const Point& point, std::ostream* out)
        {
            *out << "message 0x" << std::hex << point.message << std::dec << " at " << point.x << ", " << point.y;
        }
    };
    std::vector<Point> points;

private:
    WindowHandle m_window;
};

class GlPictureInputTest : public GlTesting::OwnWindowTest {
protected:
    void SetUp() override
    {
        MakeWindow("Stretched", kWindowWidth, kWindowHeight);
        ASSERT_FALSE(HasFatalFailure());
        m_windowId = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        ASSERT_NE(m_windowId, 0u);
        int width = 0, height = 0;
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &width, &height);
        ASSERT_EQ(width, kWindowWidth);
        ASSERT_EQ(height, kWindowHeight);
    }

    // A move to the window's point, then a left press and release there, as SDL tells them; the
    // points of the mouse messages they became.
    std::vector<MouseSink::Point> ClickAt(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = m_windowId;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            event = SDL_Event{};
            event.type = type;
            event.button.windowID = m_windowId;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
            SDL_PushEvent(&event);
        }
        MouseSink sink(window);
        Backend().PollInput(sink);
        return sink.points;
    }
    static std::vector<MouseSink::Point> Click(int x, int y)
    {
        return {{WM_MOUSEMOVE, x, y}, {WM_LBUTTONDOWN, x, y}, {WM_LBUTTONUP, x, y}};
    }

private:
    Uint32 m_windowId = 0;
};

TEST_F(GlPictureInputTest, TheMouseTellsThePointOfThePictureUnderIt)
{
    // No picture yet: the window's own points.
    EXPECT_EQ(ClickAt(40, 30), Click(40, 30));

    // A picture twice the window's size each way: the middle is the picture's middle, the last
    // point its last but one.
    PresentParameters parameters = GlTesting::WindowedBackBuffer(2 * kWindowWidth, 2 * kWindowHeight);
    ASSERT_EQ(system->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, parameters, device), D3D_OK);
    EXPECT_EQ(ClickAt(kWindowWidth / 2, kWindowHeight / 2), Click(kWindowWidth, kWindowHeight));
    EXPECT_EQ(ClickAt(kWindowWidth - 1, kWindowHeight - 1), Click(2 * kWindowWidth - 2, 2 * kWindowHeight - 2));
    EXPECT_EQ(ClickAt(0, 0), Click(0, 0));

    // A reset to a picture of another shape scales each way by itself; one of the window's size
    // leaves the points as they are.
    parameters = GlTesting::WindowedBackBuffer(kWindowWidth / 2, 3 * kWindowHeight);
    ASSERT_EQ(device->Reset(parameters), D3D_OK);
    EXPECT_EQ(ClickAt(40, 30), Click(20, 90));
    parameters = GlTesting::WindowedBackBuffer(kWindowWidth, kWindowHeight);
    ASSERT_EQ(device->Reset(parameters), D3D_OK);
    EXPECT_EQ(ClickAt(40, 30), Click(40, 30));
}

} // namespace GlPictureInputTesting
