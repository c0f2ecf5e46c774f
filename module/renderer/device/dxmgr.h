#pragma once
// The device manager: owns the render system and the device, chooses adapter, formats and
// presentation parameters, creates the device and keeps it alive through lost-device resets, and
// keeps the render switches, the capabilities the renderers ask for, the state caches and the
// device-bound objects (shadow and glow targets).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module/driverkernel/idriverkernel.h"
#include "platform/render.h"
#include "platform/window.h"

class CShadowTarget;
class CGlowTarget;
namespace Framework::ResManager {
class IResource;
}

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

// One of the fonts: its description, the font made from it on the device (none when no face could
// be had) and whether the text renderers draw it with a shadow.
struct FontEntry {
    Platform::FontDescription description;
    std::unique_ptr<Platform::IRenderFont> font;
    std::uint8_t shadow = 0;
};

class CDxMgr final : public IFontDescription {
public:
    static constexpr int kStageCount = 4;
    static constexpr int kFontCount = 14;
    static constexpr int kCursorFrames = 3;
    // The face name's longest length in bytes (whole UTF-8 characters).
    static constexpr std::size_t kFaceNameLength = 31;
    // The time between two frames of an animated cursor, in milliseconds.
    static constexpr std::uint32_t kCursorStep = 200;

    // A pre-transformed, coloured and textured vertex (28 bytes) of the screen-space quads, and its
    // vertex format.
    struct ScreenVertex {
        float x, y, z, rhw;
        std::uint32_t color;
        float u, v;
    };
    static constexpr std::uint32_t kScreenVertexFormat =
        Platform::D3DFVF_XYZRHW | Platform::D3DFVF_DIFFUSE | Platform::D3DFVF_TEX1;

    // A cursor shape of the table: the resources it came from (held while it is in the table) and
    // its frames, each a 32 x 32 A8R8G8B8 texture whose top level the device shows.
    struct CursorEntry {
        std::vector<Framework::ResManager::IResource*> held;
        std::vector<std::unique_ptr<Platform::IRenderTexture>> frames;
    };

    // Nothing made yet.
    CDxMgr();
    // Deletes the shadow and glow targets, the device and the render system, and the display-mode
    // list.
    ~CDxMgr() override;
    CDxMgr(const CDxMgr&) = delete;
    CDxMgr& operator=(const CDxMgr&) = delete;

    // Makes the render system, the display-mode list and the device with the probed formats, then
    // the device-bound objects, the fonts and the cursors, and begins the gamma. A missing platform
    // or a failed creation is shown in "Fatal Error" boxes and posts the quit message; false then.
    bool CreateDevice(const DeviceSettings& settings);
    // Presents the frame; a lost device sets the lost flag and tells the fonts.
    void Present();
    // Resets the lost device, tells the fonts it is back (up to the first that fails) and makes the
    // device-bound objects and the cursors again (the caches go back to the device's defaults);
    // false when the reset failed.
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
    // No culling (true) or counter-clockwise culling; remembered.
    void SetTwoSided(bool on);
    // Depth test and write with LESSEQUAL (true), or neither (ALWAYS); the depth-test flag follows.
    void SetDepthTest(bool on);
    void SetZWrite(bool on);
    void SetSpecular(bool on);
    // Fog on only while the fog switch is on too, in the render core's fog colour as opaque ARGB.
    void SetFog(bool on);
    // Colour writes on all channels or none; cached, and nothing where the device cannot mask them.
    void SetColorWrite(bool on);
    // Accepted; the device's blend operation stays as it is.
    void SetBlendOp(std::uint32_t operation);
    // Point sampling on samplers 0 and 1, or their filtering back as the settings want it.
    void SetPointSampling(bool on);
    // Mip-mapping on samplers 0 to 3 with the stored bias, or off.
    void SetMipMapping(bool on);
    void SetAddressMode(std::uint32_t sampler, std::uint32_t mode);
    void SetBorderColor(std::uint32_t sampler, std::uint32_t color);
    void SetColorOp(std::uint32_t stage, std::uint32_t operation);
    // Binds the texture of the key's texture adapter (key null: no texture); nothing when the stage
    // has that key bound already. The key is cached like any other, null included.
    void SetTexture(std::uint32_t stage, Framework::ResManager::IResource* key);
    // Binds a texture that no key names (a render target's; null: none); the stage's key is
    // forgotten.
    void SetTargetTexture(std::uint32_t stage, Platform::IRenderBaseTexture* texture);
    // Bind the shadow or the glow result texture; the stage's key is forgotten.
    void SetShadowTexture(std::uint32_t stage);
    void SetGlowTexture(std::uint32_t stage);
    // The shadow target's texture; null without one.
    Platform::IRenderTexture* GetShadowTexture() const;
    // Ends the main scene and, when that succeeded, draws into the shadow target; the end goes back
    // and begins the main scene again.
    void BeginShadowScene();
    void EndShadowScene();
    // Sets a texture parameter (by effect and parameter number) to the texture of the
    // key's adapter; key null sets none; a key without adapter sets none and reports "Wrong Texture
    // Adapter".
    void SetEffectTexture(std::uint32_t effect, std::uint32_t parameter, Framework::ResManager::IResource* key);
    // Sets an effect's texture parameter to the shadow target's texture.
    void SetEffectShadowTexture(std::uint32_t effect, std::uint32_t parameter);
    // A texture adapter has gone: a stage that has its key bound forgets it, so that the next
    // SetTexture of that key binds again.
    void ForgetTextureKey(Framework::ResManager::IResource* key);
    // Unsets the depth surface, the indices, stream 0 and the textures of stages 0 to 3.
    void UnbindAll();
    // The device's streams and draws from buffers; nothing without a device (SetIndices stops at
    // "m_pDevice" then).
    void SetIndices(Platform::IRenderIndexBuffer* indices);
    void SetVertexDeclaration(Platform::IRenderVertexDeclaration* declaration);
    void SetStreamSource(std::uint32_t stream, Platform::IRenderVertexBuffer* buffer, std::uint32_t offset,
                         std::uint32_t stride);
    void DrawPrimitive(std::uint32_t type, std::uint32_t startVertex, std::uint32_t primitiveCount);
    void DrawIndexedPrimitive(std::uint32_t type, std::int32_t baseVertex, std::uint32_t minIndex,
                              std::uint32_t vertexCount, std::uint32_t startIndex, std::uint32_t primitiveCount);
    // The device's draws from memory, in the vertex format set on it; nothing without a device.
    void DrawPrimitiveUP(std::uint32_t type, std::uint32_t primitiveCount, const void* vertices, std::uint32_t stride);
    void DrawIndexedPrimitiveUP(std::uint32_t type, std::uint32_t minIndex, std::uint32_t vertexCount,
                                std::uint32_t primitiveCount, const void* indices, Platform::D3DFORMAT indexFormat,
                                const void* vertices, std::uint32_t stride);
    // Shows the window system's cursor again (true) or hides it (false), keeping the one it hid.
    void ShowWindowsCursor(bool show);
    // The gamma provider begins with the windowed flag and gamma; nothing without one.
    void ApplyGamma(bool windowed, float gamma);
    // The gamma provider applies a new gamma; nothing without one.
    void SetGamma(float gamma);
    // The frame's cursor position and shape: animates a cursor of several frames and gives the
    // device the frame's image when the shape or the frame changed.
    void UpdateCursor(std::int32_t x, std::int32_t y, const std::string& name);
    // Blurs the glow image into the glow result ("BlurGlow.fx"), where pixel shaders allow it;
    // nothing without the effect, the shared buffers or the glow target.
    void GlowBlur();
    // Lays the glow result over the frame, additively, where pixel shaders, the glow switch and
    // solid fill allow it.
    void GlowComposite();
    // Writes render target 0 to the path as JPEG; false without a device or target, or when the
    // file could not be written.
    bool SaveScreenshot(const std::string& path);

