// The OpenGL device after its window is closed while the main loop's pass still draws a frame (a
// close request or SIGTERM): the device is lost for good, yet every call stays a valid GL call on
// a whole context and nothing reaches the window that is gone. The test makes a window, render
// system and device of its own beside the environment's, whose context it makes current again.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/render.h"
#include "platform/window.h"

namespace GlClosedWindowTesting {

using namespace Platform;

constexpr std::int32_t kSide = 64;
constexpr std::uint32_t kClear = 0xFF0000FFu;

PresentParameters Windowed()
{
    PresentParameters parameters;
    parameters.backBufferWidth = parameters.backBufferHeight = kSide;
    parameters.backBufferFormat = D3DFMT_X8R8G8B8;
    parameters.windowed = true;
    parameters.enableAutoDepthStencil = true;
    parameters.autoDepthStencilFormat = D3DFMT_D24S8;
    return parameters;
}

class GlClosedWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedWindow = SDL_GL_GetCurrentWindow();
        m_savedContext = SDL_GL_GetCurrentContext();
        WindowClass windowClass;
        windowClass.procedure = DefWindowProc;  // a close destroys the window
        windowClass.className = "Closing";
        RegisterClass(windowClass);
        window = CreateWindowEx(0, "Closing", "Closing", WS_POPUP | WS_VISIBLE, 0, 0, kSide, kSide, 0, 0);
        ASSERT_NE(window, 0u);
        system = Backend().CreateRenderSystem(window);
        ASSERT_NE(system, nullptr);
        PresentParameters parameters = Windowed();
        ASSERT_EQ(system->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, parameters, device),
                  D3D_OK);
    }
    void TearDown() override
    {
        device.reset();
        system.reset();
        if (IsWindow(window))
            DestroyWindow(window);
        SDL_GL_MakeCurrent(m_savedWindow, m_savedContext);
    }

    std::uint32_t BackBufferPixel(std::int32_t x, std::int32_t y)
    {
        IRenderSurface* back = nullptr;
        std::vector<std::uint32_t> pixels;
        return device->GetBackBuffer(0, 0, back) == D3D_OK && back->ReadPixels(Rect{x, y, x + 1, y + 1}, pixels)
                   ? pixels[0]
                   : 0;
    }

    WindowHandle window = 0;
    std::unique_ptr<IRenderSystem> system;
    std::unique_ptr<IRenderDevice> device;

private:
    SDL_Window* m_savedWindow = nullptr;
    SDL_GLContext m_savedContext = nullptr;
};

TEST_F(GlClosedWindowTest, AFrameAfterTheCloseDrawsIntoTheDeviceButTheDeviceIsLostForGood)
{
    ASSERT_EQ(device->Present(), D3D_OK);
    SendMessage(window, WM_CLOSE, 0, 0);
    ASSERT_FALSE(IsWindow(window));

    // The rest of the pass: a whole frame, a white pre-transformed triangle over the top-left corner.
    struct Vertex {
        float x, y, z, rhw;
        std::uint32_t color;
    };
    const Vertex corner[3] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFFu},
                              {kSide / 2.0f, -0.5f, 0, 1, 0xFFFFFFFFu},
                              {-0.5f, kSide / 2.0f, 0, 1, 0xFFFFFFFFu}};
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->SetRenderState(D3DRS_ZENABLE, 0), D3D_OK);
    EXPECT_EQ(device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE), D3D_OK);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, corner, sizeof(Vertex)), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(device->Present(), D3DERR_DEVICELOST) << "nothing is shown in a closed window";

    // The context is still whole: the frame is in the device's own back buffer.
    EXPECT_EQ(BackBufferPixel(kSide - 1, kSide - 1), kClear);
    EXPECT_EQ(BackBufferPixel(1, 1), 0xFFFFFFFFu);

    // Lost for good: no reset, and no device again on the closed window.
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    PresentParameters parameters = Windowed();
    EXPECT_EQ(device->Reset(parameters), D3DERR_DEVICELOST);
    device.reset();
    std::unique_ptr<IRenderDevice> again;
    EXPECT_EQ(system->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, parameters, again),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(Backend().CreateRenderSystem(window), nullptr);
}

} // namespace GlClosedWindowTesting
