// The OpenGL device layer under SDL's offscreen video driver (no display needed), with the
// program's render core on it. One device serves every test of the program.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data_installation.h"
#include "gl_environment.h"
#include "dds_file.h"
#include "mesh_file.h"
#include "message_drain.h"
#include "effect_table.h"
#include "module/dollstage/framedescription.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/driverkernel.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/renderer/device/dxmgr.h"
#include "module/renderer/device/shadowtarget.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/rendercontext/panelrenderer.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/resmanager/resource/units/texturepack.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "platform/backend.h"
#include "platform/debug.h"
#include "platform/effect_file.h"
#include "platform/image.h"
#include "platform/render.h"
#include "platform/render_defaults.h"
#include "platform/render_effect.h"
#include "platform/window.h"
#include "set_clock.h"

namespace GlTesting {

using namespace Platform;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The window, the device settings and the back buffer share this size. At() takes kWidth as its
// row length, the capture test expects an image of exactly this size, and the frame tests place
// rectangles as far as x 260 and y 190, so a smaller window would cut them off.
constexpr std::uint32_t kWidth = 320;
constexpr std::uint32_t kHeight = 240;

// Keeps the GL driver's own library loaded until the process ends, so that the leak report can
// name it (and the suppressions of this program leave its leaks out).
void PinDriverLibraries()
{
    // The walk covers libraries that are loaded at this moment, so SetUp calls this after the
    // render core has started its device. RTLD_NOLOAD makes dlopen find the library without
    // loading anything, and RTLD_NODELETE marks it to stay mapped; the mark does the work, so the
    // returned handle is not kept.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // The name can be null, and strstr must not be given a null pointer; the main program
            // has an empty name, which does not match.
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero tells dl_iterate_phdr to go on; any other value would end the walk at the first
            // library.
            return 0;
        },
        nullptr);
}

// A window procedure is a plain function without an object, so it reaches the kernel through the
// static instance pointer.
LRESULT KernelProc(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // The pointer is tested for each message because the kernel exists for a part of the program's
    // run: without one, the message gets the default handling instead of a call through null.
    if (IDriverKernel::ms_pInstance != nullptr)
        return IDriverKernel::ms_pInstance->WndProc(window, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

// The program's window on SDL, a kernel with its console (and a drain for what is posted: no message
// queue runs), a data folder with the program's effect files (inside the installation, the folder
// above the test program's) and a render core on the OpenGL device.
class GlEnvironment final : public ::testing::Environment {
public:
    // The order matters: the backend before the window, the effect files before the render core
    // that reads them, the window before the device that draws into it. A fatal assertion here
    // keeps googletest from running the tests, but TearDown still runs and can then find members
    // that are null.
    void SetUp() override
    {
        // The last argument 0 leaves a value already in the environment alone, so a caller can
        // choose another video driver. The gamma test reads the variable back to know which answer
        // to expect.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Message boxes become entries of boxes instead of windows that wait for a click. The
        // lambda holds this, so TearDown takes the hook out while the environment still exists.
        SetMessageBoxHook([this](const char* text, const char* caption) {
            boxes.push_back(std::string(caption) + ": " + text);
        });
        std::unique_ptr<IBackend> sdl = CreateSdlBackend();
        ASSERT_NE(sdl, nullptr) << "SDL's offscreen video driver could not start";
        // Ownership moves to the platform layer here and the local pointer is empty afterwards,
        // which is why the null check comes before this line.
        InstallBackend(std::move(sdl));
        kernel = std::make_unique<CDriverKernel>();
        drain = std::make_unique<MessageDrain>();
        new Framework::System::Message::Allocator();
        new Framework::System::Support::Console::Provider();
        new SetClock();
        data = std::make_unique<DataInstallation>(Framework::DriverKernel::Data::Loader::RootFolder());
        // The root is checked before the first write, so that a failed set-up of the folder stops
        // here and not later as effect files that cannot be found.
        ASSERT_FALSE(data->Root().empty());
        data->WriteEffects();
        // The class has to be registered before CreateWindowEx, which finds it by the same name,
        // "Renderer"; its procedure is what brings the window's messages to the kernel.
        WindowClass windowClass;
        windowClass.procedure = KernelProc;
        windowClass.className = "Renderer";
        RegisterClass(windowClass);
        window = CreateWindowEx(0, "Renderer", "Talmire", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, 0, 0);
        ASSERT_NE(window, 0u);

        // The device gets the same width and height as the window, so a back buffer pixel stands
        // for a window pixel. It runs windowed on the handle made above, which therefore has to be
        // valid first.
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
        // When the start fails, the first message box gathered by the hook is printed as the
        // reason. The empty check is needed because front() on an empty vector is undefined.
        ASSERT_TRUE(core->Initialize(settings)) << (boxes.empty() ? "" : boxes.front());
        PinDriverLibraries();
    }

    void TearDown() override
    {
        // As the program ends: the window goes first (the device is lost; its GL context keeps the
        // window, hidden), then the renderer with everything on the device, and the window with it.
        DestroyWindow(window);
        core.reset();
        data.reset();
        drain.reset();
        kernel.reset();
        // The backend is taken out after the window, the core and the kernel are gone. The message
        // box hook is removed last, so a box raised during the steps before still lands in boxes.
        InstallBackend(nullptr);
        SetMessageBoxHook(nullptr);
    }

    // SetUp fills these in the order kernel, drain, data, core, and TearDown empties them by hand
    // in the reverse order; the destructor then finds null pointers and has no order of its own to
    // keep.
    std::unique_ptr<CDriverKernel> kernel;
    std::unique_ptr<MessageDrain> drain;
    std::unique_ptr<DataInstallation> data;
    std::unique_ptr<CRenderCore> core;
    WindowHandle window = 0;
    // The message boxes raised so far, oldest first, each as "caption: text".
    std::vector<std::string> boxes;
};

// The registration runs while static objects are initialised, before main starts the tests.
// googletest takes ownership and deletes the environment at its end, so this pointer must not be
// deleted. AddGlobalTestEnvironment returns the base type, hence the cast.
GlEnvironment* const g_environment =
    static_cast<GlEnvironment*>(::testing::AddGlobalTestEnvironment(new GlEnvironment()));

} // namespace GlTesting

// The reference is good between the environment's SetUp and TearDown. Before and after that the
// pointer behind it is null, so this must not be called from a static initialiser.
DataInstallation& GlData() { return *GlTesting::g_environment->data; }

namespace GlTesting {

// Base of the tests in this program part: it hands out the shared device. Render states, bound
// textures and targets carry over from one test to the next, so a test that changes what later
// ones rely on has to set it back.
class GlTest : public ::testing::Test {
protected:
    // The core is checked before it is dereferenced. The device pointer is borrowed from the
    // core's manager: a test must not delete it.
    void SetUp() override
    {
        ASSERT_NE(g_environment->core, nullptr);
        device = g_environment->core->GetDxMgr()->GetDevice();
        ASSERT_NE(device, nullptr);
    }

    // The pixel at (x, y) of the surface as 0xAARRGGBB; 0 when it cannot be read.
    static std::uint32_t Pixel(IRenderSurface* surface, std::int32_t x, std::int32_t y)
    {
        // Right and bottom of the rectangle are exclusive, so (0, 0) gives Rect{0, 0, 1, 1}, which
        // is one pixel. A failed read gives 0, which also means transparent black; the colours
        // expected from this helper are not 0, so a failed read fails its check too.
        std::vector<std::uint32_t> pixels;
        return surface->ReadPixels(Rect{x, y, x + 1, y + 1}, pixels) ? pixels[0] : 0;
    }

    // The surface belongs to the device and is not to be deleted. One test compares the pointer
    // with the current render target, which works because the device hands out the same object
    // each time.
    IRenderSurface* BackBuffer()
    {
        IRenderSurface* surface = nullptr;
        EXPECT_EQ(device->GetBackBuffer(0, 0, surface), D3D_OK);
        return surface;
    }

    // Borrowed, set anew by SetUp for each test.
    IRenderDevice* device = nullptr;
};

// Each colour channel within one step of the expected one.
MATCHER_P(NearColor, expected, "")
{
    // Four steps cover blue, green, red and alpha, eight bits each. The values are compared as
    // signed ints, so a difference below zero does not wrap around. With 0xFF804000 expected,
    // 0xFF814000 matches and 0xFF824000 does not; the one step leaves room for rounding.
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
    // Modes are counted per format: the desktop's 32-bit format has to offer at least one, while
    // the 16-bit format gets a plain count of 0.
    EXPECT_GE(system->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 1u);
    EXPECT_EQ(system->GetAdapterModeCount(0, D3DFMT_R5G6B5), 0u);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
}

TEST_F(GlTest, ABufferStartsZeroedAndLocksOnlyInsideItsLength)
{
    // As large as the renderers' caches, whose bytes are zero until written.
    constexpr std::uint32_t kLength = 0x400000;
    // The buffer is made without initial data, so the zeros read below have to come from the
    // device layer itself.
    std::unique_ptr<IRenderVertexBuffer> buffer;
    ASSERT_EQ(device->CreateVertexBuffer(kLength, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, buffer),
              D3D_OK);
    EXPECT_EQ(buffer->GetSize(), kLength);
    void* data = nullptr;
    // From offset kLength - 16 with size 0 the lock covers the last 16 bytes, which have to be
    // zero before anything is written.
    ASSERT_EQ(buffer->Lock(kLength - 16, 0, data, 0), D3D_OK) << "size 0 locks the rest";
    const auto* tail = static_cast<const std::uint8_t*>(data);
    EXPECT_EQ(std::count(tail, tail + 16, 0), 16);
    void* again = nullptr;
    // The second lock is refused while the first is open, and the refusal leaves the first pointer
    // usable: the next line still writes through it.
    EXPECT_EQ(buffer->Lock(0, 4, again, 0), D3DERR_INVALIDCALL) << "one lock at a time";
    std::memset(data, 0x5A, 16);
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
    // Offset kLength - 4 plus 8 bytes ends 4 bytes beyond the buffer. The refused call must leave
    // the buffer unlocked, because the whole-buffer lock that follows has to succeed.
    EXPECT_EQ(buffer->Lock(kLength - 4, 8, data, 0), D3DERR_INVALIDCALL) << "past the end";
    ASSERT_EQ(buffer->Lock(0, 0, data, 0), D3D_OK);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Start and middle were never written and stay zero, while the last byte is one of the 16
    // filled with 0x5A. Together they show that a later lock without a discard flag keeps the
    // content.
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[kLength / 2], 0);
    EXPECT_EQ(bytes[kLength - 1], 0x5A) << "the written bytes stay";
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
}

TEST_F(GlTest, AFrameClearsToTheFogColourPresentsAndKeepsIt)
{
    SFrameDescription frame;
    frame.fog.color = {0.2f, 0.4f, 0.6f};
    frame.fog.end = 50.0f;
    // Update has to come first: it hands over the frame's description, and Render then draws from
    // it.
    g_environment->core->Update(frame);
    g_environment->core->Render();  // cleared, drawn and presented
    IRenderSurface* back = BackBuffer();
    EXPECT_EQ(back->GetWidth(), kWidth);
    // The fog colour is given in floats: 0.2 * 255 = 51 (0x33), 0.4 * 255 = 102 (0x66), 0.6 * 255
    // = 153 (0x99). Two opposite corners are read, so a clear that covers just a part of the
    // buffer is noticed, and the read comes after the present, so the content has to survive it.
    EXPECT_THAT(Pixel(back, 0, 0), NearColor(0xFF336699u));
    EXPECT_THAT(Pixel(back, kWidth - 1, kHeight - 1), NearColor(0xFF336699u));
    EXPECT_FALSE(g_environment->core->GetDxMgr()->IsDeviceLost());
}

TEST_F(GlTest, ATargetTextureTakesTheClearAndTheBackBufferKeepsItsOwn)
{
    // The back buffer is made blue first; when blue is read at the end, neither the clear of the
    // texture nor the deletion has touched it.
    ASSERT_EQ(device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FFu, 1.0f, 0), D3D_OK);
    std::unique_ptr<IRenderTexture> texture;
    ASSERT_EQ(device->CreateTexture(64, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, texture), D3D_OK);
    std::unique_ptr<IRenderSurface> depth;
    ASSERT_EQ(device->CreateDepthStencilSurface(64, 32, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, false, depth), D3D_OK);
    // The window's depth surface is noted before it is replaced, since it has to be set again by
    // hand at the end.
    IRenderSurface* savedDepth = nullptr;
    device->GetDepthStencilSurface(savedDepth);
    ASSERT_EQ(device->SetRenderTarget(0, texture->GetSurfaceLevel(0)), D3D_OK);
    ASSERT_EQ(device->SetDepthStencilSurface(depth.get()), D3D_OK);
    // The depth surface has the size of the texture, 64 x 32, and its format D24S8 has stencil
    // bits, so the stencil flag is valid here. The colour carries alpha 0x80 to show that the
    // target keeps alpha as well.
    ASSERT_EQ(device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0x80FF8000u, 1.0f, 0), D3D_OK);
    EXPECT_THAT(Pixel(texture->GetSurfaceLevel(0), 63, 31), NearColor(0x80FF8000u));

    // Deleting what is in use unsets it: drawing goes back to the back buffer.
    texture.reset();
    depth.reset();
    IRenderSurface* target = nullptr;
    // The comparison is one of pointers: after the deletion the device has to report the back
    // buffer itself as target 0.
    ASSERT_EQ(device->GetRenderTarget(0, target), D3D_OK);
    EXPECT_EQ(target, BackBuffer());
    EXPECT_EQ(device->SetDepthStencilSurface(savedDepth), D3D_OK);
    EXPECT_THAT(Pixel(BackBuffer(), 5, 5), NearColor(0xFF0000FFu));
}

