/*
 * Hands out space in a vertex and an index buffer by moving a write offset forward through each.
 * The base class holds the shared state: the offset, the locked pointer, whose null means
 * unlocked, and the bytes left in the lock. In CNormalBuffer a lock opens a range, writes fill it
 * and move the offset, and an unlock closes it. CStaticBuffer differs for vertices, where each
 * write takes and ends its own lock, while its index writes need LockIndices first.
 */
#include "module/renderer/resource/basebuffer.h"

#include <cstring>

#include "platform/debug.h"

// ---- CBaseBuffer ----

CBaseBuffer::~CBaseBuffer() = default;

// Open locks end before the buffers they belong to are destroyed. Capacities and offsets keep
// their values; later locks are refused because MapVertices and MapIndices test for a null buffer.
void CBaseBuffer::Release()
{
    UnlockVertices();
    UnlockIndices();
    m_pVertexBuffer.reset();
    m_pIndexBuffer.reset();
}

// Touches no device memory: the flag makes the next LockVertices start over, so data written
// earlier stays usable until then.
void CBaseBuffer::ResetVertices()
{
    m_dwVertexOffset = 0;
    m_bRestartVertices = true;
}

void CBaseBuffer::ResetIndices()
{
    m_dwIndexOffset = 0;
    m_bRestartIndices = true;
}

bool CBaseBuffer::HasRoom(std::uint32_t vertexSize, std::uint32_t bytes) const
{
    // Bytes to skip up to the next multiple: offset 100 with size 32 gives 28, so 128. The outer
    // modulo turns a full 32 into 0 when the offset is a multiple already.
    const std::uint32_t alignment = vertexSize != 0 ? (vertexSize - m_dwVertexOffset % vertexSize) % vertexSize : 0;
    // Summed in 64 bits so that a large request cannot wrap round and seem to fit. Filling the
    // buffer exactly counts as no room here, although CNormalBuffer::LockVertices would accept it.
    return std::uint64_t{m_dwVertexOffset} + alignment + bytes < m_dwVertexCapacity;
}

void CBaseBuffer::UnlockVertices()
{
    // Without an open lock this only clears the fields, so calling it twice does no harm. The zero
    // byte count and null pointer make later writes fail.
    if (m_pVertexBuffer != nullptr && m_pLockedVertices != nullptr)
        m_pVertexBuffer->Unlock();
    m_pLockedVertices = nullptr;
    m_dwVertexBytesLeft = 0;
}

void CBaseBuffer::UnlockIndices()
{
    if (m_pIndexBuffer != nullptr && m_pLockedIndices != nullptr)
        m_pIndexBuffer->Unlock();
    m_pLockedIndices = nullptr;
    m_dwIndexBytesLeft = 0;
}

bool CBaseBuffer::MapVertices(std::uint32_t offset, std::uint32_t bytes, std::uint32_t flags)
{
    void* data = nullptr;
    if (m_pVertexBuffer == nullptr || !Platform::Succeeded(m_pVertexBuffer->Lock(offset, bytes, data, flags)))
        return false;
    // The lock state changes only once the device has agreed; a refusal leaves the fields as they
    // were.
    m_pLockedVertices = static_cast<std::uint8_t*>(data);
    m_dwVertexBytesLeft = bytes;
    return true;
}

bool CBaseBuffer::MapIndices(std::uint32_t offset, std::uint32_t bytes, std::uint32_t flags)
{
    void* data = nullptr;
    if (m_pIndexBuffer == nullptr || !Platform::Succeeded(m_pIndexBuffer->Lock(offset, bytes, data, flags)))
        return false;
    m_pLockedIndices = static_cast<std::uint8_t*>(data);
    m_dwIndexBytesLeft = bytes;
    return true;
}

// ---- CNormalBuffer ----

void CNormalBuffer::Create()
{
    using namespace Platform;
    // Direct3D 9 allows dynamic buffers in the default pool but not in the managed one;
    // default-pool buffers must be released before the device can be reset. A capacity stays 0
    // when its buffer cannot be made.
    const std::uint32_t usage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | (m_bSoftware ? D3DUSAGE_SOFTWAREPROCESSING : 0);
    if (Succeeded(m_Device.CreateVertexBuffer(kVertexBytes, usage, 0, D3DPOOL_DEFAULT, m_pVertexBuffer)))
        m_dwVertexCapacity = kVertexBytes;
    if (Succeeded(m_Device.CreateIndexBuffer(kIndexBytes, usage, D3DFMT_INDEX16, D3DPOOL_DEFAULT, m_pIndexBuffer)))
        m_dwIndexCapacity = kIndexBytes;
}

