#pragma once
// The bloom entry of the renderer list: brightens the bright parts of the finished scene.

#include "module/renderer/rendercore/baserenderer.h"

struct SBloomBlock;

namespace Framework::Renderer::RenderCore::RenderContext::BloomEffect {

class Provider : public IBaseRenderer {
public:
    // The frame's bloom values.
    virtual void Update(const SBloomBlock&) {}
    // The render targets go before a device reset and come back after it.
    virtual void ReleaseTargets() {}
    virtual void CreateTargets() {}
};

} // namespace Framework::Renderer::RenderCore::RenderContext::BloomEffect