TEST_F(GlTest, AClearWritesWhateverTheWriteMasksSay)
{
    // Direct3D's Clear ignores the write masks, while OpenGL's glClear obeys its colour and depth
    // masks. The device layer has to bridge this, so both masks are closed before the clear.
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    EXPECT_EQ(device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00u, 1.0f, 0), D3D_OK);
    EXPECT_THAT(Pixel(BackBuffer(), 10, 10), NearColor(0xFF00FF00u));
    // The masks are opened again, with 0xF for the four colour channels; otherwise later tests on
    // the same device would draw nothing.
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
}

TEST_F(GlTest, TheDeviceResetsWithItsTargetsMadeAgain)
{
    // The shadow target is asked from the manager again after the reset and not kept from before,
    // because a reset makes the manager's targets anew. The device pointer taken in SetUp stays in
    // use across it.
    CDxMgr& manager = *g_environment->core->GetDxMgr();
    ASSERT_TRUE(manager.ResetDevice());
    ASSERT_NE(manager.GetShadowTarget(), nullptr);
    EXPECT_NE(manager.GetShadowTarget()->GetTexture(), nullptr);
    EXPECT_EQ(device->Clear(D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0), D3D_OK);
    EXPECT_THAT(Pixel(BackBuffer(), 0, 0), NearColor(0xFFFFFFFFu));
}

} // namespace GlTesting

namespace GlTesting {

// A render-target texture of a size that the test draws into, set as target 0 until it goes.
class GlDrawTest : public GlTest {
protected:
    // What is bound now is noted before a test makes its own target, so that TearDown can bring it
    // back. Without a depth surface the draws of these tests are not limited by its size, and
    // MakeTarget clears colour alone.
    void SetUp() override
    {
        GlTest::SetUp();
        ASSERT_EQ(device->GetRenderTarget(0, m_saved), D3D_OK);
        // The window's depth surface is smaller than some targets here, which it would cut.
        device->GetDepthStencilSurface(m_savedDepth);
        device->SetDepthStencilSurface(nullptr);
    }
    // The noted surfaces are bound again before the test's target is deleted, so the target is no
    // longer in use when it goes. This also runs when an assertion ended the test early.
    void TearDown() override
    {
        device->SetRenderTarget(0, m_saved);
        device->SetDepthStencilSurface(m_savedDepth);
        device->SetTexture(0, nullptr);
        target.reset();
        GlTest::TearDown();
    }

    // Makes the texture, binds it and clears it in one go. A second call in a test replaces the
    // earlier target together with its pixels. A failed assertion leaves just this helper, and the
    // test itself goes on.
    void MakeTarget(std::uint32_t width, std::uint32_t height, std::uint32_t clearColor)
    {
        ASSERT_EQ(device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, target),
                  D3D_OK);
        ASSERT_EQ(device->SetRenderTarget(0, target->GetSurfaceLevel(0)), D3D_OK);
        ASSERT_EQ(device->Clear(D3DCLEAR_TARGET, clearColor, 1.0f, 0), D3D_OK);
    }

    // A texture of the texels (rows top first) in A8R8G8B8.
    std::unique_ptr<IRenderTexture> Texture(std::uint32_t width, std::uint32_t height,
                                            const std::vector<std::uint32_t>& texels)
    {
        // The vector must hold width * height texels; the size is handed over in bytes, so a 2 x 2
        // texture passes 4 * 4 = 16. The caller owns the texture and has to keep it while it is
        // bound.
        std::unique_ptr<IRenderTexture> texture;
        EXPECT_EQ(device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture), D3D_OK);
        EXPECT_TRUE(texture->GetSurfaceLevel(0)->WriteTexels(texels.data(), texels.size() * 4));
        return texture;
    }

    // The texture's texels copied as they are: point sampling, stage 0 selects the texture.
    void CopyStates(IRenderTexture* texture)
    {
        // Depth test, blending and alpha test could drop or change a texel, and culling could drop
        // a triangle by its winding, so they are off. Stage 1 and fog are left as they are: a test
        // that turns those on must turn them off again. Effect tests pass a null texture and use
        // this for the render states.
        device->SetRenderState(D3DRS_ZENABLE, 0);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // With point filters and no mip levels a pixel takes exactly one texel; linear filtering
        // could mix in neighbours and break the exact comparisons.
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        // SELECTARG1 passes argument 1 on unchanged, and argument 1 is the texture for colour and
        // for alpha, so the diffuse colour has no part in the result.
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTexture(0, texture);
    }

    // A pre-transformed textured quad (x, y, z, rhw, u, v) at the pixel-centre offsets.
    void DrawQuad(float width, float height)
    {
        // Direct3D 9 puts pixel centres at whole coordinates, so the quad starts half a pixel
        // earlier. For width 4 it runs from -0.5 to 3.5: pixel 0 gets u = 0.5 / 4 = 0.125, the
        // middle of texel 0, and pixel 3 gets 0.875, the middle of texel 3. Without the offset the
        // samples would fall on texel borders.
        const float quad[4][6] = {{-0.5f, -0.5f, 0, 1, 0, 0},
                                  {width - 0.5f, -0.5f, 0, 1, 1, 0},
                                  {-0.5f, height - 0.5f, 0, 1, 0, 1},
                                  {width - 0.5f, height - 0.5f, 0, 1, 1, 1}};
        ASSERT_EQ(device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1), D3D_OK);
        // Four vertices in a strip give 2 triangles, and the stride of 24 bytes is six floats.
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 24), D3D_OK);
    }

    // A pre-transformed quad over a 2 x 1 target, diffuse orange (0xFFFF8000) and textured.
    void DrawOrangeQuad()
    {
        // x, y, z, rhw, diffuse (B, G, R, A bytes), u, v
        struct Vertex {
            float x, y, z, rhw;
            std::uint32_t color;
            float u, v;
        };
        // The fields follow the order that the vertex format demands: position with rhw, diffuse,
        // texture coordinates, 28 bytes in total. The corners are fixed for 2 x 1 pixels, again
        // half a pixel early, so the target has to be made with that size.
        const Vertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFF8000u, 0, 0},
                                {1.5f, -0.5f, 0, 1, 0xFFFF8000u, 1, 0},
                                {-0.5f, 0.5f, 0, 1, 0xFFFF8000u, 0, 1},
                                {1.5f, 0.5f, 0, 1, 0xFFFF8000u, 1, 1}};
        ASSERT_EQ(device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    }

    // Returns the pixels with the top row first; the pixel (x, y) is at y * width + x, so width
    // should be that of the target.
    std::vector<std::uint32_t> Read(std::uint32_t width, std::uint32_t height)
    {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(target->GetSurfaceLevel(0)->ReadPixels(
            Rect{0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)}, pixels));
        return pixels;
    }

    // The texture made by MakeTarget, owned by the fixture. A test may drop it early and make
    // another.
    std::unique_ptr<IRenderTexture> target;

private:
    // Both are borrowed from the device and were bound before the test; TearDown binds them again
    // and deletes neither.
    IRenderSurface* m_saved = nullptr;
    IRenderSurface* m_savedDepth = nullptr;
};

