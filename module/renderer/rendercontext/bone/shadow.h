#pragma once
// The shadow pass of the skinned-mesh renderer: draws the frame's shadow casters into the shadow
// target through "ShadowObject.fx", then lays the mask texture "shmask.dds" over the target.

#include <cstdint>

#include "module/renderer/rendercontext/bone/bonedata.h"
#include "module/renderer/rendercontext/bone/meshdraw.h"

namespace Framework::ResManager {
class IResource;
}

namespace Renderer::RenderCore::RenderContext::Bone {

// Shadow casters by (colour-key texture in the key's diffuse place, mesh, subset).
using ShadowTree = BatchList<BatchKey, SBoneMeshData>;

class ShadowPass {
public:
    ShadowPass() = default;
    // Gives the mask texture back.
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    // Nothing without a shadow target. With both trees empty, ends the main scene, clears the
    // target to white (no shadow) and begins the main scene again. Otherwise ends the main scene,
    // draws the static then the skinned casters into the cleared target in the shade of the
    // directional light, lays the mask over the target's nominal size and begins the main scene
    // again. The mask is loaded at the first pass that draws.
    void Draw(ShadowTree& staticTree, ShadowTree& skinnedTree);

    Framework::ResManager::IResource* GetMask() const { return m_pMask; }

private:
    void DrawMask(std::uint32_t size);

    Framework::ResManager::IResource* m_pMask = nullptr;
    bool m_bMaskLoaded = false;
};

} // namespace Renderer::RenderCore::RenderContext::Bone
