#pragma once
// The skinned and static meshes of the scene.

#include <vector>

#include "module/renderer/rendercore/baserenderer.h"

struct SMeshInstance;

namespace Renderer::RenderCore::RenderContext::Bone {

class Normal : public IBaseRenderer {
public:
    // Collects the frame's mesh instances into its draw queues.
    virtual void Collect(const std::vector<SMeshInstance>&) {}
    // Draws the late queue.
    virtual void DrawLate() {}
};

} // namespace Renderer::RenderCore::RenderContext::Bone