TEST_F(GlDrawTest, APreTransformedQuadCoversItsPixelsTexelForTexel)
{
    MakeTarget(256, 256, 0xFF000000u);
    std::vector<std::uint32_t> texels(256 * 256);
    // Red holds x and green holds y, so no two texels are equal and a shift by one pixel, a
    // mirrored or a turned image shows up. For x 3 and y 2, blue is 3 * 7 + 2 * 3 = 27, which
    // gives 0xFF03021B.
    for (std::uint32_t y = 0; y < 256; ++y) {
        for (std::uint32_t x = 0; x < 256; ++x)
            texels[y * 256 + x] = 0xFF000000u | x << 16 | y << 8 | ((x * 7 + y * 3) & 0xFF);
    }
    std::unique_ptr<IRenderTexture> texture = Texture(256, 256, texels);
    CopyStates(texture.get());
    DrawQuad(256, 256);
    const std::vector<std::uint32_t> pixels = Read(256, 256);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < texels.size(); ++i) {
        // The right side of && runs just for a differing pixel, so wrong counts each of them while
        // the message is printed for the first five. The comparison is exact, without the
        // tolerance of NearColor.
        if (pixels[i] != texels[i] && wrong++ < 5)
            ADD_FAILURE() << i % 256 << "," << i / 256 << std::hex << " got " << pixels[i] << " want " << texels[i];
    }
    EXPECT_EQ(wrong, 0u) << "first pixel 0x" << std::hex << pixels[0] << ", last 0x" << pixels.back();
}

TEST_F(GlDrawTest, AStretchRectCopiesATargetUprightIntoATargetOfOneLevel)
{
    // A 2 x 2 image drawn into a 16 x 16 target: red, green over blue, white.
    MakeTarget(16, 16, 0xFF000000u);
    // Four different colours make the orientation visible: an upside-down copy would give blue,
    // white, red, green at the corners read below.
    std::unique_ptr<IRenderTexture> image = Texture(2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu});
    CopyStates(image.get());
    DrawQuad(16, 16);
    // Asked for a whole chain, a render target gets its one level.
    std::unique_ptr<IRenderTexture> copy;
    ASSERT_EQ(device->CreateTexture(32, 32, 0, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, copy), D3D_OK);
    EXPECT_EQ(copy->GetLevelCount(), 1u);
    ASSERT_EQ(device->StretchRect(target->GetSurfaceLevel(0), copy->GetSurfaceLevel(0), D3DTEXF_POINT), D3D_OK);
    // The copy is twice as large as its source, so each colour covers 16 x 16 pixels of it; 4 and
    // 28 lie well inside the first and second half on either axis.
    const std::array<std::uint32_t, 4> corners = {Pixel(copy->GetSurfaceLevel(0), 4, 4),
                                                  Pixel(copy->GetSurfaceLevel(0), 28, 4),
                                                  Pixel(copy->GetSurfaceLevel(0), 4, 28),
                                                  Pixel(copy->GetSurfaceLevel(0), 28, 28)};
    EXPECT_THAT(corners, ElementsAre(0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu));
    // The copy samples as a complete texture, and what it was drawn into keeps its pixels.
    device->SetRenderTarget(0, target->GetSurfaceLevel(0));
    // The source is wiped to black before the copy is drawn back into it, so the colours read
    // afterwards can come from the copy alone.
    device->Clear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    CopyStates(copy.get());
    DrawQuad(16, 16);
    // Index 15 * 16 + 15 is the bottom right pixel, white in the image; index 0 is the top left
    // one, red.
    EXPECT_EQ(Read(16, 16)[15 * 16 + 15], 0xFFFFFFFFu);
    EXPECT_EQ(Read(16, 16)[0], 0xFFFF0000u);
    // Only colour targets take a copy.
    EXPECT_EQ(device->StretchRect(copy->GetSurfaceLevel(0), image->GetSurfaceLevel(0), D3DTEXF_POINT),
              D3DERR_INVALIDCALL);
    // A surface copied onto itself is refused as well, even though it is a colour target.
    EXPECT_EQ(device->StretchRect(copy->GetSurfaceLevel(0), copy->GetSurfaceLevel(0), D3DTEXF_POINT),
              D3DERR_INVALIDCALL);
    device->SetTexture(0, nullptr);
}

TEST_F(GlDrawTest, TheAlphaTestDropsTexelsAtOrBelowItsReference)
{
    // Blue is the background, and the texels are red, so a dropped pixel stays visible as blue.
    MakeTarget(4, 1, 0xFF0000FFu);
    std::unique_ptr<IRenderTexture> texture =
        Texture(4, 1, {0xC8FF0000u, 0xF1FF0000u, 0xF0FF0000u, 0xFFFF0000u});  // alpha 200, 241, 240, 255
    CopyStates(texture.get());
    // This has to follow CopyStates, which turns the alpha test off.
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    device->SetRenderState(D3DRS_ALPHAREF, 240);
    DrawQuad(4, 1);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    // Greater than 240 is needed to pass: 200 fails and 240 itself fails, so those pixels stay
    // blue; 241 and 255 pass. With blending off a passing texel is written whole, alpha included,
    // hence 0xF1FF0000.
    EXPECT_THAT(Read(4, 1), ElementsAre(0xFF0000FFu, 0xF1FF0000u, 0xFF0000FFu, 0xFFFF0000u));
}

TEST_F(GlDrawTest, TheStagesModulateTheDiffuseColourAndAnUnboundStageReadsWhite)
{
    MakeTarget(2, 1, 0xFF000000u);
    std::unique_ptr<IRenderTexture> texture = Texture(2, 1, {0xFF808080u, 0xFF808080u});
    CopyStates(texture.get());
    // CopyStates left the stage at the texture alone; now its colour is multiplied by the diffuse
    // colour. Alpha still comes from the texture.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    DrawOrangeQuad();
    // Grey 0x80 times orange: red 128 * 255 / 255 = 128 (0x80), green 128 * 128 / 255 = 64.25
    // (0x40), blue 0.
    EXPECT_THAT(Read(2, 1)[0], NearColor(0xFF804000u));
    // With nothing bound the texture argument counts as white, so the product is the diffuse
    // colour itself, 0xFFFF8000.
    device->SetTexture(0, nullptr);
    DrawOrangeQuad();
    EXPECT_THAT(Read(2, 1)[1], NearColor(0xFFFF8000u));
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
}

TEST_F(GlDrawTest, EveryDrawShadesByTheStagesAndFogSetForIt)
{
    MakeTarget(2, 1, 0xFF000000u);
    std::unique_ptr<IRenderTexture> texture = Texture(2, 1, {0xFF808080u, 0xFF808080u});
    CopyStates(texture.get());
    // Stage 1 gets a texture too, though its two arguments, set below, are the result of stage 0
    // and the diffuse colour.
    device->SetTexture(1, texture.get());
    // Fog, when on, ends before the quad's depth (w 1): the quad takes the fog's colour.
    device->SetRenderState(D3DRS_FOGCOLOR, 0xFF00FF00u);
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    // Render states are 32-bit integers, so a float is handed over by its bits; a plain conversion
    // of 0.5 would give 0.
    device->SetRenderState(D3DRS_FOGSTART, std::bit_cast<std::uint32_t>(0.0f));
    device->SetRenderState(D3DRS_FOGEND, std::bit_cast<std::uint32_t>(0.5f));
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // The rows run in order on one device and differ in the stage 1 operation and the fog switch.
    // For the sum, red and green saturate at 255 (128 + 255 and 128 + 128) and blue stays 128 + 0,
    // giving 0xFFFFFF80. The last row repeats the first, so shading kept over from the row before
    // would be noticed.
    const struct {
        std::uint32_t secondStage;
        std::uint32_t fog;
        std::uint32_t expected;
    } draws[] = {
        {D3DTOP_DISABLE, 0, 0xFF808080u},  // the texture alone
        {D3DTOP_ADD, 0, 0xFFFFFF80u},      // plus the diffuse colour
        {D3DTOP_DISABLE, 1, 0xFF00FF00u},  // fogged
        {D3DTOP_DISABLE, 0, 0xFF808080u},  // as the first again
    };
    // Both states are set before each draw, also where they do not change, so a row depends on its
    // own values alone. Disabling stage 1 ends the chain, and the result of stage 0 is what is
    // drawn.
    for (const auto& draw : draws) {
        device->SetTextureStageState(1, D3DTSS_COLOROP, draw.secondStage);
        device->SetRenderState(D3DRS_FOGENABLE, draw.fog);
        DrawOrangeQuad();
        EXPECT_THAT(Read(2, 1)[0], NearColor(draw.expected)) << "stage 1 operation " << draw.secondStage
                                                             << ", fog " << draw.fog;
    }
    // CopyStates does not touch stage 1 or fog, so leaving them on would change the picture of
    // later tests.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetTexture(1, nullptr);
    device->SetTexture(0, nullptr);
}

