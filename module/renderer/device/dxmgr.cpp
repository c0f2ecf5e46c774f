// The device manager's creation, format probing, presenting, clearing and recovery.

#include "module/renderer/device/dxmgr.h"

#include <algorithm>
#include <cstring>

#include "framework/common/singleton.h"
#include "module/renderer/device/displaymode.h"
#include "module/renderer/device/glowtarget.h"
#include "module/renderer/device/shadowtarget.h"
#include "module/renderer/kernelservices.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/system/util/util.h"
#include "platform/debug.h"

namespace {

namespace Kernel = Framework::Renderer::Kernel;

// The adapter that asks for the reference device.
constexpr const char* kReferenceAdapter = "NVIDIA NVPerfHUD";
constexpr std::uint32_t kGlowSize = 256;

// A candidate format with the line printed once the adapter has accepted it.
struct NamedFormat {
    Platform::D3DFORMAT format;
    const char* line;
};

} // namespace

CDxMgr::CDxMgr() { std::fill(std::begin(m_dwDefaultColorOp), std::end(m_dwDefaultColorOp), Platform::D3DTOP_MODULATE); }

// Releases in the reverse of the dependencies: bindings first, then what was made from the device,
// then the device and last the render system that made it. The display mode list can go after the
// system, because it used the system just in its constructor.
CDxMgr::~CDxMgr()
{
    if (m_pDevice != nullptr) {
        m_pDevice->SetStreamSource(0, nullptr, 0, 0);
        m_pDevice->SetIndices(nullptr);
    }
    ClearCursors();
    for (FontEntry& entry : m_Fonts)
        entry.font.reset();
    m_pShadowTarget.reset();
    m_pGlowTarget.reset();
    m_pDevice.reset();
    m_pSystem.reset();
    Framework::Common::DestroyIfPresent<Framework::Renderer::IDisplayMode>();
}

