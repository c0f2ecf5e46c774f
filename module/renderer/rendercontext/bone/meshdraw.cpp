// The draws that the skinned-mesh queues, edge overlays and shadow pass share.

#include "module/renderer/rendercontext/bone/meshdraw.h"

#include <array>
#include <cmath>

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/kernelservices.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/system/util/util.h"

namespace Renderer::RenderCore::RenderContext::Bone {

namespace {

using Framework::ResManager::Resource::Units::MeshGroup;
using Framework::ResManager::Resource::Units::MeshSubset;

// Rounds down rather than toward zero, so a negative value wraps upward: -0.25 gives -0.25 - (-1)
// = 0.75. A texture scrolling backwards therefore runs on without a jump at zero.
float Fraction(float value) { return value - std::floor(value); }

} // namespace

bool BatchLess(const BatchKey& a, const BatchKey& b)
{
    // The addresses are compared as integers because < on pointers to unrelated objects has no
    // specified result. The order only serves to bring equal keys together; it can differ from one
    // run to the next.
    const auto diffuseA = reinterpret_cast<std::uintptr_t>(a.diffuse);
    const auto diffuseB = reinterpret_cast<std::uintptr_t>(b.diffuse);
    if (diffuseA != diffuseB)
        return diffuseA < diffuseB;
    const auto meshA = reinterpret_cast<std::uintptr_t>(a.mesh);
    const auto meshB = reinterpret_cast<std::uintptr_t>(b.mesh);
    if (meshA != meshB)
        return meshA < meshB;
    return a.subset < b.subset;
}

// The result must be checked before the placement is used: without a subset the placement stays as
// the caller passed it, and when the buffers have no room it is filled in but not marked as
// placed.
const MeshSubset* PlaceSubMesh(IMeshBuffer& buffers, const BatchKey& key, IMeshBuffer::Placement& placement)
{
    const MeshSubset* subset = key.mesh != nullptr ? key.mesh->GetSubset(key.subset) : nullptr;
    if (subset == nullptr) {
        Framework::Renderer::Kernel::Print(Util::Format("%s: no subset %u to draw",
                                                        key.mesh != nullptr ? key.mesh->GetStock().strName.c_str() : "",
                                                        key.subset));
        return nullptr;
    }
    placement = buffers.Place(subset);
    return placement.placed ? subset : nullptr;
}

void DrawRanges(CDxMgr& dxMgr, const MeshSubset& subset, const IMeshBuffer::Placement& placement)
{
    const auto vertexCount = static_cast<std::uint32_t>(subset.vecVertex.size());
    // The ranges lie back to back in the index buffer in the order of vecGroup. With firstIndex
    // 100 and groups of 30 and 12 indices, the draws start at 100 and 130.
    std::uint32_t startIndex = placement.firstIndex;
    for (const MeshGroup& group : subset.vecGroup) {
        // A range names its own vertices; one that lies outside the sub-mesh's draws over all of them.
        std::uint32_t minIndex = group.dwThirdValue, count = group.dwFourthValue;
        // minIndex is tested before the subtraction, which would wrap below zero otherwise. With
        // 100 vertices, a range from 90 of 20 fails because only 10 are left, and becomes 0 to
        // 100.
        if (count == 0 || minIndex >= vertexCount || count > vertexCount - minIndex) {
            minIndex = 0;
            count = vertexCount;
        }
        dxMgr.DrawIndexedPrimitive(static_cast<std::uint32_t>(group.nPrimitiveType),
                                   static_cast<std::int32_t>(placement.firstVertex), minIndex, count, startIndex,
                                   group.dwPrimitiveCount);
        startIndex += static_cast<std::uint32_t>(group.vecIndex.size());
    }
}

void SetBonePalette(EffectWrapper& effect, std::uint32_t parameter, const SBoneAnimParameter& body,
                    const MeshSubset& subset)
{
    std::array<Platform::Matrix, kPaletteSize> palette;
    // At least one matrix is sent, so a sub-mesh without a bone list still gets an identity in
    // slot 0; at most kPaletteSize fit the local array.
    const std::size_t count = std::min<std::size_t>(std::max<std::size_t>(subset.vecBoneId.size(), 1), kPaletteSize);
    const bool posed = body.isStatic == 0 && body.bonePose != nullptr && !body.bonePose->empty();
    for (std::size_t i = 0; i < count; ++i) {
        palette[i] = Platform::MatrixIdentity();
        // Slot i belongs to the bone named by vecBoneId[i], not to bone number i.
        if (posed && i < subset.vecBoneId.size()) {
            const auto found = body.bonePose->find(subset.vecBoneId[i]);
            if (found != body.bonePose->end())
                palette[i] = found->second;
        }
    }
    effect.SetValue(parameter, palette.data(), static_cast<std::uint32_t>(count * sizeof(Platform::Matrix)));
}

Platform::Vector4 ColorOf(std::uint32_t argb)
{
    // 0x80FF0000 becomes (1, 0, 0, 0.502).
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

Platform::Vector4 DrawColor(const SBoneMeshData& data)
{
    Platform::Vector4 color = ColorOf(data.color);
    if (data.late != 0)
        color.w = std::min(color.w, static_cast<float>(data.fadeAlpha) / 255.0f);
    return color;
}

Platform::Vector2 ScrollOffset(const Platform::Vector2& direction, float speed, std::uint32_t milliseconds)
{
    if (speed == 0.0f)
        return {0.0f, 0.0f};
    // Direction 1 at speed 0.5 after 3500 ms gives 1.75, so an offset of 0.75.
    const double seconds = static_cast<double>(milliseconds) * 0.001;
    return {Fraction(static_cast<float>(direction.x * speed * seconds)),
            Fraction(static_cast<float>(direction.y * speed * seconds))};
}

float ShadowShade(float directionY, float intensity)
{
    // A direction with y at or below 0 counts as unlit. For y 0.5 and intensity 0.6 the shade is
    // 0.5 x 0.8 + 0.4 = 0.8; for y 0 and intensity 1 it is 0.8 + 0.3 = 1.1, which the last line
    // turns into 0.95.
    const float lit = std::max(directionY, 0.0f);
    const float ambient = std::max(1.0f - intensity, 0.3f);
    const float shade = (1.0f - lit) * 0.8f + ambient;
    return shade > 0.85f ? 0.95f : shade;
}

std::uint32_t TechniqueKind(bool specularMap, bool shadowed, bool lightingDirection, bool skinned)
{
    // Each family of techniques takes three consecutive kinds, of which the first (static) and the
    // third (skinned) are chosen here. A shadowed, skinned part with its own lighting direction
    // gets 9 + 2 = 11. The numbers must match the rows of kMainTable.
    const std::uint32_t second = skinned ? 2 : 0;
    if (specularMap)
        return second;
    if (shadowed)
        return (lightingDirection ? 9 : 3) + second;
    return (lightingDirection ? 12 : 6) + second;
}

} // namespace Renderer::RenderCore::RenderContext::Bone
