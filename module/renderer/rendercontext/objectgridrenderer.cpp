/*
 * Builds the line grid and the filled cells anew on each visible frame as terrain vertices and
 * sends both through one local draw function, without indices. The lines go first and the cells
 * after them, with one effect and a white colour for both. Update has to supply the grid before
 * Pass1, because EndFrame resets it.
 */
#include "module/renderer/rendercontext/objectgridrenderer.h"

#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/rendercontext/scenedraw.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/renderer/resource/vertexbytes.h"

namespace {

using TerrainVertex = Framework::ResManager::Resource::Units::Map::TerrainVertex;

// Lines run at every whole step from -8 to 8, so there are 17 each way: 34 lines from 68 vertices.
constexpr std::int32_t kGridHalf = 8;

void AppendVertex(std::vector<TerrainVertex>& out, float x, float z, float u, float v)
{
    TerrainVertex vertex;
    vertex.x = x;
    vertex.z = z;
    vertex.u = u;
    vertex.v = v;
    vertex.color = 0xFFFFFFFFu;
    out.push_back(vertex);
}

} // namespace

void CObjectGridRenderer::Pass1()
{
    using namespace Platform;
    if (m_Grid.visible == 0)
        return;
    CRenderCore& core = SceneDraw::Core();
    EffectWrapper* effect = SceneDraw::UseEffect(kEffectGeometry, "MapGrid");
    if (effect == nullptr)
        return;
    GeometryBufferManager* buffers = core.GetGeometryBufferManager();
    CDxMgr& dx = *core.GetDxMgr();
    effect->SetVector(71, Vector4{1.0f, 1.0f, 1.0f, 1.0f});
    // Keeps the grid out of the depth buffer. The early returns all come before this line, so they
    // have no state to put back.
    dx.SetZWrite(false);

    const auto draw = [&](const std::vector<TerrainVertex>& vertices, std::uint32_t type, std::uint32_t primitives) {
        m_vecVertices.resize(vertices.size() * kTerrainVertexSize);
        WriteTerrainVertices(vertices, m_vecVertices.data());
        GeometryBufferManager::DynamicRange range;
        // Without cells the count is 0, and nothing is uploaded or drawn; a failed upload skips
        // just this one draw.
        if (primitives == 0 ||
            !buffers->WriteDynamic(m_vecVertices.data(), static_cast<std::uint32_t>(m_vecVertices.size()),
                                   kTerrainVertexSize, nullptr, 0, range))
            return;
        SceneDraw::EachPass(effect->GetEffect(), [&] { dx.DrawPrimitive(type, range.firstVertex, primitives); });
    };

    std::vector<TerrainVertex> lines;
    for (std::int32_t i = -kGridHalf; i <= kGridHalf; ++i) {
        const auto at = static_cast<float>(i);
        AppendVertex(lines, at, -kGridHalf, 0.0f, 0.0f);
        AppendVertex(lines, at, kGridHalf, 0.0f, 0.0f);
        AppendVertex(lines, -kGridHalf, at, 0.0f, 0.0f);
        AppendVertex(lines, kGridHalf, at, 0.0f, 0.0f);
    }
    draw(lines, D3DPT_LINELIST, static_cast<std::uint32_t>(lines.size() / 2));

    std::vector<TerrainVertex> cells;
    // Cell (2, 3) covers x from 2 to 3 and z from 3 to 4, as two triangles sharing the diagonal
    // from (2, 3) to (3, 4). u grows with x, while v falls from 1 to 0 as z grows.
    for (const SGridCell& cell : m_Grid.cells) {
        const auto x = static_cast<float>(cell.x), z = static_cast<float>(cell.z);
        AppendVertex(cells, x, z, 0.0f, 1.0f);
        AppendVertex(cells, x, z + 1, 0.0f, 0.0f);
        AppendVertex(cells, x + 1, z + 1, 1.0f, 0.0f);
        AppendVertex(cells, x, z, 0.0f, 1.0f);
        AppendVertex(cells, x + 1, z + 1, 1.0f, 0.0f);
        AppendVertex(cells, x + 1, z, 1.0f, 1.0f);
    }
    draw(cells, D3DPT_TRIANGLELIST, static_cast<std::uint32_t>(cells.size() / 3));
    dx.SetZWrite(true);
}
