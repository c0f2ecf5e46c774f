// The render core's life cycle, frame update, pass order, lost-device recovery and messages.

#include "module/renderer/rendercore/rendercore.h"

#include <algorithm>

#include "framework/common/singleton.h"
#include "module/controller/message/timemsg.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/kernelservices.h"
#include "module/renderer/rendercontext/bloodtracerenderer.h"
#include "module/renderer/rendercontext/bloomeffect.h"
#include "module/renderer/rendercontext/bone/normal.h"
#include "module/renderer/rendercontext/bone/shader.h"
#include "module/renderer/rendercontext/geoeffectrenderer.h"
#include "module/renderer/rendercontext/geometryrenderer.h"
#include "module/renderer/rendercontext/geowaterrenderer.h"
#include "module/renderer/rendercontext/lensflarerenderer.h"
#include "module/renderer/rendercontext/obbrenderer.h"
#include "module/renderer/rendercontext/objectgridrenderer.h"
#include "module/renderer/rendercontext/panelrenderer.h"
#include "module/renderer/rendercontext/planerenderer.h"
#include "module/renderer/rendercontext/skyeffect.h"
#include "module/renderer/rendercontext/spriterenderer.h"
#include "module/renderer/rendercontext/textongamerenderer.h"
#include "module/renderer/rendercontext/texturenumberrenderer.h"
#include "module/renderer/rendercore/camerastate.h"
#include "module/renderer/rendercore/lightset.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/renderer/resource/resourceadapter.h"
#include "module/resmanager/message/meshmsg.h"
#include "module/resmanager/resmanager.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"

