#pragma once
// The vertex and index buffers the renderers share: the dynamic buffers, the mesh and geometry
// caches and the static map geometry. Made with the render core, deleted while the device is lost
// and made again after a reset.

#include <cstdint>
#include <memory>

#include "module/renderer/resource/meshbuffer.h"

class GeometryBufferManager {
public:
    virtual ~GeometryBufferManager() = default;
    // Makes the buffers and caches.
    virtual void Setup() { m_pMeshBuffers = std::make_unique<MeshBuffer::Provider>(); }
    // Drops the static geometry last used before the cut-off time (milliseconds).
    virtual void Purge(std::uint32_t) {}
    // The mesh cache; null before Setup.
    virtual IMeshBuffer* GetMeshBuffers() { return m_pMeshBuffers.get(); }

private:
    std::unique_ptr<IMeshBuffer> m_pMeshBuffers;
};
