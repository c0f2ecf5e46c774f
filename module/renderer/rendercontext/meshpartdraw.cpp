/*
 * Run packs the part's vertices into the caller's byte array, joins the index lists of all groups
 * into one, places both through AppendDynamic and then walks the groups again in the same order to
 * draw them. The indices stay relative to the part; the placement's first vertex is passed with
 * each draw as the base. The draw loop is reached only with an effect, at least one vertex and one
 * group, and a successful placement.
 */
#include "module/renderer/rendercontext/meshpartdraw.h"

#include <algorithm>

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/renderer/resource/dynamicgeometry.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/renderer/resource/vertexbytes.h"
#include "module/resmanager/resource/units/mesh.h"

void MeshPartDraw::Run(const Framework::ResManager::Resource::Units::MeshSubset& part, const char* technique,
                       std::vector<std::uint8_t>& bytes, std::vector<std::uint16_t>& indices)
{
    Platform::IRenderEffect* effect = m_Wrapper.GetEffect();
    if (effect == nullptr || part.vecVertex.empty() || part.vecGroup.empty())
        return;
    bytes.resize(part.vecVertex.size() * kMeshVertexSize);
    WriteMeshVertices(part.vecVertex, bytes.data());
    indices.clear();
    // Joined in group order, because the running start in the draw loop finds each group's indices
    // by that order.
    for (const auto& group : part.vecGroup)
        indices.insert(indices.end(), group.vecIndex.begin(), group.vecIndex.end());
    CRenderCore* core = CRenderCore::ms_pInstance;
    GeometryBufferManager* buffers = core->GetGeometryBufferManager();
    const DynamicPlacement placement =
        AppendDynamic(m_DxMgr, buffers != nullptr ? buffers->GetNormalBuffer() : nullptr, bytes.data(), kMeshVertexSize,
                      static_cast<std::uint32_t>(part.vecVertex.size()), indices.data(),
                      static_cast<std::uint32_t>(indices.size()));
    if (!placement.placed)
        return;
    effect->SetTechnique(effect->GetTechniqueByName(technique));
    std::uint32_t passes = 0;
    effect->Begin(&passes, 0);
    std::uint32_t start = placement.firstIndex;
    for (const auto& group : part.vecGroup) {
        if (group.dwPrimitiveCount != 0 && !group.vecIndex.empty()) {
            // The range the group's indices reach, so that the draw never names vertices it does
            // not read.
            const auto [low, high] = std::minmax_element(group.vecIndex.begin(), group.vecIndex.end());
            for (std::uint32_t pass = 0; pass < passes; ++pass) {
                effect->BeginPass(pass);
                // Indices 4, 7 and 5 give a lowest vertex of 4 and a count of 7 - 4 + 1 = 4.
                m_DxMgr.DrawIndexedPrimitive(static_cast<std::uint32_t>(group.nPrimitiveType),
                                             static_cast<std::int32_t>(placement.firstVertex), *low,
                                             static_cast<std::uint32_t>(*high - *low + 1), start,
                                             group.dwPrimitiveCount);
                effect->EndPass();
            }
        }
        // Moves on past a group that was not drawn as well, since its indices were uploaded too.
        // With firstIndex 100 and groups of 6 and 12 indices the starts are 100 and 106.
        start += static_cast<std::uint32_t>(group.vecIndex.size());
    }
    effect->End();
}