TEST_F(GlDrawTest, BlockCompressedTexturesReadBackTheirColours)
{
    MakeTarget(4, 4, 0xFF000000u);
    // One DXT1 block: red and blue, every texel index 0 (red) but the first row's last (blue).
    std::string file(128, '\0');
    // Writes a 32-bit value at a byte offset, lowest byte first, as the DDS format stores its
    // numbers.
    const auto put = [&](std::size_t offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            file[offset + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    };
    std::memcpy(file.data(), "DDS ", 4);
    // Offsets count from the start of the file, with the 4-byte mark included: 4 + 124 are the 128
    // bytes reserved above. Height (12) and width (16) are both 4, the size of exactly one
    // compressed block.
    put(4, 124);
    put(8, 0x1007);
    put(12, 4);
    put(16, 4);
    put(76, 32);
    put(80, 4);
    put(84, D3DFMT_DXT1);
    // The length 8 is given because the block contains zero bytes, at which a string made from the
    // bare literal would end.
    file += std::string("\x00\xF8\x1F\x00\x40\x00\x00\x00", 8);
    std::unique_ptr<IRenderTexture> texture;
    // Size and format are taken from the file, one level is asked for, and no filter may change
    // the texels.
    ASSERT_EQ(CreateTextureFromFileInMemoryEx(*device, file.data(), file.size(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                              D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr,
                                              texture),
              D3D_OK);
    CopyStates(texture.get());
    DrawQuad(4, 4);
    const std::vector<std::uint32_t> pixels = Read(4, 4);
    // Pixels 0 and 15 are the first and last of the block; pixel 3 ends the first row and is the
    // single blue one.
    EXPECT_THAT(pixels[0], NearColor(0xFFFF0000u));
    EXPECT_THAT(pixels[3], NearColor(0xFF0000FFu));
    EXPECT_THAT(pixels[15], NearColor(0xFFFF0000u));
}

TEST_F(GlDrawTest, DdsTexturesOfEachFormatReadBackTheirColours)
{
    // Red at alpha 0x88 with one blue texel: colours and alphas each format holds exactly.
    struct Case {
        D3DFORMAT format;
        std::uint32_t red;
    };
    // DXT1 is tried with opaque red because it has at most one bit of alpha and cannot hold 0x88.
    // In A4R4G4B4 four bits of 8 widen to 0x88 again, so that value comes back exactly.
    for (const Case& c : {Case{D3DFMT_DXT1, 0xFFFF0000u}, Case{D3DFMT_DXT5, 0x88FF0000u},
                          Case{D3DFMT_A4R4G4B4, 0x88FF0000u}, Case{D3DFMT_A8R8G8B8, 0x88FF0000u}}) {
        std::vector<std::uint32_t> texels(16, c.red);
        texels[3] = 0xFF0000FFu;
        const std::string file = Writers::DdsOf(c.format, 4, 4, texels);
        std::unique_ptr<IRenderTexture> texture;
        ASSERT_EQ(CreateTextureFromFileInMemoryEx(*device, file.data(), file.size(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                                  D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0,
                                                  nullptr, texture),
                  D3D_OK)
            << c.format;
        // The texture has to keep the format of the file; a silent conversion to another format
        // would show the same colours and go unnoticed otherwise.
        EXPECT_EQ(texture->GetSurfaceLevel(0)->GetFormat(), c.format);
        MakeTarget(4, 4, 0xFF000000u);
        CopyStates(texture.get());
        DrawQuad(4, 4);
        const std::vector<std::uint32_t> pixels = Read(4, 4);
        EXPECT_THAT(pixels[0], NearColor(c.red)) << c.format;
        EXPECT_THAT(pixels[3], NearColor(0xFF0000FFu)) << c.format;
        EXPECT_THAT(pixels[15], NearColor(c.red)) << c.format;
        // The texture is local to the loop's turn, so it is unbound before it goes, and the target
        // is dropped so that the next format starts on a fresh one.
        device->SetTexture(0, nullptr);
        target.reset();
    }
}

// Effects drawn on the device: quads over the whole target from vertex and index buffers.
class GlEffectTest : public GlDrawTest {
protected:
    // An effect of the text; null (with the compiler's text as a failure) when it does not build.
    std::unique_ptr<IRenderEffect> Effect(const std::string& text)
    {
        // The text goes in with its length and the compiler's messages come back in errors. The
        // check is not fatal, so a null pointer can be returned, and the tests assert on it before
        // use.
        std::unique_ptr<IRenderEffect> effect;
        std::string errors;
        EXPECT_EQ(device->CreateEffect(text.data(), text.size(), effect, &errors), D3D_OK) << errors;
        return effect;
    }

    // A quad over the whole target in the layout, bound with its declaration, buffers and indices:
    // positions at the corners (pre-transformed ones in pixels of the target), texture coordinates
    // 0 to 1, colours white, the rest 0.
    void BindQuad(const VertexElement* layout, float width, float height)
    {
        // The declaration and both buffers are kept as members, because the device goes on using
        // them after this returns. Another call replaces them and binds the new ones.
        ASSERT_EQ(device->CreateVertexDeclaration(layout, m_declaration), D3D_OK);
        // The stride is where the furthest element ends. A layout with one FLOAT3 at offset 0
        // gives 12 bytes, and so a buffer of 48 bytes for the four corners.
        std::uint32_t stride = 0;
        for (const VertexElement& element : m_declaration->GetElements())
            stride = std::max<std::uint32_t>(stride, element.offset + ElementSize(element.type));
        ASSERT_EQ(device->CreateVertexBuffer(4 * stride, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, m_vertices), D3D_OK);
        void* data = nullptr;
        ASSERT_EQ(m_vertices->Lock(0, 0, data, 0), D3D_OK);
        auto* bytes = static_cast<std::uint8_t*>(data);
        // Zeros come first, so bytes between elements that the loop does not write have a known
        // value.
        std::memset(bytes, 0, 4 * stride);
        for (std::uint32_t corner = 0; corner < 4; ++corner) {
            // Bit 0 of the corner is u and bit 1 is v: corners 0 to 3 are (0, 0), (1, 0), (0, 1),
            // (1, 1), so the top left comes first and the bottom right last.
            const float u = static_cast<float>(corner & 1), v = static_cast<float>(corner >> 1);
            std::uint8_t* vertex = bytes + corner * stride;
            for (const VertexElement& element : m_declaration->GetElements()) {
                // Positions in clip space run from -1 to 1 with y upwards while v runs downwards,
                // so corner 0 becomes (-1, 1), the top left. Pre-transformed ones are in pixels,
                // less the half pixel that DrawQuad explains by its numbers. A usage without a
                // branch keeps the zeros.
                std::array<float, 4> values = {0, 0, 0, 0};
                if (element.usage == D3DDECLUSAGE_POSITION)
                    values = {u * 2 - 1, 1 - v * 2, 0.5f, 1};
                else if (element.usage == D3DDECLUSAGE_POSITIONT)
                    values = {u * width - 0.5f, v * height - 0.5f, 0.5f, 1};
                else if (element.usage == D3DDECLUSAGE_TEXCOORD)
                    values = {u, v, 0, 0};
                else if (element.usage == D3DDECLUSAGE_COLOR)
                    values = {1, 1, 1, 1};
                // This type packs four channels into 4 bytes, so floats must not be copied into
                // it. A vector of another usage stored in this type gets 0.
                if (element.type == D3DDECLTYPE_D3DCOLOR) {
                    const std::uint32_t white = element.usage == D3DDECLUSAGE_COLOR ? 0xFFFFFFFFu : 0u;
                    std::memcpy(vertex + element.offset, &white, 4);
                } else {
                    // As many bytes as the type holds are copied from the four floats: a FLOAT3
                    // takes the first three, 12 bytes, and leaves the fourth out.
                    std::memcpy(vertex + element.offset, values.data(), ElementSize(element.type));
                }
            }
        }
        ASSERT_EQ(m_vertices->Unlock(), D3D_OK);
        ASSERT_EQ(device->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, m_indices), D3D_OK);
        ASSERT_EQ(m_indices->Lock(0, 0, data, 0), D3D_OK);
        // The two triangles share the diagonal from corner 1 to corner 2. Six indices of 2 bytes
        // are the 12 bytes asked for above.
        const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        std::memcpy(data, indices, sizeof(indices));
        ASSERT_EQ(m_indices->Unlock(), D3D_OK);
        ASSERT_EQ(device->SetVertexDeclaration(m_declaration.get()), D3D_OK);
        ASSERT_EQ(device->SetStreamSource(0, m_vertices.get(), 0, stride), D3D_OK);
        ASSERT_EQ(device->SetIndices(m_indices.get()), D3D_OK);
    }

    // Every pass of the effect's current technique draws the bound quad.
    void DrawPasses(IRenderEffect& effect)
    {
        // Begin reports the number of passes, and each pass is opened, drawn and closed before the
        // next. The draw stands between BeginPass and EndPass, since that is where the pass's
        // programs and states apply.
        std::uint32_t passes = 0;
        ASSERT_EQ(effect.Begin(&passes, 0), D3D_OK);
        EXPECT_GE(passes, 1u);
        for (std::uint32_t pass = 0; pass < passes; ++pass) {
            ASSERT_EQ(effect.BeginPass(pass), D3D_OK);
            EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
            EXPECT_EQ(effect.EndPass(), D3D_OK);
        }
        EXPECT_EQ(effect.End(), D3D_OK);
    }

    // The device lets go of the buffers and the declaration before they are deleted, and the
    // target follows in the base class.
    void TearDown() override
    {
        device->SetStreamSource(0, nullptr, 0, 0);
        device->SetIndices(nullptr);
        device->SetVertexDeclaration(nullptr);
        m_vertices.reset();
        m_indices.reset();
        m_declaration.reset();
        GlDrawTest::TearDown();
    }

private:
    // These are private, so the skinned mesh fixture below keeps objects of its own under the same
    // names.
    std::unique_ptr<IRenderVertexDeclaration> m_declaration;
    std::unique_ptr<IRenderVertexBuffer> m_vertices;
    std::unique_ptr<IRenderIndexBuffer> m_indices;
};

TEST_F(GlEffectTest, EveryEffectFileBuildsAndEachOfItsTechniquesDraws)
{
    // Magenta marks a pixel that nothing was drawn on. The test colour used for the textures
    // differs from it in red, green and blue.
    constexpr std::uint32_t kClear = 0xFFFF00FFu;
    std::unique_ptr<IRenderTexture> plain = Texture(1, 1, {0xFF20C040u});
    std::unique_ptr<IRenderCubeTexture> cube;
    ASSERT_EQ(device->CreateCubeTexture(1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, cube), D3D_OK);
    for (std::uint32_t face = 0; face < 6; ++face) {
        const std::uint32_t texel = 0xFF20C040u;
        ASSERT_TRUE(cube->GetCubeMapSurface(face, 0)->WriteTexels(&texel, 4));
    }
    std::size_t files = 0;
    // Slot 0 is left out; the effect files are numbered from 1.
    for (std::uint32_t number = 1; number < EffectManager::kSlotCount; ++number) {
        const std::string name = EffectFileName(number);
        const auto file = std::find_if(EffectTable().begin(), EffectTable().end(),
                                       [&](const auto& entry) { return entry.first == name; });
        ASSERT_NE(file, EffectTable().end()) << name;
        // The count is compared with the table's size at the end, which catches an entry of the
        // table that no slot number leads to.
        ++files;
        EffectSource source;
        std::string errors;
        // The text is parsed here apart from the device's effect, because the loops below need the
        // list of parameters and techniques; the device then gets the same text.
        ASSERT_TRUE(ParseEffect(file->second.data(), file->second.size(), source, errors)) << name << ": " << errors;
        std::unique_ptr<IRenderEffect> effect = Effect(file->second);
        ASSERT_NE(effect, nullptr) << name;

        // Matrices the identity, textures of one colour; the rest 0.
        for (const EffectParameter& parameter : source.parameters) {
            const D3DXHANDLE handle = effect->GetParameterByName(0, parameter.name.c_str());
            // A count of 0 means that the parameter is no array: the loop runs once and sets the
            // handle itself. For an array of n matrices it runs n times, each time with the handle
            // of one element.
            if (parameter.type == EffectType::Float4x4) {
                for (std::uint32_t i = 0; i < std::max(parameter.count, 1u); ++i)
                    effect->SetMatrix(parameter.count != 0 ? effect->GetParameterElement(handle, i) : handle,
                                      MatrixIdentity());
            } else if (parameter.type == EffectType::Texture2D) {
                effect->SetTexture(handle, plain.get());
            } else if (parameter.type == EffectType::TextureCube) {
                effect->SetTexture(handle, cube.get());
            }
        }
        MakeTarget(8, 8, kClear);
        // A pass of the previous file may have changed the states, so they are set again for each
        // file.
        CopyStates(nullptr);
        BindQuad(EffectVertexLayout(number), 8, 8);
        for (std::uint32_t technique = 0; technique < source.techniques.size(); ++technique) {
            // Each technique starts from magenta, so the one before cannot make it pass.
            ASSERT_EQ(device->Clear(D3DCLEAR_TARGET, kClear, 1.0f, 0), D3D_OK);
            ASSERT_EQ(effect->SetTechnique(effect->GetTechnique(technique)), D3D_OK);
            DrawPasses(*effect);
            // Index 4 * 8 + 4 is the pixel (4, 4) near the centre. The colour itself is not
            // judged, just that the technique put something other than the clear colour there.
            EXPECT_NE(Read(8, 8)[4 * 8 + 4], kClear) << name << " " << source.techniques[technique].name;
        }
        effect.reset();
        target.reset();
    }
    EXPECT_EQ(files, EffectTable().size());
}

TEST_F(GlEffectTest, APassWhoseProgramDoesNotBuildIsRefusedWhenBegunAndReportedOnce)
{
    std::vector<std::string> reports;
    // The hook collects debug output in a local vector by reference, so it is taken out again
    // before the vector goes.
    Platform::SetDebugOutputHook([&](const char* text) { reports.emplace_back(text); });
    std::unique_ptr<IRenderEffect> effect = Effect(R"(
float4 tint;
technique Good
{
    pass p0
    {
        vertex %{ void main() { gl_Position = vec4(inPosition.xyz, 1.0); } %}
        fragment %{ void main() { oColor = tint; } %}
    }
}
technique Broken
{
    pass p0
    {
        vertex %{ void main() { gl_Position = vec4(inPosition.xyz, 1.0); } %}
        fragment %{ void main() { oColor = undeclaredColour; } %}
    }
}
)");
    ASSERT_NE(effect, nullptr);  // the file reads: programs are built when their pass is begun
    const VertexElement layout[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END};
    MakeTarget(2, 2, 0xFF000000u);
    CopyStates(nullptr);
    BindQuad(layout, 2, 2);
    // The handle is looked up by name, and green is set before the pass is drawn, so the fragment
    // program has it as its result.
    effect->SetVector(effect->GetParameterByName(0, "tint"), {0.0f, 1.0f, 0.0f, 1.0f});
    DrawPasses(*effect);
    EXPECT_THAT(Read(2, 2), Each(0xFF00FF00u));
    EXPECT_THAT(reports, IsEmpty());

    ASSERT_EQ(effect->SetTechnique(effect->GetTechniqueByName("Broken")), D3D_OK);
    // Two rounds are needed: the first shows that the pass is refused, the second that it is
    // refused again without a second report.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A null pointer is allowed where the number of passes is not wanted.
        ASSERT_EQ(effect->Begin(nullptr, 0), D3D_OK);
        EXPECT_EQ(effect->BeginPass(0), D3DERR_INVALIDCALL);
        EXPECT_EQ(effect->EndPass(), D3DERR_INVALIDCALL);  // no pass is open
        // End still succeeds after a refused pass, which is what lets the next round begin the
        // effect again.
        EXPECT_EQ(effect->End(), D3D_OK);
    }
    Platform::SetDebugOutputHook(nullptr);
    // The Good technique reported nothing, so the single entry belongs to Broken. It has to name
    // the technique and the pass and include the compiler's complaint about the unknown name.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("technique Broken pass 0 does not build"));
    EXPECT_THAT(reports[0], HasSubstr("undeclaredColour"));
}

TEST_F(GlEffectTest, ABufferNeverWrittenDrawsAsZeros)
{
    std::unique_ptr<IRenderEffect> effect = Effect(R"(
technique T
{
    pass p0
    {
        vertex %{ void main() { gl_Position = vec4(inPosition.xyz, 1.0); } %}
        fragment %{ void main() { oColor = vec4(1.0, 1.0, 1.0, 1.0); } %}
    }
}
)");
    ASSERT_NE(effect, nullptr);
    MakeTarget(2, 2, 0xFF000000u);
    CopyStates(nullptr);
    const VertexElement layout[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END};
    // The quad is bound whole first; afterwards just stream 0 is exchanged, so the declaration and
    // the indices remain in place.
    BindQuad(layout, 2, 2);
    // A second vertex buffer, never written, drawn in the quad's place: every vertex is the
    // origin, so the triangles have no area and nothing is drawn.
    std::unique_ptr<IRenderVertexBuffer> unwritten;
    // Four vertices of 12 bytes make 48, the size and stride that the layout above gives in
    // BindQuad.
    ASSERT_EQ(device->CreateVertexBuffer(48, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, unwritten), D3D_OK);
    ASSERT_EQ(device->SetStreamSource(0, unwritten.get(), 0, 12), D3D_OK);
    DrawPasses(*effect);
    EXPECT_THAT(Read(2, 2), Each(0xFF000000u));
    // The stream is cleared while the local buffer still exists, so the device does not hold on to
    // it after the test.
    device->SetStreamSource(0, nullptr, 0, 0);
}

TEST_F(GlEffectTest, ARowVectorTimesTheMatrixIsTheProductOfTheProgramsMatrices)
{
    // The vector stands on the left of the matrix, so the matrices of a product apply from left to
    // right. This order in the effect's text has to agree with the way SetMatrix hands the matrix
    // over.
    std::unique_ptr<IRenderEffect> effect = Effect(R"(
float4x4 m;
float4 tint;
technique T
{
    pass p0
    {
        vertex %{ void main() { gl_Position = vec4(inPosition.xyz, 1.0) * m; } %}
        fragment %{ void main() { oColor = tint; } %}
    }
}
)");
    ASSERT_NE(effect, nullptr);
    MakeTarget(4, 2, 0xFF000000u);
    CopyStates(nullptr);
    const VertexElement layout[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END};
    BindQuad(layout, 4, 2);
    // Shrunk to the left half, then moved right by a half of the target: the right half.
    effect->SetMatrix(effect->GetParameterByName(0, "m"),
                      MatrixScaling(0.5f, 1.0f, 1.0f) * MatrixTranslation(-0.5f, 0.0f, 0.0f) *
                          MatrixTranslation(1.0f, 0.0f, 0.0f));
    effect->SetVector(effect->GetParameterByName(0, "tint"), {1.0f, 0.0f, 0.0f, 1.0f});
    DrawPasses(*effect);
    // x from -1 to 1 shrinks to -0.5 to 0.5, moves to -1 to 0 and then to 0 to 1. That is the
    // right half of the target: columns 2 and 3 of both rows are red. A transposed matrix would
    // not give this picture.
    EXPECT_THAT(Read(4, 2), ElementsAre(0xFF000000u, 0xFF000000u, 0xFFFF0000u, 0xFFFF0000u, 0xFF000000u,
                                        0xFF000000u, 0xFFFF0000u, 0xFFFF0000u));
}

TEST_F(GlEffectTest, ACubeTextureShowsEachFaceInItsDirection)
{
    std::unique_ptr<IRenderEffect> effect = Effect(R"(
textureCUBE sky : 0;
float3 direction;
technique T
{
    pass p0
    {
        vertex %{ void main() { gl_Position = vec4(inPosition.xyz, 1.0); } %}
        fragment %{ void main() { oColor = texture(sky, direction); } %}
    }
}
)");
    ASSERT_NE(effect, nullptr);
    // Each face gets a colour of its own in file order, so two exchanged faces are noticed.
    const std::array<std::uint32_t, 6> colors = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                                 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};
    const std::string file = Writers::DdsCube(D3DFMT_A8R8G8B8, 4, colors);
    std::unique_ptr<IRenderCubeTexture> cube;
    ASSERT_EQ(CreateCubeTextureFromFileInMemoryEx(*device, file.data(), file.size(), D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  D3DX_FROM_FILE, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE,
                                                  D3DX_FILTER_TRIANGLE, 0, nullptr, cube),
              D3D_OK);
    effect->SetTexture(effect->GetParameterByName(0, "sky"), cube.get());
    MakeTarget(2, 2, 0xFF000000u);
    CopyStates(nullptr);
    const VertexElement layout[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END};
    BindQuad(layout, 2, 2);
    // The device's face order: +x, -x, +y, -y, +z, -z.
    const std::array<Vector3, 6> directions = {
        Vector3{1, 0, 0}, Vector3{-1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, -1, 0}, Vector3{0, 0, 1}, Vector3{0, 0, -1}};
    // The direction is the same for the whole quad and lies on an axis, so each pixel samples the
    // middle of one face, away from its edges. The loop sets the parameter anew before each draw;
    // the same effect and buffers serve all six.
    for (std::size_t face = 0; face < 6; ++face) {
        const float values[3] = {directions[face].x, directions[face].y, directions[face].z};
        effect->SetFloatArray(effect->GetParameterByName(0, "direction"), values, 3);
        DrawPasses(*effect);
        EXPECT_THAT(Read(2, 2)[0], NearColor(colors[face])) << face;
    }
}

