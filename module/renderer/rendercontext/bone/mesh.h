#pragma once
// The draw queues of the skinned-mesh renderer: four queues of sub-meshes (opaque, alpha-tested,
// translucent, late), each batched by technique kind and then by (diffuse texture, mesh, subset),
// and the queue of edge overlays. They are filled while the renderer collects a frame, drawn in the
// render core's passes through "BoneAnimation.fx" and emptied at its end-frame.

#include <array>
#include <cstdint>

#include "module/renderer/rendercontext/bone/bonedata.h"
#include "module/renderer/rendercontext/bone/meshdraw.h"

namespace Renderer::RenderCore::RenderContext::Bone {

// An edge overlay's key: its sub-mesh's batch key and the overlay kind; ordered by diffuse texture,
// overlay kind, mesh and subset.
struct StatusKey {
    BatchKey batch;
    std::uint32_t kind = 0;
};

class IMesh {
public:
    virtual ~IMesh() = default;
    // Files an overlay under its key in the static (0) or skinned (1) map.
    virtual void AddOverlay(std::uint32_t map, const StatusKey& key, StatusMeshData* data) = 0;
    // Files a sub-mesh under its key in the map of its technique kind (0 to 14).
    virtual void AddMesh(std::uint32_t kind, const BatchKey& key, SBoneMeshData* data) = 0;
    // Empties every map.
    virtual void Clear() = 0;
    // Draws what was filed; sets no state when nothing was.
    virtual void Draw() = 0;
};

namespace Mesh {

class MeshImpl final : public IMesh {
public:
    enum Kind : std::uint32_t { kOpaque, kAlphaTested, kTranslucent, kLate };

    explicit MeshImpl(Kind kind) : m_Kind(kind) {}
    void AddOverlay(std::uint32_t, const StatusKey&, StatusMeshData*) override {}
    void AddMesh(std::uint32_t kind, const BatchKey& key, SBoneMeshData* data) override;
    void Clear() override;
    // Blending by the queue's kind, then per technique kind its technique (kinds 0 to 2 with the
    // mesh environment cube), per change of textures the textures, blending of translucent ones
    // and the shadow or specular map on sampler 1, and per sub-mesh its colour, scale, scroll,
    // culling, matrices, lights, fog and bones.
    void Draw() override;

    Kind GetKind() const { return m_Kind; }
    std::uint32_t GetCount() const { return m_dwCount; }
    // The sub-meshes filed under a technique kind (0 to 14).
    const BatchList<BatchKey, SBoneMeshData>& GetMap(std::uint32_t kind) const { return m_Maps[kind]; }

private:
    Kind m_Kind;
    std::array<BatchList<BatchKey, SBoneMeshData>, kTechniqueKinds> m_Maps;
    std::uint32_t m_dwCount = 0;
};

class Status final : public IMesh {
public:
    void AddOverlay(std::uint32_t map, const StatusKey& key, StatusMeshData* data) override;
    void AddMesh(std::uint32_t, const BatchKey&, SBoneMeshData*) override {}
    void Clear() override;
    // Without specular or depth writes, the static then the skinned map with their edge techniques:
    // the texture the overlay kind chooses, per change of kind the overlay texture, culling,
    // blending and scroll of the first overlay, and per overlay its colour, scale and the
    // sub-mesh's matrices, lights, fog and bones.
    void Draw() override;

    std::uint32_t GetCount() const { return m_dwCount; }
    // The overlays of the static (0) or skinned (1) map.
    const BatchList<StatusKey, StatusMeshData>& GetMap(std::uint32_t index) const { return m_Maps[index]; }

private:
    std::array<BatchList<StatusKey, StatusMeshData>, 2> m_Maps;
    std::uint32_t m_dwCount = 0;
};

} // namespace Mesh

} // namespace Renderer::RenderCore::RenderContext::Bone
