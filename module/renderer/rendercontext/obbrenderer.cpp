/*
 * Turns each box of the frame into a small line mesh and draws it with its own matrix and colour.
 * Update does the geometry on the CPU and keeps it in the entries; Pass2 uploads and draws one
 * entry after the other, and EndFrame drops them. The corners stay in the box's own space, so its
 * orientation and place are only in the entry's world matrix.
 */
#include "module/renderer/rendercontext/obbrenderer.h"

#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/rendercontext/scenedraw.h"
#include "module/renderer/rendercore/camerastate.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/system/math/math_util.h"

namespace {

constexpr std::uint32_t kBoxVertexSize = 24;
// Pass2 hands the vertices over as raw bytes with this stride, so a new field or padding in
// BoxVertex has to stop the build.
static_assert(sizeof(COBBRenderer::BoxVertex) == kBoxVertexSize);

// Returns a reference, so that the face loop can write a coordinate picked by number; anything but
// 0 and 1 means z.
float& Component(Platform::Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

} // namespace

void COBBRenderer::Update(const std::vector<SBoxInstance>& boxes)
{
    m_vecEntries.clear();
    for (const SBoxInstance& box : boxes) {
        Entry& entry = m_vecEntries.emplace_back();
        Platform::Matrix axes = Platform::MatrixIdentity();
        // Row i holds the box's axis i, so a local corner is first turned along the axes and then
        // moved by the centre; the product below depends on that order.
        for (int row = 0; row < 3; ++row) {
            axes.m[row][0] = box.axes[row].x;
            axes.m[row][1] = box.axes[row].y;
            axes.m[row][2] = box.axes[row].z;
        }
        entry.world = axes * Platform::MatrixTranslation(box.center.x, box.center.y, box.center.z);
        entry.color = Math::ColorToFloats2(box.color);
        // Each face: the axis it faces along and its sign; its corners go round the face.
        const float halves[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
        for (int axis = 0; axis < 3; ++axis) {
            for (const float sign : {1.0f, -1.0f}) {
                // The two other axes span the face: axis 1 gives u = 2 and v = 0.
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                Platform::Vector3 normal;
                Component(normal, axis) = sign;
                const auto first = static_cast<std::uint16_t>(entry.vertices.size());
                for (const auto& [su, sv] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
                    Platform::Vector3 corner;
                    // With axis 0, sign -1 and a half extent of 2 the whole face lies at x = -2.
                    Component(corner, axis) = sign * halves[axis];
                    Component(corner, u) = su * halves[u];
                    Component(corner, v) = sv * halves[v];
                    entry.vertices.push_back({corner, normal});
                }
                // Joins each corner to the next and the last to the first: first = 4 gives 4-5,
                // 5-6, 6-7 and 7-4. Two faces meet at each edge of the box, so its 12 edges are
                // drawn twice.
                for (std::uint16_t k = 0; k < 4; ++k) {
                    entry.indices.push_back(static_cast<std::uint16_t>(first + k));
                    entry.indices.push_back(static_cast<std::uint16_t>(first + (k + 1) % 4));
                }
            }
        }
    }
}

void COBBRenderer::Pass2()
{
    using namespace Platform;
    if (m_vecEntries.empty())
        return;
    CRenderCore& core = SceneDraw::Core();
    EffectWrapper* effect = SceneDraw::UseEffect(kEffectObb, "ObbRender");
    if (effect == nullptr)
        return;
    GeometryBufferManager* buffers = core.GetGeometryBufferManager();
    CDxMgr& dx = *core.GetDxMgr();
    dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    dx.SetTwoSided(true);
    for (const Entry& entry : m_vecEntries) {
        // Colour and matrix differ from box to box, so both are set before this box's passes
        // begin.
        effect->SetVector(109, entry.color);
        effect->SetMatrix(108, entry.world * core.GetCamera()->GetViewProjection());
        GeometryBufferManager::DynamicRange range;
        // A box that finds no room is left out; the loop goes on with the next one.
        if (!buffers->WriteDynamic(entry.vertices.data(),
                                   static_cast<std::uint32_t>(entry.vertices.size() * kBoxVertexSize), kBoxVertexSize,
                                   entry.indices.data(), static_cast<std::uint32_t>(entry.indices.size()), range))
            continue;
        SceneDraw::EachPass(effect->GetEffect(), [&] {
            // Two indices make a line, so 48 indices are 24 primitives. They count from the box's
            // own first vertex, which is why firstVertex goes in as the base.
            dx.DrawIndexedPrimitive(D3DPT_LINELIST, static_cast<std::int32_t>(range.firstVertex), 0,
                                    static_cast<std::uint32_t>(entry.vertices.size()), range.firstIndex,
                                    static_cast<std::uint32_t>(entry.indices.size() / 2));
        });
    }
    dx.SetTwoSided(false);
}