// A mesh of two quads in clip space, one on each of two bones: the first (left of the centre) on
// bone 0, the second (right of the centre) on bone 1, both facing the viewer.
class GlSkinnedMeshTest : public GlEffectTest {
protected:
    // Fourteen floats, 56 bytes, laid out as the declaration for the bone animation effect
    // expects. The assertion below guards the size, since sizeof(MeshVertex) is also the stride;
    // the order of the fields has to be kept by hand.
    struct MeshVertex {
        float position[3];
        float normal[3];
        float uv0[2];
        float uv1[2];
        float blendIndices[2];
        float weights[2];
    };
    static_assert(sizeof(MeshVertex) == 56);

    void BindMesh()
    {
        ASSERT_EQ(device->CreateVertexDeclaration(EffectVertexLayout(kEffectBoneAnimation), m_declaration), D3D_OK);
        std::vector<MeshVertex> vertices;
        // The first quad spans x -0.75 to -0.25 and the second 0.25 to 0.75, both y -0.25 to 0.25.
        // The sign of the left edge picks the bone.
        for (const float left : {-0.75f, 0.25f}) {
            const float bone = left < 0.0f ? 0.0f : 1.0f;
            for (int corner = 0; corner < 4; ++corner) {
                // Corners are counted by bits as in BindQuad, but here bit 1 goes upwards: corner
                // 3 of the second quad is (0.75, 0.25).
                const float x = left + 0.5f * static_cast<float>(corner & 1);
                const float y = -0.25f + 0.5f * static_cast<float>(corner >> 1);
                // Both bones named, the weight all on the quad's own.
                vertices.push_back({{x, y, 0.5f}, {0, 0, -1}, {0, 0}, {0, 0}, {0, 1}, {1 - bone, bone}});
            }
        }
        // The second six indices are the first six plus 4, the number of vertices of one quad.
        const std::uint16_t indices[12] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
        void* data = nullptr;
        ASSERT_EQ(device->CreateVertexBuffer(static_cast<std::uint32_t>(vertices.size() * sizeof(MeshVertex)),
                                             D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, m_vertices),
                  D3D_OK);
        ASSERT_EQ(m_vertices->Lock(0, 0, data, 0), D3D_OK);
        std::memcpy(data, vertices.data(), vertices.size() * sizeof(MeshVertex));
        ASSERT_EQ(m_vertices->Unlock(), D3D_OK);
        ASSERT_EQ(device->CreateIndexBuffer(sizeof(indices), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, m_indices),
                  D3D_OK);
        ASSERT_EQ(m_indices->Lock(0, 0, data, 0), D3D_OK);
        std::memcpy(data, indices, sizeof(indices));
        ASSERT_EQ(m_indices->Unlock(), D3D_OK);
        ASSERT_EQ(device->SetVertexDeclaration(m_declaration.get()), D3D_OK);
        ASSERT_EQ(device->SetStreamSource(0, m_vertices.get(), 0, sizeof(MeshVertex)), D3D_OK);
        ASSERT_EQ(device->SetIndices(m_indices.get()), D3D_OK);
    }

