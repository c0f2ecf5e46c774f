/*
 * Places one draw in a dynamic buffer pair: vertices first, then indices, each by a room check, a
 * lock, a write and an unlock. Any failure returns the unplaced result, and the device is bound
 * only after every write has succeeded, so a failed call leaves its bindings as they were.
 */
#include "module/renderer/resource/dynamicgeometry.h"

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/resource/basebuffer.h"

DynamicPlacement AppendDynamic(CDxMgr& dxMgr, CNormalBuffer* buffer, const void* vertices, std::uint32_t vertexSize,
                               std::uint32_t vertexCount, const std::uint16_t* indices, std::uint32_t indexCount)
{
    DynamicPlacement placement;
    if (buffer == nullptr || vertices == nullptr || vertexSize == 0 || vertexCount == 0)
        return placement;
    // The products are 64-bit so that a huge count cannot wrap and pass the capacity test; only
    // then is the size narrowed.
    const std::uint64_t vertexBytes = std::uint64_t{vertexSize} * vertexCount;
    const std::uint64_t indexBytes = std::uint64_t{indexCount} * 2;
    if (vertexBytes >= buffer->GetVertexCapacity() || indexBytes > buffer->GetIndexCapacity())
        return placement;
    const auto bytes = static_cast<std::uint32_t>(vertexBytes);
    if (!buffer->HasRoom(vertexSize, bytes))
        buffer->ResetVertices();
    const std::uint32_t firstVertex = buffer->LockVertices(vertexSize, bytes);
    if (firstVertex == CBaseBuffer::kFailed)
        return placement;
    const std::uint32_t written = buffer->WriteVertices(bytes, vertices);
    buffer->UnlockVertices();
    if (written == CBaseBuffer::kFailed)
        return placement;

    std::uint32_t firstIndex = 0;
    if (indexCount != 0) {
        // Index offsets and sizes are in bytes. With a capacity of 1000 and an offset of 900, 50
        // indices just fit, while 60 need 120 bytes and start the buffer again.
        if (std::uint64_t{buffer->GetIndexOffset()} + indexBytes > buffer->GetIndexCapacity())
            buffer->ResetIndices();
        firstIndex = buffer->LockIndices(static_cast<std::uint32_t>(indexBytes));
        if (firstIndex == CBaseBuffer::kFailed)
            return placement;
        const std::uint32_t done = buffer->WriteIndices(indexCount, indices);
        buffer->UnlockIndices();
        if (done == CBaseBuffer::kFailed)
            return placement;
        dxMgr.SetIndices(buffer->GetIndexBuffer());
    }
    dxMgr.SetStreamSource(0, buffer->GetVertexBuffer(), 0, vertexSize);
    placement.placed = true;
    placement.firstVertex = firstVertex;
    placement.firstIndex = firstIndex;
    return placement;
}
