/*
 * Collects the visible water surfaces of a map into one batch per water kind, lays foam quads over
 * the cells that a wave covers, and draws all of it through one effect. Update must run before
 * Pass2: it sorts the surfaces into reflective and plain batches and turns the waves into quads.
 * The batches only point at the map's vertex lists, so the map has to stay alive and unchanged
 * until Pass2 has copied them into the dynamic buffer. Foam quads pile up over successive Update
 * calls until EndFrame drops them, while the batches are rebuilt at each Update. Textures loaded
 * by name are kept until the destructor.
 */
#include "module/renderer/rendercontext/geowaterrenderer.h"

#include <algorithm>
#include <cstring>

#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/envtexture/envtexture.h"
#include "module/renderer/kernelservices.h"
#include "module/renderer/rendercontext/scenedraw.h"
#include "module/renderer/rendercore/camerastate.h"
#include "module/renderer/rendercore/lightset.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/environment.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"

namespace {

constexpr const char* kFoamTexture = "effect/common/waterfront.dds";
// The stride handed to WriteDynamic, where WaterVertex objects are copied as raw bytes: position
// (12), texture coordinates (8) and packed color (4). The assertion stops the build if the struct
// and the stride drift apart.
constexpr std::uint32_t kWaterVertexSize = 24;
static_assert(sizeof(CGeoWaterRenderer::WaterVertex) == kWaterVertexSize);

// Only even file numbers are used: at 1000 ms BumpFrame gives 1000 / 90 = 11, hence "water22.dds",
// and the last frame, 15, gives "water30.dds".
std::string BumpTextureName(std::uint32_t frame)
{
    return Util::Format("water/normalbump/water%02u.dds", static_cast<unsigned>(frame * 2));
}

void SelectTechnique(EffectWrapper& effect, const char* name)
{
    if (Platform::IRenderEffect* fx = effect.GetEffect())
        fx->SetTechnique(fx->GetTechniqueByName(name));
}

} // namespace

CGeoWaterRenderer::~CGeoWaterRenderer()
{
    for (const auto& [name, texture] : m_Textures)
        SceneDraw::ReleaseTexture(texture);
}

// Asked in Update to choose the batch and again in SetKind to choose textures and opacity, so the
// switch and the kind's flag must not change between the two, or technique and textures would not
// match.
bool CGeoWaterRenderer::IsReflective(const Water& kind) const
{
    const CDxMgr& dx = *SceneDraw::Core().GetDxMgr();
    return dx.GetCaps().pixelShader11 && dx.GetSwitches().envWater != 0 && kind.GetBump() != 0;
}

TextureKey CGeoWaterRenderer::PlainTexture(const Water& kind, std::uint32_t time)
{
    const auto& textures = kind.GetTextures();
    if (textures.empty())
        return nullptr;
    // Keeps a zero out of the division below and a negative frame time out of the unsigned cast.
    // With 5 textures of 200 ms each, time 2500 gives 12 % 5, the texture at index 2.
    if (kind.GetTime() <= 0)
        return textures.front();
    return textures[(time / static_cast<std::uint32_t>(kind.GetTime())) % textures.size()];
}

void CGeoWaterRenderer::Update(const SMapGeometry& geometry)
{
    m_pMap = geometry.map;
    m_ReflectiveBatches.clear();
    m_PlainBatches.clear();
    m_vecVisiblePatches.clear();
    // Returning with the patch list already cleared is what makes Pass2 draw nothing, foam
    // included.
    if (geometry.showWater == 0 || m_pMap == nullptr)
        return;
    m_vecVisiblePatches = geometry.visiblePatches;
    for (std::uint32_t index : m_vecVisiblePatches) {
        const auto* patch = m_pMap->GetNode(index);
        if (patch == nullptr)
            continue;
        for (const auto& [name, surface] : patch->mapWater) {
            if (surface.pWater == nullptr || surface.vecVertex.empty())
                continue;
            // The first surface of a kind creates its batch; later ones, from other patches too,
            // join it and share a single draw call.
            Batch& batch = (IsReflective(*surface.pWater) ? m_ReflectiveBatches : m_PlainBatches)[surface.pWater];
            batch.lists.push_back(&surface.vecVertex);
            // Whole triangles only: a list of 7 vertices counts as 2, and DrawBatches leaves out
            // the same leftover vertex when it copies.
            batch.triangles += static_cast<std::uint32_t>(surface.vecVertex.size() / 3);
        }
    }
    for (const SWaterWave& wave : geometry.waves)
        AddWave(wave);
}