    // The effect file of the table, built on the device.
    std::unique_ptr<IRenderEffect> FileEffect(std::uint32_t number)
    {
        // Null is returned when the table has no file of that name or when it does not build, so
        // callers have to check the result.
        const std::string name = EffectFileName(number);
        const auto file = std::find_if(EffectTable().begin(), EffectTable().end(),
                                       [&name](const auto& entry) { return entry.first == name; });
        return file != EffectTable().end() ? Effect(file->second) : nullptr;
    }

    // The technique's one pass over both quads.
    void DrawMesh(IRenderEffect& effect, const char* technique)
    {
        // Technique names come from the effect file. Pass 0 is drawn with 8 vertices and 4
        // triangles, which is both quads of BindMesh.
        ASSERT_EQ(effect.SetTechnique(effect.GetTechniqueByName(technique)), D3D_OK);
        ASSERT_EQ(effect.Begin(nullptr, 0), D3D_OK);
        ASSERT_EQ(effect.BeginPass(0), D3D_OK);
        EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 8, 0, 4), D3D_OK);
        EXPECT_EQ(effect.EndPass(), D3D_OK);
        EXPECT_EQ(effect.End(), D3D_OK);
    }

    // Bone 0 stays, bone 1 turns a quarter about the z axis: the right quad goes to the top.
    static void Pose(IRenderEffect& effect, const char* palette)
    {
        // A quarter turn takes (x, y) to (-y, x), so the right quad's centre (0.5, 0) lands at (0,
        // 0.5). Both matrices are handed over as one block of memory, so their order in the array
        // is their bone number.
        const Matrix bones[2] = {MatrixIdentity(), MatrixRotationZ(1.5707964f)};
        effect.SetValue(effect.GetParameterByName(0, palette), bones, sizeof(bones));
    }

    // The mesh's own buffers are unbound and freed first; the base class repeats the unbinding and
    // frees its own, which can be empty here.
    void TearDown() override
    {
        device->SetStreamSource(0, nullptr, 0, 0);
        device->SetIndices(nullptr);
        device->SetVertexDeclaration(nullptr);
        m_vertices.reset();
        m_indices.reset();
        m_declaration.reset();
        GlEffectTest::TearDown();
    }

private:
    std::unique_ptr<IRenderVertexDeclaration> m_declaration;
    std::unique_ptr<IRenderVertexBuffer> m_vertices;
    std::unique_ptr<IRenderIndexBuffer> m_indices;
};

TEST_F(GlSkinnedMeshTest, ATwoBoneMeshDrawsWhereItsPosePutsItAndShadowsTheShadowTarget)
{
    std::unique_ptr<IRenderEffect> mesh = FileEffect(kEffectBoneAnimation);
    std::unique_ptr<IRenderEffect> caster = FileEffect(kEffectShadowObject);
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(caster, nullptr);
    const std::unique_ptr<IRenderTexture> white = Texture(1, 1, {0xFFFFFFFFu});
    MakeTarget(16, 16, 0xFF000000u);
    CopyStates(nullptr);
    BindMesh();

    // Lit green from the viewer's side, without ambient, shade light or fog.
    auto set3 = [&mesh](const char* name, Vector3 value) {
        // The effect takes a three-part value as an array of floats, so the vector is spread out
        // first.
        const float values[3] = {value.x, value.y, value.z};
        mesh->SetFloatArray(mesh->GetParameterByName(0, name), values, 3);
    };
    // The vertices are already in clip space, so the identity leaves them where BindMesh put them.
    mesh->SetMatrix(mesh->GetParameterByName(0, "modelViewProj"), MatrixIdentity());
    mesh->SetTexture(mesh->GetParameterByName(0, "diffuseTex1"), white.get());
    mesh->SetVector(mesh->GetParameterByName(0, "f4GlobalColor"), {1, 1, 1, 1});
    mesh->SetVector(mesh->GetParameterByName(0, "f4SpecularColor"), {0, 0, 0, 1});
    // The light's vector equals the quads' normal (0, 0, -1), so the diffuse part is at its full
    // strength and the green comes out as 255.
    set3("g_f3LightDirection", {0, 0, -1});
    set3("g_f3ColorWithIntensity", {0, 1, 0});
    mesh->SetFloat(mesh->GetParameterByName(0, "g_fNoFog"), 1.0f);
    Pose(*mesh, "g_boneMatrix");
    DrawMesh(*mesh, "Bone2AnimationDiffuse");
    const std::vector<std::uint32_t> frame = Read(16, 16);
    // Clip coordinates become pixels by (x + 1) * 8 and (1 - y) * 8. The left quad's centre (-0.5,
    // 0) is pixel (4, 8), and the turned one's (0, 0.5) is (8, 4).
    EXPECT_THAT(frame[8 * 16 + 4], NearColor(0xFF00FF00u)) << "the left quad stays on bone 0";
    EXPECT_THAT(frame[4 * 16 + 8], NearColor(0xFF00FF00u)) << "the right quad turned to the top";
    EXPECT_EQ(frame[8 * 16 + 12], 0xFF000000u) << "nothing is left where the right quad was";
    // The pixel (8, 12) at the bottom would be green if the bone turned the other way.
    EXPECT_EQ(frame[12 * 16 + 8], 0xFF000000u);

    // Unskinned, the same mesh lies where its vertices say.
    DrawMesh(*mesh, "Bone0AnimationDiffuse");
    // The target was not cleared in between, but this pixel was black a moment ago, so the green
    // comes from the unskinned draw.
    EXPECT_THAT(Read(16, 16)[8 * 16 + 12], NearColor(0xFF00FF00u));

    // The caster in the shadow target, cleared to white by the target itself.
    CShadowTarget* shadows = g_environment->core->GetDxMgr()->GetShadowTarget();
    ASSERT_NE(shadows, nullptr);
    caster->SetMatrix(caster->GetParameterByName(0, "g_m44ModelViewProj"), MatrixIdentity());
    caster->SetVector(caster->GetParameterByName(0, "g_f4ShadowColor"), {0.7f, 0.7f, 0.7f, 1.0f});
    caster->SetTexture(caster->GetParameterByName(0, "colorkeyTexture"), white.get());
    Pose(*caster, "g_boneMatrix");
    // Begin and End enclose the draw: between them it goes to the shadow texture and not to the 16
    // x 16 target. The texture is read after End.
    shadows->Begin(*device);
    DrawMesh(*caster, "ShadowBone2");
    shadows->End(*device);
    IRenderSurface* level = shadows->GetTexture()->GetSurfaceLevel(0);
    // The places to read are fractions of the width, so the test holds for a square shadow texture
    // of another size too.
    const auto size = static_cast<std::int32_t>(level->GetWidth());
    // 0.7 * 255 is 178.5, so 178 (0xB2) or 179 are both right, and NearColor accepts either. Half
    // across and a quarter down is again the centre of the turned quad.
    EXPECT_THAT(Pixel(level, size / 2, size / 4), NearColor(0xFFB2B2B2u)) << "the turned quad's shadow";
    EXPECT_THAT(Pixel(level, size / 4, size / 2), NearColor(0xFFB2B2B2u));
    // Here the right quad would lie without its pose; the clear's white has to be untouched.
    EXPECT_EQ(Pixel(level, size * 3 / 4, size / 2), 0xFFFFFFFFu);
}

TEST_F(GlDrawTest, ALineOfTextLiesInsideItsMeasuredBoxAndLeavesTheStatesAsTheyWere)
{
    MakeTarget(200, 40, 0xFF000000u);
    FontDescription description;
    description.height = 16;
    description.weight = 400;
    description.faceName = "DejaVu Sans";
    std::unique_ptr<IRenderFont> font;
    ASSERT_EQ(device->CreateFont(description, font), D3D_OK);
    std::int32_t width = 0, height = 0;
    // Letters with descenders are part of the text, so the measured height has to cover what hangs
    // below the base line.
    font->MeasureText("Talmire gjpq", width, height);
    EXPECT_EQ(height, 16);
    // Blending is switched off before the draw to see later that the text, whatever it needs for
    // itself, puts the state back.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    // A length of -1 means that the text ends at its null character. The result is the height of
    // the line, the same 16 as measured.
    EXPECT_EQ(font->DrawText("Talmire gjpq", -1, Rect{10, 8, 190, 38}, DT_LEFT | DT_TOP, 0xFFFFFFFFu), 16);
    const std::vector<std::uint32_t> pixels = Read(200, 40);
    // The box starts inside out, so the first lit pixel sets all four sides; right stays -1 when
    // nothing was drawn.
    int left = 200, right = -1, top = 40, bottom = -1;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Alpha is masked off: a pixel counts as drawn when its colour is no longer black.
            if ((pixels[static_cast<std::size_t>(y) * 200 + static_cast<std::size_t>(x)] & 0xFFFFFF) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, 0) << "nothing was drawn";
    // Drawing starts at (10, 8), and the measured width and height are exclusive ends: with a
    // width of 90 the last allowed column would be 99.
    EXPECT_GE(left, 10);
    EXPECT_LT(right, 10 + width);
    EXPECT_GE(top, 8);
    EXPECT_LT(bottom, 8 + height);
    // It starts as 1, so a call that did not write the value would fail the check below.
    std::uint32_t blend = 1;
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, blend);
    EXPECT_EQ(blend, 0u);

    // Clipped to a rectangle that cuts the line.
    MakeTarget(200, 40, 0xFF000000u);
    // The rectangle is 20 pixels wide and 8 high, while the line is 16 high, so it is cut on the
    // right and at the bottom. Just the pixels outside are examined.
    font->DrawText("Talmire gjpq", -1, Rect{10, 8, 30, 16}, DT_LEFT | DT_TOP, 0xFFFFFFFFu);
    const std::vector<std::uint32_t> clipped = Read(200, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (x >= 10 && x < 30 && y >= 8 && y < 16)
                continue;
            // This check ends the test at the first stray pixel instead of reporting thousands.
            ASSERT_EQ(clipped[static_cast<std::size_t>(y) * 200 + static_cast<std::size_t>(x)] & 0xFFFFFF, 0u)
                << x << ", " << y;
        }
    }
}

