#pragma once
// Appending one draw's vertices and 16-bit indices to the shared dynamic pair (CNormalBuffer):
// each buffer starts again once when the data does not fit behind what it already holds, and data
// larger than a whole buffer is not written, so a draw never reads stale bytes.

#include <cstdint>

class CDxMgr;
class CNormalBuffer;

struct DynamicPlacement {
    bool placed = false;            // false: nothing written, nothing to draw
    std::uint32_t firstVertex = 0;  // in vertices of the given size
    std::uint32_t firstIndex = 0;
};

// Writes vertexCount vertices of vertexSize bytes and indexCount indices (none when 0) and binds
// the pair on the device: stream 0 with the vertex size as stride, and the indices when written.
// Not placed without a buffer, without vertices, or when either part is larger than its buffer.
DynamicPlacement AppendDynamic(CDxMgr& dxMgr, CNormalBuffer* buffer, const void* vertices, std::uint32_t vertexSize,
                               std::uint32_t vertexCount, const std::uint16_t* indices, std::uint32_t indexCount);