// Relies on Update having checked m_pMap. The wave becomes one flat quad per covered cell whose
// water reaches the wave's height less half a unit, so the foam follows the water surface and
// leaves dry or lower cells out.
void CGeoWaterRenderer::AddWave(const SWaterWave& wave)
{
    // Clamped first because converting a negative float to an unsigned integer is undefined.
    const auto centreX = static_cast<std::uint32_t>(std::max(wave.x, 0.0f));
    const auto centreZ = static_cast<std::uint32_t>(std::max(wave.z, 0.0f));
    // The kind under the centre serves the whole wave, so all its quads move with the same sine
    // parameters even where the ring reaches into another kind of water. A centre without water
    // drops the wave.
    const Water* kind = m_pMap->GetWaterUnit(centreX, centreZ);
    const float floor = wave.y - 0.5f;
    if (kind == nullptr || m_pMap->GetWaterHeight(centreX, centreZ) < floor)
        return;
    const auto width = static_cast<std::int64_t>(m_pMap->GetMapWidth());
    const auto height = static_cast<std::int64_t>(m_pMap->GetMapHeight());
    const std::uint32_t color = Math::PackColor(1.0f, 1.0f, 1.0f, wave.alpha);
    // Signed 64-bit cell numbers let the square start left of or above the map; such cells are
    // skipped one by one in the loop. A wave at x 10.5 with radius 2 covers columns 8 to 12.
    const auto lastX = static_cast<std::int64_t>(wave.x + wave.radius);
    const auto lastZ = static_cast<std::int64_t>(wave.z + wave.radius);
    for (auto cz = static_cast<std::int64_t>(wave.z - wave.radius); cz <= lastZ; ++cz) {
        for (auto cx = static_cast<std::int64_t>(wave.x - wave.radius); cx <= lastX; ++cx) {
            if (cx < 0 || cz < 0 || cx >= width || cz >= height)
                continue;
            const float h = m_pMap->GetWaterHeight(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cz));
            if (h < floor)
                continue;
            WaveQuad quad;
            quad.kind = kind;
            const float x0 = static_cast<float>(cx), z0 = static_cast<float>(cz);
            // Two triangles that share the diagonal from (x0, z0 + 1) to (x0 + 1, z0).
            const float corners[6][2] = {{x0, z0},        {x0, z0 + 1},     {x0 + 1, z0},
                                         {x0 + 1, z0},    {x0, z0 + 1},     {x0 + 1, z0 + 1}};
            for (std::size_t i = 0; i < 6; ++i) {
                const float px = corners[i][0], pz = corners[i][1];
                // The foam image spans the wave's bounding square: u runs from 0 at x - radius to
                // 1 at x + radius, and v runs the other way along z. Corners of the outer cells
                // can fall outside 0..1: with x 10.5 and radius 2, the corner at 8 gets u =
                // -0.125.
                quad.vertices[i] = WaterVertex{px, h, pz, ((px - wave.x) / wave.radius + 1.0f) * 0.5f,
                                               (1.0f - (pz - wave.z) / wave.radius) * 0.5f, color};
            }
            m_vecWaveQuads.push_back(quad);
        }
    }
}

// Pass2 calls this with textures false for foam, since it has already bound the foam image to
// parameter 50 and PlainTexture would replace it. The effect must exist, which Pass2 checks.
void CGeoWaterRenderer::SetKind(const Water& kind, std::uint32_t time, bool textures)
{
    using namespace Platform;
    CRenderCore& core = SceneDraw::Core();
    EffectWrapper& effect = *core.GetEffects()->GetEffect(kEffectGeoEnvWater);
    const CameraState& camera = *core.GetCamera();
    const bool reflective = IsReflective(kind);
    for (std::uint32_t layer = 0; layer < 2; ++layer) {
        const Water::Wave& wave = kind.GetWave(layer);
        // Each layer takes four consecutive parameters: 36 to 39 for the first, 40 to 43 for the
        // second.
        const std::uint32_t base = 36 + 4 * layer;
        // Speed times seconds, multiplied in double because a float can't hold every millisecond
        // count above 16,777,216, about 4.7 hours, and the waves would start to jerk.
        effect.SetFloat(base, static_cast<float>(static_cast<double>(wave.fSpeed) * time * 0.001));
        effect.SetFloat(base + 1, wave.fAmplitude);
        effect.SetFloat(base + 2, Math::kTwoPi / wave.fWaveLength);
        effect.SetFloat2(base + 3, wave.vDirection);
    }
    effect.SetMatrix(44, camera.GetViewProjection());
    effect.SetFloat3(46, camera.GetEye());
    // Reflective water gets opacity 0.3, plain water 1.0.
    effect.SetVector(45, Vector4{1.0f, 1.0f, 1.0f, reflective ? 0.3f : 1.0f});
    const float bump = BumpOffset(time);
    effect.SetFloat2(49, Vector2{bump, bump});
    effect.SetFloat2(53, SceneDraw::FogValue(core.GetFog()));
    effect.SetFloat3(54, camera.GetEye());
    core.GetLights()->ApplyToWaterEffect(*core.GetEffects());
    if (!textures)
        return;
    CDxMgr& dx = *core.GetDxMgr();
    if (reflective) {
        dx.SetEffectTexture(kEffectGeoEnvWater, 51, NamedTexture(BumpTextureName(BumpFrame(time))));
        using Framework::Renderer::IEnvTexture;
        dx.SetEffectTexture(kEffectGeoEnvWater, 52,
                            IEnvTexture::ms_pInstance != nullptr ? IEnvTexture::ms_pInstance->GetEnvMap() : nullptr);
    } else {
        dx.SetEffectTexture(kEffectGeoEnvWater, 50, PlainTexture(kind, time));
    }
}