// Settles the present parameters, picks adapter, device type and vertex processing, creates the
// device and then loads what depends on it. On failure it shows a message, posts the quit message
// and returns false, so the caller must not go on to draw.
bool CDxMgr::CreateDevice(const DeviceSettings& settings)
{
    using namespace Platform;
    m_pSystem = CreateRenderSystem();
    if (m_pSystem == nullptr) {
        MessageBox("OpenGL 3.3 is not available.", "Fatal Error");
        PostQuitMessage(0);
        return false;
    }
    // Needs the render system just made, from which the modes are listed. A list that already
    // exists is kept.
    Framework::Common::CreateIfAbsent<Framework::Renderer::IDisplayMode,
                                      Framework::Renderer::DisplayMode::DisplayModeImpl>(*m_pSystem);
    // The settings must be stored before the next call and the format choices below, which read
    // the window, adapter, size and depths from m_Settings and not from the argument.
    m_Settings = settings;
    ReadWindowRects();

    const Framework::DriverKernel::Table::OptionRecord option = Kernel::Options();
    m_Switches.envWater = option.water;
    m_Switches.gamma = option.gamma;
    m_Switches.shadow = option.shadow;
    m_Switches.specularMap = option.specular;
    m_Switches.bloom = option.bloom;

    // A reference to the member, not a local copy: ResetDevice later passes the same parameters to
    // the device again.
    PresentParameters& parameters = m_PresentParameters;
    parameters = PresentParameters{};
    parameters.windowed = settings.windowed != 0;
    parameters.backBufferCount = settings.backBufferCount;
    parameters.swapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.enableAutoDepthStencil = true;
    // A windowed device presents without waiting for the vertical retrace. In full screen, refresh
    // rate 0 leaves the rate to the adapter's default.
    if (parameters.windowed)
        parameters.presentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    else
        parameters.fullScreenRefreshRateInHz = 0;
    // The back buffer format comes first, because both the depth format and the multisample check
    // are judged against it.
    const D3DFORMAT backBuffer = ChooseBackBufferFormat();
    const D3DFORMAT depth = ChooseDepthFormat(backBuffer);
    // An unsupported multisample type falls back to none instead of making the device creation
    // fail.
    parameters.multiSampleType =
        Succeeded(m_pSystem->CheckDeviceMultiSampleType(m_Settings.adapter, m_DeviceType, backBuffer,
                                                        parameters.windowed, settings.multiSample, nullptr))
            ? settings.multiSample
            : D3DMULTISAMPLE_NONE;
    parameters.backBufferFormat = backBuffer;
    if (parameters.windowed) {
        // A windowed back buffer takes the size of the client area, not the width and height of
        // the settings. The lower limit of 0 keeps an inverted rectangle from turning into a huge
        // unsigned size: a difference of -1 would become 4294967295.
        parameters.backBufferWidth = static_cast<std::uint32_t>(std::max(m_rcClient.right - m_rcClient.left, 0));
        parameters.backBufferHeight = static_cast<std::uint32_t>(std::max(m_rcClient.bottom - m_rcClient.top, 0));
        // In a window the desktop decides the colour depth, so the stored setting is corrected to
        // match. A format not named here leaves it as it was.
        if (backBuffer == D3DFMT_X8R8G8B8)
            m_Settings.displayDepth = 32;
        else if (backBuffer == D3DFMT_R5G6B5 || backBuffer == D3DFMT_X1R5G5B5 || backBuffer == D3DFMT_X4R4G4B4)
            m_Settings.displayDepth = 16;
    } else {
        parameters.backBufferWidth = settings.width;
        parameters.backBufferHeight = settings.height;
    }
    parameters.autoDepthStencilFormat = depth;
    // With this flag the depth contents are undefined after a present, so each frame has to clear
    // the depth buffer before relying on it; Clear includes it whatever the settings say.
    parameters.flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    parameters.deviceWindow = settings.window;

    DeviceCaps caps;
    m_pSystem->GetDeviceCaps(m_Settings.adapter, m_DeviceType, caps);
    // Without vertex shader 1.1 in hardware, vertices are processed in software. A pure device is
    // preferred when offered; under Direct3D 9 rules such a device does not answer most queries
    // for its current state.
    if (caps.vertexShaderVersion < VertexShaderVersion(1, 1))
        m_dwBehaviorFlags = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    else if (caps.devCaps & D3DDEVCAPS_PUREDEVICE)
        m_dwBehaviorFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
    else
        m_dwBehaviorFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING;

    // Runs after the choice of behaviour flags because a match overrides them, along with the
    // adapter and the device type. The description has to match in full, and the first matching
    // adapter ends the search.
    const std::uint32_t adapters = m_pSystem->GetAdapterCount();
    for (std::uint32_t adapter = 0; adapter < adapters; ++adapter) {
        AdapterIdentifier identifier;
        if (Succeeded(m_pSystem->GetAdapterIdentifier(adapter, identifier)) &&
            std::strcmp(identifier.description, kReferenceAdapter) == 0) {
            m_Settings.adapter = adapter;
            m_DeviceType = D3DDEVTYPE_REF;
            m_dwBehaviorFlags = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
            break;
        }
    }

    const HRESULT result = m_pSystem->CreateDevice(m_Settings.adapter, m_DeviceType, settings.window,
                                                   m_dwBehaviorFlags, parameters, m_pDevice);
    if (!Succeeded(result)) {
        MessageBox(Util::Format("<< error >> Can't Create Device ( %x )", static_cast<unsigned>(result)).c_str(),
                   "Fatal Error");
        MessageBox(Util::Format("%u %lx %x", m_Settings.adapter, static_cast<unsigned long>(settings.window),
                                m_dwBehaviorFlags)
                       .c_str(),
                   "Fatal Error");
        PostQuitMessage(0);
        return false;
    }

    // The order matters: CheckTextureFormats picks its 16-bit candidates by the r5g6b5Textures
    // capability that ReadCapabilities fills in.
    ReadCapabilities();
    CheckTextureFormats();
    AdapterIdentifier identifier;
    // Here a part of the description is enough, unlike the full comparison in the adapter search
    // above.
    if (Succeeded(m_pSystem->GetAdapterIdentifier(m_Settings.adapter, identifier)) &&
        std::strstr(identifier.description, "NVIDIA") != nullptr)
        m_Switches.nvidia = 1;
    SetInitialRenderStates();
    CreateTargets();
    for (std::uint32_t sampler = 0; sampler < 3; ++sampler) {
        m_pDevice->SetSamplerState(sampler, D3DSAMP_BORDERCOLOR, 0xFFFFFFFFu);
        m_pDevice->SetSamplerState(sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        m_pDevice->SetSamplerState(sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    }
    LoadFonts();
    LoadCursors();
    ApplyGamma(parameters.windowed, m_Switches.gamma);
    return true;
}

// A window shares the desktop's format. In full screen the format is the one that has a mode of
// exactly the configured size at the configured depth, and the desktop's format is the fallback.
Platform::D3DFORMAT CDxMgr::ChooseBackBufferFormat()
{
    using namespace Platform;
    IRenderSystem& system = *m_pSystem;
    const std::uint32_t adapter = m_Settings.adapter;
    DisplayMode desktop;
    system.GetAdapterDisplayMode(adapter, desktop);
    if (m_Settings.windowed) {
        system.CheckDeviceType(adapter, m_DeviceType, desktop.format, desktop.format, true);
        return desktop.format;
    }
    // Looks for a mode of the format with exactly the configured width and height; the refresh
    // rate plays no part. A format without modes has a count of 0 and gives false.
    const auto hasMode = [&](D3DFORMAT format) {
        const std::uint32_t count = system.GetAdapterModeCount(adapter, format);
        for (std::uint32_t i = 0; i < count; ++i) {
            DisplayMode mode;
            if (Succeeded(system.EnumAdapterModes(adapter, format, i, mode)) && mode.format == format &&
                mode.width == m_Settings.width && mode.height == m_Settings.height)
                return true;
        }
        return false;
    };
    D3DFORMAT format = D3DFMT_UNKNOWN;
    // Any depth other than 16 is treated as 32.
    if (m_Settings.displayDepth == 16) {
        Kernel::Print("16bit display mode selected...");
        if (hasMode(D3DFMT_R5G6B5)) {
            Kernel::Print("R5G6B5 display mode ok");
            format = D3DFMT_R5G6B5;
        } else {
            Kernel::Print("R5G6B5 display mode failed");
            // The 555 layout is tried just when 565 has no fitting mode, the same preference as in
            // the display mode list.
            if (hasMode(D3DFMT_X1R5G5B5)) {
                Kernel::Print("X1R5G5B5 display mode ok");
                format = D3DFMT_X1R5G5B5;
            }
        }
    } else {
        Kernel::Print("32bit display mode selected...");
        if (hasMode(D3DFMT_X8R8G8B8)) {
            Kernel::Print("X8R8G8B8 display mode ok");
            format = D3DFMT_X8R8G8B8;
        }
    }
    // Without a mode of that size and depth the desktop's format serves.
    if (format == D3DFMT_UNKNOWN)
        format = desktop.format;
    // This check affects the log alone; the format is returned either way.
    if (Succeeded(system.CheckDeviceType(adapter, m_DeviceType, format, format, false)))
        Kernel::Print("backbuffer format confirmed (same as display mode)");
    return format;
}

// Walks a table in order of preference and returns the first format the adapter accepts together
// with the back buffer. In full screen with zBufferDepth 32, an adapter that refuses D32 but takes
// D24S8 gets D24S8, and the two remaining entries are not asked about.
Platform::D3DFORMAT CDxMgr::ChooseDepthFormat(Platform::D3DFORMAT backBufferFormat)
{
    using namespace Platform;
    static constexpr NamedFormat kSixteen[] = {{D3DFMT_D16, "D3DFMT_D16 format ok"},
                                               {D3DFMT_D15S1, "D3DFMT_D15S1 format ok"}};
    static constexpr NamedFormat kThirtyTwo[] = {{D3DFMT_D32, "D3DFMT_D32 format ok"},
                                                 {D3DFMT_D24S8, "D3DFMT_D24S8 format ok"},
                                                 {D3DFMT_D24X8, "D3DFMT_D24X8 format ok"},
                                                 {D3DFMT_D24X4S4, "D3DFMT_D24X4S4 format ok"}};
    const NamedFormat* begin = kSixteen;
    const NamedFormat* end = std::end(kSixteen);
    // A windowed device uses the 16-bit table whatever zBufferDepth says. In full screen, any
    // value other than 16 selects the 32-bit table.
    if (m_Settings.windowed) {
        Kernel::Print("16bit zstencil buffer forced when windowed mode");
    } else if (m_Settings.zBufferDepth == 16) {
        Kernel::Print("16bit zstencil buffer selected");
    } else {
        Kernel::Print("32bit zstencil buffer selected");
        begin = kThirtyTwo;
        end = std::end(kThirtyTwo);
    }
    for (const NamedFormat* candidate = begin; candidate != end; ++candidate) {
        if (Succeeded(m_pSystem->CheckDepthStencilMatch(m_Settings.adapter, m_DeviceType, backBufferFormat,
                                                        backBufferFormat, candidate->format))) {
            Kernel::Print(candidate->line);
            return candidate->format;
        }
    }
    // None accepted: the first candidate is tried; a failed creation says so.
    return begin->format;
}

// Reads the capabilities again for the adapter and device type the device was really created with,
// as the adapter search may have changed both since CreateDevice first asked. Single bits become
// flags; limits are copied unchanged.
void CDxMgr::ReadCapabilities()
{
    using namespace Platform;
    DeviceCaps caps;
    m_pSystem->GetDeviceCaps(m_Settings.adapter, m_DeviceType, caps);
    DeviceCapabilities& out = m_Caps;
    out.hardwareRasterization = (caps.devCaps & D3DDEVCAPS_HWRASTERIZATION) != 0;
    out.hardwareTransformAndLight = (caps.devCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
    out.pureDevice = (caps.devCaps & D3DDEVCAPS_PUREDEVICE) != 0;
    out.mipMapLodBias = (caps.rasterCaps & D3DPRASTERCAPS_MIPMAPLODBIAS) != 0;
    out.anisotropy = (caps.rasterCaps & D3DPRASTERCAPS_ANISOTROPY) != 0;
    out.mipMapping = (caps.textureCaps & D3DPTEXTURECAPS_MIPMAP) != 0;
    out.borderAddressing = (caps.textureAddressCaps & D3DPTADDRESSCAPS_BORDER) != 0;
    out.colorCursor = (caps.cursorCaps & D3DCURSORCAPS_COLOR) != 0;
    out.colorWriteEnable = (caps.primitiveMiscCaps & D3DPMISCCAPS_COLORWRITEENABLE) != 0;
    out.vertexShaderVersion = caps.vertexShaderVersion;
    out.pixelShaderVersion = caps.pixelShaderVersion;
    // The version words order by major and then minor number, so a 2.0 device also passes the 1.1
    // tests.
    out.vertexShader11 = caps.vertexShaderVersion >= VertexShaderVersion(1, 1);
    out.pixelShader11 = caps.pixelShaderVersion >= PixelShaderVersion(1, 1);
    out.pixelShader20 = caps.pixelShaderVersion >= PixelShaderVersion(2, 0);
    // Asks about plain textures, with usage 0, against the back buffer format in use, so the
    // present parameters must be settled by now.
    out.r5g6b5Textures = Succeeded(m_pSystem->CheckDeviceFormat(m_Settings.adapter, m_DeviceType,
                                                                m_PresentParameters.backBufferFormat, 0,
                                                                D3DRTYPE_TEXTURE, D3DFMT_R5G6B5));
    out.maxTextureBlendStages = caps.maxTextureBlendStages;
    out.maxSimultaneousTextures = caps.maxSimultaneousTextures;
    out.maxTextureWidth = caps.maxTextureWidth;
    out.maxTextureHeight = caps.maxTextureHeight;
    out.maxTextureRepeat = caps.maxTextureRepeat;
    out.maxAnisotropy = caps.maxAnisotropy;
    out.maxPrimitiveCount = caps.maxPrimitiveCount;
    out.maxVertexIndex = caps.maxVertexIndex;
    out.maxStreams = caps.maxStreams;
    out.textureOpCaps = caps.textureOpCaps;
}

// Logs which texture formats of the configured depth the adapter accepts, in table order, and
// stops at the first refusal. It stores no result, so it changes nothing for later texture
// creation.
void CDxMgr::CheckTextureFormats()
{
    using namespace Platform;
    static constexpr NamedFormat kSixteenWith565[] = {{D3DFMT_A4R4G4B4, "A4R4G4B4 ok"},
                                                      {D3DFMT_A1R5G5B5, "A1R5B5G5 ok"},
                                                      {D3DFMT_R5G6B5, "A5B6G5 ok"}};
    static constexpr NamedFormat kSixteenWith555[] = {{D3DFMT_A4R4G4B4, "A4R4G4B4 ok"},
                                                      {D3DFMT_A1R5G5B5, "A1R5B5G5 ok"},
                                                      {D3DFMT_X1R5G5B5, "X1A5B5G5 ok"}};
    static constexpr NamedFormat kThirtyTwo[] = {{D3DFMT_A8R8G8B8, "A8R8G8B8 ok"}, {D3DFMT_X8R8G8B8, "X8R8G8B8 ok"}};
    const NamedFormat* begin = kThirtyTwo;
    const NamedFormat* end = std::end(kThirtyTwo);
    if (m_Settings.textureDepth == 16) {
        Kernel::Print("16bit texture mode selected");
        // Both 16-bit tables hold three entries, which the end computed below relies on; an entry
        // added to one needs the other and that count changed too.
        begin = m_Caps.r5g6b5Textures ? kSixteenWith565 : kSixteenWith555;
        end = begin + 3;
    } else {
        Kernel::Print("32bit texture mode selected");
    }
    for (const NamedFormat* candidate = begin; candidate != end; ++candidate) {
        if (!Succeeded(m_pSystem->CheckDeviceFormat(m_Settings.adapter, m_DeviceType,
                                                    m_PresentParameters.backBufferFormat, 0, D3DRTYPE_TEXTURE,
                                                    candidate->format)))
            return;
        Kernel::Print(candidate->line);
    }
}

// Called for a new device and again after each successful reset, because ResetDevice drops both
// targets. If the shadow target cannot be created its pointer stays null, so users of it have to
// test for that.
void CDxMgr::CreateTargets()
{
    // The high_shadow option is read at each call, so a changed option takes effect at the next
    // reset. The smaller side of the configured size goes along to Create.
    const std::uint32_t nominal = Kernel::Options().high_shadow != 0 ? 1024 : 512;
    m_pShadowTarget = std::make_unique<CShadowTarget>(nominal);
    if (!m_pShadowTarget->Create(*m_pSystem, *m_pDevice, m_Settings.adapter, m_PresentParameters.backBufferFormat,
                                 m_DeviceType, std::min(m_Settings.width, m_Settings.height)))
        m_pShadowTarget.reset();
    m_pGlowTarget = std::make_unique<CGlowTarget>();
    m_pGlowTarget->Create(*m_pDevice, kGlowSize, m_PresentParameters.backBufferFormat,
                          m_PresentParameters.autoDepthStencilFormat);
}

// A lost device is the one result acted on. It is noted in m_bDeviceLost and the fonts let go of
// their device resources, which Direct3D requires before a reset; the reset itself is left to
// ResetDevice.
void CDxMgr::Present()
{
    if (m_pDevice == nullptr || m_pDevice->Present() != Platform::D3DERR_DEVICELOST)
        return;
    m_bDeviceLost = true;
    for (FontEntry& entry : m_Fonts) {
        if (entry.font != nullptr)
            entry.font->OnLostDevice();
    }
}

// Releases what must not outlive the old device state, resets with the stored parameters, then
// rebuilds. If the reset fails the targets are already gone, but a further call can simply try
// again, as releasing empty pointers does nothing.
bool CDxMgr::ResetDevice()
{
    if (m_pDevice == nullptr)
        return false;
    // Under Direct3D rules a reset fails while resources in the default pool, such as render
    // targets, are still alive. Bindings go first, since a bound resource is kept alive by the
    // device.
    UnbindAll();
    m_pGlowTarget.reset();
    m_pShadowTarget.reset();
    if (!Platform::Succeeded(m_pDevice->Reset(m_PresentParameters)))
        return false;
    for (FontEntry& entry : m_Fonts) {
        if (entry.font != nullptr && !Platform::Succeeded(entry.font->OnResetDevice()))
            break;
    }
    // A reset returns the device's states to their defaults, so values remembered from before no
    // longer hold. The caches are therefore cleared before the initial states are set again.
    ResetCaches();
    SetInitialRenderStates();
    CreateTargets();
    LoadCursors();
    return true;
}

void CDxMgr::Clear(std::uint32_t color)
{
    if (m_pDevice == nullptr)
        return;
    const CRenderCore* core = CRenderCore::ms_pInstance;
    // With fog ending this near, distant geometry is wholly fog coloured, so the background takes
    // the same colour to avoid a visible edge. An end of 80 replaces the caller's colour; an end
    // of 100 keeps it.
    if (core != nullptr && core->GetFog().end < 100.0f)
        color = CRenderCore::OpaqueColor(core->GetFog().color);
    // The depth buffer is cleared in both cases, to 1.0, the farthest value. With clearColorTarget
    // 0 the old picture stays and the colour has no effect.
    const std::uint32_t flags = m_Settings.clearColorTarget != 0 ? Platform::D3DCLEAR_TARGET | Platform::D3DCLEAR_ZBUFFER
                                                                 : Platform::D3DCLEAR_ZBUFFER;
    m_pDevice->Clear(flags, color, 1.0f, 0);
    // The glow target is told of the clear just when glow can be used: pixel shader 1.1, the
    // switch on and the target present.
    if (m_Caps.pixelShader11 && m_Switches.glow != 0 && m_pGlowTarget != nullptr)
        m_pGlowTarget->SetClearFlag();
}

// Takes the window from m_Settings, so the settings must be stored first. The window rectangle
// includes the frame and is in screen coordinates; the client rectangle starts at 0, 0 and gives
// the windowed back buffer size.
void CDxMgr::ReadWindowRects()
{
    Platform::GetWindowRect(m_Settings.window, m_rcWindow);
    Platform::GetClientRect(m_Settings.window, m_rcClient);
}
