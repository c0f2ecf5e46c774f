// The device manager on the recording device back end: format probing, adapter choice, behaviour
// flags, creation failures, the shadow and glow targets, reset and the blend cache.

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "module/renderer/device/displaymode.h"
#include "module/renderer/device/dxmgr.h"
#include "module/renderer/device/glowtarget.h"
#include "module/renderer/device/shadowtarget.h"
#include "renderer_fixture.h"

namespace DxMgrTesting {

using namespace Platform;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Drives the device manager alone, without a render core. Create builds a manager and keeps its
// console lines and its success; tests then compare these with the recorded device calls, the
// message boxes and the manager's getters. Everything that shapes creation, such as adapters,
// capabilities, missing formats and forced failures, has to be set on the recorder before Create
// is called.
class DxMgrTest : public RendererTest {
protected:
    void TearDown() override
    {
        // The manager releases its device and targets through the back end, so it has to go while
        // the fixture still holds that.
        manager.reset();
        RendererTest::TearDown();
    }

    // Creates the device manager's device with the settings; the console lines it printed.
    std::vector<std::string> Create(const DeviceSettings& settings)
    {
        // Lines printed earlier are dropped, so the result holds this creation's lines alone.
        TakeConsoleLines();
        manager = std::make_unique<CDxMgr>();
        // The result is stored and not asserted, because some tests expect the creation to fail.
        // Those that need a device assert created themselves.
        created = manager->CreateDevice(settings);
        return TakeConsoleLines();
    }

    // The size is fixed at 1024 x 768 and the texture depth stays that of Settings; a test that
    // needs others changes the returned copy.
    DeviceSettings FullScreen(std::uint32_t displayDepth, std::uint32_t zDepth) const
    {
        DeviceSettings settings = Settings();
        settings.windowed = 0;
        settings.width = 1024;
        settings.height = 768;
        settings.displayDepth = displayDepth;
        settings.zBufferDepth = zDepth;
        return settings;
    }

    // The one CreateDevice line of the log.
    std::string CreateCall() const
    {
        const std::vector<std::string> calls = backend->Render().CallsStartingWith("CreateDevice");
        // Any count other than one gives a text that matches no expected call, so a comparison
        // fails with the count in its message.
        return calls.size() == 1 ? calls[0] : "(" + std::to_string(calls.size()) + " CreateDevice calls)";
    }