void CGeoWaterRenderer::Pass2()
{
    using namespace Platform;
    if (m_vecVisiblePatches.empty() || m_pMap == nullptr)
        return;
    CRenderCore& core = SceneDraw::Core();
    EffectWrapper* effect = core.GetEffects()->GetEffect(kEffectGeoEnvWater);
    GeometryBufferManager* buffers = core.GetGeometryBufferManager();
    if (effect == nullptr || buffers == nullptr)
        return;
    CDxMgr& dx = *core.GetDxMgr();
    // Read once so that all batches and foam quads of the pass share the same wave phase and
    // neighbouring surfaces stay in step.
    const std::uint32_t time = Framework::Renderer::Kernel::Now();
    dx.SetFog(true);
    dx.SetVertexDeclaration(effect->GetDeclaration());
    dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    DrawBatches(m_ReflectiveBatches, "EnvWaterFx", time);
    DrawBatches(m_PlainBatches, "WaterFx", time);

    if (!m_vecWaveQuads.empty()) {
        SelectTechnique(*effect, "WaterWaveFx");
        dx.SetEffectTexture(kEffectGeoEnvWater, 50, NamedTexture(kFoamTexture));
        // Clamping stops the foam image from repeating on corners whose coordinates lie outside
        // 0..1; wrapping is put back after the loop.
        dx.SetAddressMode(0, D3DTADDRESS_CLAMP);
        // Additive, so foam brightens the water already drawn beneath it. This is why the quads
        // come last.
        dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_ONE);
        for (const WaveQuad& quad : m_vecWaveQuads) {
            SetKind(*quad.kind, time, false);
            GeometryBufferManager::DynamicRange range;
            // A quad that finds no room in the dynamic buffer is left out and the rest still draw.
            if (!buffers->WriteDynamic(quad.vertices.data(), sizeof(quad.vertices), kWaterVertexSize, nullptr, 0, range))
                continue;
            SceneDraw::EachPass(effect->GetEffect(), [&] { dx.DrawPrimitive(D3DPT_TRIANGLELIST, range.firstVertex, 2); });
        }
        dx.SetAddressMode(0, D3DTADDRESS_WRAP);
    }
    dx.SetFog(false);
}

void CGeoWaterRenderer::DrawBatches(const std::map<const Water*, Batch>& batches, const char* technique,
                                    std::uint32_t time)
{
    using namespace Platform;
    CRenderCore& core = SceneDraw::Core();
    EffectWrapper& effect = *core.GetEffects()->GetEffect(kEffectGeoEnvWater);
    CDxMgr& dx = *core.GetDxMgr();
    SelectTechnique(effect, technique);
    for (const auto& [kind, batch] : batches) {
        // Computed in 64 bits so that a huge count can't wrap and slip under the limit. At 72
        // bytes a triangle, 29127 triangles still fit in 0x200000 bytes; a larger batch is skipped
        // whole, not split.
        const std::uint64_t bytes = std::uint64_t{batch.triangles} * 3 * kWaterVertexSize;
        if (bytes > kMostBatchBytes || batch.triangles == 0)
            continue;
        SetKind(*kind, time, true);
        m_vecScratch.clear();
        for (const std::vector<WaterVertex>* list : batch.lists)
            m_vecScratch.insert(m_vecScratch.end(), list->begin(), list->begin() + static_cast<std::ptrdiff_t>(list->size() / 3 * 3));
        GeometryBufferManager::DynamicRange range;
        if (!core.GetGeometryBufferManager()->WriteDynamic(m_vecScratch.data(),
                                                           static_cast<std::uint32_t>(m_vecScratch.size() * kWaterVertexSize),
                                                           kWaterVertexSize, nullptr, 0, range))
            continue;
        // The init-capture gives the lambda its own name for batch, as capturing a structured
        // binding directly isn't allowed before C++20.
        SceneDraw::EachPass(
            effect.GetEffect(), [&, &batch = batch] { dx.DrawPrimitive(D3DPT_TRIANGLELIST, range.firstVertex, batch.triangles); },
            true);
    }
}

TextureKey CGeoWaterRenderer::NamedTexture(const std::string& name)
{
    const auto found = m_Textures.find(name);
    if (found != m_Textures.end())
        return found->second;
    TextureKey texture = Framework::ResManager::LoadTexture(name);
    // Whatever the load returned is stored, a null key too, so each name is loaded at most once.
    m_Textures.emplace(name, texture);
    return texture;
}
