#pragma once
// The skinned and static meshes of the scene: every mesh instance of a frame is turned into
// per-frame records (one per body, one per drawn sub-mesh, one per edge overlay, each from its
// pool), sorted into four draw queues by how it blends, with edge overlays and shadow casters,
// and drawn in the render core's passes through "BoneAnimation.fx" and "ShadowObject.fx".

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "module/renderer/rendercontext/bone/bonedata.h"
#include "module/renderer/rendercontext/bone/mesh.h"
#include "module/renderer/rendercontext/bone/shadow.h"
#include "module/renderer/rendercore/baserenderer.h"

struct SMeshInstance;

namespace Renderer::RenderCore::RenderContext::Bone {

class Normal : public IBaseRenderer {
public:
    Normal();
    // Gives the frame's records back and the mask texture.
    ~Normal() override;
    Normal(const Normal&) = delete;
    Normal& operator=(const Normal&) = delete;

    // While shadows are on, the shadow pass; then the opaque and the alpha-tested queue.
    void Pass1() override;
    // The translucent queue, then the edge overlays.
    void Pass2() override;
    // Empties the queues, the overlays and the shadow casters and gives every record back.
    void EndFrame() override;

    // Turns the frame's instances into records filed in the queues: per body its placing, scroll
    // and light values; per sub-mesh of a part whose mesh and texture pack have loaded (others wait
    // for a later frame) its textures, technique kind and queue, its edge overlay and, by the
    // body's shadow mode, its place among the shadow casters. Without the record pools nothing is
    // collected.
    virtual void Collect(const std::vector<SMeshInstance>& instances);
    // Draws the late queue.
    virtual void DrawLate();

    // The queues (0 opaque, 1 alpha-tested, 2 translucent, 3 late), the overlays and the casters.
    const Mesh::MeshImpl& GetQueue(std::uint32_t kind) const { return m_Queues[kind]; }
    const Mesh::Status& GetOverlays() const { return m_Overlays; }
    const ShadowTree& GetShadowTree(bool skinned) const { return skinned ? m_SkinnedCasters : m_StaticCasters; }
    const ShadowPass& GetShadowPass() const { return m_Shadow; }

private:
    void ReleaseRecords();

    Mesh::MeshImpl m_Queues[4];
    Mesh::Status m_Overlays;
    std::vector<SBoneAnimParameter*> m_vecBodies;
    std::vector<SBoneMeshData*> m_vecMeshes;
    std::vector<StatusMeshData*> m_vecOverlays;
    ShadowTree m_StaticCasters;
    ShadowTree m_SkinnedCasters;
    ShadowPass m_Shadow;
    // Meshes reported for a bone list longer than the palette.
    std::unordered_set<const void*> m_ReportedMeshes;
};

} // namespace Renderer::RenderCore::RenderContext::Bone