    // ---- Fonts ----
    // The text's width and height in the font (0 to 13; any other number measures with font 0, and
    // one other than -1 is reported once); 0, 0 where the font has no face. The kernel's text
    // measurer.
    void MeasureText(int font, const char* text, int& width, int& height) override;
    int TextWidth(int font, const char* text);
    int TextHeight(int font, const char* text);
    // The font object (null where it has no face) and its shadow flag, by the same numbering.
    Platform::IRenderFont* GetFont(int font);
    std::uint8_t GetFontShadow(int font);
    const Platform::FontDescription& GetFontDescription(int font);

    // ---- Cursors ----
    // The cursor table by name.
    const std::map<std::string, CursorEntry>& GetCursors() const { return m_Cursors; }
    std::int32_t GetCursorFrame() const { return m_nCursorFrame; }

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
    bool IsTwoSided() const { return m_bTwoSided; }
    bool IsDepthTest() const { return m_bDepthTest; }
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
    // The font entry of a number, reporting a number out of range once.
    FontEntry& Font(int font);
    // Reads "fontdescription.lua" and makes the 14 fonts.
    void LoadFonts();
    // Empties the cursor table, giving back what it holds, then reads "mouse_shape.lua" into it.
    void LoadCursors();
    void ClearCursors();
    // Makes a cursor frame from an image file's bytes; false when no texture could be made.
    bool AddCursorFrame(CursorEntry& entry, const std::uint8_t* bytes, std::uint32_t size);
    // The caches as the device's defaults have them.
    void ResetCaches();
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
    bool m_bTwoSided = false;
    bool m_bDepthTest = true;
    bool m_bColorWrite = true;
    // The key bound per stage; none before the first bind and after a target texture was bound.
    std::array<std::optional<Framework::ResManager::IResource*>, kStageCount> m_BoundKeys;
    std::array<FontEntry, kFontCount> m_Fonts;
    bool m_bFontIndexReported = false;
    std::map<std::string, CursorEntry> m_Cursors;
    std::int32_t m_nCursorFrame = 0;
    bool m_bCursorForward = true;
    std::optional<std::uint32_t> m_CursorStepTime;  // none before the first step
    std::optional<std::string> m_ShownCursor;       // the shape the device shows; none yet
    std::int32_t m_nShownCursorFrame = 0;
    std::unique_ptr<CShadowTarget> m_pShadowTarget;
    std::unique_ptr<CGlowTarget> m_pGlowTarget;
    Platform::Rect m_rcWindow;
    Platform::Rect m_rcClient;
};