namespace {

// Builds the device manager, caches, renderers, lights and effects, then turns each frame
// description into drawn passes. Initialize must come first; after it, Update copies a frame's
// data into the camera, lights and renderers, and Render draws what they hold. Both look at the
// device manager's lost flag: Update then drops the frame, and Render spends its call on recovery
// instead of drawing. The renderers sit in one owning list, while raw pointers to the same objects
// let the passes run in a different order from the list. OnMessage drives the timed purge and
// console words between frames.
CRenderCore::Parts g_programParts;

// Clamps before scaling, so the result stays within 0 to 255 and cannot spill into a neighbouring
// colour byte. The cast truncates: 0.5 gives 127.5 and so 127, and 1.5 is clamped to 1 and gives
// 255.
std::uint32_t ColorComponent(float value)
{
    return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

} // namespace

// These factories return raw pointers that Initialize passes straight to Adopt, so each call must
// make a new object that nobody else deletes.
CGeometryRenderer* CRenderCore::Parts::CreateGeometryRenderer() { return new CGeometryRenderer(); }
CRenderCore::BoneRenderer* CRenderCore::Parts::CreateBoneRenderer() { return new BoneRenderer(); }
COBBRenderer* CRenderCore::Parts::CreateOBBRenderer() { return new COBBRenderer(); }
CPlaneRenderer* CRenderCore::Parts::CreatePlaneRenderer() { return new CPlaneRenderer(); }
PanelRenderer* CRenderCore::Parts::CreatePanelRenderer() { return new PanelRenderer(); }
CGeoEffectRenderer* CRenderCore::Parts::CreateGeoEffectRenderer() { return new CGeoEffectRenderer(); }
CObjectGridRenderer* CRenderCore::Parts::CreateObjectGridRenderer() { return new CObjectGridRenderer(); }
CGeoWaterRenderer* CRenderCore::Parts::CreateGeoWaterRenderer() { return new CGeoWaterRenderer(); }
CBloodTraceRenderer* CRenderCore::Parts::CreateBloodTraceRenderer() { return new CBloodTraceRenderer(); }
CTextOnGameRenderer* CRenderCore::Parts::CreateTextOnGameRenderer() { return new CTextOnGameRenderer(); }
CTextureNumberRenderer* CRenderCore::Parts::CreateTextureNumberRenderer() { return new CTextureNumberRenderer(); }
CSpriteRenderer* CRenderCore::Parts::CreateSpriteRenderer() { return new CSpriteRenderer(); }
CLensFlareRenderer* CRenderCore::Parts::CreateLensFlareRenderer() { return new CLensFlareRenderer(); }
CRenderCore::BloomRenderer* CRenderCore::Parts::CreateBloomRenderer() { return new BloomRenderer(); }
CRenderCore::SkyRenderer* CRenderCore::Parts::CreateSkyRenderer() { return new SkyRenderer(); }
// Unlike the renderers, the buffer manager is made more than once: Initialize asks for one, and
// RecoverLostDevice asks for another after each successful reset.
GeometryBufferManager* CRenderCore::Parts::CreateGeometryBufferManager(CDxMgr& dxMgr)
{
    return new GeometryBufferManager(dxMgr);
}

// Keeps only the pointer, so parts passed in must outlive the core; recovery still calls them long
// after Initialize.
CRenderCore::CRenderCore(Parts* parts) : m_pParts(parts != nullptr ? parts : &g_programParts) {}

CRenderCore::~CRenderCore()
{
    using Renderer::RenderCore::RenderContext::Bone::IShader;
    // Null when there is no kernel; the pointer is read once here and tested at both places that
    // use it.
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    // The measurer installed by Initialize is the device manager itself, so the kernel has to let
    // go of it before the manager is deleted below.
    if (kernel != nullptr)
        kernel->ClearTextMeasurer();
    // Both tests are needed: the manager is null if Initialize never ran, and the device may be
    // null if it could not be made.
    if (m_pDxMgr != nullptr && m_pDxMgr->GetDevice() != nullptr) {
        // The index buffer and stream 0 are unbound while the buffers still exist, so the device
        // is not left bound to buffers that the buffer manager is about to take with it.
        m_pDxMgr->SetIndices(nullptr);
        m_pDxMgr->SetStreamSource(0, nullptr, 0, 0);
    }
    // The shader singleton is made outside the renderer list, by the end of Initialize, so it
    // needs its own removal.
    Framework::Common::DestroyIfPresent<IShader>();
    // Resetting one by one fixes the order of deletion to list order; clearing the vector alone
    // would leave that order to the library.
    for (auto& renderer : m_vecRenderers)
        renderer.reset();
    m_vecRenderers.clear();
    m_pGeometryBuffers.reset();
    m_pEffects.reset();
    // The adapters tell the device manager of the textures that go, so they go before it.
    m_pResourceAdapter.reset();
    m_pDxMgr.reset();
    m_pCamera.reset();
    m_pLights.reset();
    // Another listener may have been installed since, and that one is left in place. Until this
    // point texture notices can still reach this object, and the null checks in the two texture
    // callbacks cover the time after the adapters are gone.
    if (kernel != nullptr && kernel->GetTextureListener() == this)
        kernel->SetTextureListener(nullptr);
    UnregisterCommands();
}

// The list takes ownership through the base class, while the returned pointer keeps the concrete
// type for the member that calls its passes. That member is a plain alias and is valid only as
// long as the list entry.
template <typename T>
T* CRenderCore::Adopt(T* renderer)
{
    m_vecRenderers.emplace_back(renderer);
    return renderer;
}

// A failed device does not stop the set-up: the rest is still built and the failure is only
// reported by the return value. Render then leaves at once for as long as the device pointer is
// null.
bool CRenderCore::Initialize(const DeviceSettings& settings)
{
    // Comes first because the buffer manager and the texture adapters are constructed with a
    // reference to it; the destructor deletes it after them for the same reason.
    m_pDxMgr = std::make_unique<CDxMgr>();
    const bool made = m_pDxMgr->CreateDevice(settings);

    m_pGeometryBuffers.reset(m_pParts->CreateGeometryBufferManager(*m_pDxMgr));
    m_pGeometryBuffers->Setup();
    m_pResourceAdapter = std::make_unique<CResourceAdapter>(*m_pDxMgr);
    m_pCamera = std::make_unique<CameraState>();

    // The order of these calls becomes the list order, which BeginFrame, EndFrame and deletion
    // follow. The drawing order is written out separately in Render, so a new renderer needs an
    // entry in both places.
    m_pGeometry = Adopt(m_pParts->CreateGeometryRenderer());
    m_pBone = Adopt(m_pParts->CreateBoneRenderer());
    m_pOBB = Adopt(m_pParts->CreateOBBRenderer());
    m_pPlane = Adopt(m_pParts->CreatePlaneRenderer());
    m_pPanel = Adopt(m_pParts->CreatePanelRenderer());
    m_pGeoEffect = Adopt(m_pParts->CreateGeoEffectRenderer());
    m_pObjectGrid = Adopt(m_pParts->CreateObjectGridRenderer());
    m_pGeoWater = Adopt(m_pParts->CreateGeoWaterRenderer());
    m_pBloodTrace = Adopt(m_pParts->CreateBloodTraceRenderer());
    m_pTextOnGame = Adopt(m_pParts->CreateTextOnGameRenderer());
    m_pTextureNumber = Adopt(m_pParts->CreateTextureNumberRenderer());
    m_pSprite = Adopt(m_pParts->CreateSpriteRenderer());
    m_pLensFlare = Adopt(m_pParts->CreateLensFlareRenderer());
    m_pBloom = Adopt(m_pParts->CreateBloomRenderer());
    m_pSky = Adopt(m_pParts->CreateSkyRenderer());

    m_pLights = std::make_unique<LightSet>();
    m_pEffects = std::make_unique<EffectManager>();
    m_pEffects->Load(m_pDxMgr->GetDevice());

    RegisterCommands();
    // The kernel is optional here. Both pointers it receives are unowned, and the destructor takes
    // them back.
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance) {
        kernel->SetTextMeasurer(m_pDxMgr.get());
        kernel->SetTextureListener(this);
    }

