#pragma once
// What both back ends of the device layer share (internal to the platform layer): the states a
// device starts with and after every Reset, the format families, vertex layouts and the checks of
// the draws from buffers.

#include <cstddef>
#include <cstdint>
#include <vector>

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

// The bytes an element of the type reads; 0 for a type the layer does not take.
std::uint32_t ElementSize(std::uint8_t type);
// The elements of a declaration up to D3DDECL_END, checked as IRenderDevice::CreateVertexDeclaration
// says; false for a list it refuses.
bool ReadDeclaration(const VertexElement* elements, std::vector<VertexElement>& out);
// The elements of a flexible vertex format and its vertex size; false for a format the fixed-stage
// draws do not take.
bool FvfElements(std::uint32_t fvf, std::vector<VertexElement>& out, std::uint32_t& size);
// The bytes from a vertex's start to the end of its last element.
std::uint32_t ElementSpan(const std::vector<VertexElement>& elements);

// The buffer, layout and offsets a draw from buffers reads.
struct StreamSource {
    std::uint32_t bufferSize = 0;  // 0: no buffer
    std::uint32_t offset = 0;
    std::uint32_t stride = 0;
};
// Whether vertices first .. first + count - 1 of the stream, laid out as the elements say, lie in
// its buffer (and the layout fits the stride).
bool StreamHolds(const StreamSource& stream, const std::vector<VertexElement>& elements, std::int64_t first,
                 std::uint64_t count);
// The lowest and highest of count indices from start of an index buffer's bytes; false when they
// reach past its end or the format is no index format.
bool IndexRange(const std::uint8_t* bytes, std::size_t size, D3DFORMAT format, std::uint32_t start,
                std::uint64_t count, std::uint32_t& lowest, std::uint32_t& highest);

} // namespace Platform
