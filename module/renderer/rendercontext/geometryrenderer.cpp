/*
 * Draws the visible terrain patches of the map, with an optional cell grid and coloured cell
 * highlights over them. Update takes over the frame's settings and sorts the cells to highlight by
 * patch; Pass1 sets the states shared by all patches and calls DrawPatch for each, which places
 * the patch in the geometry cache, draws its texture layers and then the overlays. The overlays
 * reuse the vertices of the patch just placed and write only indices, so they work only after a
 * successful placement. Update must run first, since it sets the map and empties the cache when
 * the map changes.
 */
#include "module/renderer/rendercontext/geometryrenderer.h"

#include <array>

#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/kernelservices.h"
#include "module/renderer/rendercontext/scenedraw.h"
#include "module/renderer/rendercore/camerastate.h"
#include "module/renderer/rendercore/lightset.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/renderer/resource/vertexbytes.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/map.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"

namespace {

using Framework::ResManager::Resource::Units::Map;

constexpr const char* kHighlightTexture = "Etc\\highlight_w.dds";
// Indexed by the light count DrawPatch receives, which therefore has to stay between 0 and 3.
constexpr const char* kLightTechniques[] = {"MapLight0", "MapLight1", "MapLight2", "MapLight3"};
// A patch has 16 x 16 cells of four vertices each.
constexpr std::uint32_t kPatchCells = 16;
constexpr std::uint32_t kPatchVertices = kPatchCells * kPatchCells * 4;

// The outline of every cell: four lines over the cell's four vertices.
const std::array<std::uint16_t, 2048>& GridIndices()
{
    static const std::array<std::uint16_t, 2048> indices = [] {
        std::array<std::uint16_t, 2048> made{};
        std::size_t n = 0;
        for (std::uint32_t i = 0; i < kPatchCells; ++i) {
            for (std::uint32_t j = 0; j < kPatchCells; ++j) {
                const auto a = static_cast<std::uint16_t>(64 * i + 4 * j);
                for (std::uint16_t k = 0; k < 4; ++k) {
                    made[n++] = static_cast<std::uint16_t>(a + k);
                    made[n++] = static_cast<std::uint16_t>(a + (k + 1) % 4);
                }
            }
        }
        return made;
    }();
    return indices;
}

// The patch's border: the left, right, bottom and top edges of its outer cells.
const std::array<std::uint16_t, 128>& BorderIndices()
{
    static const std::array<std::uint16_t, 128> indices = [] {
        std::array<std::uint16_t, 128> made{};
        std::size_t n = 0;
        for (std::uint16_t i = 0; i < kPatchCells; ++i) {
            // Each pair is one cell edge. For i = 1 these are 64-65 on the left, 126-127 on the
            // right, 965-966 in the last row and 4-7 in the first. Sixteen rounds of 8 indices
            // fill the 128 entries. The numbers depend on the same vertex order within a cell as
            // GridIndices.
            for (const int index : {64 * i, 64 * i + 1, 64 * i + 62, 64 * i + 63, 4 * i + 961, 4 * i + 962, 4 * i,
                                    4 * i + 3})
                made[n++] = static_cast<std::uint16_t>(index);
        }
        return made;
    }();
    return indices;
}

// a / b, or 0 where b is 0 (an empty shadow area).
float Quotient(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

void SetTechnique(EffectWrapper& effect, const char* name)
{
    if (Platform::IRenderEffect* fx = effect.GetEffect())
        fx->SetTechnique(fx->GetTechniqueByName(name));
}

} // namespace

CGeometryRenderer::~CGeometryRenderer() { SceneDraw::ReleaseTexture(m_HighlightTexture); }

// Only stored here; Pass1 applies both values the next time it runs.
void CGeometryRenderer::SetMipmap(bool on, float bias)
{
    m_bMipmap = on;
    m_fMipmapBias = bias;
}

void CGeometryRenderer::Update(const SMapGeometry& geometry)
{
    // The cache holds patches of the former map, so it is emptied before the new map's patches are
    // placed. Maps are told apart by their address alone.
    if (geometry.map != m_pMap) {
        GeometryBufferManager* buffers = SceneDraw::Core().GetGeometryBufferManager();
        if (buffers != nullptr && buffers->GetGeometryBuffers() != nullptr)
            buffers->GetGeometryBuffers()->Reset();
        m_pMap = geometry.map;
    }
    m_vecVisiblePatches = geometry.visiblePatches;
    m_bShowGrid = geometry.showGrid != 0;
    m_dwGridColor = geometry.gridColor;
    m_bShowTerrain = geometry.showTerrain != 0;
    m_bShowMapCells = geometry.showMapCells != 0;

    // Cleared before the map check, so highlights don't outlive a map that was taken away.
    m_WhiteCells.clear();
    m_MapCells.clear();
    m_RedCells.clear();
    m_ColouredCells.clear();
    if (m_pMap == nullptr)
        return;
    // Groups map-wide cell numbers by patch, so that DrawHighlights finds a patch's cells with one
    // lookup. Cells that LocateCell can't resolve are dropped. Repeated cells are kept, and since
    // DrawCells adds light, they show brighter.
    const auto fill = [this](const std::vector<std::uint32_t>& cells, CellSet& set) {
        std::uint32_t patch = 0, local = 0;
        for (std::uint32_t cell : cells) {
            if (LocateCell(cell, patch, local))
                set[patch].push_back(local);
        }
    };
    fill(geometry.selectedCells, m_WhiteCells);
    if (m_bShowMapCells)
        fill(m_pMap->GetMarkedCells(), m_MapCells);
    fill(geometry.warnedCells, m_RedCells);
    for (const auto& [color, cells] : geometry.colouredCells) {
        std::uint32_t patch = 0, local = 0;
        for (std::uint32_t cell : cells) {
            if (LocateCell(cell, patch, local))
                m_ColouredCells[patch][color].push_back(local);
        }
    }
}

// Turns a map-wide cell number into a patch index and a cell number within that patch. It needs a
// map, which Update has checked before calling; when it returns false, both outputs are unchanged.
bool CGeometryRenderer::LocateCell(std::uint32_t cell, std::uint32_t& patch, std::uint32_t& local) const
{
    const std::uint32_t width = m_pMap->GetMapWidth();
    if (width == 0)
        return false;
    const auto x = static_cast<std::int32_t>(cell % width), y = static_cast<std::int32_t>(cell / width);
    const Map::SceneNode* leaf = m_pMap->FindLeaf(x, y);
    if (leaf == nullptr || !leaf->bIsLeafNode || leaf->nSelf < 0)
        return false;
    patch = static_cast<std::uint32_t>(leaf->nSelf);
    // Rows are counted within the leaf, whose x1 is inclusive. On a map 64 cells wide, cell 1100
    // is x = 12, y = 17; in a leaf covering x 0 to 15 and starting at y 16, that is 1 * 16 + 12 =
    // 28. DrawCells turns this number into vertex indices, so it has to follow the order of the
    // patch's vertices.
    local = static_cast<std::uint32_t>((y - leaf->y0) * (leaf->x1 - leaf->x0 + 1) + (x - leaf->x0));
    return true;
}

void CGeometryRenderer::Pass1()
{
    using namespace Platform;
    if (m_vecVisiblePatches.empty() || m_pMap == nullptr)
        return;
    CRenderCore& core = SceneDraw::Core();
    EffectWrapper* effect = core.GetEffects()->GetEffect(kEffectGeometry);
    GeometryBufferManager* buffers = core.GetGeometryBufferManager();
    IGeoBuffer* cache = buffers != nullptr ? buffers->GetGeometryBuffers() : nullptr;
    if (effect == nullptr || cache == nullptr)
        return;
    CDxMgr& dx = *core.GetDxMgr();
    const CameraState& camera = *core.GetCamera();
    // Counts indices, not triangles, until the report below divides by three.
    m_dwTriangleCount = 0;

    effect->SetMatrix(57, camera.GetViewProjection());
    // Light space to texture space; the offset is half a texel of the 512-texel shadow map.
    Matrix texture;
    // Clip space runs from -1 to 1 with y up, texture space from 0 to 1 with v down, hence the
    // halving and the negative y scale. The corner x = -1, y = 1 lands at 0.0009765625 in both
    // directions, which is 0.5 / 512.
    texture.m[0][0] = 0.5f;
    texture.m[1][1] = -0.5f;
    texture.m[3][0] = 0.5009765625f;
    texture.m[3][1] = 0.5009765625f;
    texture.m[3][3] = 1.0f;
    effect->SetMatrix(58, camera.GetShadowMatrix(core.GetLights()->GetDirection()) * texture);

    dx.SetVertexDeclaration(effect->GetDeclaration());
    RenderSwitches& switches = dx.GetSwitches();
    // The bias is a switch shared with the other renderers, so the map's own value must not
    // outlast this pass. Both here and at the end it is written before SetMipMapping is called.
    const float savedBias = switches.mipBias;
    if (m_bMipmap) {
        switches.mipBias = m_fMipmapBias;
        dx.SetMipMapping(true);
    } else {
        dx.SetMipMapping(false);
    }
    dx.SetAddressMode(0, D3DTADDRESS_WRAP);
    dx.SetFog(true);
    dx.SetTwoSided(false);
    cache->Rebind();
    dx.SetAddressMode(1, D3DTADDRESS_CLAMP);
    // With shadows switched off the slot is emptied, so the effect doesn't go on sampling a shadow
    // texture set earlier.
    if (switches.shadow != 0)
        dx.SetEffectShadowTexture(kEffectGeometry, 56);
    else
        dx.SetEffectTexture(kEffectGeometry, 56, nullptr);
    // With this flag set the cache is emptied on each pass, so no placement from an earlier frame
    // is reused.
    if (m_bStaticGeometry)
        cache->Reset();

    for (std::uint32_t patch : m_vecVisiblePatches)
        DrawPatch(patch);

    dx.SetAddressMode(0, D3DTADDRESS_WRAP);
    dx.SetFog(false);
    switches.mipBias = savedBias;
    dx.SetMipMapping(true);
    if (core.IsStatisticsReportOn())
        Framework::Renderer::Kernel::SetInfo("[R]Geometry triangle count",
                                             Util::Format("%d", static_cast<int>(m_dwTriangleCount / 3)));
}

// Relies on the checks in Pass1 for the effect and the cache. An index that names no node is
// skipped.
void CGeometryRenderer::DrawPatch(std::uint32_t index)
{
    using namespace Platform;
    const Map::SceneNode* patch = m_pMap->GetNode(index);
    if (patch == nullptr)
        return;
    CRenderCore& core = SceneDraw::Core();
    EffectWrapper& effect = *core.GetEffects()->GetEffect(kEffectGeometry);
    CDxMgr& dx = *core.GetDxMgr();
    const CameraState& camera = *core.GetCamera();
    IGeoBuffer& cache = *core.GetGeometryBufferManager()->GetGeometryBuffers();

    effect.SetFloat2(65, SceneDraw::FogValue(core.GetFog()));
    effect.SetFloat3(66, camera.GetEye());
    // Lights are chosen for each patch from its bounding box, and the number that apply selects
    // the technique.
    const std::uint32_t lights =
        core.GetLights()->ApplyToGeometryEffect(*core.GetEffects(), patch->exactBox.low, patch->exactBox.high);
    SetTechnique(effect, kLightTechniques[lights]);
    const CameraState::CellRect area = camera.GetVisibleCells();
    const auto l = static_cast<float>(area.minX), t = static_cast<float>(area.minZ),
               r = static_cast<float>(area.maxX), b = static_cast<float>(area.maxZ);
    // Scale and offset for x, then for z, mapping the visible cells to 0 to 1, with z reversed.
    // For cells 10 to 19 on both axes the values are 0.1, -1, -0.1 and 2: x = 10 gives 0 and x =
    // 20 gives 1, while z = 10 gives 1 and z = 20 gives 0.
    effect.SetVector(59, Vector4{Quotient(1.0f, r - l + 1.0f), Quotient(-l, r - l + 1.0f), Quotient(1.0f, t - b - 1.0f),
                                 1.0f - Quotient(t, t - b - 1.0f)});

    // A patch that can't be placed has no vertices to draw from, so its grid and highlights are
    // left out along with its terrain.
    const IGeoBuffer::Placement placement = cache.Place(patch);
    if (!placement.placed)
        return;
    if (m_bShowTerrain) {
        dx.SetFog(true);
        std::size_t layer = 0;
        for (const auto& [key, batch] : patch->mapBatch) {
            // The starts follow the order of the patch's layers, one for each, so the counter has
            // to advance even for a layer that is then skipped as too small.
            const std::uint32_t start = (*placement.starts)[layer++];
            const auto count = static_cast<std::uint32_t>(batch.vecIndex.size());
            if (count < 3)
                continue;
            dx.SetEffectTexture(kEffectGeometry, 55, key.first);
            SceneDraw::EachPass(effect.GetEffect(), [&, &batch = batch] {
                dx.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, static_cast<std::int32_t>(placement.firstVertex),
                                        batch.dwFirstVertex, batch.dwVertexSpan, start, count / 3);
            });
            m_dwTriangleCount += count;
        }
        dx.SetFog(false);
    }
    // The overlays come after the terrain and without fog, so their colours stay the same at any
    // distance.
    if (m_bShowGrid)
        DrawGrid(placement.firstVertex);
    DrawHighlights(index, placement.firstVertex);
}

