#pragma once
// What both back ends of the device layer share (internal to the platform layer): the states a
// device starts with and after every Reset, and the format families.

#include <cstddef>
#include <cstdint>

#include "platform/render.h"

namespace Platform {

// The value of a render state on a new or reset device; depthBuffer: the device has its own depth
// surface.
std::uint32_t DefaultRenderState(std::uint32_t state, bool depthBuffer);
std::uint32_t DefaultSamplerState(std::uint32_t state);
std::uint32_t DefaultTextureStageState(std::uint32_t stage, std::uint32_t state);

// The vertices that primitives of a type take; 0 for an unknown type or no primitive.
std::size_t PrimitiveVertexCount(std::uint32_t type, std::uint32_t primitives);

// Formats a render-target texture or the back buffer can have.
bool IsColorTargetFormat(D3DFORMAT format);
// Depth-stencil formats.
bool IsDepthFormat(D3DFORMAT format);

} // namespace Platform
