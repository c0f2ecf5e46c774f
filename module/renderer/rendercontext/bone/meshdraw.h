#pragma once
// What the skinned-mesh queues, edge overlays and shadow pass share (internal to the skinned-mesh
// renderer): entries filed under batch keys and walked in key order, the bone palette, the placing
// of a sub-mesh in the mesh buffers and the draw of its index ranges.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "module/renderer/rendercontext/bone/bonedata.h"
#include "module/renderer/resource/meshbuffer.h"

class CDxMgr;
class EffectWrapper;
namespace Framework::ResManager::Resource::Units {
struct MeshSubset;
}

namespace Renderer::RenderCore::RenderContext::Bone {

// The bone matrices a program holds ("g_boneMatrix" of "BoneAnimation.fx" and
// "ShadowObject.fx"); a skinned sub-mesh with a longer bone list is not drawn.
constexpr std::uint32_t kPaletteSize = 48;

// Records filed under keys: kept in the order they came and walked in key order, records of one
// key in the order they came. Clearing keeps the room, so a steady scene allocates nothing.
template <typename Key, typename Data>
class BatchList {
public:
    struct Entry {
        Key key;
        std::uint32_t order;
        Data* data;
    };

    void Add(const Key& key, Data* data) { m_Entries.push_back({key, static_cast<std::uint32_t>(m_Entries.size()), data}); }
    void Clear() { m_Entries.clear(); }
    bool Empty() const { return m_Entries.empty(); }
    std::size_t Size() const { return m_Entries.size(); }
    // The entries in the order they came (until the next Sorted).
    const std::vector<Entry>& Entries() const { return m_Entries; }
    // Puts the entries in key order (less: strict order of keys); the entries of equal keys keep
    // theirs, the first of them standing for the key.
    template <typename Less>
    const std::vector<Entry>& Sorted(Less less)
    {
        std::sort(m_Entries.begin(), m_Entries.end(), [&less](const Entry& a, const Entry& b) {
            if (less(a.key, b.key))
                return true;
            return !less(b.key, a.key) && a.order < b.order;
        });
        return m_Entries;
    }

private:
    std::vector<Entry> m_Entries;
};

// Keys by diffuse texture, mesh and subset (the queues' order).
bool BatchLess(const BatchKey& a, const BatchKey& b);

// The sub-mesh of a key, placed in the mesh buffers; null, reported on the console, for a subset key
// beyond the mesh's subset list, and null when it does not fit the buffers.
const Framework::ResManager::Resource::Units::MeshSubset* PlaceSubMesh(IMeshBuffer& buffers,
                                                                      const BatchKey& key,
                                                                      IMeshBuffer::Placement& placement);
// Draws every index range of a placed sub-mesh.
void DrawRanges(CDxMgr& dxMgr, const Framework::ResManager::Resource::Units::MeshSubset& subset,
                const IMeshBuffer::Placement& placement);
// Sets the bone palette of a parameter: per bone of the sub-mesh's list its matrix of the pose,
// the identity for a bone the pose lacks and for every bone when the body is static or unposed.
void SetBonePalette(EffectWrapper& effect, std::uint32_t parameter, const SBoneAnimParameter& body,
                    const Framework::ResManager::Resource::Units::MeshSubset& subset);
// An ARGB colour as four floats (red, green, blue, alpha).
Platform::Vector4 ColorOf(std::uint32_t argb);
// The colour a sub-mesh is drawn in: a late one's alpha lowered to its fade alpha when smaller.
Platform::Vector4 DrawColor(const SBoneMeshData& data);
// The scroll of a texture: frac of direction x speed x milliseconds / 1000, per axis; (0, 0) at
// speed 0.
Platform::Vector2 ScrollOffset(const Platform::Vector2& direction, float speed, std::uint32_t milliseconds);
// The shade of a shadow caster for the directional light's direction (its y) and intensity.
float ShadowShade(float directionY, float intensity);

} // namespace Renderer::RenderCore::RenderContext::Bone
