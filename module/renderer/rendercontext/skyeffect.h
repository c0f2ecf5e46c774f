#pragma once
// The sky dome and clouds of the sky type.

#include <cstdint>

#include "module/renderer/rendercore/baserenderer.h"

namespace Framework::Renderer::RenderCore::RenderContext::SkyEffect {

class Provider : public IBaseRenderer {
public:
    // The sky type, 0 (no sky) to 6.
    virtual void SetSkyType(std::uint32_t) {}
};

} // namespace Framework::Renderer::RenderCore::RenderContext::SkyEffect
