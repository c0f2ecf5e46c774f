/*
 * Turns the frame's quads and ribbons into indexed triangles and its mesh records into lists of
 * copies, both gathered in maps keyed by texture. Update fills the maps, Pass2 draws from them and
 * EndFrame empties them, so a frame calls them in that order. AddQuad and AddRibbon both end in
 * AddGeometry, which keeps a batch within the reach of 16-bit indices. DrawTraces places a whole
 * batch in a dynamic buffer and draws it at once, while DrawMeshes draws the mesh part once for
 * each copy.
 */
#include "module/renderer/rendercontext/bloodtracerenderer.h"

#include <algorithm>

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/rendercontext/meshpartdraw.h"
#include "module/renderer/rendercontext/scenedraw.h"
#include "module/renderer/rendercore/camerastate.h"
#include "module/renderer/rendercore/lightset.h"
#include "module/renderer/resource/dynamicgeometry.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/resmanager/resource/units/mesh.h"

namespace {

// The parameter numbers of "Trace.fx" and "traceMesh.fx".
constexpr std::uint32_t kTraceViewProjection = 82;
constexpr std::uint32_t kTraceTexture = 83;
constexpr std::uint32_t kTraceFog = 84;
constexpr std::uint32_t kTraceFogCentre = 85;
constexpr std::uint32_t kMeshViewProjection = 90;
constexpr std::uint32_t kMeshTexture = 91;
constexpr std::uint32_t kMeshMatrix = 92;
constexpr std::uint32_t kMeshColor = 93;
constexpr std::uint32_t kMeshFog = 94;
constexpr std::uint32_t kMeshFogCentre = 95;

// What 16-bit indices reach.
constexpr std::size_t kIndexReach = 65536;

constexpr std::uint32_t kTraceVertexSize = sizeof(CBloodTraceRenderer::TraceVertex);
// Nine floats of 4 bytes. The size is the stride given to AppendDynamic, so a new or padded member
// must stop the build until the shader's vertex layout is changed with it.
static_assert(kTraceVertexSize == 36);

// Red, green and blue keep their default of 1, so trail vertices differ in alpha but not in tint.
CBloodTraceRenderer::TraceVertex MakeTraceVertex(const Platform::Vector3& position, float alpha, float u, float v)
{
    CBloodTraceRenderer::TraceVertex vertex;
    vertex.x = position.x;
    vertex.y = position.y;
    vertex.z = position.z;
    vertex.alpha = alpha;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

} // namespace

void CBloodTraceRenderer::Update(const std::vector<STraceQuadInstance>& quads,
                                 const std::vector<STraceRibbonInstance>& ribbons,
                                 const std::vector<STraceMeshRecord>& meshes, const SMapGeometry&)
{
    // Restarts the running texture coordinate that AddQuad carries from one quad to the next;
    // without this the value would keep growing from frame to frame. Ribbons count their own u
    // from 0.
    m_fU = 0.0f;
    for (const STraceQuadInstance& quad : quads)
        AddQuad(quad);
    for (const STraceRibbonInstance& ribbon : ribbons)
        AddRibbon(ribbon);
    for (const STraceMeshRecord& mesh : meshes)
        AddMesh(mesh);
}

void CBloodTraceRenderer::AddGeometry(TextureKey texture, std::uint32_t blend, const TraceVertex* vertices,
                                      std::size_t vertexCount, const std::uint16_t* indices, std::size_t indexCount)
{
    auto found = m_Traces.find(texture);
    if (found == m_Traces.end()) {
        found = m_Traces.emplace(texture, TraceBatch{}).first;
        found->second.blend = blend;
    }
    // A batch of exactly 40000 vertices still takes up to 25536 more, which fills the 65536 that
    // the indices can reach; one vertex above 40000 closes it.
    TraceBatch& batch = found->second;
    // Geometry whose indices would pass what 16 bits reach is left out as a full batch is.
    if (batch.vertices.size() > kMostBatchVertices || batch.vertices.size() + vertexCount > kIndexReach)
        return;
    // Incoming indices count from 0 within their own piece and are moved past the vertices already
    // held. With 8 vertices in the batch, a quad's 0, 1, 2, 2, 1, 3 become 8, 9, 10, 10, 9, 11.
    const auto base = static_cast<std::uint16_t>(batch.vertices.size());
    batch.vertices.insert(batch.vertices.end(), vertices, vertices + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i)
        batch.indices.push_back(static_cast<std::uint16_t>(base + indices[i]));
}

void CBloodTraceRenderer::AddQuad(const STraceQuadInstance& quad)
{
    const Platform::Vector3* corner = quad.corners;
    const float width = Platform::Vec3Length(corner[1] - corner[0]);
    // Also true for a NaN length, which would otherwise spoil m_fU for the quads that follow. A
    // skipped quad leaves m_fU as it was.
    if (!(width > 0.0f))
        return;  // no start edge to measure the trail by
    const float start = m_fU;
    // The trail's length is counted in widths of the start edge. With an edge of 2 and a side of 3
    // the quad spans 1.5 in u, and the next quad starts at 1.5, so the texture runs on without a
    // seam.
    m_fU += Platform::Vec3Length(corner[2] - corner[0]) / width;
    const TraceVertex vertices[4] = {MakeTraceVertex(corner[0], quad.alpha, start, 0.0f),
                                     MakeTraceVertex(corner[1], quad.alpha, start, 1.0f),
                                     MakeTraceVertex(corner[2], quad.alpha, m_fU, 0.0f),
                                     MakeTraceVertex(corner[3], quad.alpha, m_fU, 1.0f)};
    // Two triangles with the same winding that share the edge between corners 1 and 2.
    const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    AddGeometry(quad.texture, quad.blend, vertices, 4, indices, 6);
}

void CBloodTraceRenderer::AddRibbon(const STraceRibbonInstance& ribbon)
{
    using Platform::Vector3;
    const std::vector<Vector3>& points = ribbon.points;
    const std::size_t pairs = points.size() / 2;
    if (pairs == 0)
        return;
    const float blade = Platform::Vec3Length(points[1] - points[0]);
    if (!(blade > 0.0f))
        return;  // the u steps and widths are measured by the first pair
    m_vecVertices.clear();
    m_vecIndices.clear();
    float u = 0.0f;
    for (std::size_t k = 0; k < pairs; ++k) {
        const Vector3& outer = points[2 * k];
        const Vector3& inner = points[2 * k + 1];
        // The step is the outer edge's movement in blade lengths, at most 2 for a pair. With a
        // blade of 40, a move of 20 adds 0.5, while a move of 100 would add 2.5 and is held at 2.
        if (k > 0)
            u += std::min(Platform::Vec3Length(outer - points[2 * k - 2]) / blade, 2.0f);
        // Both points are pushed along the line from inner to outer. With a blade of 40, a width
        // scale of 0.5 and an extension of 2, the outer point moves 40 x 0.5 + 2 + 0.5 = 22.5 and
        // the inner one 2 - 0.4 = 1.6.
        const Vector3 direction = Platform::Vec3Normalize(outer - inner);
        m_vecVertices.push_back(MakeTraceVertex(
            outer + direction * (blade * ribbon.widthScale + ribbon.extension + 0.5f), ribbon.alpha, u, 0.0f));
        m_vecVertices.push_back(MakeTraceVertex(inner + direction * (ribbon.extension - 0.4f), ribbon.alpha, u, 1.0f));
    }
    // Vertex indices past 16 bits would wrap; such a ribbon cannot fit any batch.
    if (m_vecVertices.size() > kIndexReach)
        return;
    // Joins a pair of vertices to the next pair: k = 0 gives the triangles 0, 2, 1 and 1, 2, 3. A
    // ribbon of one pair makes no indices, so it adds vertices to the batch but no triangles.
    for (std::size_t k = 0; k + 2 < m_vecVertices.size(); k += 2) {
        for (const std::size_t offset : {0, 2, 1, 1, 2, 3})
            m_vecIndices.push_back(static_cast<std::uint16_t>(k + offset));
    }
    AddGeometry(ribbon.texture, ribbon.blend, m_vecVertices.data(), m_vecVertices.size(), m_vecIndices.data(),
                m_vecIndices.size());
}

void CBloodTraceRenderer::AddMesh(const STraceMeshRecord& mesh)
{
    // A record without textures is left out, as is one whose textures are all missing.
    const auto texture = std::find_if(mesh.textures.begin(), mesh.textures.end(),
                                      [](TextureKey key) { return key != nullptr; });
    if (texture == mesh.textures.end() || mesh.mesh == nullptr)
        return;
    // A later record with the same texture adds only its copies. They are drawn with the mesh,
    // scale, colour and sidedness of the first record, but keep their own scale factor, alpha and
    // matrix.
    const auto found = m_Meshes.find(*texture);
    if (found != m_Meshes.end()) {
        found->second.instances.insert(found->second.instances.end(), mesh.copies.begin(), mesh.copies.end());
        return;
    }
    MeshBatch batch;
    batch.mesh = mesh.mesh;
    batch.scale = mesh.scale;
    batch.twoSided = mesh.twoSided;
    batch.color = mesh.color;
    batch.instances = mesh.copies;
    m_Meshes.emplace(*texture, std::move(batch));
}

void CBloodTraceRenderer::Pass2()
{
    // The states are set and put back also in a frame without traces, so the passes after this one
    // find fog off, depth writing on and stage 1 modulating whatever was drawn.
    CDxMgr& dx = *SceneDraw::Core().GetDxMgr();
    dx.SetFog(true);
    dx.SetZWrite(false);
    if (!m_Traces.empty())
        DrawTraces();
    // DrawTraces leaves stage 1 at the last batch's operation, which may be the fourfold one, so
    // it is put back before the meshes are drawn.
    dx.SetColorOp(1, Platform::D3DTOP_MODULATE);
    if (!m_Meshes.empty())
        DrawMeshes();
    dx.SetZWrite(true);
    dx.SetFog(false);
}

void CBloodTraceRenderer::DrawTraces()
{
    using namespace Platform;
    CRenderCore& core = SceneDraw::Core();
    EffectWrapper* effect = SceneDraw::UseEffect(kEffectTrace, "Tracer");
    if (effect == nullptr)
        return;
    CDxMgr& dx = *core.GetDxMgr();
    const CameraState& camera = *core.GetCamera();
    dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    effect->SetMatrix(kTraceViewProjection, camera.GetViewProjection());
    effect->SetFloat2(kTraceFog, SceneDraw::FogValue(core.GetFog()));
    effect->SetFloat3(kTraceFogCentre, camera.GetEye());
    CNormalBuffer* buffer = core.GetGeometryBufferManager()->GetNormalBuffer();
    for (const auto& [texture, batch] : m_Traces) {
        dx.SetEffectTexture(kEffectTrace, kTraceTexture, texture);
        if (batch.blend != 0) {
            // A blended batch draws plain even after an additive one.
            dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
            dx.SetColorOp(1, D3DTOP_MODULATE);
        } else {
            dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_ONE);
            dx.SetColorOp(1, D3DTOP_MODULATE4X);
        }
        const auto indexCount = static_cast<std::uint32_t>(batch.indices.size());
        // Less than one triangle: nothing to draw, and nothing is placed in the buffer.
        if (indexCount < 3)
            continue;
        const auto vertexCount = static_cast<std::uint32_t>(batch.vertices.size());
        const DynamicPlacement placement = AppendDynamic(dx, buffer, batch.vertices.data(), kTraceVertexSize,
                                                         vertexCount, batch.indices.data(), indexCount);
        if (!placement.placed)
            continue;
        // The indices still count from 0 within the batch. The placement's first vertex goes in as
        // the base vertex, which the device adds to each index, so they need no rewriting for
        // their place in the buffer.
        SceneDraw::EachPass(effect->GetEffect(), [&] {
            dx.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, static_cast<std::int32_t>(placement.firstVertex), 0, vertexCount,
                                    placement.firstIndex, indexCount / 3);
        });
    }
}

