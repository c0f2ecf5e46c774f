#pragma once
// The render core: owns the device manager, the effect set, the buffer and texture caches, the
// light set, the camera state and one renderer of each kind of scene element, and turns one frame
// description into one presented frame through a fixed order of passes. Between frames it takes
// the tick (the time-limited purge), its "rc_" console words and the mesh-deleted notice.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/common/singleton.h"
#include "module/dollstage/framedescription.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/renderer/device/dxmgr.h"
#include "module/renderer/rendercore/baserenderer.h"
#include "module/renderer/renderer.h"
#include "platform/process.h"

class CBloodTraceRenderer;
class CGeoEffectRenderer;
class CGeoWaterRenderer;
class CGeometryRenderer;
class CLensFlareRenderer;
class COBBRenderer;
class CObjectGridRenderer;
class CPlaneRenderer;
class CResourceAdapter;
class CSpriteRenderer;
class CTextOnGameRenderer;
class CTextureNumberRenderer;
class CameraState;
class CConsoleCommandMsg;
class EffectManager;
class GeometryBufferManager;
class LightSet;
class PanelRenderer;
namespace Renderer::RenderCore::RenderContext::Bone {
class Normal;
}
namespace Framework::Renderer::RenderCore::RenderContext::BloomEffect {
class Provider;
}
namespace Framework::Renderer::RenderCore::RenderContext::SkyEffect {
class Provider;
}

class CRenderCore final : public ISingleton<CRenderCore>, public IRenderResController {
public:
    using BoneRenderer = Renderer::RenderCore::RenderContext::Bone::Normal;
    using BloomRenderer = Framework::Renderer::RenderCore::RenderContext::BloomEffect::Provider;
    using SkyRenderer = Framework::Renderer::RenderCore::RenderContext::SkyEffect::Provider;

    // The fog of the frame: colour (0 to 1 each), start and end in world units.
    struct FogBlock {
        Platform::Vector3 color;
        float start = 0.0f;
        float end = 0.0f;
    };

    // Counters of the frame being drawn (running) and of the last frame drawn (published).
    struct RenderStatistics {
        struct Counters {
            std::int32_t triangles = 0;
            std::int32_t textureSwitches = 0;
            std::int32_t vertexShaderSwitches = 0;
            std::int32_t vertexBufferLocks = 0;
        };
        Counters running;
        Counters published;

        // Each adds to its running counter and returns the amount added.
        std::int32_t AddTriangles(std::int32_t count) { return Add(running.triangles, count); }
        std::int32_t AddTextureSwitches(std::int32_t count) { return Add(running.textureSwitches, count); }
        std::int32_t AddVertexShaderSwitches(std::int32_t count) { return Add(running.vertexShaderSwitches, count); }
        std::int32_t AddVertexBufferLocks(std::int32_t count) { return Add(running.vertexBufferLocks, count); }

