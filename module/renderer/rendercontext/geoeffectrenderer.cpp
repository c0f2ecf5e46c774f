/*
 * Turns the frame's decals into terrain-hugging quads and draws them blended over the map. Update
 * empties the batches and rebuilds them from the frame, adding one quad for each map cell a decal
 * covers to the batch of its texture and blend. Pass2 then packs each batch into a scratch byte
 * buffer, copies it to the dynamic buffers and draws it. The batches are the only link between the
 * two steps, so Update has to run before Pass2, and nothing is drawn once EndFrame has cleared
 * them.
 */
#include "module/renderer/rendercontext/geoeffectrenderer.h"

#include <algorithm>
#include <cmath>

#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/kernelservices.h"
#include "module/renderer/rendercontext/scenedraw.h"
#include "module/renderer/rendercore/camerastate.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/renderer/resource/vertexbytes.h"
#include "module/system/util/util.h"
#include "share/collision/facade.h"

namespace {

// The most vertices one batch may hold: what 16-bit indices reach.
constexpr std::size_t kMostBatchVertices = 65536;

} // namespace

// Clearing comes before the map check, so a frame without a map also drops the decals of the
// former one.
void CGeoEffectRenderer::Update(const SFrameDescription& frame)
{
    m_Batches.clear();
    const auto* map = frame.mapGeometry.map;
    if (map == nullptr)
        return;
    for (const SDecalInstance& decal : frame.decals)
        AddDecal(decal, *map);
}

void CGeoEffectRenderer::AddDecal(const SDecalInstance& decal, const Framework::ResManager::Resource::Units::Map& map)
{
    const float x = decal.x, z = decal.z, radius = decal.radius;
    // Written so that what is not a number is left out too.
    if (!(x >= 0.0f && x <= static_cast<float>(map.GetMapWidth()) + 1.0f && z >= 0.0f &&
          z <= static_cast<float>(map.GetMapHeight()) + 1.0f && radius >= 0.1f))
        return;
    // Only the map's own cells are laid: past its last vertex there is no ground to lie on.
    const std::uint32_t width = map.GetMapWidth(), height = map.GetMapHeight();
    if (width == 0 || height == 0)
        return;
    // The limit is applied while the value is still a float, since converting one beyond the
    // integer range is undefined. With 64 cells, a far edge at 70 gives cell 63.
    const auto lastCell = [](float far, std::uint32_t cells) {
        return static_cast<std::uint32_t>(std::min(far, static_cast<float>(cells - 1)));
    };
    const auto firstI = static_cast<std::uint32_t>(std::max(x - radius, 0.0f));
    const auto lastI = lastCell(x + radius, width);
    const auto firstJ = static_cast<std::uint32_t>(std::max(z - radius, 0.0f));
    const auto lastJ = lastCell(z + radius, height);
    // A centre just past the far side may reach no cell: with a width of 64, x = 64.8 and radius
    // 0.5 give first cell 64 but last cell 63.
    if (firstI > lastI || firstJ > lastJ)
        return;
    // Counted in 64 bits so that a huge radius can't wrap the product. A decal at 10.5, 10.5 with
    // radius 1 covers cells 9 to 11 both ways: 9 cells, 36 vertices.
    const std::uint64_t cells = (std::uint64_t{lastI} - firstI + 1) * (std::uint64_t{lastJ} - firstJ + 1);

    const BatchKey key{decal.texture, static_cast<std::int32_t>(decal.blend)};
    auto found = m_Batches.find(key);
    const std::size_t held = found != m_Batches.end() ? found->second.vertices.size() : 0;
    // Tested before the batch is created, so a decal that is turned away leaves no empty batch
    // behind.
    if (held + cells * 4 > kMostBatchVertices)
        return;
    if (found == m_Batches.end()) {
        found = m_Batches.emplace(key, Batch{}).first;
        found->second.vertices.reserve(32);
        found->second.indices.reserve(64);
    }
    Batch& batch = found->second;

    // The centre's vertex, the nearest one on the grid for a centre past the far sides.
    const auto centreI = std::min(static_cast<std::uint32_t>(x + 0.5f), width);
    const auto centreJ = std::min(static_cast<std::uint32_t>(z + 0.5f), height);
    using Framework::Collision::IFacade;
    const float ground = IFacade::ms_pInstance != nullptr
                             ? IFacade::ms_pInstance->GetHeight({static_cast<float>(centreI), static_cast<float>(centreJ)})
                             : 0.0f;
    // When the collision height at the centre is above the terrain, the whole decal is laid level
    // at that height, raised by 0.01 to keep it from flickering against the surface.
    const bool flat = map.GetVertexHeight(centreI, centreJ) < ground;
    const float cosine = std::cos(decal.angle), sine = std::sin(decal.angle);
    const float side = 2.0f * radius;
    const auto vertex = [&](std::uint32_t i, std::uint32_t j) {
        DecalVertex made;
        made.x = static_cast<float>(i);
        made.y = flat ? ground + 0.01f : map.GetVertexHeight(i, j);
        made.z = static_cast<float>(j);
        // The offset from the centre is divided by the full side, turned by the decal's angle and
        // moved to the texture's middle. Unrotated with radius 2, a vertex 2 units to the right
        // has d = 0.5 and u = 1. Vertices of cells that stick out of the square get coordinates
        // outside 0 to 1.
        const float d = (made.x - x) / side, e = (made.z - z) / side;
        made.u = d * cosine - e * sine + 0.5f;
        made.v = e * cosine + d * sine + 0.5f;
        made.color = decal.color;
        return made;
    };
    for (std::uint32_t j = firstJ; j <= lastJ; ++j) {
        for (std::uint32_t i = firstI; i <= lastI; ++i) {
            // The limit checked above keeps the last base at 65532 or less, so base + 3 still fits
            // in 16 bits.
            const auto base = static_cast<std::uint16_t>(batch.vertices.size());
            batch.vertices.push_back(vertex(i, j));
            batch.vertices.push_back(vertex(i, j + 1));
            batch.vertices.push_back(vertex(i + 1, j + 1));
            batch.vertices.push_back(vertex(i + 1, j));
            for (const int offset : {0, 1, 2, 0, 2, 3})
                batch.indices.push_back(static_cast<std::uint16_t>(base + offset));
        }
    }
}