void CBloodTraceRenderer::DrawMeshes()
{
    using namespace Platform;
    CRenderCore& core = SceneDraw::Core();
    EffectWrapper* effect = SceneDraw::UseEffect(kEffectTraceMesh, "TracerMesh");
    if (effect == nullptr)
        return;
    CDxMgr& dx = *core.GetDxMgr();
    const CameraState& camera = *core.GetCamera();
    dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    dx.SetDepthTest(true);
    dx.SetZWrite(false);  // after the depth test, which turns writing on with it
    dx.SetTwoSided(false);
    effect->SetFloat2(kMeshFog, SceneDraw::FogValue(core.GetFog()));
    effect->SetFloat3(kMeshFogCentre, camera.GetEye());
    effect->SetMatrix(kMeshViewProjection, camera.GetViewProjection());
    core.GetLights()->ApplyToTraceMeshEffect(*core.GetEffects(), camera.GetInverseView());
    MeshPartDraw draw(dx, *effect);
    for (const auto& [texture, batch] : m_Meshes) {
        // The subset count is tested before subset 0 is asked for, and a mesh without one is
        // passed over before any state of its batch is set.
        const Framework::ResManager::Resource::Units::MeshSubset* part =
            batch.mesh->GetSubsetCount() != 0 ? batch.mesh->GetSubset(0) : nullptr;
        if (part == nullptr)
            continue;
        dx.SetEffectTexture(kEffectTraceMesh, kMeshTexture, texture);
        // Switched on for this batch only; the call after the copies turns it off again so that
        // the next batch starts one-sided.
        if (batch.twoSided != 0)
            dx.SetTwoSided(true);
        // Reads one byte of the packed colour as 0 to 1. For 0xFF8040, shift 16 gives 1.0, shift 8
        // gives 128 / 255 = 0.502 and shift 0 gives 64 / 255 = 0.251. The top byte is not read, as
        // alpha comes from the copy.
        const auto channel = [&batch = batch](int shift) { return static_cast<float>((batch.color >> shift) & 0xFF) / 255.0f; };
        for (const STraceMeshInstance& copy : batch.instances) {
            // The two factors multiply: a copy's 1.5 in a batch of scale 2 is drawn at 3 times the
            // mesh's size. The scaling stands left of the world matrix, so with row vectors it
            // acts before the copy is placed and does not move its position.
            const float s = copy.scale * batch.scale;
            effect->SetVector(kMeshColor, {channel(16), channel(8), channel(0), copy.alpha});
            effect->SetMatrix(kMeshMatrix, MatrixScaling(s, s, s) * copy.world);
            draw.Run(*part, "TracerMesh", m_vecMeshBytes, m_vecMeshIndices);
        }
        dx.SetTwoSided(false);
    }
}

void CBloodTraceRenderer::EndFrame()
{
    // Update only adds to these maps, so without the clearing the next frame would draw this
    // frame's trails again.
    m_Traces.clear();
    m_Meshes.clear();
}
