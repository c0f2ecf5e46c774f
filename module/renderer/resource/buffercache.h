#pragma once
// The cache object behind the mesh and geometry-patch buffer providers: a dynamic vertex buffer of
// 4 MB and a dynamic index buffer of 512 KB, with what has been uploaded into them. An object's
// data is uploaded at its first placement and found again at later ones; a buffer that is full
// starts again with a discard and forgets what it held (the other buffer's cache stays valid).

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render.h"

class CDxMgr;

class BufferCache {
public:
    static constexpr std::uint32_t kVertexBytes = 0x400000;
    static constexpr std::uint32_t kIndexBytes = 0x80000;

    // Where an object's data lies: its first vertex and the first index of each of its index lists.
    struct Placement {
        bool placed = false;  // false: the data does not fit the buffers at all (nothing to draw)
        std::uint32_t firstVertex = 0;
        const std::vector<std::uint32_t>* starts = nullptr;
    };

    // Makes the buffers with the normal buffer's pool and usage.
    BufferCache(CDxMgr& dxMgr, std::uint32_t vertexSize);
    ~BufferCache();
    BufferCache(const BufferCache&) = delete;
    BufferCache& operator=(const BufferCache&) = delete;

    // The object's place, uploading on a miss: vertexBytes written by fill into the locked memory,
    // and the index lists one after another. The buffers are bound to the device on an upload, and
    // on a hit only while the rebind flag is set; the flag is cleared.
    Placement Place(const void* object, std::uint32_t vertexBytes, const std::function<void(std::uint8_t*)>& fill,
                    const std::vector<const std::vector<std::uint16_t>*>& lists);
    // The next placement binds the buffers even when the object is cached.
    void Rebind() { m_bRebind = true; }
    // Drops the object from both caches.
    void Forget(const void* object);
    // Empties both caches (the buffers and offsets stay).
    void Clear();

private:
    // The first vertex of the object, uploading on a miss; false when it cannot be placed.
    bool PlaceVertices(const void* object, std::uint32_t bytes, const std::function<void(std::uint8_t*)>& fill,
                       std::uint32_t& first);
    const std::vector<std::uint32_t>* PlaceIndices(const void* object,
                                                   const std::vector<const std::vector<std::uint16_t>*>& lists);

    CDxMgr& m_DxMgr;
    std::uint32_t m_dwVertexSize;
    std::unique_ptr<Platform::IRenderVertexBuffer> m_pVertexBuffer;
    std::unique_ptr<Platform::IRenderIndexBuffer> m_pIndexBuffer;
    std::uint32_t m_dwVertexOffset = 0;
    std::uint32_t m_dwIndexOffset = 0;
    std::unordered_map<const void*, std::uint32_t> m_VertexCache;
    std::unordered_map<const void*, std::vector<std::uint32_t>> m_IndexCache;
    bool m_bRebind = true;
};