std::uint32_t CNormalBuffer::LockVertices(std::uint32_t vertexSize, std::uint32_t bytes)
{
    // A second lock would overwrite the pointer and byte count of the open one.
    if (m_pLockedVertices != nullptr || vertexSize == 0)
        return kFailed;
    // Drawing counts in whole vertices, so the start must be a multiple of the size. Offset 100
    // with size 32 moves to 128, and the function returns vertex 4.
    const std::uint64_t aligned =
        m_dwVertexOffset + std::uint64_t{(vertexSize - m_dwVertexOffset % vertexSize) % vertexSize};
    if (aligned > m_dwVertexCapacity)
        return kFailed;
    m_dwVertexOffset = static_cast<std::uint32_t>(aligned);
    if (bytes == 0)
        bytes = m_dwVertexCapacity - m_dwVertexOffset;
    if (std::uint64_t{m_dwVertexOffset} + bytes > m_dwVertexCapacity)
        return kFailed;
    // Discard gives fresh memory while the device may still read the old; no-overwrite promises to
    // leave vertices already handed over alone. ResetVertices has set the offset to 0, so the
    // mapped start and the returned number agree.
    const bool restart = m_bRestartVertices;
    if (!MapVertices(restart ? 0 : m_dwVertexOffset, bytes,
                     restart ? Platform::D3DLOCK_DISCARD : Platform::D3DLOCK_NOOVERWRITE))
        return kFailed;
    // Cleared only after success, so a refused restart is tried again with discard.
    m_bRestartVertices = false;
    return m_dwVertexOffset / vertexSize;
}

std::uint32_t CNormalBuffer::WriteVertices(std::uint32_t bytes, const void* data)
{
    if (m_pLockedVertices == nullptr || bytes > m_dwVertexBytesLeft || (data == nullptr && bytes != 0))
        return kFailed;
    if (bytes != 0)
        std::memcpy(m_pLockedVertices, data, bytes);
    // Returns a byte offset, unlike LockVertices, which returns a vertex number. The offset moves
    // by what is written, not by what was locked, so an unused rest of the lock stays available.
    const std::uint32_t offset = m_dwVertexOffset;
    m_pLockedVertices += bytes;
    m_dwVertexOffset += bytes;
    m_dwVertexBytesLeft -= bytes;
    return offset;
}

std::uint32_t CNormalBuffer::LockIndices(std::uint32_t bytes)
{
    if (m_pLockedIndices != nullptr)
        return kFailed;
    if (bytes == 0)
        bytes = m_dwIndexCapacity - m_dwIndexOffset;
    if (std::uint64_t{m_dwIndexOffset} + bytes > m_dwIndexCapacity)
        return kFailed;
    const bool restart = m_bRestartIndices;
    if (!MapIndices(restart ? 0 : m_dwIndexOffset, bytes,
                    restart ? Platform::D3DLOCK_DISCARD : Platform::D3DLOCK_NOOVERWRITE))
        return kFailed;
    m_bRestartIndices = false;
    // Needs no rounding: WriteIndices moves the offset by two bytes per index, so it stays even.
    return m_dwIndexOffset / 2;
}

std::uint32_t CNormalBuffer::WriteIndices(std::uint32_t count, const std::uint16_t* indices)
{
    // In 32 bits a count of 0x80000000 would double to 0 and pass the size check.
    const std::uint64_t bytes = std::uint64_t{count} * 2;
    if (m_pLockedIndices == nullptr || bytes > m_dwIndexBytesLeft || (indices == nullptr && count != 0))
        return kFailed;
    if (bytes != 0)
        std::memcpy(m_pLockedIndices, indices, bytes);
    const std::uint32_t offset = m_dwIndexOffset;
    m_pLockedIndices += bytes;
    m_dwIndexOffset += static_cast<std::uint32_t>(bytes);
    m_dwIndexBytesLeft -= static_cast<std::uint32_t>(bytes);
    return offset;
}

// ---- CStaticBuffer ----

CStaticBuffer::~CStaticBuffer()
{
    if (m_pLockedVertices != nullptr)
        Platform::DebugTrap("m_pLockedVB == NULL");
    // The base destructor does not unlock, so an index lock still open is ended here.
    Release();
}