    using namespace Renderer::RenderCore::RenderContext::Bone;
    // An existing shader singleton is kept rather than replaced, but Init runs on it in either
    // case.
    Framework::Common::CreateIfAbsent<IShader, Shader::ShaderImpl>();
    IShader::ms_pInstance->Init();
    return made;
}

// Only hands data over and draws nothing. Console switches decide which renderers get new data,
// and Render tests several of the same switches again before the matching passes.
void CRenderCore::Update(const SFrameDescription& frame)
{
    if (m_pDxMgr->IsDeviceLost()) {
        // The damage numbers are handed over whether or not they are drawn.
        for (SDamageNumberInstance* number : frame.damageNumbers)
            delete number;
        return;
    }
    // A reference to the live switches, not a copy, so console changes made since the last frame
    // are seen here.
    const RenderSwitches& switches = m_pDxMgr->GetSwitches();
    m_Fog.color = frame.fog.color;
    m_Fog.start = frame.fog.start;
    m_Fog.end = frame.fog.end;

    m_pDxMgr->UpdateCursor(frame.cursor.x, frame.cursor.y, frame.cursor.name);

    // A display without area (a minimised window) has no aspect: the camera keeps the one it had.
    const DeviceSettings& settings = m_pDxMgr->GetSettings();
    // The sides are converted before dividing, since whole-number division would turn 1920 by 1080
    // into 1 instead of about 1.78. Testing both sides also keeps a zero height from being a
    // divisor.
    const float aspect = settings.width != 0 && settings.height != 0
                             ? static_cast<float>(settings.width) / static_cast<float>(settings.height)
                             : m_pCamera->GetAspect();
    m_pCamera->SetCamera(frame.camera, aspect);
    m_pCamera->SetBounds(frame.mapBounds);

    m_pLights->SetAmbient(frame.ambient.color, frame.ambient.intensity);
    m_pLights->SetShade(frame.shade.position, frame.shade.distance);
    m_pLights->SetDirectional(frame.directional.color, frame.directional.direction, frame.directional.intensity);
    // The point lights are rebuilt from the frame each time, so those of the previous frame are
    // cleared before the new ones are added.
    m_pLights->ClearPointLights();
    for (const SPointLight& light : frame.pointLights)
        m_pLights->AddPointLight(light.position, light.color, light.intensity, light.maxDistance);

    // The switch holds back only the geometry renderer; the water and blood trace renderers
    // receive the same map geometry regardless.
    if (switches.mapGeometry != 0)
        m_pGeometry->Update(frame.mapGeometry);
    m_pGeoWater->Update(frame.mapGeometry);
    m_pGeoEffect->Update(frame);
    m_pObjectGrid->Update(frame.objectGrid);

    if (switches.objects != 0)
        m_pBone->Collect(frame.meshes);

    // Covers the panels and the interface planes only. The overlay shares the plane renderer but
    // is updated whether or not the interface is switched on.
    if (switches.ui != 0) {
        m_pPanel->Update(frame.panels);
        m_pPlane->UpdateInterface(frame.interfacePlanes);
    }
    m_pPlane->UpdateOverlay(frame);

    if (switches.boxes != 0)
        m_pOBB->Update(frame.boxes);
    m_pSprite->Update(frame.sprites);
    m_pBloodTrace->Update(frame.traceQuads, frame.traceRibbons, frame.traceMeshes, frame.mapGeometry);
    m_pBloom->Update(frame.bloom);

    // The same switches as above, now for writing. The sky box and lens flare switches are set
    // from the frame here, so a value given by rc_skybox or rc_flare lasts until the next update
    // that is not skipped.
    RenderSwitches& writable = m_pDxMgr->GetSwitches();
    writable.skyBox = frame.skyType != 0 ? 1 : 0;
    writable.lensFlare = frame.lensFlare;
    m_pLensFlare->SetSkyType(frame.skyType);
    m_pSky->SetSkyType(frame.skyType);

    m_pTextOnGame->Update(frame.meshes);
    // Passes on the raw pointers that the lost-device branch deletes itself; on this path Update
    // does not delete them.
    m_pTextureNumber->Update(frame.damageNumbers);
}

