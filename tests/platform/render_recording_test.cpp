// The recording back end of the device layer: what its device keeps of clears and targets.

#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "platform/render_recording.h"
#include "platform/window.h"
#include "platform_fixture.h"

namespace RecordingRenderTesting {

using namespace Platform;
using ::testing::ElementsAre;

class RecordingRenderTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        system = CreateRecordingRenderSystem(state, kWindow);
        PresentParameters parameters;
        parameters.backBufferWidth = 8;
        parameters.backBufferHeight = 4;
        parameters.backBufferFormat = D3DFMT_X8R8G8B8;
        parameters.enableAutoDepthStencil = true;
        parameters.autoDepthStencilFormat = D3DFMT_D16;
        ASSERT_EQ(system->CreateDevice(0, D3DDEVTYPE_HAL, kWindow, 0, parameters, device), D3D_OK);
    }

    // The colour of the surface's top-left pixel; 0 when it cannot be read.
    static std::uint32_t Pixel(IRenderSurface* surface)
    {
        std::vector<std::uint32_t> pixels;
        return surface->ReadPixels(Rect{0, 0, 1, 1}, pixels) ? pixels[0] : 0;
    }

    static constexpr WindowHandle kWindow = 0x77;
    std::shared_ptr<RecordingRender> state = std::make_shared<RecordingRender>();
    std::unique_ptr<IRenderSystem> system;
    std::unique_ptr<IRenderDevice> device;
};

TEST_F(RecordingRenderTest, ClearsFillTheTargetInUseAndATargetThatGoesIsUnset)
{
    IRenderSurface* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, back), D3D_OK);
    EXPECT_EQ(device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00123456u, 1.0f, 0), D3D_OK);
    EXPECT_EQ(Pixel(back), 0xFF123456u);  // X8R8G8B8 reads opaque

    std::unique_ptr<IRenderTexture> texture;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, texture), D3D_OK);
    ASSERT_EQ(device->SetRenderTarget(0, texture->GetSurfaceLevel(0)), D3D_OK);
    device->Clear(D3DCLEAR_TARGET, 0x80FF0000u, 1.0f, 0);
    EXPECT_EQ(Pixel(texture->GetSurfaceLevel(0)), 0x80FF0000u);
    EXPECT_EQ(Pixel(back), 0xFF123456u);

    texture.reset();
    IRenderSurface* target = nullptr;
    ASSERT_EQ(device->GetRenderTarget(0, target), D3D_OK);
    EXPECT_EQ(target, back);
    EXPECT_EQ(state->liveResources, 0);
}

TEST_F(RecordingRenderTest, ChosenCallsFailAndAResetWaitsForTheResourcesToGo)
{
    state->failTextureSizes.insert(64);
    std::unique_ptr<IRenderTexture> texture;
    EXPECT_NE(device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, texture), D3D_OK);
    EXPECT_NE(device->CreateTexture(32, 32, 2, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, texture), D3D_OK);
    ASSERT_EQ(device->CreateTexture(32, 32, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, texture), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 6u);
    // A managed texture lives through resets.
    std::unique_ptr<IRenderTexture> managed;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, managed), D3D_OK);

    PresentParameters parameters;
    parameters.backBufferWidth = 16;
    parameters.backBufferHeight = 16;
    parameters.backBufferFormat = D3DFMT_X8R8G8B8;
    EXPECT_EQ(device->Reset(parameters), D3DERR_INVALIDCALL);
    texture.reset();
    EXPECT_EQ(device->Reset(parameters), D3D_OK);
    IRenderSurface* depth = nullptr;
    EXPECT_EQ(device->GetDepthStencilSurface(depth), D3DERR_NOTAVAILABLE);

    state->failBeginScene = true;
    EXPECT_NE(device->BeginScene(), D3D_OK);
    state->presentResult = D3DERR_DEVICELOST;
    EXPECT_EQ(device->Present(), D3DERR_DEVICELOST);
    EXPECT_THAT(state->CallsStartingWith("Reset"),
                ElementsAre("Reset 16 16 22 0 0", "Reset refused: 1 resources alive", "Reset 16 16 22 0 0"));
}

} // namespace RecordingRenderTesting
