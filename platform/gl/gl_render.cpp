// The OpenGL render system: one adapter (the context's renderer), the display's modes as
// X8R8G8B8, the formats GL can store, and the device on the program's window.

#include "platform/gl/gl_render.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/gl/gl_objects.h"
#include "platform/render_defaults.h"

namespace Platform {

namespace {

// The core, ARB and EXT forms of anisotropic filtering share this value, so one query serves
// whichever of them the constructor finds.
constexpr GLenum kMaxAnisotropy = 0x84FF;  // GL_MAX_TEXTURE_MAX_ANISOTROPY

// The list is fixed and asks nothing of the context. R8G8B8 is not in it; ResolveRequest in
// image.cpp turns such files into X8R8G8B8 when no format is requested.
bool IsTextureFormat(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_DXT1:
    case D3DFMT_DXT3:
    case D3DFMT_DXT5: return true;
    default: return false;
    }
}

// Answers capability questions from values read once in the constructor, but asks SDL for the
// display and its modes on each call, so these follow the window when it moves. It shares
// ownership of the context, which it hands to each device it makes.
class GlSystem final : public IRenderSystem {
public:
    // The glGet calls need a current context, so CreateGlRenderSystem makes it current before it
    // constructs this object.
    GlSystem(std::shared_ptr<GlContext> context, WindowHandle handle) : m_context(std::move(context)), m_handle(handle)
    {
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        std::snprintf(m_identifier.description, sizeof(m_identifier.description), "%s",
                      renderer != nullptr ? renderer : "OpenGL");
        GLint largest = 0, units = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
        DeviceCaps& caps = m_caps;
        caps.devCaps = D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
        caps.rasterCaps = D3DPRASTERCAPS_MIPMAPLODBIAS;
        // Anisotropic filtering became core in GL 4.6; before that either extension provides it.
        // Without any of them the query would be a GL error, so the capability bit and
        // maxAnisotropy are left alone.
        if (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic") ||
            epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
            GLfloat anisotropy = 1.0f;
            glGetFloatv(kMaxAnisotropy, &anisotropy);
            caps.rasterCaps |= D3DPRASTERCAPS_ANISOTROPY;
            caps.maxAnisotropy = static_cast<std::uint32_t>(anisotropy);
        }
        caps.textureCaps = D3DPTEXTURECAPS_MIPMAP;
        caps.textureAddressCaps = D3DPTADDRESSCAPS_BORDER;
        caps.cursorCaps = D3DCURSORCAPS_COLOR;
        caps.primitiveMiscCaps = D3DPMISCCAPS_COLORWRITEENABLE;
        caps.maxTextureWidth = caps.maxTextureHeight = caps.maxTextureRepeat = static_cast<std::uint32_t>(largest);
        caps.textureOpCaps = 0x7F;  // disable, select 1 and 2, modulate 1x 2x 4x, add
        caps.maxTextureBlendStages = kTextureStageCount;
        // The lower limit wins, since a stage needs a texture unit to sample from and a unit
        // beyond the last stage has no use.
        caps.maxSimultaneousTextures = std::min<std::uint32_t>(kTextureStageCount, static_cast<std::uint32_t>(units));
        caps.maxPrimitiveCount = caps.maxVertexIndex = 0xFFFFFF;
        caps.maxStreams = 16;
        caps.vertexShaderVersion = VertexShaderVersion(3, 0);
        caps.pixelShaderVersion = PixelShaderVersion(3, 0);
    }

    std::uint32_t GetAdapterCount() override { return 1; }

    HRESULT GetAdapterIdentifier(std::uint32_t adapter, AdapterIdentifier& identifier) override
    {
        if (adapter != 0)
            return D3DERR_INVALIDCALL;
        identifier = m_identifier;
        return D3D_OK;
    }

    HRESULT GetAdapterDisplayMode(std::uint32_t adapter, DisplayMode& mode) override
    {
        if (adapter != 0)
            return D3DERR_INVALIDCALL;
        mode = DesktopMode();
        return D3D_OK;
    }

    std::uint32_t GetAdapterModeCount(std::uint32_t adapter, D3DFORMAT format) override
    {
        // Another display format has no modes here, matching EnumAdapterModes, which refuses it.
        return adapter == 0 && format == D3DFMT_X8R8G8B8 ? static_cast<std::uint32_t>(Modes().size()) : 0;
    }

    HRESULT EnumAdapterModes(std::uint32_t adapter, D3DFORMAT format, std::uint32_t index, DisplayMode& mode) override
    {
        if (adapter != 0 || format != D3DFMT_X8R8G8B8)
            return D3DERR_INVALIDCALL;
        // The list is built anew on each call, so the index is checked against this list and not
        // an earlier count; a display change in between may have shortened it.
        const std::vector<DisplayMode> modes = Modes();
        if (index >= modes.size())
            return D3DERR_INVALIDCALL;
        mode = modes[index];
        return D3D_OK;
    }

