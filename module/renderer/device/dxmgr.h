#pragma once
// The device manager: owns the render system and the device, chooses adapter, formats and
// presentation parameters, creates the device and keeps it alive through lost-device resets, and
// keeps the render switches, the capabilities the renderers ask for, the state caches and the
// device-bound objects (shadow and glow targets).

#include <cstdint>
#include <memory>
#include <string>

#include "module/driverkernel/idriverkernel.h"
#include "platform/render.h"
#include "platform/window.h"

class CShadowTarget;
class CGlowTarget;

// What the renderer front reads from the options and properties for the device.
struct DeviceSettings {
    std::uint32_t zBufferDepth = 0;       // 16: the 16-bit depth formats; else the 32-bit ones
    std::uint32_t textureDepth = 0;       // 16: the 16-bit texture formats; else the 32-bit ones
    std::uint32_t height = 0;             // the full-screen display mode
    std::uint32_t width = 0;
    std::uint32_t displayDepth = 0;       // 16 or 32
    std::uint8_t windowed = 0;
    std::uint8_t anisotropy = 0;          // anisotropic filtering wanted
    std::uint32_t adapter = 0;
    Platform::WindowHandle window = 0;    // the main window
    std::uint32_t multiSample = 0;
    std::uint32_t backBufferCount = 0;
    std::uint8_t clearColorTarget = 0;    // 0: only depth is cleared
    std::uint8_t trilinear = 0;           // trilinear mip filter
};

// The switches of the console commands and the options, read by the render core and renderers.
struct RenderSwitches {
    std::uint8_t skyBox = 0;
    std::uint8_t glow = 0;
    std::uint8_t envWater = 0;      // environment-mapped water
    float mipBias = -0.5f;          // mip-map level-of-detail bias
    float gamma = 1.0f;
    std::uint8_t shadow = 0;
    std::uint8_t objects = 1;
    std::uint8_t mapGeometry = 1;
    std::uint8_t ui = 1;
    std::uint8_t specularMap = 0;
    std::uint8_t fog = 1;
    std::uint8_t boxes = 0;
    std::uint8_t bloom = 0;
    std::uint8_t lensFlare = 0;
    std::uint8_t nvidia = 0;        // the adapter's description names NVIDIA
};

// What the device can do, as the renderers ask it.
struct DeviceCapabilities {
    bool hardwareRasterization = false;
    bool hardwareTransformAndLight = false;
    bool pureDevice = false;
    bool mipMapLodBias = false;
    bool anisotropy = false;
    bool mipMapping = false;
    bool borderAddressing = false;
    bool colorCursor = false;
    bool colorWriteEnable = false;
    std::uint32_t vertexShaderVersion = 0;
    std::uint32_t pixelShaderVersion = 0;
    bool vertexShader11 = false;  // vertex shader 1.1 or later
    bool pixelShader11 = false;
    bool pixelShader20 = false;
    bool r5g6b5Textures = false;  // R5G6B5 textures on the back-buffer format
    std::uint32_t maxTextureBlendStages = 0;
    std::uint32_t maxSimultaneousTextures = 0;
    std::uint32_t maxTextureWidth = 0;
    std::uint32_t maxTextureHeight = 0;
    std::uint32_t maxTextureRepeat = 0;
    std::uint32_t maxAnisotropy = 0;
    std::uint32_t maxPrimitiveCount = 0;
    std::uint32_t maxVertexIndex = 0;
    std::uint32_t maxStreams = 0;
    std::uint32_t textureOpCaps = 0;
};

class CDxMgr final : public ITextMeasurer {
public:
    static constexpr int kStageCount = 4;

    // Nothing made yet.
    CDxMgr();
    // Deletes the shadow and glow targets, the device and the render system, and the display-mode
    // list.
    ~CDxMgr() override;
    CDxMgr(const CDxMgr&) = delete;
    CDxMgr& operator=(const CDxMgr&) = delete;

    // Makes the render system, the display-mode list and the device with the probed formats, then
    // the device-bound objects, and begins the gamma. A missing platform or a failed creation is
    // shown in "Fatal Error" boxes and posts the quit message; false then.
    bool CreateDevice(const DeviceSettings& settings);
    // Presents the frame; a lost device sets the lost flag.
    void Present();
    // Resets the lost device and makes the device-bound objects again; false when the reset failed.
    bool ResetDevice();
    // Clears depth, and the colour target when the settings say so: with the fog colour when the
    // render core's fog ends below 100, else with the colour (0xAARRGGBB).
    void Clear(std::uint32_t color);

