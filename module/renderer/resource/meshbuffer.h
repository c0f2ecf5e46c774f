#pragma once
// The caches of uploaded mesh and terrain geometry: each mesh (a render subset of a mesh resource)
// and each terrain patch (a leaf of a map's zone tree) is uploaded once into the cache's dynamic
// buffers and found there at every later placement, until a full buffer starts again or the
// object is forgotten.

#include <cstdint>
#include <memory>
#include <vector>

#include "module/renderer/resource/buffercache.h"

class CDxMgr;
namespace Framework::ResManager::Resource::Units {
struct MeshSubset;
}

class IMeshBuffer {
public:
    // Where a mesh's data lies; placed is false when it does not fit the buffers (nothing to draw).
    struct Placement {
        bool placed = false;
        std::uint32_t firstVertex = 0;
        std::uint32_t firstIndex = 0;
    };

    virtual ~IMeshBuffer() = default;
    // The next placement binds the buffers even when the mesh is cached.
    virtual void Rebind() = 0;
    // The mesh's first vertex (56-byte vertices) and first index (its groups' indices one after
    // another), uploaded at the first placement; the buffers are bound as stream 0 and indices.
    virtual Placement Place(const Framework::ResManager::Resource::Units::MeshSubset* mesh) = 0;
    // Drops what was uploaded for the meshes of a mesh resource that has gone; the pointers are
    // only compared, never followed.
    virtual void Forget(const std::vector<const Framework::ResManager::Resource::Units::MeshSubset*>& meshes) = 0;
};

namespace MeshBuffer {

class Provider final : public IMeshBuffer {
public:
    static constexpr std::uint32_t kVertexSize = 56;

    explicit Provider(CDxMgr& dxMgr) : m_Cache(dxMgr, kVertexSize) {}
    void Rebind() override { m_Cache.Rebind(); }
    Placement Place(const Framework::ResManager::Resource::Units::MeshSubset* mesh) override;
    void Forget(const std::vector<const Framework::ResManager::Resource::Units::MeshSubset*>& meshes) override;

private:
    BufferCache m_Cache;
};

} // namespace MeshBuffer
