// The OpenGL device layer under SDL's offscreen video driver (no display needed), with the
// program's render core on it. One device serves every test of the program.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/driverkernel/driverkernel.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/renderer/device/shadowtarget.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "platform/backend.h"
#include "platform/debug.h"
#include "platform/render.h"
#include "platform/window.h"
#include "set_clock.h"

namespace GlTesting {

using namespace Platform;

constexpr std::uint32_t kWidth = 320;
constexpr std::uint32_t kHeight = 240;

// Keeps the GL driver's own library loaded until the process ends, so that the leak report can
// name it (and the suppressions of this program leave its leaks out).
void PinDriverLibraries()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

LRESULT KernelProc(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        return IDriverKernel::ms_pInstance->WndProc(window, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

// The program's window on SDL, a kernel with its console and a render core on the OpenGL device.
class GlEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SetMessageBoxHook([this](const char* text, const char* caption) {
            boxes.push_back(std::string(caption) + ": " + text);
        });
        std::unique_ptr<IBackend> sdl = CreateSdlBackend();
        ASSERT_NE(sdl, nullptr) << "SDL's offscreen video driver could not start";
        InstallBackend(std::move(sdl));
        kernel = std::make_unique<CDriverKernel>();
        new Framework::System::Message::Allocator();
        new Framework::System::Support::Console::Provider();
        new SetClock();
        WindowClass windowClass;
        windowClass.procedure = KernelProc;
        windowClass.className = "Renderer";
        RegisterClass(windowClass);
        window = CreateWindowEx(0, "Renderer", "Talmire", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, 0, 0);
        ASSERT_NE(window, 0u);

        DeviceSettings settings;
        settings.zBufferDepth = 32;
        settings.textureDepth = 32;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.displayDepth = 32;
        settings.windowed = 1;
        settings.window = window;
        settings.clearColorTarget = 1;
        core = std::make_unique<CRenderCore>();
        ASSERT_TRUE(core->Initialize(settings)) << (boxes.empty() ? "" : boxes.front());
        PinDriverLibraries();
    }

    void TearDown() override
    {
        // As the program ends: the window goes first (its GL context is no longer current), then
        // the renderer with everything on the device.
        DestroyWindow(window);
        core.reset();
        kernel.reset();
        InstallBackend(nullptr);
        SetMessageBoxHook(nullptr);
    }

    std::unique_ptr<CDriverKernel> kernel;
    std::unique_ptr<CRenderCore> core;
    WindowHandle window = 0;
    std::vector<std::string> boxes;
};

GlEnvironment* const g_environment =
    static_cast<GlEnvironment*>(::testing::AddGlobalTestEnvironment(new GlEnvironment()));

class GlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(g_environment->core, nullptr);
        device = g_environment->core->GetDxMgr()->GetDevice();
        ASSERT_NE(device, nullptr);
    }

    // The pixel at (x, y) of the surface as 0xAARRGGBB; 0 when it cannot be read.
    static std::uint32_t Pixel(IRenderSurface* surface, std::int32_t x, std::int32_t y)
    {
        std::vector<std::uint32_t> pixels;
        return surface->ReadPixels(Rect{x, y, x + 1, y + 1}, pixels) ? pixels[0] : 0;
    }

    IRenderSurface* BackBuffer()
    {
        IRenderSurface* surface = nullptr;
        EXPECT_EQ(device->GetBackBuffer(0, 0, surface), D3D_OK);
        return surface;
    }

    IRenderDevice* device = nullptr;
};

// Each colour channel within one step of the expected one.
MATCHER_P(NearColor, expected, "")
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int got = static_cast<int>((arg >> shift) & 0xFF);
        const int want = static_cast<int>((static_cast<std::uint32_t>(expected) >> shift) & 0xFF);
        if (got - want > 1 || want - got > 1) {
            *result_listener << "0x" << std::hex << arg;
            return false;
        }
    }
    return true;
}