// Draws the world's first passes, then its second passes, then glow and bloom, and last the texts,
// planes and panels. The order matters because blended drawing mixes with what is already in the
// target.
void CRenderCore::Render()
{
    using namespace Platform;
    IRenderDevice* device = m_pDxMgr->GetDevice();
    if (device == nullptr)
        return;
    // A frame that recovers the device still draws nothing; drawing resumes with the next call.
    if (m_pDxMgr->IsDeviceLost()) {
        RecoverLostDevice();
        return;
    }
    const RenderSwitches& switches = m_pDxMgr->GetSwitches();
    // Only the running counters restart. The published ones keep the last frame's totals until
    // this frame is finished, so readers do not see half a count.
    m_Statistics.running = RenderStatistics::Counters{};
    m_pDxMgr->Clear(0xFF000000u);
    // BeginFrame and EndFrame stand outside the scene test, so the renderers get a matching pair
    // even when BeginScene fails.
    for (auto& renderer : m_vecRenderers)
        renderer->BeginFrame();

    // On failure the passes and EndScene are skipped together, because EndScene may only follow a
    // successful BeginScene.
    if (Succeeded(device->BeginScene())) {
        // The sky and the first lens flare step come before lighting and specular are switched on
        // below, and the world is then drawn over them.
        m_pSky->Pass1();
        m_pLensFlare->Draw(true);
        device->SetRenderState(D3DRS_LIGHTING, 1);
        device->SetRenderState(D3DRS_SPECULARENABLE, 1);
        // With these factors a source alpha of 0.25 gives a quarter of the new colour plus three
        // quarters of what is there. The second group of passes keeps the factors and changes only
        // the first argument.
        m_pDxMgr->SetBlendMode(0, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        if (switches.objects != 0)
            m_pBone->Pass1();
        if (switches.boxes != 0)
            m_pOBB->Pass1();
        if (switches.mapGeometry != 0)
            m_pGeometry->Pass1();
        m_pGeoWater->Pass1();
        m_pGeoEffect->Pass1();
        m_pObjectGrid->Pass1();
        m_pSprite->Pass1();
        // Marks the change from first to second passes; the opaque and base layers laid down above
        // must be in place before these blend over them.
        m_pDxMgr->SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        m_pSky->Pass2();
        if (switches.mapGeometry != 0)
            m_pGeometry->Pass2();
        m_pGeoEffect->Pass2();
        m_pGeoWater->Pass2();
        m_pTextureNumber->Pass1();
        m_pTextureNumber->Pass2();
        if (switches.objects != 0)
            m_pBone->Pass2();
        if (switches.boxes != 0)
            m_pOBB->Pass2();
        m_pSprite->Pass2();
        m_pBloodTrace->Pass2();
        // A third step for the bone renderer, kept after the sprites and blood traces and bound to
        // the same switch as its two passes.
        if (switches.objects != 0)
            m_pBone->DrawLate();
        m_pObjectGrid->Pass2();
        // The blur has to run before the composite that uses its result. Both work inside the open
        // scene, before the texts and interface are drawn.
        if (switches.glow != 0) {
            m_pDxMgr->GlowBlur();
            m_pDxMgr->GlowComposite();
        }
        m_pBloom->Pass1();
        m_pBloom->Pass2();
        m_pLensFlare->Draw(false);
        m_pLensFlare->Pass2();
        m_pTextOnGame->Pass1();
        m_pTextOnGame->Pass2();
        m_pPlane->Pass1();
        m_pPlane->Pass2();
        m_pPanel->Pass1();
        m_pPanel->Pass2();
        device->EndScene();
    }

    for (auto& renderer : m_vecRenderers)
        renderer->EndFrame();

    // Copied after the EndFrame calls, so anything they add to the running counters is still part
    // of this frame's totals.
    m_Statistics.published = m_Statistics.running;
    namespace Kernel = Framework::Renderer::Kernel;
    const RenderStatistics::Counters& published = m_Statistics.published;
    Kernel::SetInfo("[R]triangle count", Util::Format("%d", published.triangles));
    Kernel::SetInfo("[R]texture switch count", Util::Format("%d", published.textureSwitches));
    Kernel::SetInfo("[R]VertexShaderSwitchingCount", Util::Format("%d", published.vertexShaderSwitches));
    Kernel::SetInfo("[R]VertexBufferLockCount", Util::Format("%d", published.vertexBufferLocks));
    // Present belongs after EndScene; Direct3D does not allow it inside an open scene.
    m_pDxMgr->Present();
}

// Runs once per Render call while the device is lost and may give up at two points, leaving the
// flag set so that the next call starts again. Its steps must therefore bear being repeated.
void CRenderCore::RecoverLostDevice()
{
    // Direct3D refuses a reset while default-pool resources are alive, so the buffers go first.
    // GetGeometryBufferManager returns null from here until recovery succeeds, and pointers to the
    // old manager must not be kept.
    m_pGeometryBuffers.reset();
    const Platform::HRESULT level = m_pDxMgr->GetDevice()->TestCooperativeLevel();
    // Still lost means a reset cannot work yet; other results go on to the attempt.
    if (level == Platform::D3DERR_DEVICELOST)
        return;
    // The effects and bloom targets are let go before the reset and restored in the same order
    // after it.
    m_pEffects->OnLostDevice();
    m_pBloom->ReleaseTargets();
    // A failed reset leaves the device lost: the next frame tries again rather than drawing without
    // buffers and targets.
    if (!m_pDxMgr->ResetDevice())
        return;
    if (m_pGeometryBuffers == nullptr) {
        m_pGeometryBuffers.reset(m_pParts->CreateGeometryBufferManager(*m_pDxMgr));
        m_pGeometryBuffers->Setup();
    }
    m_pEffects->OnResetDevice();
    m_pBloom->CreateTargets();
    // Cleared last, so Update and OnMessage stay idle until buffers, effects and targets are back.
    m_pDxMgr->SetDeviceLost(false);
}

bool CRenderCore::OnMessage(Framework::System::IMessage* message)
{
    // Protects the handlers below, which use the device manager without testing it. A mesh notice
    // dropped while the device is lost does no harm to the buffers, because recovery replaces the
    // whole buffer manager.
    if (m_pDxMgr == nullptr || m_pDxMgr->IsDeviceLost())
        return false;
    switch (message->GetType()) {
    case CTimeMsg::kType:
        Purge(Framework::Renderer::Kernel::Now());
        return false;
    case CConsoleCommandMsg::kType: {
        const auto* command = dynamic_cast<const CConsoleCommandMsg*>(message);
        return command != nullptr && OnConsoleCommand(*command);
    }
    case CMeshResDeletedMsg::kType: {
        const auto* deleted = dynamic_cast<const CMeshResDeletedMsg*>(message);
        // The tests run left to right, so the mesh buffers are asked for only when the manager
        // exists. The notice counts as taken even when there was nothing to forget.
        if (deleted != nullptr && m_pGeometryBuffers != nullptr && m_pGeometryBuffers->GetMeshBuffers() != nullptr)
            m_pGeometryBuffers->GetMeshBuffers()->Forget(deleted->m_vecSubsets);
        return true;
    }
    default: return false;
    }
}

// With the default interval of 60000 and a last purge at 60000, a tick at 120000 does nothing
// because the gap must be exceeded; a tick at 120001 purges with a cut-off of 60001.
void CRenderCore::Purge(std::uint32_t now)
{
    // Unsigned difference: a clock that wraps past 2^32 keeps purging once per interval.
    if (now - m_dwLastPurgeTime <= m_dwPurgeInterval)
        return;
    // Recorded before the purging, so the next interval counts from this tick.
    m_dwLastPurgeTime = now;
    const std::uint32_t cutOff = now - m_dwPurgeInterval;
    if (m_pGeometryBuffers != nullptr)
        m_pGeometryBuffers->Purge(cutOff);
    m_pResourceAdapter->Purge(cutOff);
}

// Needs Initialize to have run, since the adapters are used without a null test.
bool CRenderCore::GetTextureInfo(const std::string& name, IRenderer::TextureInfo& info)
{
    // Cleared first so that both ways of failing leave zeros rather than the caller's old values.
    info = IRenderer::TextureInfo{};
    using Framework::ResManager::IResource;
    IResource* texture = Framework::ResManager::LoadTexture(name);
    if (texture == nullptr)
        return false;
    const CTextureAdapter* adapter = m_pResourceAdapter->Get(texture);
    if (adapter != nullptr) {
        // The fields are copied out before the texture is released below, because the release may
        // delete the adapter that holds them.
        const Platform::ImageInfo& image = adapter->GetImageInfo();
        info = IRenderer::TextureInfo{image.width,  image.height,       image.depth,          image.mipLevels,
                                      image.format, image.resourceType, image.imageFileFormat};
    }
    // Gives back the use taken by LoadTexture, also when no adapter was found.
    if (IResource::IRepository::ms_pInstance != nullptr)
        IResource::IRepository::ms_pInstance->Release(texture);
    return adapter != nullptr;
}

void CRenderCore::OnTextureCreated(Framework::ResManager::IResource* texture)
{
    if (m_pResourceAdapter != nullptr)
        m_pResourceAdapter->OnTextureCreated(texture);
}

void CRenderCore::OnTextureReleased(Framework::ResManager::IResource* texture)
{
    // During destruction the adapters go while this object is still the listener; notices arriving
    // then are dropped here.
    if (m_pResourceAdapter != nullptr)
        m_pResourceAdapter->OnTextureReleased(texture);
}

std::uint32_t CRenderCore::OpaqueColor(const Platform::Vector3& color)
{
    // The shifts bind tighter than the ors, so x lands in the red byte, y in green and z in blue.
    // The colour (1, 0.5, 0) becomes 0xFFFF7F00.
    return 0xFF000000u | ColorComponent(color.x) << 16 | ColorComponent(color.y) << 8 | ColorComponent(color.z);
}
