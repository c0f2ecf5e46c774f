#pragma once
// The cache of uploaded terrain patches (see meshbuffer.h).

#include <cstdint>
#include <vector>

#include "module/renderer/resource/buffercache.h"
#include "module/resmanager/resource/units/map.h"

class CDxMgr;

class IGeoBuffer {
public:
    using Patch = Framework::ResManager::Resource::Units::Map::SceneNode;

    // Where a patch's data lies; placed is false when it does not fit the buffers (nothing to draw).
    struct Placement {
        bool placed = false;
        std::uint32_t firstVertex = 0;
        // The first index of each of the patch's index lists (its batches in key order); valid until
        // the cache changes.
        const std::vector<std::uint32_t>* starts = nullptr;
    };

    virtual ~IGeoBuffer() = default;
    // The next placement binds the buffers even when the patch is cached.
    virtual void Rebind() = 0;
    // The patch's first vertex (36-byte vertices) and the starts of its index lists, uploaded at the
    // first placement; the buffers are bound as stream 0 and indices.
    virtual Placement Place(const Patch* patch) = 0;
    // Empties the cache (the buffers stay).
    virtual void Reset() = 0;
};

namespace GeoBuffer {

class Provider final : public IGeoBuffer {
public:
    static constexpr std::uint32_t kVertexSize = 36;

    explicit Provider(CDxMgr& dxMgr) : m_Cache(dxMgr, kVertexSize) {}
    void Rebind() override { m_Cache.Rebind(); }
    Placement Place(const Patch* patch) override;
    void Reset() override { m_Cache.Clear(); }

private:
    BufferCache m_Cache;
};

} // namespace GeoBuffer