TEST_F(GlTest, TheCaptureWritesAJpegOfTheWindowInTheClearedColour)
{
    // The folder is removed before and after the test, so that files of an earlier run cannot
    // disturb the count of one below.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "talmire-gl-capture";
    std::filesystem::remove_all(root);
    g_environment->kernel->GetPropertyManager()->SetValue("RealDataPath", root.string() + "/");
    SFrameDescription frame;
    frame.fog.color = {0.0f, 0.6f, 0.2f};
    frame.fog.end = 10.0f;
    g_environment->core->Update(frame);
    g_environment->core->Render();
    // The message comes from the kernel's own command parser, as a typed command would. The test
    // owns it and lends it to the core for the call.
    std::unique_ptr<CConsoleCommandMsg> capture(g_environment->kernel->GetCommandFilter()->Parse("rc_capture"));
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(g_environment->core->OnMessage(capture.get()));
    std::vector<std::filesystem::path> files;
    // Iterating over a folder that does not exist throws, so a capture that wrote nothing also
    // fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(root / "screenshot"))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    std::ifstream in(files[0], std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The bytes are in memory by now, so the folder can go before the image is decoded and does
    // not stay behind when a later assertion fails.
    std::filesystem::remove_all(root);
    Image image;
    ImageInfo info;
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), image, info));
    EXPECT_EQ(info.imageFileFormat, D3DXIFF_JPG);
    EXPECT_EQ(info.width, kWidth);
    EXPECT_EQ(info.height, kHeight);
    std::vector<std::uint32_t> texels;
    ASSERT_TRUE(DecodeTexels(image.format, image.width, image.height, image.levels[0].data(), image.levels[0].size(),
                             texels));
    // JPEG is lossy, so each channel may be off by 3. The expected values follow from the fog
    // colour: 0, 0.6 * 255 = 153 (0x99) and 0.2 * 255 = 51 (0x33). First, middle and last texel
    // stand for the whole picture.
    for (std::uint32_t texel : {texels.front(), texels[texels.size() / 2], texels.back()}) {
        EXPECT_LE(std::abs(static_cast<int>((texel >> 16) & 0xFF) - 0x00), 3);
        EXPECT_LE(std::abs(static_cast<int>((texel >> 8) & 0xFF) - 0x99), 3);
        EXPECT_LE(std::abs(static_cast<int>(texel & 0xFF) - 0x33), 3);
    }
}

TEST_F(GlTest, TheGammaRampAndTheCursorImageReachTheWindow)
{
    GammaRamp ramp;
    // The factor 257 spreads 0 to 255 evenly over 16 bits: 255 * 257 = 65535. The ramp is a
    // straight line, which leaves a display's colours as they are.
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<std::uint16_t>(i * 257);
    // The result is kept and judged at the end, because the right answer depends on the video
    // driver.
    const HRESULT gamma = device->SetGammaRamp(0, D3DSGR_NO_CALIBRATION, ramp);
    std::unique_ptr<IRenderTexture> image;
    ASSERT_EQ(device->CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, image), D3D_OK);
    const std::vector<std::uint32_t> texels(32 * 32, 0xFF00FF00u);
    ASSERT_TRUE(image->GetSurfaceLevel(0)->WriteTexels(texels.data(), texels.size() * 4));
    const HRESULT cursor = device->SetCursorProperties(0, 0, image->GetSurfaceLevel(0));
    // Not each video driver can show a cursor image, so the device may also answer that it is not
    // available; another result is a failure.
    EXPECT_TRUE(cursor == D3D_OK || cursor == D3DERR_NOTAVAILABLE) << cursor;
    // A null surface is the caller's mistake and gets a different answer from a driver that cannot
    // do it.
    EXPECT_EQ(device->SetCursorProperties(0, 0, nullptr), D3DERR_INVALIDCALL);
    device->ShowCursor(true);
    device->ShowCursor(false);
    // SDL's offscreen driver gives no gamma ramp: the device says so, and the program's gamma
    // changes nothing. On an X display (the entry test_gl_OnX, under xvfb-run) the ramp reaches
    // the window.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // The environment's SetUp gives the variable a value when it has none, so the text read here
    // names the driver SDL was asked for. A null pointer is still tested before it becomes a
    // string.
    if (driver != nullptr && std::string(driver) == "offscreen")
        EXPECT_EQ(gamma, D3DERR_NOTAVAILABLE);
    else
        EXPECT_EQ(gamma, D3D_OK) << "the video driver " << (driver != nullptr ? driver : "(SDL's choice)");
}

// A panel's rectangle as the panel renderer builds it, drawn from memory with its index strip.
void DrawPanel(IRenderDevice& device, const SPanelInstance& panel, float textureWidth, float textureHeight)
{
    // The number of vertices decides: four make a plain quad, any other number is drawn with the
    // nine-slice strip. The strip has to fit the order in which BuildRectangle lays out its
    // vertices.
    const std::vector<ScreenVertex> vertices = PanelRenderer::BuildRectangle(panel, textureWidth, textureHeight);
    const bool quad = vertices.size() == 4;
    const std::uint16_t* strip = quad ? PanelRenderer::kQuadStrip.data() : PanelRenderer::kNineSliceStrip.data();
    const auto indices = static_cast<std::uint32_t>(quad ? PanelRenderer::kQuadStrip.size() : PanelRenderer::kNineSliceStrip.size());
    ASSERT_EQ(device.SetFVF(kScreenVertexFormat), D3D_OK);
    // A triangle strip of n indices holds n - 2 triangles, so 4 indices give 2. The vertices are
    // passed from memory and need to live just until the call returns.
    ASSERT_EQ(device.DrawIndexedPrimitiveUP(D3DPT_TRIANGLESTRIP, 0, static_cast<std::uint32_t>(vertices.size()), indices - 2,
                                            strip, D3DFMT_INDEX16, vertices.data(), kScreenVertexSize),
              D3D_OK);
}

// A square, visible, white panel at the origin. The clip rectangle equals the panel, so nothing is
// cut, and the source covers the texture from 0 to textureSize. Fields not set here keep the
// defaults of SPanelInstance, the left and top edges among them.
SPanelInstance ScreenPanel(std::int32_t size, std::int32_t textureSize)
{
    SPanelInstance panel;
    panel.right = panel.bottom = size;
    panel.clipRight = panel.clipBottom = size;
    panel.visible = 1;
    panel.color = 0xFFFFFFFFu;
    panel.sourceRight = panel.sourceBottom = textureSize;
    return panel;
}

TEST_F(GlDrawTest, ATexturedPanelDrawsTexelForTexelAndANineSliceFrameKeepsItsBorders)
{
    MakeTarget(256, 256, 0xFF000000u);
    std::vector<std::uint32_t> texels(256 * 256);
    // As in the quad test, red and green name the column and the row, so a panel off by one pixel
    // cannot match.
    for (std::uint32_t y = 0; y < 256; ++y) {
        for (std::uint32_t x = 0; x < 256; ++x)
            texels[y * 256 + x] = 0xFF000000u | x << 16 | y << 8 | ((x * 5 + y * 11) & 0xFF);
    }
    std::unique_ptr<IRenderTexture> texture = Texture(256, 256, texels);
    CopyStates(texture.get());
    DrawPanel(*device, ScreenPanel(256, 256), 256.0f, 256.0f);
    // The vectors are compared whole, which holds just when each of the 65536 pixels is exact.
    EXPECT_EQ(Read(256, 256), texels);

    // A 16 x 16 frame with borders of 4 stretched over 64 x 64: the border texels stay as they
    // are in the corners and along the edges.
    std::vector<std::uint32_t> frame(16 * 16);
    // Red is 16 times the column and green 16 times the row; at x 2 and y 1 the texel is
    // 0xFF201018. Green alone therefore tells the row, which the edge check below uses.
    for (std::uint32_t y = 0; y < 16; ++y) {
        for (std::uint32_t x = 0; x < 16; ++x)
            frame[y * 16 + x] = 0xFF000000u | (x * 16) << 16 | (y * 16) << 8 | ((x + y) * 8);
    }
    std::unique_ptr<IRenderTexture> frameTexture = Texture(16, 16, frame);
    device->SetRenderTarget(0, target->GetSurfaceLevel(0));
    device->Clear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    CopyStates(frameTexture.get());
    // The panel is 64 pixels wide with a 16 texel source. With borders of 4 on each side, the 8
    // middle texels are stretched over the 56 pixels between the borders.
    SPanelInstance panel = ScreenPanel(64, 16);
    panel.nineSlice = 1;
    panel.borderLeft = panel.borderTop = panel.borderRight = panel.borderBottom = 4;
    DrawPanel(*device, panel, 16.0f, 16.0f);
    const std::vector<std::uint32_t> pixels = Read(256, 256);
    for (std::uint32_t y = 0; y < 4; ++y) {
        for (std::uint32_t x = 0; x < 4; ++x) {
            // The corner keeps its size, so pixel and texel have the same coordinates.
            EXPECT_EQ(pixels[y * 256 + x], frame[y * 16 + x]) << x << "," << y;
            // The bottom right corner is checked from the outside in: for x and y 0, pixel (63,
            // 63) has to be texel (15, 15).
            EXPECT_EQ(pixels[(63 - y) * 256 + 63 - x], frame[(15 - y) * 16 + 15 - x]) << x << "," << y;
        }
        // Along the top edge the middle texels stretch, the border rows keep their own row.
        EXPECT_EQ(pixels[y * 256 + 32] >> 8 & 0xFF, frame[y * 16 + 8] >> 8 & 0xFF) << y;
    }
    EXPECT_EQ(pixels[64 * 256 + 64], 0xFF000000u);  // nothing past the frame
}

} // namespace GlTesting

namespace GlTesting {

// Whole frames of the render core with resources read from the data folder: the back buffer is
// cleared to black (the fog colour) and read back after the frame.
class GlFrameTest : public GlTest {
protected:
    // Gives back each resource that Hold took, once per entry, while the repository still exists;
    // the environment goes down after the last test.
    void TearDown() override
    {
        for (Framework::ResManager::IResource* resource : m_held)
            Framework::ResManager::IResource::IRepository::ms_pInstance->Release(resource);
        m_held.clear();
        GlTest::TearDown();
    }

    // A resource loaded by the program's loader; the test holds it until it ends.
    template <typename Unit>
    Unit* Hold(Framework::ResManager::IResource* resource)
    {
        // A null resource is reported and not kept, so TearDown has no null to release. The cast
        // is unchecked: the caller has to name the type that the loader really made.
        EXPECT_NE(resource, nullptr);
        if (resource != nullptr)
            m_held.push_back(resource);
        return static_cast<Unit*>(resource);
    }

