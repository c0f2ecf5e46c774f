#pragma once
// The vertex and index buffers the renderers share: the dynamic pair, the mesh and terrain-patch
// caches, and the static geometry of the map kept per group of 16 zones. Made with the render
// core, deleted while the device is lost and made again after a reset.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "module/renderer/resource/basebuffer.h"
#include "module/renderer/resource/geobuffer.h"
#include "module/renderer/resource/meshbuffer.h"

class CDxMgr;
namespace Framework::ResManager::Resource::Units {
class Map;
}

class GeometryBufferManager {
public:
    static constexpr std::uint32_t kZonesPerGroup = 16;

    // The static geometry of one group of zones: its buffers (their last use in the buffer) and,
    // per zone of the group, where its indices and vertices begin (in elements).
    struct StaticGeometry {
        std::string mapName;  // for the console (the map may have gone when the entry is purged)
        std::unique_ptr<CStaticBuffer> buffer;
        std::array<std::uint32_t, kZonesPerGroup> indexStart{};
        std::array<std::uint32_t, kZonesPerGroup> vertexStart{};
    };

    // Nothing made until Setup.
    explicit GeometryBufferManager(CDxMgr& dxMgr) : m_DxMgr(dxMgr) {}
    // ReleaseAll.
    virtual ~GeometryBufferManager();
    GeometryBufferManager(const GeometryBufferManager&) = delete;
    GeometryBufferManager& operator=(const GeometryBufferManager&) = delete;

    // Makes the dynamic pair and the two caches.
    virtual void Setup();
    // Drops the static geometry last used before the cut-off time (milliseconds), printing
    // "<map>:<group> geometry buffer removed" for each.
    virtual void Purge(std::uint32_t cutOff);
    // The caches and the dynamic pair; null before Setup.
    virtual IMeshBuffer* GetMeshBuffers() { return m_pMeshBuffers.get(); }
    virtual IGeoBuffer* GetGeometryBuffers() { return m_pGeoBuffers.get(); }
    CNormalBuffer* GetNormalBuffer() { return m_pNormalBuffer.get(); }
    // The static geometry of the group of a zone of the map (zones counted row by row, the group
    // being the zone index / 16), made at first use from the group's zones that are built, with
    // the console line "<map>:<zone>(<zones copied>) static geometry buffer created. vb: <bytes>
    // bytes, ib: <bytes> bytes"; later uses set its last use to now. Null for a null map.
    StaticGeometry* GetStaticGeometry(const Framework::ResManager::Resource::Units::Map* map, std::uint32_t zone);
    // Deletes the buffers, the caches and every static geometry.
    void ReleaseAll();

    // Where WriteDynamic put its data: the first vertex and the first index.
    struct DynamicRange {
        std::uint32_t firstVertex = 0;
        std::uint32_t firstIndex = 0;
    };
    // Copies the vertices (bytes of stride-byte vertices; none when bytes is 0) and the 16-bit
    // indices (none when count is 0) into the shared dynamic pair, each buffer starting again when
    // full, and binds what was written as stream 0 and as indices (AppendDynamic). False, with
    // nothing bound, when there is no pair, nothing to write, or data that does not fit it at all.
    bool WriteDynamic(const void* vertices, std::uint32_t bytes, std::uint32_t stride, const std::uint16_t* indices,
                      std::uint32_t count, DynamicRange& range);

private:
    CDxMgr& m_DxMgr;
    std::unique_ptr<CNormalBuffer> m_pNormalBuffer;
    std::unique_ptr<IMeshBuffer> m_pMeshBuffers;
    std::unique_ptr<IGeoBuffer> m_pGeoBuffers;
    std::map<std::pair<const Framework::ResManager::Resource::Units::Map*, std::uint32_t>, StaticGeometry> m_Static;
};