    std::unique_ptr<CDxMgr> manager;
    bool created = false;
};

TEST_F(DxMgrTest, AWindowedDeviceTakesTheDesktopFormatAndASixteenBitDepthBuffer)
{
    // The settings ask for a 32-bit depth buffer, but a windowed device gets 16 bits whatever they
    // say. In the CreateDevice line the flags are hexadecimal: 50 is hardware vertex processing
    // (40) plus pure device (10). The formats are decimal, 22 for X8R8G8B8 and 80 for D16.
    const std::vector<std::string> lines = Create(Settings());  // z_depth 32
    ASSERT_TRUE(created);
    EXPECT_THAT(lines, ElementsAre("16bit zstencil buffer forced when windowed mode", "D3DFMT_D16 format ok",
                                   "32bit texture mode selected", "A8R8G8B8 ok", "X8R8G8B8 ok",
                                   "backbuffer render to surface created", "RenderGlow created"));
    // The client area's size, X8R8G8B8, D16, windowed; hardware vertex processing on a pure device.
    EXPECT_EQ(CreateCall(), Util::Format("CreateDevice 0 1 %lx 50 800 600 22 80 1", static_cast<unsigned long>(window)));
    EXPECT_EQ(manager->GetSettings().displayDepth, 32u);
    EXPECT_EQ(manager->GetPresentParameters().presentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
}

// Formats are tried in a fixed order. For 16-bit displays R5G6B5 comes before X1R5G5B5, and D16
// before D15S1. A wish for 24 or 32 depth bits takes the same path, which reaches D24X8 once D32
// and D24S8 are refused. The console texts are compared letter by letter, so spellings such as
// A1R5B5G5 must stay as the manager prints them.
TEST_F(DxMgrTest, FullScreenProbingPrintsEveryStepAndTakesTheFirstAcceptedFormats)
{
    struct Case {
        const char* name;
        std::uint32_t displayDepth, zDepth, textureDepth;
        std::vector<D3DFORMAT> unavailable;
        std::vector<std::string> lines;
        D3DFORMAT backBuffer, depth;
    };
    const Case cases[] = {
        {"32-bit display and depth", 32, 32, 32, {},
         {"32bit display mode selected...", "X8R8G8B8 display mode ok", "backbuffer format confirmed (same as display mode)",
          "32bit zstencil buffer selected", "D3DFMT_D32 format ok", "32bit texture mode selected", "A8R8G8B8 ok", "X8R8G8B8 ok"},
         D3DFMT_X8R8G8B8, D3DFMT_D32},
        {"D32 and D24S8 missing", 32, 24, 32, {D3DFMT_D32, D3DFMT_D24S8},
         {"32bit display mode selected...", "X8R8G8B8 display mode ok", "backbuffer format confirmed (same as display mode)",
          "32bit zstencil buffer selected", "D3DFMT_D24X8 format ok", "32bit texture mode selected", "A8R8G8B8 ok", "X8R8G8B8 ok"},
         D3DFMT_X8R8G8B8, D3DFMT_D24X8},
        {"16-bit display in R5G6B5", 16, 16, 16, {},
         {"16bit display mode selected...", "R5G6B5 display mode ok", "backbuffer format confirmed (same as display mode)",
          "16bit zstencil buffer selected", "D3DFMT_D16 format ok", "16bit texture mode selected", "A4R4G4B4 ok",
          "A1R5B5G5 ok", "A5B6G5 ok"},
         D3DFMT_R5G6B5, D3DFMT_D16},
        {"no R5G6B5: X1R5G5B5, and D15S1", 16, 16, 16, {D3DFMT_R5G6B5, D3DFMT_D16},
         {"16bit display mode selected...", "R5G6B5 display mode failed", "X1R5G5B5 display mode ok",
          "backbuffer format confirmed (same as display mode)", "16bit zstencil buffer selected", "D3DFMT_D15S1 format ok",
          "16bit texture mode selected", "A4R4G4B4 ok", "A1R5B5G5 ok", "X1A5B5G5 ok"},
         D3DFMT_X1R5G5B5, D3DFMT_D15S1},
        {"the first refused texture format ends the check", 32, 32, 16, {D3DFMT_A1R5G5B5},
         {"32bit display mode selected...", "X8R8G8B8 display mode ok", "backbuffer format confirmed (same as display mode)",
          "32bit zstencil buffer selected", "D3DFMT_D32 format ok", "16bit texture mode selected", "A4R4G4B4 ok"},
         D3DFMT_X8R8G8B8, D3DFMT_D32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old manager must go before the recorder's state is replaced, because its teardown
        // still releases the device and resources which that state keeps track of.
        manager.reset();
        backend->Render() = RecordingRender{};
        // Gives the case without R5G6B5 an X1R5G5B5 mode of the requested size to fall back on.
        backend->Render().adapters[0].modes.push_back(DisplayMode{1024, 768, 60, D3DFMT_X1R5G5B5});
        backend->Render().unavailableFormats.insert(c.unavailable.begin(), c.unavailable.end());
        DeviceSettings settings = FullScreen(c.displayDepth, c.zDepth);
        settings.textureDepth = c.textureDepth;
        std::vector<std::string> lines = Create(settings);
        ASSERT_TRUE(created);
        // If fewer lines were printed than expected, resize pads with empty strings and the
        // comparison below still fails.
        lines.resize(c.lines.size());  // the targets' lines follow
        EXPECT_THAT(lines, ElementsAreArray(c.lines));
        EXPECT_EQ(manager->GetPresentParameters().backBufferFormat, c.backBuffer);
        EXPECT_EQ(manager->GetPresentParameters().autoDepthStencilFormat, c.depth);
        EXPECT_EQ(manager->GetPresentParameters().backBufferWidth, 1024u);
        EXPECT_EQ(manager->GetPresentParameters().backBufferHeight, 768u);
    }
}

// No adapter mode is 1152 x 864, so no line about a display mode being ok comes between the
// selection and the back buffer. The requested size is kept all the same; only the format comes
// from the desktop.
TEST_F(DxMgrTest, WithoutAModeOfTheSizeTheDesktopFormatServes)
{
    DeviceSettings settings = FullScreen(32, 32);
    settings.width = 1152;
    settings.height = 864;
    const std::vector<std::string> lines = Create(settings);
    ASSERT_TRUE(created);
    EXPECT_EQ(lines[0], "32bit display mode selected...");
    EXPECT_EQ(lines[1], "backbuffer format confirmed (same as display mode)");
    EXPECT_EQ(manager->GetPresentParameters().backBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(manager->GetPresentParameters().backBufferWidth, 1152u);
}

// An exact match moves creation to that adapter, with the reference device type (2) and software
// vertex processing (20). A longer name that merely contains the text stays on adapter 0 with the
// ordinary device, yet still sets the nvidia switch, which therefore follows a looser comparison.
TEST_F(DxMgrTest, OnlyAnAdapterNamedExactlySoSelectsTheReferenceDevice)
{
    struct Case {
        std::vector<std::string> names;
        const char* call;  // adapter, device type, flags
        bool nvidia;
    };
    const Case cases[] = {
        {{"Radeon", "NVIDIA NVPerfHUD"}, "CreateDevice 1 2 %lx 20 ", true},
        {{"NVIDIA NVPerfHUD (2)"}, "CreateDevice 0 1 %lx 50 ", true},
        {{"Radeon", "Other"}, "CreateDevice 0 1 %lx 50 ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.back());
        manager.reset();
        backend->Render() = RecordingRender{};
        // A copy and not a reference, since the list it comes from is cleared next. Every named
        // adapter then has the default modes and capabilities and differs in its description
        // alone.
        const RecordingRender::Adapter model = backend->Render().adapters[0];
        backend->Render().adapters.clear();
        for (const std::string& name : c.names) {
            backend->Render().adapters.push_back(model);
            backend->Render().adapters.back().description = name;
        }
        Create(Settings());
        ASSERT_TRUE(created);
        // The expected text is only the start of the call, so rfind is limited to position 0. The
        // trailing space in it keeps flags 20 from matching a longer number.
        EXPECT_EQ(CreateCall().rfind(Util::Format(c.call, static_cast<unsigned long>(window)), 0), 0u) << CreateCall();
        EXPECT_EQ(manager->GetSwitches().nvidia, c.nvidia ? 1 : 0);
    }
}

// Hardware vertex processing needs vertex shader 1.1 or later. The pure device flag is added to
// hardware processing only: with version 1.0 the flags are software alone, although the device
// offers a pure one.
TEST_F(DxMgrTest, BehaviourFlagsFollowTheVertexShaderAndThePureDevice)
{
    struct Case {
        std::uint32_t vertexShader;
        bool pure;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {VertexShaderVersion(1, 0), true, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {VertexShaderVersion(1, 1), true, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE},
        {VertexShaderVersion(2, 0), false, D3DCREATE_HARDWARE_VERTEXPROCESSING},
    };
    for (const Case& c : cases) {
        manager.reset();
        backend->Render() = RecordingRender{};
        // This reference is taken after the state was replaced; one taken before the assignment
        // could point into the old adapter list.
        DeviceCaps& caps = backend->Render().adapters[0].caps;
        caps.vertexShaderVersion = c.vertexShader;
        caps.devCaps = c.pure ? D3DDEVCAPS_PUREDEVICE : 0;
        Create(Settings());
        EXPECT_EQ(manager->GetBehaviorFlags(), c.flags);
    }
}

// The first box carries the device's error code in hexadecimal, the second the values the creation
// was tried with, among them the window handle.
TEST_F(DxMgrTest, AFailedCreationShowsTwoFatalBoxesAndPostsQuit)
{
    backend->Render().failDevice = true;
    Create(Settings());
    EXPECT_FALSE(created);
    EXPECT_EQ(manager->GetDevice(), nullptr);
    EXPECT_THAT(boxes, ElementsAre("Fatal Error: << error >> Can't Create Device ( 8876086a )",
                                   Util::Format("Fatal Error: 0 %lx 50", static_cast<unsigned long>(window))));
    Msg msg;
    // PM_REMOVE takes the quit message out of the queue, so that it does not wait there for a
    // later reader.
    ASSERT_TRUE(PeekMessage(msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);

    // The manager without a device does nothing and goes quietly.
    manager->Clear(0xFF000000u);
    // Clear and Present have to return early on the null device, and ResetDevice has to report
    // failure, since a caller may still reach them before the quit message is handled.
    manager->Present();
    EXPECT_FALSE(manager->ResetDevice());
}

// Here the render system itself cannot be made, so there is one box with the reason and no second
// one with creation values.
TEST_F(DxMgrTest, AMissingPlatformIsFatalToo)
{
    backend->Render().failSystem = true;
    Create(Settings());
    EXPECT_FALSE(created);
    EXPECT_THAT(boxes, ElementsAre("Fatal Error: OpenGL 3.3 is not available."));
    Msg msg;
    ASSERT_TRUE(PeekMessage(msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
}

// The first try is 1024 with high shadows and 512 without. If it fails, the second size is the
// largest power of two that fits the smaller side of the settings: 480 gives 256 and 768 gives
// 512. The size line is printed before the second try, so it also appears when that fails too. The
// nominal size stays that of the first try, so it must not be taken for the texture's real size.
TEST_F(DxMgrTest, TheShadowTargetFallsBackBySizeAndKeepsItsNominalSize)
{
    struct Case {
        std::uint8_t highShadow;
        std::vector<std::uint32_t> failing;
        std::uint32_t width, height;
        std::vector<std::string> lines;
        std::uint32_t nominal;
        const char* texture;  // the CreateTexture line that made it, or "" when none was made
    };
    const Case cases[] = {
        {1, {}, 640, 480, {"backbuffer render to surface created"}, 1024, "CreateTexture 1024 1024 1 1 22 0 = texture1"},
        {0, {}, 640, 480, {"backbuffer render to surface created"}, 512, "CreateTexture 512 512 1 1 22 0 = texture1"},
        {1, {1024}, 640, 480, {"backbuffer render to surface created", "size: 256 x 256"}, 1024,
         "CreateTexture 256 256 1 1 22 0 = texture1"},
        {1, {1024}, 1024, 768, {"backbuffer render to surface created", "size: 512 x 512"}, 1024,
         "CreateTexture 512 512 1 1 22 0 = texture1"},
        {0, {512}, 1024, 768, {"backbuffer render to surface created", "size: 512 x 512"}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back() + " " + std::to_string(c.width));
        manager.reset();
        backend->Render() = RecordingRender{};
        backend->Render().failTextureSizes.insert(c.failing.begin(), c.failing.end());
        // The shadow option is read from the game options and not from the device settings, so it
        // has to be set before Create.
        options->record.high_shadow = c.highShadow;
        DeviceSettings settings = Settings();
        settings.width = c.width;  // the smaller side of the settings, windowed or not
        settings.height = c.height;
        std::vector<std::string> lines = Create(settings);
        ASSERT_TRUE(created);
        // A windowed creation prints two lines about the depth buffer and three about textures
        // before it comes to the targets.
        lines.erase(lines.begin(), lines.begin() + 5);  // depth and texture probing
        lines.pop_back();                               // the glow target's line
        EXPECT_THAT(lines, ElementsAreArray(c.lines));
        CShadowTarget* shadow = manager->GetShadowTarget();
        if (c.texture[0] == '\0') {
            // Without any shadow texture there is no shadow target: shadows are left out.
            EXPECT_EQ(shadow, nullptr);
            continue;
        }
        ASSERT_NE(shadow, nullptr);
        EXPECT_EQ(shadow->GetNominalSize(), c.nominal);
        EXPECT_EQ(backend->Render().CallsStartingWith("CreateTexture").back().rfind("CreateTexture 256 256 1 1 22 0", 0), 0u)
            << "the glow target's come after";
        // The shadow texture is looked up by its whole line, since the glow target also makes
        // textures of 256 x 256. The ending texture1 tells the two apart when the shadow fell back
        // to that size.
        const std::vector<std::string> made = backend->Render().CallsStartingWith("CreateTexture");
        EXPECT_NE(std::find(made.begin(), made.end(), c.texture), made.end()) << c.texture;
    }
}

// The back buffer is R5G6B5, and the target is made in format 22, X8R8G8B8, instead. The log holds
// a single 512 texture, already in the replacement format.
TEST_F(DxMgrTest, ABackBufferFormatThatCannotBeATargetGivesAnX8R8G8B8ShadowTexture)
{
    const std::vector<std::string> lines = Create(FullScreen(16, 16));
    ASSERT_TRUE(created);
    EXPECT_EQ(manager->GetPresentParameters().backBufferFormat, D3DFMT_R5G6B5);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "D3DFMT_X8R8G8B8 render to surface created"), lines.end());
    EXPECT_THAT(backend->Render().CallsStartingWith("CreateTexture 512"),
                ElementsAre("CreateTexture 512 512 1 1 22 0 = texture1"));
}

// The glow target is 256 texels square, whatever the window's size. The offsets are whole texels
// in texture coordinates: 0, 1, 2 and 3 divided by 256, so the second is 0.00390625.
TEST_F(DxMgrTest, TheGlowTargetHasThreeTexturesAndADepthSurfaceOfItsOwn)
{
    Create(Settings());
    ASSERT_TRUE(created);
    CGlowTarget* glow = manager->GetGlowTarget();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->GetSize(), 256u);
    for (int i = 0; i < CGlowTarget::kTextureCount; ++i)
        EXPECT_NE(glow->GetTexture(i), nullptr);
    ASSERT_NE(glow->GetDepthSurface(), nullptr);
    EXPECT_EQ(glow->GetDepthSurface()->GetFormat(), D3DFMT_D16);
    EXPECT_THAT(glow->GetTexelOffsets(), ElementsAre(0.0f, 0.00390625f, 0.0078125f, 0.01171875f));
    EXPECT_THAT(backend->Render().CallsStartingWith("CreateDepthStencilSurface"),
                ElementsAre("CreateDepthStencilSurface 256 256 80 0 0 0 = surface1"));
}

// The reset reuses the parameters of the creation, and the console shows only the two targets
// being made again, with no new format probing. A reset also returns the device to its default
// states, so the manager has to write its initial ones again; render state 137 stands for them
// here.
TEST_F(DxMgrTest, AResetGivesBackTheTargetsFirstAndMakesThemAgain)
{
    Create(Settings());
    ASSERT_TRUE(created);
    backend->Render().calls.clear();
    TakeConsoleLines();
    // The recording device refuses a reset while anything made on it is alive.
    ASSERT_TRUE(manager->ResetDevice());
    EXPECT_THAT(backend->Render().CallsStartingWith("Reset"), ElementsAre("Reset 800 600 22 80 1"));
    EXPECT_THAT(TakeConsoleLines(), ElementsAre("backbuffer render to surface created", "RenderGlow created"));
    EXPECT_NE(manager->GetShadowTarget(), nullptr);
    EXPECT_THAT(backend->Render().CallsStartingWith("SetRenderState 137"), ElementsAre("SetRenderState 137 0"));

    backend->Render().failReset = true;
    EXPECT_FALSE(manager->ResetDevice());
}

// Present is where a lost device is noticed: its result marks the manager as lost and makes it
// tell the fonts, which must let go of their device resources before a reset. A successful Present
// tells them nothing.
TEST_F(DxMgrTest, TheFontsHearOfALostDeviceAndOfItsResetUpToTheFirstThatFails)
{
    Create(Settings());
    ASSERT_TRUE(created);
    RecordingRender& render = backend->Render();
    render.calls.clear();
    manager->Present();
    EXPECT_THAT(render.CallsStartingWith("Font OnLostDevice"), IsEmpty());

    render.presentResult = D3DERR_DEVICELOST;
    manager->Present();
    EXPECT_TRUE(manager->IsDeviceLost());
    // Every font once, in font order (the recording device names them in the order they were made).
    std::vector<std::string> names;
    // Cutting off the prefix with its space leaves the bare name, in the form that failFontReset
    // expects below.
    for (const std::string& call : render.CallsStartingWith("Font OnLostDevice"))
        names.push_back(call.substr(std::string("Font OnLostDevice ").size()));
    ASSERT_EQ(names.size(), static_cast<std::size_t>(CDxMgr::kFontCount));

    // A failed font stops the telling; the reset itself stands.
    render.failFontReset = names[2];
    ASSERT_TRUE(manager->ResetDevice());
    EXPECT_THAT(render.CallsStartingWith("Font OnResetDevice"),
                ElementsAre("Font OnResetDevice " + names[0], "Font OnResetDevice " + names[1],
                            "Font OnResetDevice " + names[2]));
    // With the failure lifted, the next reset starts again from the first font and reaches all of
    // them.
    render.calls.clear();
    render.failFontReset.clear();
    ASSERT_TRUE(manager->ResetDevice());
    EXPECT_EQ(render.CallsStartingWith("Font OnResetDevice").size(), static_cast<std::size_t>(CDxMgr::kFontCount));
}

// A blend mode is a kind and two factors. Setting a new one writes six states, and repeating it
// writes none.
TEST_F(DxMgrTest, TheBlendCacheSkipsRepeatsAndWireframeFreezesIt)
{
    Create(Settings());
    ASSERT_TRUE(created);
    // Returns the render states set since the last look and empties the whole log, so calls of
    // other kinds are lost with it.
    const auto states = [&] {
        std::vector<std::string> calls = backend->Render().CallsStartingWith("SetRenderState");
        backend->Render().calls.clear();
        return calls;
    };
    states();
    manager->SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    EXPECT_THAT(states(), ElementsAre("SetRenderState 27 1", "SetRenderState 15 1", "SetRenderState 25 5",
                                      "SetRenderState 24 1", "SetRenderState 19 5", "SetRenderState 20 6"));
    manager->SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    EXPECT_THAT(states(), IsEmpty());

    // Entering wireframe turns off blending (27) and the alpha test (15) and sets the fill mode
    // (8) to 2.
    manager->SetWireframe(1);
    EXPECT_THAT(states(), ElementsAre("SetRenderState 27 0", "SetRenderState 15 0", "SetRenderState 8 2"));
    // While wireframe is on, a blend request is dropped: it writes nothing and is not remembered
    // for later.
    manager->SetBlendMode(1, D3DBLEND_ONE, D3DBLEND_ONE);
    EXPECT_THAT(states(), IsEmpty());
    // Leaving wireframe restores the fill mode alone. Blending stays off until the next
    // SetBlendMode, so a caller that needs its earlier mode has to set it again.
    manager->SetWireframe(0);
    EXPECT_THAT(states(), ElementsAre("SetRenderState 8 3"));
    // The cache holds what wireframe set: kind 0 with alpha factors.
    manager->SetBlendMode(0, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    EXPECT_THAT(states(), IsEmpty());
}

// The manager's creation also registers the display-mode list as the global instance, and its
// destruction has to clear that pointer, or later users would follow it to a dead object. The
// resource count must reach zero as well, so nothing made on the device outlives it.
TEST_F(DxMgrTest, TheDeviceGoesWithTheManagerAfterEverythingMadeOnIt)
{
    Create(Settings());
    ASSERT_TRUE(created);
    ASSERT_NE(Framework::Renderer::IDisplayMode::ms_pInstance, nullptr);
    manager.reset();
    EXPECT_EQ(backend->Render().liveResources, 0);
    EXPECT_FALSE(backend->Render().deviceAlive);
    EXPECT_EQ(Framework::Renderer::IDisplayMode::ms_pInstance, nullptr);
}

} // namespace DxMgrTesting

namespace Framework::Renderer {

// GoogleTest finds this by argument-dependent lookup, so it must stand in the namespace of
// DisplayModeEntry. The cast makes the depth print as a number even if its type is
// character-sized.
void PrintTo(const DisplayModeEntry& mode, std::ostream* out)
{
    *out << mode.width << " x " << mode.height << " x " << static_cast<int>(mode.depth);
}

} // namespace Framework::Renderer

namespace DxMgrTesting {

// The display-mode list of adapter 0.
class DisplayModeTest : public PlatformTest {
protected:
    using Entry = Framework::Renderer::DisplayModeEntry;

    // Builds a recorder of its own with just the given modes. The list registers itself as the
    // global instance on construction, which is checked while it is alive. The entries are
    // returned by value because the list and the render system end with this call.
    std::vector<Entry> Modes(const std::vector<DisplayMode>& modes)
    {
        auto state = std::make_shared<RecordingRender>();
        state->adapters[0].modes = modes;
        std::unique_ptr<IRenderSystem> system = CreateRecordingRenderSystem(state, 1);
        Framework::Renderer::DisplayMode::DisplayModeImpl list(*system);
        EXPECT_EQ(Framework::Renderer::IDisplayMode::ms_pInstance, &list);
        return list.GetModes();
    }

    static DisplayMode Mode(std::uint32_t width, std::uint32_t height, D3DFORMAT format = D3DFMT_X8R8G8B8)
    {
        return DisplayMode{width, height, 60, format};
    }
};

// A mode needs at least 1024 x 768 in both directions: 1280 x 720 fails on its height and 1024 x
// 600 as well. The 16-bit modes come first and are taken from a single format, so the 1152 x 864
// mode in X1R5G5B5 is dropped as soon as one R5G6B5 mode exists.
TEST_F(DisplayModeTest, SmallAndRepeatedModesAreLeftOut)
{
    EXPECT_THAT(Modes({Mode(800, 600), Mode(1024, 768), Mode(1024, 768), Mode(1280, 720), Mode(1024, 600),
                       Mode(1280, 800), Mode(1024, 768, D3DFMT_R5G6B5), Mode(1152, 864, D3DFMT_X1R5G5B5)}),
                ElementsAre(Entry{1024, 768, 16}, Entry{1024, 768, 32}, Entry{1280, 800, 32}));
    // Without any R5G6B5 mode the 16-bit modes are those of X1R5G5B5.
    EXPECT_THAT(Modes({Mode(1152, 864, D3DFMT_X1R5G5B5), Mode(1280, 1024)}),
                ElementsAre(Entry{1152, 864, 16}, Entry{1280, 1024, 32}));
}

// Up to twelve modes are kept whatever their shape, 1280 x 1024 included.
TEST_F(DisplayModeTest, OfMoreThanTwelveModesOnlyStandardAndWideShapesStay)
{
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes = {
        {1024, 768}, {1152, 864}, {1920, 1200}, {1280, 768}, {1280, 800}, {1280, 960},
        {1280, 1024}, {1360, 768}, {1440, 900}, {1600, 900}, {1600, 1200}, {1680, 1050}};
    std::vector<DisplayMode> twelve;
    for (const auto& [w, h] : sizes)
        twelve.push_back(Mode(w, h));
    std::vector<Entry> kept = Modes(twelve);
    EXPECT_EQ(kept.size(), 12u);
    EXPECT_NE(std::find(kept.begin(), kept.end(), Entry{1280, 1024, 32}), kept.end());

    // The thirteenth mode starts the filter, which keeps 4:3, 16:10 and 16:9. That drops 1280 x
    // 768 (5:3), 1280 x 1024 (5:4) and 1360 x 768, whose ratio of about 1.771 is near 16:9 but not
    // equal to it. Ten remain, in the order the adapter gave them, not sorted by size.
    twelve.push_back(Mode(1920, 1080));
    kept = Modes(twelve);
    EXPECT_THAT(kept, ElementsAre(Entry{1024, 768, 32}, Entry{1152, 864, 32}, Entry{1920, 1200, 32}, Entry{1280, 800, 32},
                                  Entry{1280, 960, 32}, Entry{1440, 900, 32}, Entry{1600, 900, 32},
                                  Entry{1600, 1200, 32}, Entry{1680, 1050, 32}, Entry{1920, 1080, 32}));
}

} // namespace DxMgrTesting