void CStaticBuffer::CreateSized(std::uint32_t vertexBytes, std::uint32_t indexBytes)
{
    using namespace Platform;
    // Both checks come before any creation, so one existing buffer is enough to stop both from
    // being made.
    if (m_pVertexBuffer != nullptr) {
        DebugTrap("m_pVertexBuffer == NULL");
        return;
    }
    if (m_pIndexBuffer != nullptr) {
        DebugTrap("m_pIndexBuffer == NULL");
        return;
    }
    // Direct3D restores managed buffers itself after a device reset, which suits data written
    // once.
    if (Succeeded(m_Device.CreateVertexBuffer(vertexBytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, m_pVertexBuffer)))
        m_dwVertexCapacity = vertexBytes;
    if (Succeeded(m_Device.CreateIndexBuffer(indexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                             m_pIndexBuffer)))
        m_dwIndexCapacity = indexBytes;
}

std::uint32_t CStaticBuffer::WriteVertices(std::uint32_t bytes, const void* data)
{
    if (data == nullptr && bytes != 0) {
        Platform::DebugTrap("WINFALSE == ::IsBadReadPtr( pData, dwSize )");
        return kFailed;
    }
    if (m_pVertexBuffer == nullptr) {
        Platform::DebugTrap("m_pVertexBuffer");
        return kFailed;
    }
    if (bytes == 0)
        return m_dwVertexOffset;
    // This write takes its own lock, so it is refused while one from LockVertices is open.
    if (m_pLockedVertices != nullptr || !MapVertices(m_dwVertexOffset, bytes, 0))
        return kFailed;
    std::memcpy(m_pLockedVertices, data, bytes);
    // Cleared by hand instead of through UnlockVertices, because that drops the result of Unlock,
    // which is checked here.
    m_pLockedVertices = nullptr;
    m_dwVertexBytesLeft = 0;
    if (!Platform::Succeeded(m_pVertexBuffer->Unlock()))
        Platform::DebugTrap("!FAILED( hr )");
    const std::uint32_t offset = m_dwVertexOffset;
    m_dwVertexOffset += bytes;
    return offset;
}

std::uint32_t CStaticBuffer::WriteIndices(std::uint32_t count, const std::uint16_t* indices)
{
    const std::uint64_t bytes = std::uint64_t{count} * 2;
    if (indices == nullptr && count != 0) {
        Platform::DebugTrap("WINFALSE == ::IsBadReadPtr( pIndices, sizeof(WORD)*dwNumIndex )");
        return kFailed;
    }
    if (m_pIndexBuffer == nullptr) {
        Platform::DebugTrap("m_pIndexBuffer");
        return kFailed;
    }
    // One LockIndices serves many writes: from offset 0, a first write of 6 indices returns 0 and
    // the next returns byte 12.
    if (m_pLockedIndices == nullptr) {
        Platform::DebugTrap("m_pLockedIB");
        return kFailed;
    }
    if (bytes > m_dwIndexBytesLeft)
        return kFailed;
    if (bytes != 0)
        std::memcpy(m_pLockedIndices, indices, bytes);
    const std::uint32_t offset = m_dwIndexOffset;
    m_pLockedIndices += bytes;
    m_dwIndexOffset += static_cast<std::uint32_t>(bytes);
    m_dwIndexBytesLeft -= static_cast<std::uint32_t>(bytes);
    return offset;
}

std::uint32_t CStaticBuffer::LockVertices(std::uint32_t vertexSize, std::uint32_t bytes)
{
    if (m_pVertexBuffer == nullptr) {
        Platform::DebugTrap("m_pVertexBuffer");
        return 0;
    }
    if (m_pLockedVertices != nullptr) {
        Platform::DebugTrap("m_pLockedVB == NULL");
        return 0;
    }
    // A restart only rewinds the offset; Direct3D allows the discard flag on dynamic buffers
    // alone, and this one is managed.
    if (m_bRestartVertices) {
        m_dwVertexOffset = 0;
        m_bRestartVertices = false;
    }
    if (bytes == 0)
        bytes = m_dwVertexCapacity - m_dwVertexOffset;
    if (!MapVertices(m_dwVertexOffset, bytes, 0) || vertexSize == 0)
        return 0;
    // Exact only while the offset is a multiple of vertexSize, as nothing is rounded up here;
    // earlier writes must therefore come in whole vertices of that size.
    return m_dwVertexOffset / vertexSize;
}

std::uint32_t CStaticBuffer::LockIndices(std::uint32_t bytes)
{
    if (m_pLockedIndices != nullptr)
        return 0;
    if (bytes == 0)
        bytes = m_dwIndexCapacity - m_dwIndexOffset;
    if (!MapIndices(m_dwIndexOffset, bytes, 0))
        return 0;
    return m_dwIndexOffset / 2;
}
