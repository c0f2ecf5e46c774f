// The OpenGL device after its window is closed while the main loop's pass still draws a frame (a
// close request or SIGTERM): the device is lost for good, yet every call stays a valid GL call on
// a whole context and nothing reaches the window that is gone. The test makes a window, render
// system and device of its own beside the environment's, whose context it makes current again.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "own_window.h"
#include "platform/backend.h"
#include "platform/render.h"
#include "platform/window.h"

namespace GlClosedWindowTesting {

using namespace Platform;

constexpr std::int32_t kSide = 64;
constexpr std::uint32_t kClear = 0xFF0000FFu;

PresentParameters Windowed() { return GlTesting::WindowedBackBuffer(kSide, kSide); }

class GlClosedWindowTest : public GlTesting::OwnWindowTest {
protected:
    void SetUp() override
    {
        MakeWindow("Closing", kSide, kSide);
        ASSERT_FALSE(HasFatalFailure());
        PresentParameters parameters = Windowed();
        ASSERT_EQ(system->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, parameters, device),
                  D3D_OK);
    }

    std::uint32_t BackBufferPixel(std::int32_t x, std::int32_t y)
    {
        IRenderSurface* back = nullptr;
        std::vector<std::uint32_t> pixels;
        return device->GetBackBuffer(0, 0, back) == D3D_OK && back->ReadPixels(Rect{x, y, x + 1, y + 1}, pixels)
                   ? pixels[0]
                   : 0;
    }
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