// Draws over the patch placed last: firstVertex must come from that placement, because no vertices
// are written here.
void CGeometryRenderer::DrawGrid(std::uint32_t firstVertex)
{
    using namespace Platform;
    CRenderCore& core = SceneDraw::Core();
    EffectWrapper& effect = *core.GetEffects()->GetEffect(kEffectGeometry);
    CDxMgr& dx = *core.GetDxMgr();
    GeometryBufferManager& buffers = *core.GetGeometryBufferManager();
    buffers.GetGeometryBuffers()->Rebind();
    SetTechnique(effect, "MapGrid");
    effect.SetVector(71, Math::ColorToFloats2(m_dwGridColor));
    // The lines take their colour alone: no texture (which the effect reads as white).
    dx.SetEffectTexture(kEffectGeometry, 55, nullptr);
    dx.SetZWrite(false);
    dx.SetBlendMode(0, D3DBLEND_ONE, D3DBLEND_ZERO);

    // Passing no vertices keeps the patch's own vertices in use and puts only the line indices
    // into the dynamic buffer. If that write fails, just this set of lines is missing.
    const auto drawLines = [&](const std::uint16_t* indices, std::uint32_t count) {
        GeometryBufferManager::DynamicRange range;
        if (!buffers.WriteDynamic(nullptr, 0, kTerrainVertexSize, indices, count, range))
            return;
        SceneDraw::EachPass(effect.GetEffect(), [&] {
            dx.DrawIndexedPrimitive(D3DPT_LINELIST, static_cast<std::int32_t>(firstVertex), 0, kPatchVertices,
                                    range.firstIndex, count / 2);
        });
    };
    drawLines(GridIndices().data(), static_cast<std::uint32_t>(GridIndices().size()));
    // Drawn after the grid, so the red border covers the grid lines it shares with the outer
    // cells.
    effect.SetVector(71, Vector4{1.0f, 0.0f, 0.0f, 1.0f});
    drawLines(BorderIndices().data(), static_cast<std::uint32_t>(BorderIndices().size()));
    dx.SetZWrite(true);
    dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
}