    private:
        static std::int32_t Add(std::int32_t& counter, std::int32_t count)
        {
            counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + static_cast<std::uint32_t>(count));
            return count;
        }
    };

    // Makes the renderers and the buffer manager; tests swap in their own. The core owns what they
    // make.
    class Parts {
    public:
        virtual ~Parts() = default;
        virtual CGeometryRenderer* CreateGeometryRenderer();
        virtual BoneRenderer* CreateBoneRenderer();
        virtual COBBRenderer* CreateOBBRenderer();
        virtual CPlaneRenderer* CreatePlaneRenderer();
        virtual PanelRenderer* CreatePanelRenderer();
        virtual CGeoEffectRenderer* CreateGeoEffectRenderer();
        virtual CObjectGridRenderer* CreateObjectGridRenderer();
        virtual CGeoWaterRenderer* CreateGeoWaterRenderer();
        virtual CBloodTraceRenderer* CreateBloodTraceRenderer();
        virtual CTextOnGameRenderer* CreateTextOnGameRenderer();
        virtual CTextureNumberRenderer* CreateTextureNumberRenderer();
        virtual CSpriteRenderer* CreateSpriteRenderer();
        virtual CLensFlareRenderer* CreateLensFlareRenderer();
        virtual BloomRenderer* CreateBloomRenderer();
        virtual SkyRenderer* CreateSkyRenderer();
        virtual GeometryBufferManager* CreateGeometryBufferManager(CDxMgr& dxMgr);
    };

    static constexpr std::uint32_t kDefaultPurgeInterval = 60000;

    // Registers the instance. The parts are not owned; null means the program's own.
    explicit CRenderCore(Parts* parts = nullptr);
    // Clears the kernel's text measurer, unbinds the indices and stream 0, deletes the skinned-mesh
    // techniques, the renderers in list order, the buffer manager, the effect set, the texture
    // adapters, the device manager, the camera state and the light set, clears the kernel's texture
    // listener and unregisters the "rc_" words.
    ~CRenderCore() override;

    // Makes the device manager and its device from the settings, the buffer manager, the texture
    // adapters, the camera state, the renderers, the light set and the effect set, registers the
    // "rc_" words and installs the text measurer and texture listener, in this order. False when
    // the device could not be made (the device manager has shown why and posted the quit message).
    bool Initialize(const DeviceSettings& settings);
    // Hands the frame to the camera, the lights and the renderers; nothing while the device is
    // lost, except that the damage numbers handed over are deleted. A display without area keeps
    // the camera's aspect.
    void Update(const SFrameDescription& frame);
    // Draws and presents one frame through the fixed pass order; while the device is lost only
    // tries to recover it.
    void Render();
    // The tick (purge, never taken), the "rc_" words and the mesh-deleted notice (always taken);
    // false for everything while the device is lost.
    bool OnMessage(Framework::System::IMessage* message);
    // The image description of the named texture from its adapter (the resource is loaded and given
    // back); false, with info all 0, when the texture cannot be had.
    bool GetTextureInfo(const std::string& name, IRenderer::TextureInfo& info);

    // Texture resources tell of their loading (the adapter is made and counts one use) and going
    // (the adapter is deleted).
    void OnTextureCreated(Framework::ResManager::IResource* texture) override;
    void OnTextureReleased(Framework::ResManager::IResource* texture) override;

    CDxMgr* GetDxMgr() const { return m_pDxMgr.get(); }
    const FogBlock& GetFog() const { return m_Fog; }
    RenderStatistics& GetStatistics() { return m_Statistics; }
    std::uint32_t GetPurgeInterval() const { return m_dwPurgeInterval; }
    std::uint32_t GetLastPurgeTime() const { return m_dwLastPurgeTime; }
    bool IsEdgeOn() const { return m_bEdge; }
    bool IsStatisticsReportOn() const { return m_bRenderInfo; }
    GeometryBufferManager* GetGeometryBufferManager() const { return m_pGeometryBuffers.get(); }
    // The texture adapters, the effect set, the lights and the camera; null before Initialize.
    CResourceAdapter* GetResourceAdapter() const { return m_pResourceAdapter.get(); }
    EffectManager* GetEffects() const { return m_pEffects.get(); }
    LightSet* GetLights() const { return m_pLights.get(); }
    CameraState* GetCamera() const { return m_pCamera.get(); }
    // The bloom entry of the renderer list; null before Initialize.
    BloomRenderer* GetBloom() const { return m_pBloom; }

    // A colour of 0 to 1 components as opaque 0xFFRRGGBB.
    static std::uint32_t OpaqueColor(const Platform::Vector3& color);
    // The file name of a screenshot taken at the local time.
    static std::string ScreenshotName(const Platform::LocalTime& time);

private:
    void RegisterCommands();
    void UnregisterCommands();
    // Runs one "rc_" word; true when the word is taken.
    bool OnConsoleCommand(const CConsoleCommandMsg& command);
    void RecoverLostDevice();
    void Capture();
    void RotateMap(const std::string& name, int kind);
    void Purge(std::uint32_t now);
    // Appends a renderer to the list, which owns it, and returns it.
    template <typename T>
    T* Adopt(T* renderer);

    Parts* m_pParts;
    RenderStatistics m_Statistics;
    std::unique_ptr<CDxMgr> m_pDxMgr;
    std::unique_ptr<EffectManager> m_pEffects;
    std::unique_ptr<GeometryBufferManager> m_pGeometryBuffers;
    // The renderers, owned by the list in creation order.
    std::vector<std::unique_ptr<IBaseRenderer>> m_vecRenderers;
    CGeometryRenderer* m_pGeometry = nullptr;
    BoneRenderer* m_pBone = nullptr;
    COBBRenderer* m_pOBB = nullptr;
    CPlaneRenderer* m_pPlane = nullptr;
    PanelRenderer* m_pPanel = nullptr;
    CGeoEffectRenderer* m_pGeoEffect = nullptr;
    CObjectGridRenderer* m_pObjectGrid = nullptr;
    CGeoWaterRenderer* m_pGeoWater = nullptr;
    CBloodTraceRenderer* m_pBloodTrace = nullptr;
    CTextOnGameRenderer* m_pTextOnGame = nullptr;
    CTextureNumberRenderer* m_pTextureNumber = nullptr;
    CSpriteRenderer* m_pSprite = nullptr;
    CLensFlareRenderer* m_pLensFlare = nullptr;
    BloomRenderer* m_pBloom = nullptr;
    SkyRenderer* m_pSky = nullptr;
    std::unique_ptr<LightSet> m_pLights;
    std::unique_ptr<CameraState> m_pCamera;
    std::unique_ptr<CResourceAdapter> m_pResourceAdapter;
    FogBlock m_Fog;
    std::uint32_t m_dwPurgeInterval = kDefaultPurgeInterval;
    std::uint32_t m_dwLastPurgeTime = 0;
    bool m_bEdge = true;
    bool m_bRenderInfo = false;
    bool m_bCommandsRegistered = false;
};
