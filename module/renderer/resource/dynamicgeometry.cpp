#include "module/renderer/resource/dynamicgeometry.h"

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/resource/basebuffer.h"

DynamicPlacement AppendDynamic(CDxMgr& dxMgr, CNormalBuffer* buffer, const void* vertices, std::uint32_t vertexSize,
                               std::uint32_t vertexCount, const std::uint16_t* indices, std::uint32_t indexCount)
{
    DynamicPlacement placement;
    const std::uint64_t vertexBytes = std::uint64_t{vertexSize} * vertexCount;
    const std::uint64_t indexBytes = std::uint64_t{indexCount} * 2;
    if (buffer == nullptr || vertexSize == 0 || (vertexCount == 0 && indexCount == 0) ||
        (vertexCount != 0 && vertices == nullptr) || (indexCount != 0 && indices == nullptr) ||
        vertexBytes >= buffer->GetVertexCapacity() || indexBytes > buffer->GetIndexCapacity())
        return placement;

    std::uint32_t firstVertex = 0;
    if (vertexCount != 0) {
        const auto bytes = static_cast<std::uint32_t>(vertexBytes);
        if (!buffer->HasRoom(vertexSize, bytes))
            buffer->ResetVertices();
        firstVertex = buffer->LockVertices(vertexSize, bytes);
        if (firstVertex == CBaseBuffer::kFailed)
            return placement;
        const std::uint32_t written = buffer->WriteVertices(bytes, vertices);
        buffer->UnlockVertices();
        if (written == CBaseBuffer::kFailed)
            return placement;
    }

    std::uint32_t firstIndex = 0;
    if (indexCount != 0) {
        if (std::uint64_t{buffer->GetIndexOffset()} + indexBytes > buffer->GetIndexCapacity())
            buffer->ResetIndices();
        firstIndex = buffer->LockIndices(static_cast<std::uint32_t>(indexBytes));
        if (firstIndex == CBaseBuffer::kFailed)
            return placement;
        const std::uint32_t done = buffer->WriteIndices(indexCount, indices);
        buffer->UnlockIndices();
        if (done == CBaseBuffer::kFailed)
            return placement;
    }
    if (vertexCount != 0)
        dxMgr.SetStreamSource(0, buffer->GetVertexBuffer(), 0, vertexSize);
    if (indexCount != 0)
        dxMgr.SetIndices(buffer->GetIndexBuffer());
    placement.placed = true;
    placement.firstVertex = firstVertex;
    placement.firstIndex = firstIndex;
    return placement;
}
