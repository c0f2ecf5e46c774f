/*
 * Keeps uploaded geometry in two large dynamic buffers and remembers, by object address, where
 * each piece went. Place handles the vertices first, then the indices; each half answers from its
 * map or appends behind its own write offset, and starts over at 0 when the end is reached.
 * Binding goes through the device manager and is skipped on hits unless Rebind was called, so code
 * that binds other buffers in between must call it.
 */
#include "module/renderer/resource/buffercache.h"

#include <cstring>

#include "module/renderer/device/dxmgr.h"

BufferCache::BufferCache(CDxMgr& dxMgr, std::uint32_t vertexSize) : m_DxMgr(dxMgr), m_dwVertexSize(vertexSize)
{
    using namespace Platform;
    IRenderDevice* device = dxMgr.GetDevice();
    // Without a device both buffers stay null, and each placement is then refused.
    if (device == nullptr)
        return;
    const std::uint32_t usage =
        D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | (dxMgr.GetCaps().vertexShader11 ? 0 : D3DUSAGE_SOFTWAREPROCESSING);
    device->CreateVertexBuffer(kVertexBytes, usage, 0, D3DPOOL_DEFAULT, m_pVertexBuffer);
    device->CreateIndexBuffer(kIndexBytes, usage, D3DFMT_INDEX16, D3DPOOL_DEFAULT, m_pIndexBuffer);
}

BufferCache::~BufferCache() = default;

bool BufferCache::PlaceVertices(const void* object, std::uint32_t bytes, const std::function<void(std::uint8_t*)>& fill,
                                std::uint32_t& first)
{
    using namespace Platform;
    const auto cached = m_VertexCache.find(object);
    if (cached != m_VertexCache.end()) {
        // A hit looks at the address alone and never calls fill, so changed data, or a new object
        // at an old address, needs Forget first.
        first = cached->second;
        if (m_bRebind)
            m_DxMgr.SetStreamSource(0, m_pVertexBuffer.get(), 0, m_dwVertexSize);
        return true;
    }
    if (m_pVertexBuffer == nullptr || bytes > kVertexBytes)
        return false;
    std::uint32_t offset = m_dwVertexOffset;
    std::uint32_t flags = D3DLOCK_NOOVERWRITE;
    // Offset 0x3FF000 plus 0x2000 bytes passes 0x400000, so the upload goes to 0. The discard
    // loses the old contents, hence the cleared map. An exact fit restarts too, which keeps an
    // object of the full buffer size placeable.
    if (std::uint64_t{m_dwVertexOffset} + bytes >= kVertexBytes) {
        m_VertexCache.clear();
        offset = 0;
        flags = D3DLOCK_DISCARD;
    }
    void* memory = nullptr;
    if (bytes != 0) {
        if (!Succeeded(m_pVertexBuffer->Lock(offset, bytes, memory, flags)))
            return false;
        fill(static_cast<std::uint8_t*>(memory));
        m_pVertexBuffer->Unlock();
    }
    m_dwVertexOffset = offset + bytes;
    // Relies on each upload being whole vertices, which keeps the offset a multiple of the size:
    // 0x1000 with size 32 gives vertex 128.
    first = offset / m_dwVertexSize;
    m_VertexCache[object] = first;
    m_DxMgr.SetStreamSource(0, m_pVertexBuffer.get(), 0, m_dwVertexSize);
    return true;
}

const std::vector<std::uint32_t>* BufferCache::PlaceIndices(const void* object,
                                                            const std::vector<const std::vector<std::uint16_t>*>& lists)
{
    using namespace Platform;
    const auto cached = m_IndexCache.find(object);
    if (cached != m_IndexCache.end()) {
        if (m_bRebind)
            m_DxMgr.SetIndices(m_pIndexBuffer.get());
        // The pointer leads into the map. Adding other objects leaves it valid, but a restart,
        // Forget or Clear ends it, so use it before the next placement.
        return &cached->second;
    }
    std::uint64_t total = 0;
    for (const std::vector<std::uint16_t>* list : lists)
        total += list->size();
    const std::uint64_t bytes = total * 2;
    if (m_pIndexBuffer == nullptr || bytes > kIndexBytes)
        return nullptr;
    std::uint32_t offset = m_dwIndexOffset;
    std::uint32_t flags = D3DLOCK_NOOVERWRITE;
    if (m_dwIndexOffset + bytes >= kIndexBytes) {
        m_IndexCache.clear();
        offset = 0;
        flags = D3DLOCK_DISCARD;
    }
    void* memory = nullptr;
    if (bytes != 0 && !Succeeded(m_pIndexBuffer->Lock(offset, static_cast<std::uint32_t>(bytes), memory, flags)))
        return nullptr;
    // Starts count indices, not bytes: from byte 12, lists of 6 and 3 indices start at 6 and 12,
    // and the offset ends at 30. An empty list still gets an entry, so positions match the lists
    // given.
    std::vector<std::uint32_t> starts;
    std::uint32_t at = offset;
    for (const std::vector<std::uint16_t>* list : lists) {
        starts.push_back(at / 2);
        if (!list->empty())
            std::memcpy(static_cast<std::uint8_t*>(memory) + (at - offset), list->data(), list->size() * 2);
        at += static_cast<std::uint32_t>(list->size() * 2);
    }
    if (bytes != 0)
        m_pIndexBuffer->Unlock();
    m_dwIndexOffset = at;
    m_DxMgr.SetIndices(m_pIndexBuffer.get());
    return &(m_IndexCache[object] = std::move(starts));
}

BufferCache::Placement BufferCache::Place(const void* object, std::uint32_t vertexBytes,
                                          const std::function<void(std::uint8_t*)>& fill,
                                          const std::vector<const std::vector<std::uint16_t>*>& lists)
{
    Placement placement;
    if (PlaceVertices(object, vertexBytes, fill, placement.firstVertex)) {
        placement.starts = PlaceIndices(object, lists);
        placement.placed = placement.starts != nullptr;
    }
    // Cleared only after both halves, since each of them reads the flag.
    m_bRebind = false;
    return placement;
}

// Frees no buffer space: the old bytes stay unused until the buffer starts over.
void BufferCache::Forget(const void* object)
{
    m_VertexCache.erase(object);
    m_IndexCache.erase(object);
}

void BufferCache::Clear()
{
    m_VertexCache.clear();
    m_IndexCache.clear();
}