    // The back buffer's pixels (rows top first) after the frame.
    std::vector<std::uint32_t> DrawFrame(SFrameDescription& frame)
    {
        // The fog of the caller's frame is overwritten, so the background is black, and a pixel
        // that is not black was drawn.
        frame.fog.color = {0.0f, 0.0f, 0.0f};
        frame.fog.end = 10.0f;
        g_environment->core->Update(frame);
        g_environment->core->Render();
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(BackBuffer()->ReadPixels(
            Rect{0, 0, static_cast<std::int32_t>(kWidth), static_cast<std::int32_t>(kHeight)}, pixels));
        // When the read failed the vector may be short; this fills it with zeros to the full size,
        // so At stays inside it and the test ends with failures and not with a crash.
        pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
        return pixels;
    }

    static std::uint32_t At(const std::vector<std::uint32_t>& pixels, std::int32_t x, std::int32_t y)
    {
        // There is no range check: x must be from 0 to kWidth - 1 and y from 0 to kHeight - 1.
        return pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
    }

    // Every pixel outside the rectangles is black; every one inside a rectangle, but for its outer
    // ring (where the shape's edges lie), is not.
    static void ExpectDrawnInside(const std::vector<std::uint32_t>& pixels, const std::vector<Rect>& rectangles)
    {
        // Two separate counts: pixels drawn where they should not be, and pixels left black where
        // the shape has to be.
        std::size_t outside = 0, missing = 0;
        for (std::int32_t y = 0; y < static_cast<std::int32_t>(kHeight); ++y) {
            for (std::int32_t x = 0; x < static_cast<std::int32_t>(kWidth); ++x) {
                const bool black = (At(pixels, x, y) & 0xFFFFFF) == 0;
                bool inside = false, core = false;
                // Being inside one rectangle is enough. For 120 to 200 across, inside is 120 to
                // 199 and core is 121 to 198; the ring between them may be black or drawn. The
                // texture must have no black texels, or they would count as not drawn.
                for (const Rect& r : rectangles) {
                    inside = inside || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                    core = core || (x > r.left && x < r.right - 1 && y > r.top && y < r.bottom - 1);
                }
                if (!inside && !black && outside++ < 5)
                    ADD_FAILURE() << "drawn outside at " << x << "," << y << std::hex << ": 0x" << At(pixels, x, y);
                if (core && black && missing++ < 5)
                    ADD_FAILURE() << "not drawn inside at " << x << "," << y;
            }
        }
        EXPECT_EQ(outside, 0u);
        EXPECT_EQ(missing, 0u);
    }

    // A 16 x 16 texture of four quadrants: red at the top left, green at the top right, blue at the
    // bottom left and white at the bottom right.
    static std::vector<std::uint32_t> Quadrants()
    {
        // The four quadrants differ, so a mirrored or turned picture changes the order of the
        // colours, and none of them is black, which ExpectDrawnInside needs.
        std::vector<std::uint32_t> texels(16 * 16);
        for (std::uint32_t y = 0; y < 16; ++y) {
            for (std::uint32_t x = 0; x < 16; ++x)
                texels[y * 16 + x] = y < 8 ? (x < 8 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 8 ? 0xFF0000FFu : 0xFFFFFFFFu);
        }
        return texels;
    }

    // The pixels a quarter of the way in from each corner of the rectangle: top left, top right,
    // bottom left, bottom right.
    static std::array<std::uint32_t, 4> QuarterPoints(const std::vector<std::uint32_t>& pixels, const Rect& r)
    {
        // For the rectangle (120, 70) to (200, 110) the points are x 140 and 179, y 80 and 99.
        // They lie in the middle of the quadrants, away from the seams where two colours meet.
        const std::int32_t left = r.left + (r.right - r.left) / 4, right = r.right - 1 - (r.right - r.left) / 4;
        const std::int32_t top = r.top + (r.bottom - r.top) / 4, bottom = r.bottom - 1 - (r.bottom - r.top) / 4;
        return {At(pixels, left, top), At(pixels, right, top), At(pixels, left, bottom), At(pixels, right, bottom)};
    }

    static DataInstallation& Data() { return *g_environment->data; }

private:
    // One entry for each successful Hold, so a resource held twice is also released twice.
    std::vector<Framework::ResManager::IResource*> m_held;
};

// Each colour channel of the texel darkened by the light, at most down to three quarters.
MATCHER_P(LitTexel, texel, "")
{
    // Three steps leave alpha out. For a channel of 255 the allowed range is 190 to 256 (255 * 3 /
    // 4 = 191, less one); for 0 it is 0 to 1, so light cannot add colour where the texel has none.
    for (int shift = 0; shift < 24; shift += 8) {
        const int got = static_cast<int>((arg >> shift) & 0xFF);
        const int full = static_cast<int>((static_cast<std::uint32_t>(texel) >> shift) & 0xFF);
        if (got > full + 1 || got < full * 3 / 4 - 1) {
            *result_listener << "0x" << std::hex << arg;
            return false;
        }
    }
    return true;
}

TEST_F(GlFrameTest, AnItemMeshOnAPlaneDrawsInsideItsRectangleWithItsTextureUpright)
{
    // A square of 2 x 2 units, its texture's top on the square's top (+y), in a DXT1 texture.
    Writers::MeshPart square;
    // v is 1 at the lower corners and 0 at the upper ones, since the texture's first row is its
    // top. The normals point to -z, and seen from there both triangles run clockwise.
    square.vertices = {{{-1, -1, 0}, {0, 0, -1}, 0, 1},
                       {{1, -1, 0}, {0, 0, -1}, 1, 1},
                       {{-1, 1, 0}, {0, 0, -1}, 0, 0},
                       {{1, 1, 0}, {0, 0, -1}, 1, 0}};
    square.triangles = {0, 2, 1, 1, 2, 3};
    square.texture = 0;
    // The files have to exist before the loader is asked for them. They go into a folder for each
    // kind, while the load calls below name the file alone. The number 0 in the pack's line is the
    // same as the part's texture number.
    Data().Write("Mesh/square.msh", Writers::MeshOf({square}));
    Data().Write("Texture/square.dds", Writers::DdsOf(D3DFMT_DXT1, 16, 16, Quadrants()));
    Data().Write("TexturePack/square.tpack", "0 square.dds\n");
    SPanelItemInstance item;
    item.mesh = Hold<Framework::ResManager::Resource::Units::Mesh>(Framework::ResManager::LoadMesh("square.msh"));
    item.textures = Hold<Framework::ResManager::Resource::Units::TexturePack>(
        Framework::ResManager::LoadTexturePack("square.tpack"));
    ASSERT_NE(item.mesh, nullptr);
    ASSERT_NE(item.textures, nullptr);
    // An empty pack would draw the square without its picture, so the count is checked before the
    // frame.
    ASSERT_EQ(item.textures->GetTextureCount(), 1u);

    // The rectangle (120, 70) to (200, 110) on a plane at (100, 60); a model unit is half a pixel,
    // so the square scaled by 78 x 38 leaves one pixel free on each side.
    item.color = 0xFFFFFFFFu;
    // These edges are relative to the plane: 100 + 20 = 120 and 100 + 100 = 200 across, 60 + 10 =
    // 70 and 60 + 50 = 110 down.
    item.left = 20;
    item.right = 100;
    item.top = 10;
    item.bottom = 50;
    // The square is 2 units wide, which is one pixel before scaling, so the factors give 78 x 38
    // pixels in an area of 80 x 40.
    item.transform = MatrixScaling(78.0f, 38.0f, 1.0f);
    SPlaneInstance plane;
    plane.x = 100;
    plane.y = 60;
    plane.items = {item};
    SFrameDescription frame;
    frame.interfacePlanes = {plane};
    const std::vector<std::uint32_t> pixels = DrawFrame(frame);
    const Rect rectangle{120, 70, 200, 110};
    // The free pixel on each side is the ring that this check leaves open.
    ExpectDrawnInside(pixels, {rectangle});
    // The mesh is shaded by the light, so the texels may come out darker; the sprites in the next
    // test are compared with NearColor instead.
    EXPECT_THAT(QuarterPoints(pixels, rectangle), ElementsAre(LitTexel(0xFFFF0000u), LitTexel(0xFF00FF00u),
                                                              LitTexel(0xFF0000FFu), LitTexel(0xFFFFFFFFu)));
}

TEST_F(GlFrameTest, APlanesSpriteBatchDrawsEachSpriteInsideItsAreaWithItsTextureUpright)
{
    Data().Write("Texture/sprite.dds", Writers::DdsOf(D3DFMT_A8R8G8B8, 16, 16, Quadrants()));
    SPanelEffectElement sprite;
    sprite.texture = Hold<Framework::ResManager::IResource>(Framework::ResManager::LoadTexture("sprite.dds"));
    ASSERT_NE(sprite.texture, nullptr);
    sprite.color = 0xFFFFFFFFu;
    sprite.blend = 1;
    sprite.facing = 2;
    // A sprite unit is 50 pixels: 58 x 38 pixels, one free on each side of its 60 x 40 area.
    sprite.width = 1.16f;
    // 1.16 * 50 = 58 and 0.76 * 50 = 38.
    sprite.height = 0.76f;
    sprite.areaLeft = -60;
    sprite.areaRight = 0;
    sprite.areaTop = 90;
    sprite.areaBottom = 130;
    // The second sprite is a copy with another area. It shares the texture, which Hold took once
    // and which is released once.
    SPanelEffectElement second = sprite;
    second.areaLeft = 100;
    second.areaRight = 160;
    second.areaTop = -40;
    second.areaBottom = 0;
    SPlaneInstance plane;
    plane.x = 100;
    plane.y = 60;
    plane.sprites = {sprite, second};
    SFrameDescription frame;
    frame.interfacePlanes = {plane};
    const std::vector<std::uint32_t> pixels = DrawFrame(frame);
    // The plane's (100, 60) plus the areas: the first runs from 100 - 60 = 40 to 100 across and
    // from 60 + 90 = 150 to 190 down, the second from 200 to 260 and from 60 - 40 = 20 to 60.
    // Negative offsets reach left of and above the plane's origin.
    const Rect first{40, 150, 100, 190}, other{200, 20, 260, 60};
    ExpectDrawnInside(pixels, {first, other});
    // Both sprites are checked for the same order of colours, so a batch that mixed up the corners
    // of its second sprite would fail.
    for (const Rect& area : {first, other}) {
        EXPECT_THAT(QuarterPoints(pixels, area), ElementsAre(NearColor(0xFFFF0000u), NearColor(0xFF00FF00u),
                                                             NearColor(0xFF0000FFu), NearColor(0xFFFFFFFFu)));
    }
}

} // namespace GlTesting