// The sets are drawn one after another and their light adds up, so a cell that is both selected
// and warned gets both colours.
void CGeometryRenderer::DrawHighlights(std::uint32_t patch, std::uint32_t firstVertex)
{
    using Platform::Vector4;
    const auto drawSet = [&](const CellSet& set, const Vector4& color) {
        const auto found = set.find(patch);
        if (found != set.end())
            DrawCells(found->second, color, firstVertex);
    };
    drawSet(m_WhiteCells, Vector4{1.0f, 1.0f, 1.0f, 1.0f});
    if (m_bShowMapCells)
        drawSet(m_MapCells, Vector4{0.2f, 0.2f, 1.0f, 1.0f});
    drawSet(m_RedCells, Vector4{1.0f, 0.2f, 0.2f, 1.0f});
    const auto colored = m_ColouredCells.find(patch);
    if (colored != m_ColouredCells.end()) {
        for (const auto& [color, cells] : colored->second)
            DrawCells(cells, Math::ColorToFloats2(color), firstVertex);
    }
}

// Takes cell numbers local to the patch, as LocateCell makes them, and lights them up on the
// patch's own vertices.
void CGeometryRenderer::DrawCells(const std::vector<std::uint32_t>& cells, const Platform::Vector4& color,
                                  std::uint32_t firstVertex)
{
    using namespace Platform;
    if (cells.empty())
        return;
    CRenderCore& core = SceneDraw::Core();
    EffectWrapper& effect = *core.GetEffects()->GetEffect(kEffectGeometry);
    CDxMgr& dx = *core.GetDxMgr();
    GeometryBufferManager& buffers = *core.GetGeometryBufferManager();
    // Loaded at the first highlight drawn. The flag is set even if loading fails, so a missing
    // file isn't tried again for every patch.
    if (!m_bHighlightLoaded) {
        m_HighlightTexture = Framework::ResManager::LoadTexture(kHighlightTexture);
        m_bHighlightLoaded = true;
    }
    buffers.GetGeometryBuffers()->Rebind();
    SetTechnique(effect, "MapGrid");
    effect.SetVector(71, color);
    // Highlights only add light to the terrain and leave the depth buffer as it is.
    dx.SetZWrite(false);
    dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_ONE);
    dx.SetEffectTexture(kEffectGeometry, 55, m_HighlightTexture);

    std::vector<std::uint16_t> indices;
    indices.reserve(cells.size() * 6);
    for (std::uint32_t cell : cells) {
        // Cell 28 starts at vertex 112 and gives the triangles 112, 113, 114 and 112, 114, 115.
        // The last cell of a patch, 255, ends at vertex 1023, well within 16 bits.
        const auto n = static_cast<std::uint16_t>(4 * cell);
        for (const int offset : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<std::uint16_t>(n + offset));
    }
    GeometryBufferManager::DynamicRange range;
    if (buffers.WriteDynamic(nullptr, 0, kTerrainVertexSize, indices.data(), static_cast<std::uint32_t>(indices.size()),
                             range)) {
        SceneDraw::EachPass(effect.GetEffect(), [&] {
            dx.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, static_cast<std::int32_t>(firstVertex), 0, kPatchVertices,
                                    range.firstIndex, static_cast<std::uint32_t>(cells.size() * 2));
        });
    }
    // Puts back opaque drawing and depth writes, which the terrain layers of the next patch depend
    // on without setting them.
    dx.SetBlendMode(0, D3DBLEND_ONE, D3DBLEND_ZERO);
    dx.SetZWrite(true);
}