    HRESULT CheckDeviceType(std::uint32_t adapter, std::uint32_t, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                            bool) override
    {
        return adapter == 0 && displayFormat == D3DFMT_X8R8G8B8 && IsColorTargetFormat(backBufferFormat)
                   ? D3D_OK
                   : D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDeviceFormat(std::uint32_t adapter, std::uint32_t, D3DFORMAT, std::uint32_t usage,
                              std::uint32_t resourceType, D3DFORMAT format) override
    {
        if (adapter != 0)
            return D3DERR_INVALIDCALL;
        // Usage outranks the resource type: a render-target texture is judged as a colour target,
        // and depth-stencil use decides when both bits are set.
        if (usage & D3DUSAGE_DEPTHSTENCIL)
            return GlDepthFormat(format) != 0 ? D3D_OK : D3DERR_NOTAVAILABLE;
        if (usage & D3DUSAGE_RENDERTARGET)
            return IsColorTargetFormat(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
        if (resourceType == D3DRTYPE_TEXTURE || resourceType == D3DRTYPE_SURFACE)
            return IsTextureFormat(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
        return D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDepthStencilMatch(std::uint32_t adapter, std::uint32_t, D3DFORMAT, D3DFORMAT renderTargetFormat,
                                   D3DFORMAT depthFormat) override
    {
        return adapter == 0 && IsColorTargetFormat(renderTargetFormat) && GlDepthFormat(depthFormat) != 0
                   ? D3D_OK
                   : D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDeviceMultiSampleType(std::uint32_t adapter, std::uint32_t, D3DFORMAT, bool,
                                       std::uint32_t multiSample, std::uint32_t* quality) override
    {
        // Written before the verdict, so the caller gets 1 even for a sample type that is refused.
        if (quality != nullptr)
            *quality = 1;
        return adapter == 0 && multiSample == D3DMULTISAMPLE_NONE ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT GetDeviceCaps(std::uint32_t adapter, std::uint32_t deviceType, DeviceCaps& caps) override
    {
        if (adapter != 0)
            return D3DERR_INVALIDCALL;
        caps = m_caps;
        caps.deviceType = deviceType;
        return D3D_OK;
    }

    HRESULT CreateDevice(std::uint32_t adapter, std::uint32_t, WindowHandle window, std::uint32_t,
                         PresentParameters& parameters, std::unique_ptr<IRenderDevice>& device) override
    {
        // Devices are made only for the window handle this system was given, and not once the
        // window is closed, since the context is tied to that window.
        if (adapter != 0 || window != m_handle || m_context->IsClosed())
            return D3DERR_INVALIDCALL;
        if (parameters.enableAutoDepthStencil && GlDepthFormat(parameters.autoDepthStencilFormat) == 0)
            return D3DERR_NOTAVAILABLE;
        // Held in a local first, so the caller's pointer keeps its old value when creation fails.
        std::unique_ptr<IRenderDevice> made = CreateGlDevice(m_context, parameters);
        if (made == nullptr)
            return D3DERR_NOTAVAILABLE;
        device = std::move(made);
        return D3D_OK;
    }

private:
    DisplayMode DesktopMode() const
    {
        SDL_DisplayMode desktop{};
        // SDL returns 0 on success. A failed query or an empty size falls back to 1024 x 768, so
        // callers still get a mode with a real size.
        if (SDL_GetDesktopDisplayMode(Display(), &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0) {
            desktop.w = 1024;
            desktop.h = 768;
        }
        // A negative refresh rate becomes 0; cast as it is, -1 would turn into 4294967295.
        return DisplayMode{static_cast<std::uint32_t>(desktop.w), static_cast<std::uint32_t>(desktop.h),
                           static_cast<std::uint32_t>(std::max(desktop.refresh_rate, 0)), D3DFMT_X8R8G8B8};
    }

    // The display's full-screen modes, or the desktop's mode when it lists none.
    std::vector<DisplayMode> Modes() const
    {
        std::vector<DisplayMode> modes;
        const int display = Display();
        // Negative on an SDL error, in which case the loop does not run and the list falls back to
        // the desktop's mode.
        const int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode{};
            if (SDL_GetDisplayMode(display, i, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
                continue;
            modes.push_back(DisplayMode{static_cast<std::uint32_t>(mode.w), static_cast<std::uint32_t>(mode.h),
                                        static_cast<std::uint32_t>(std::max(mode.refresh_rate, 0)), D3DFMT_X8R8G8B8});
        }
        if (modes.empty())
            modes.push_back(DesktopMode());
        return modes;
    }

    // SDL gives a negative index on failure; the first display is used then.
    int Display() const { return std::max(SDL_GetWindowDisplayIndex(m_context->Window()), 0); }

    std::shared_ptr<GlContext> m_context;
    WindowHandle m_handle;
    AdapterIdentifier m_identifier;
    DeviceCaps m_caps;
};

} // namespace

std::unique_ptr<IRenderSystem> CreateGlRenderSystem(std::shared_ptr<SdlWindow> window, WindowHandle handle)
{
    // The null test comes first because the other two use the window. SDL needs the OpenGL flag on
    // a window to make a context for it.
    if (window == nullptr || window->IsClosed() || (SDL_GetWindowFlags(window->Get()) & SDL_WINDOW_OPENGL) == 0)
        return nullptr;
    SDL_GLContext context = SDL_GL_CreateContext(window->Get());
    if (context == nullptr) {
        std::fprintf(stderr, "OpenGL context: %s\n", SDL_GetError());
        return nullptr;
    }
    // The window pointer is moved from here, so the code below reaches the window through shared.
    auto shared = std::make_shared<GlContext>(std::move(window), context);
    // epoxy reads the version from the current context, so the order of these two tests matters.
    // It counts 10 per major version plus the minor one, so 33 is GL 3.3.
    if (SDL_GL_MakeCurrent(shared->Window(), context) != 0 || epoxy_gl_version() < 33)
        return nullptr;
    shared->s3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    return std::make_unique<GlSystem>(std::move(shared), handle);
}

} // namespace Platform
