#pragma once
// The vertex and index buffer pairs the renderers write their geometry into: the shared dynamic
// pair filled every frame (CNormalBuffer) and the managed pairs filled once and kept (CStaticBuffer,
// the static map geometry).
//
// The pattern of a writer of the dynamic pair: when HasRoom(size, bytes) is false, ResetVertices;
// first = LockVertices(size, bytes); WriteVertices; UnlockVertices; draw from vertex first. Indices
// likewise. A lock or write that cannot be made answers kFailed and the caller skips its draw.

#include <cstdint>
#include <memory>

#include "platform/render.h"

class CBaseBuffer {
public:
    // What a refused lock or write answers.
    static constexpr std::uint32_t kFailed = 0xFFFFFFFFu;

    explicit CBaseBuffer(Platform::IRenderDevice& device) : m_Device(device) {}
    virtual ~CBaseBuffer();
    CBaseBuffer(const CBaseBuffer&) = delete;
    CBaseBuffer& operator=(const CBaseBuffer&) = delete;

    // Makes the device buffers.
    virtual void Create() = 0;
    // Gives back the device buffers; the object stays.
    virtual void Release();
    // The next vertex (index) lock starts again at offset 0.
    virtual void ResetVertices();
    virtual void ResetIndices();
    // Copies bytes (indices) to the locked memory and returns the byte offset they went to.
    virtual std::uint32_t WriteVertices(std::uint32_t bytes, const void* data) = 0;
    virtual std::uint32_t WriteIndices(std::uint32_t count, const std::uint16_t* indices) = 0;
    // Locks bytes (0: the rest of the buffer) for writing and returns the number of the first vertex
    // (index) that the following writes fill.
    virtual std::uint32_t LockVertices(std::uint32_t vertexSize, std::uint32_t bytes) = 0;
    virtual std::uint32_t LockIndices(std::uint32_t bytes) = 0;

    // Whether bytes of vertices of vertexSize fit behind the write offset, once it is brought up
    // to a multiple of vertexSize (strictly below the capacity).
    bool HasRoom(std::uint32_t vertexSize, std::uint32_t bytes) const;
    void UnlockVertices();
    void UnlockIndices();

    Platform::IRenderVertexBuffer* GetVertexBuffer() const { return m_pVertexBuffer.get(); }
    Platform::IRenderIndexBuffer* GetIndexBuffer() const { return m_pIndexBuffer.get(); }
    std::uint32_t GetVertexCapacity() const { return m_dwVertexCapacity; }
    std::uint32_t GetVertexOffset() const { return m_dwVertexOffset; }
    std::uint32_t GetIndexCapacity() const { return m_dwIndexCapacity; }
    std::uint32_t GetIndexOffset() const { return m_dwIndexOffset; }
    bool IsVertexLocked() const { return m_pLockedVertices != nullptr; }
    bool IsIndexLocked() const { return m_pLockedIndices != nullptr; }

protected:
    // Locks the vertex (index) buffer and keeps the pointer; false when the device refused.
    bool MapVertices(std::uint32_t offset, std::uint32_t bytes, std::uint32_t flags);
    bool MapIndices(std::uint32_t offset, std::uint32_t bytes, std::uint32_t flags);

    Platform::IRenderDevice& m_Device;
    std::unique_ptr<Platform::IRenderVertexBuffer> m_pVertexBuffer;
    std::uint32_t m_dwVertexCapacity = 0;
    std::uint32_t m_dwVertexOffset = 0;
    std::uint32_t m_dwVertexBytesLeft = 0;
    std::uint8_t* m_pLockedVertices = nullptr;
    std::unique_ptr<Platform::IRenderIndexBuffer> m_pIndexBuffer;
    std::uint32_t m_dwIndexCapacity = 0;
    std::uint32_t m_dwIndexOffset = 0;
    std::uint32_t m_dwIndexBytesLeft = 0;
    std::uint8_t* m_pLockedIndices = nullptr;
    bool m_bRestartVertices = false;
    bool m_bRestartIndices = false;
};

// The shared dynamic pair: 2 MB of vertices and 64 KB of 16-bit indices, write-only, locked with
// discard when it starts again and with no-overwrite otherwise, so the device never waits.
class CNormalBuffer final : public CBaseBuffer {
public:
    static constexpr std::uint32_t kVertexBytes = 0x200000;
    static constexpr std::uint32_t kIndexBytes = 0x10000;

    // softwareProcessing: the device runs vertex programs in software (no vertex shader 1.1).
    CNormalBuffer(Platform::IRenderDevice& device, bool softwareProcessing)
        : CBaseBuffer(device), m_bSoftware(softwareProcessing)
    {
    }

    void Create() override;
    // Copies into the locked memory; kFailed when nothing is locked or more than the lock holds.
    std::uint32_t WriteVertices(std::uint32_t bytes, const void* data) override;
    std::uint32_t WriteIndices(std::uint32_t count, const std::uint16_t* indices) override;
    // Brings the write offset up to a multiple of the size first; kFailed (nothing locked) when the
    // bytes do not fit the buffer even from its start.
    std::uint32_t LockVertices(std::uint32_t vertexSize, std::uint32_t bytes) override;
    std::uint32_t LockIndices(std::uint32_t bytes) override;

private:
    bool m_bSoftware;
};

// A managed pair filled once: vertices are written with a lock of their own, indices into one
// lock taken for all of them. Broken preconditions are programming errors and stop at a debug
// break with their check text.
class CStaticBuffer final : public CBaseBuffer {
public:
    // lastUse: milliseconds (the purge reads it).
    CStaticBuffer(Platform::IRenderDevice& device, std::uint32_t lastUse) : CBaseBuffer(device), m_dwLastUse(lastUse) {}
    // The vertex buffer must not be locked ("m_pLockedVB == NULL").
    ~CStaticBuffer() override;

    // Makes nothing: the sizes come with CreateSized.
    void Create() override {}
    // Makes a vertex buffer of vertexBytes and an index buffer of indexBytes; there must be none yet
    // ("m_pVertexBuffer == NULL", "m_pIndexBuffer == NULL").
    void CreateSized(std::uint32_t vertexBytes, std::uint32_t indexBytes);
    std::uint32_t WriteVertices(std::uint32_t bytes, const void* data) override;
    // Into the locked index buffer ("m_pLockedIB").
    std::uint32_t WriteIndices(std::uint32_t count, const std::uint16_t* indices) override;
    // A failed lock gives 0.
    std::uint32_t LockVertices(std::uint32_t vertexSize, std::uint32_t bytes) override;
    std::uint32_t LockIndices(std::uint32_t bytes) override;

    std::uint32_t GetLastUse() const { return m_dwLastUse; }
    void SetLastUse(std::uint32_t time) { m_dwLastUse = time; }

private:
    std::uint32_t m_dwLastUse;
};