TEST_F(GlTest, TheOneAdapterIsNamedByTheOpenGLRenderer)
{
    IRenderSystem* system = g_environment->core->GetDxMgr()->GetSystem();
    EXPECT_EQ(system->GetAdapterCount(), 1u);
    AdapterIdentifier identifier;
    ASSERT_EQ(system->GetAdapterIdentifier(0, identifier), D3D_OK);
    EXPECT_NE(identifier.description[0], '\0');
    DisplayMode desktop;
    ASSERT_EQ(system->GetAdapterDisplayMode(0, desktop), D3D_OK);
    EXPECT_EQ(desktop.format, D3DFMT_X8R8G8B8);
    EXPECT_GE(system->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 1u);
    EXPECT_EQ(system->GetAdapterModeCount(0, D3DFMT_R5G6B5), 0u);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
}

TEST_F(GlTest, AFrameClearsToTheFogColourPresentsAndKeepsIt)
{
    SFrameDescription frame;
    frame.fog.color = {0.2f, 0.4f, 0.6f};
    frame.fog.end = 50.0f;
    g_environment->core->Update(frame);
    g_environment->core->Render();  // cleared, drawn and presented
    IRenderSurface* back = BackBuffer();
    EXPECT_EQ(back->GetWidth(), kWidth);
    EXPECT_THAT(Pixel(back, 0, 0), NearColor(0xFF336699u));
    EXPECT_THAT(Pixel(back, kWidth - 1, kHeight - 1), NearColor(0xFF336699u));
    EXPECT_FALSE(g_environment->core->GetDxMgr()->IsDeviceLost());
}

TEST_F(GlTest, ATargetTextureTakesTheClearAndTheBackBufferKeepsItsOwn)
{
    ASSERT_EQ(device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FFu, 1.0f, 0), D3D_OK);
    std::unique_ptr<IRenderTexture> texture;
    ASSERT_EQ(device->CreateTexture(64, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, texture), D3D_OK);
    std::unique_ptr<IRenderSurface> depth;
    ASSERT_EQ(device->CreateDepthStencilSurface(64, 32, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, false, depth), D3D_OK);
    IRenderSurface* savedDepth = nullptr;
    device->GetDepthStencilSurface(savedDepth);
    ASSERT_EQ(device->SetRenderTarget(0, texture->GetSurfaceLevel(0)), D3D_OK);
    ASSERT_EQ(device->SetDepthStencilSurface(depth.get()), D3D_OK);
    ASSERT_EQ(device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0x80FF8000u, 1.0f, 0), D3D_OK);
    EXPECT_THAT(Pixel(texture->GetSurfaceLevel(0), 63, 31), NearColor(0x80FF8000u));

    // Deleting what is in use unsets it: drawing goes back to the back buffer.
    texture.reset();
    depth.reset();
    IRenderSurface* target = nullptr;
    ASSERT_EQ(device->GetRenderTarget(0, target), D3D_OK);
    EXPECT_EQ(target, BackBuffer());
    EXPECT_EQ(device->SetDepthStencilSurface(savedDepth), D3D_OK);
    EXPECT_THAT(Pixel(BackBuffer(), 5, 5), NearColor(0xFF0000FFu));
}

TEST_F(GlTest, AClearWritesWhateverTheWriteMasksSay)
{
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    EXPECT_EQ(device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00u, 1.0f, 0), D3D_OK);
    EXPECT_THAT(Pixel(BackBuffer(), 10, 10), NearColor(0xFF00FF00u));
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
}

TEST_F(GlTest, TheDeviceResetsWithItsTargetsMadeAgain)
{
    CDxMgr& manager = *g_environment->core->GetDxMgr();
    ASSERT_TRUE(manager.ResetDevice());
    ASSERT_NE(manager.GetShadowTarget(), nullptr);
    EXPECT_NE(manager.GetShadowTarget()->GetTexture(), nullptr);
    EXPECT_EQ(device->Clear(D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0), D3D_OK);
    EXPECT_THAT(Pixel(BackBuffer(), 0, 0), NearColor(0xFFFFFFFFu));
}

} // namespace GlTesting