    // ---- States ----
    // Sets the initial render states (after creation and every reset).
    void SetInitialRenderStates();
    // Blending by kind: 0 off; 1 alpha blending with alpha test above 240; 2 alpha blending with
    // alpha test above 1; others leave the device as it is. Nothing when the three values are those
    // cached or while wireframe is on.
    void SetBlendMode(std::uint32_t kind, std::uint32_t source, std::uint32_t destination);
    // Wireframe fill on (non-zero) or off.
    void SetWireframe(std::uint32_t on);
    // Mip-mapping on samplers 0 to 3 with the stored bias, or off.
    void SetMipMapping(bool on);
    // Unsets the depth surface and the textures of stages 0 to 3.
    void UnbindAll();
    // Shows the window system's cursor again (true) or hides it (false), keeping the one it hid.
    void ShowWindowsCursor(bool show);
    // The gamma provider begins with the windowed flag and gamma; nothing without one.
    void ApplyGamma(bool windowed, float gamma);
    // The gamma provider applies a new gamma; nothing without one.
    void SetGamma(float gamma);
    // The frame's cursor position and shape; no cursor shapes are loaded, so nothing changes.
    void UpdateCursor(std::int32_t x, std::int32_t y, const std::string& name);
    // Blurs and composites the glow image; nothing is drawn into the glow target, so nothing is
    // done.
    void GlowBlur();
    void GlowComposite();
    // Writes render target 0 to the path as JPEG and answers whether it did; no image writer is
    // built in yet, so false.
    bool SaveScreenshot(const std::string& path);

    // The fonts measure UI text; none is loaded, so the outputs are left as they are.
    void Measure(int font, const char* text, int& width, int& height) override;

    // ---- What the renderers read ----
    Platform::IRenderDevice* GetDevice() const { return m_pDevice.get(); }
    Platform::IRenderSystem* GetSystem() const { return m_pSystem.get(); }
    const DeviceSettings& GetSettings() const { return m_Settings; }
    const Platform::PresentParameters& GetPresentParameters() const { return m_PresentParameters; }
    const DeviceCapabilities& GetCaps() const { return m_Caps; }
    std::uint32_t GetDeviceType() const { return m_DeviceType; }
    std::uint32_t GetBehaviorFlags() const { return m_dwBehaviorFlags; }
    RenderSwitches& GetSwitches() { return m_Switches; }
    const RenderSwitches& GetSwitches() const { return m_Switches; }
    bool IsDeviceLost() const { return m_bDeviceLost; }
    void SetDeviceLost(bool lost) { m_bDeviceLost = lost; }
    bool IsWireframe() const { return m_bWireframe; }
    // The environment cube texture's name.
    const std::string& GetEnvMapName() const { return m_strEnvMap; }
    void SetEnvMapName(const std::string& name) { m_strEnvMap = name; }
    // Null when the shadow target could not be made (shadows are then left out).
    CShadowTarget* GetShadowTarget() const { return m_pShadowTarget.get(); }
    CGlowTarget* GetGlowTarget() const { return m_pGlowTarget.get(); }
    std::uint32_t GetDefaultColorOp(std::uint32_t stage) const;
    // Re-reads the main window's outer and client rectangles.
    void ReadWindowRects();
    const Platform::Rect& GetWindowRect() const { return m_rcWindow; }
    const Platform::Rect& GetClientRect() const { return m_rcClient; }

private:
    Platform::D3DFORMAT ChooseBackBufferFormat();
    Platform::D3DFORMAT ChooseDepthFormat(Platform::D3DFORMAT backBufferFormat);
    void ReadCapabilities();
    void CheckTextureFormats();
    void CreateTargets();

    std::uint32_t m_dwBehaviorFlags = 0;
    Platform::PresentParameters m_PresentParameters;
    bool m_bDeviceLost = false;
    bool m_bWireframe = false;
    std::uintptr_t m_hSavedCursor = 0;
    bool m_bCursorSaved = false;
    RenderSwitches m_Switches;
    std::string m_strEnvMap = "Water/SkyCube=.dds";
    std::unique_ptr<Platform::IRenderSystem> m_pSystem;
    std::unique_ptr<Platform::IRenderDevice> m_pDevice;
    DeviceSettings m_Settings;
    DeviceCapabilities m_Caps;
    std::uint32_t m_DeviceType = Platform::D3DDEVTYPE_HAL;
    std::uint32_t m_dwBlendKind = 0;
    std::uint32_t m_dwBlendSource = Platform::D3DBLEND_ONE;
    std::uint32_t m_dwBlendDestination = Platform::D3DBLEND_ZERO;
    std::uint32_t m_dwDefaultColorOp[kStageCount];
    std::unique_ptr<CShadowTarget> m_pShadowTarget;
    std::unique_ptr<CGlowTarget> m_pGlowTarget;
    Platform::Rect m_rcWindow;
    Platform::Rect m_rcClient;
};