void CGeoEffectRenderer::Pass2()
{
    using namespace Platform;
    if (m_Batches.empty())
        return;
    CRenderCore& core = SceneDraw::Core();
    EffectWrapper* effect = SceneDraw::UseEffect(kEffectGeometry, "MapEffect");
    if (effect == nullptr)
        return;
    GeometryBufferManager* buffers = core.GetGeometryBufferManager();
    CDxMgr& dx = *core.GetDxMgr();
    const CameraState& camera = *core.GetCamera();
    dx.SetFog(true);
    dx.SetZWrite(false);
    dx.SetMipMapping(false);
    // Cells reach beyond the decal's square, where a wrapped texture would repeat. A transparent
    // border hides that part; without border support, clamping stretches the edge texels instead.
    if (dx.GetCaps().borderAddressing) {
        dx.SetAddressMode(0, D3DTADDRESS_BORDER);
        dx.SetBorderColor(0, 0);
    } else {
        dx.SetAddressMode(0, D3DTADDRESS_CLAMP);
    }
    effect->SetMatrix(57, camera.GetViewProjection());
    effect->SetFloat2(65, SceneDraw::FogValue(core.GetFog()));
    effect->SetFloat3(66, camera.GetEye());

    std::uint32_t drawn = 0;
    const BatchKey* previous = nullptr;
    for (const auto& [key, batch] : m_Batches) {
        if (previous == nullptr || previous->first != key.first)
            dx.SetEffectTexture(kEffectGeometry, 55, key.first);
        if (previous == nullptr || previous->second != key.second) {
            if (key.second == 1)
                dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
            else
                dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_ONE);
        }
        // Recorded before the skips below, because the texture and blend of this key are already
        // set on the device.
        previous = &key;
        const auto count = static_cast<std::uint32_t>(batch.indices.size());
        if (count < 3)
            continue;
        m_vecBytes.resize(batch.vertices.size() * kTerrainVertexSize);
        WriteTerrainVertices(batch.vertices, m_vecBytes.data());
        GeometryBufferManager::DynamicRange range;
        // A batch that finds no room in the dynamic buffers is skipped alone; the others are still
        // drawn.
        if (!buffers->WriteDynamic(m_vecBytes.data(), static_cast<std::uint32_t>(m_vecBytes.size()), kTerrainVertexSize,
                                   batch.indices.data(), count, range))
            continue;
        SceneDraw::EachPass(
            effect->GetEffect(),
            [&, &batch = batch] {
                // The batch's place in the buffer is given as the base vertex, so its indices can
                // stay relative to the batch.
                dx.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, static_cast<std::int32_t>(range.firstVertex), 0,
                                        static_cast<std::uint32_t>(batch.vertices.size()), range.firstIndex, count / 3);
            },
            true);
        drawn += count;
    }
    if (core.IsStatisticsReportOn())
        Framework::Renderer::Kernel::SetInfo("[R]GeoDecal triangle count", Util::Format("%d", static_cast<int>(drawn / 3)));
    dx.SetZWrite(true);
    dx.SetAddressMode(0, D3DTADDRESS_WRAP);
    dx.SetFog(false);
    dx.SetMipMapping(true);
}
