/*
 * Owns the shared geometry buffers and builds the static terrain buffers on demand. Setup needs a
 * device and makes the dynamic pair and both caches; GetStaticGeometry looks a group up by map and
 * group number, and on a miss measures the built zones, creates buffers of that size and copies
 * them in. Each hit renews the entry's last use, which Purge compares with its cut-off.
 * WriteDynamic is separate from this and passes a single draw on to AppendDynamic.
 */
#include "module/renderer/resource/geometrybuffermanager.h"

#include <vector>

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/kernelservices.h"
#include "module/renderer/resource/dynamicgeometry.h"
#include "module/renderer/resource/vertexbytes.h"
#include "module/resmanager/resource/units/map.h"
#include "module/system/util/util.h"

namespace {

using Framework::ResManager::Resource::Units::Map;

// The built zone of a zone index (zones row by row); null when there is none or it is not built.
const Map::SceneNode* BuiltZone(const Map& map, std::uint32_t zone)
{
    // A map narrower than one zone gives 0 here, which must not reach the division below.
    const std::uint32_t across = map.GetMapWidth() / Map::kZoneCells;
    if (across == 0)
        return nullptr;
    const auto& zones = map.GetMapStock().mapZone;
    // The key is column, then row: on a map four zones across, zone 6 is column 2, row 1.
    const auto found = zones.find({zone % across, zone / across});
    if (found == zones.end())
        return nullptr;
    const Map::SceneNode* leaf = map.GetNode(found->second);
    // A leaf without vertices counts as not built, so callers get either null or a leaf with data
    // to copy.
    return leaf != nullptr && !leaf->vecVertex.empty() ? leaf : nullptr;
}

} // namespace

GeometryBufferManager::~GeometryBufferManager() { ReleaseAll(); }

void GeometryBufferManager::Setup()
{
    Platform::IRenderDevice* device = m_DxMgr.GetDevice();
    if (device == nullptr)
        return;
    m_pNormalBuffer = std::make_unique<CNormalBuffer>(*device, !m_DxMgr.GetCaps().vertexShader11);
    m_pNormalBuffer->Create();
    m_pMeshBuffers = std::make_unique<MeshBuffer::Provider>(m_DxMgr);
    m_pGeoBuffers = std::make_unique<GeoBuffer::Provider>(m_DxMgr);
}

void GeometryBufferManager::ReleaseAll()
{
    m_Static.clear();
    m_pGeoBuffers.reset();
    m_pMeshBuffers.reset();
    m_pNormalBuffer.reset();
}

GeometryBufferManager::StaticGeometry*
GeometryBufferManager::GetStaticGeometry(const Framework::ResManager::Resource::Units::Map* map, std::uint32_t zone)
{
    namespace Kernel = Framework::Renderer::Kernel;
    Platform::IRenderDevice* device = m_DxMgr.GetDevice();
    if (map == nullptr || device == nullptr)
        return nullptr;
    const std::uint32_t group = zone >> 4;
    const std::uint32_t now = Kernel::Now();
    // The map's address is part of the key, so equal group numbers of two maps stay apart.
    const auto found = m_Static.find({map, group});
    if (found != m_Static.end()) {
        found->second.buffer->SetLastUse(now);
        return &found->second;
    }

    const std::uint32_t zoneCount =
        (map->GetMapWidth() / Map::kZoneCells) * (map->GetMapHeight() / Map::kZoneCells);
    // Clearing the low four bits gives the group's first zone: zone 37 is in group 2, which covers
    // zones 32 to 47. The last group of a map may be cut short by zoneCount.
    const std::uint32_t first = zone & ~0xFu;
    std::vector<std::pair<std::uint32_t, const Map::SceneNode*>> zones;
    std::uint64_t vertexBytes = 0, indexBytes = 0;
    for (std::uint32_t index = first; index < first + kZonesPerGroup && index < zoneCount; ++index) {
        const Map::SceneNode* leaf = BuiltZone(*map, index);
        if (leaf == nullptr)
            continue;
        // The position within the group is kept because zones that are not built are skipped;
        // their starts stay 0.
        zones.emplace_back(index - first, leaf);
        vertexBytes += leaf->vecVertex.size() * std::uint64_t{kTerrainVertexSize};
        for (const auto& [key, batch] : leaf->mapBatch)
            indexBytes += batch.vecIndex.size() * std::uint64_t{2};
    }

    // The entry is made even when no zone of the group is built, so later calls find it and do not
    // search again.
    StaticGeometry& entry = m_Static[{map, group}];
    entry.mapName = map->GetStock().strName;
    entry.buffer = std::make_unique<CStaticBuffer>(*device, now);
    entry.buffer->CreateSized(static_cast<std::uint32_t>(vertexBytes), static_cast<std::uint32_t>(indexBytes));
    // One index lock spans the whole loop, so the batches of all zones are appended one after
    // another.
    entry.buffer->LockIndices(0);
    std::vector<std::uint8_t> bytes;
    for (const auto& [position, leaf] : zones) {
        // Both starts must be read before the zone is written. The offsets are bytes: after a
        // first zone of 200 vertices and 600 indices they are 7200 and 1200, so the next zone
        // starts at vertex 200 and index 600.
        entry.indexStart[position] = entry.buffer->GetIndexOffset() / 2;
        entry.vertexStart[position] = entry.buffer->GetVertexOffset() / kTerrainVertexSize;
        bytes.resize(leaf->vecVertex.size() * kTerrainVertexSize);
        WriteTerrainVertices(leaf->vecVertex, bytes.data());
        entry.buffer->WriteVertices(static_cast<std::uint32_t>(bytes.size()), bytes.data());
        for (const auto& [key, batch] : leaf->mapBatch)
            entry.buffer->WriteIndices(static_cast<std::uint32_t>(batch.vecIndex.size()), batch.vecIndex.data());
    }
    entry.buffer->UnlockIndices();
    Kernel::Print(Util::Format("%s:%u(%u) static geometry buffer created. vb: %llu bytes, ib: %llu bytes",
                               map->GetStock().strName.c_str(), zone, static_cast<unsigned>(zones.size()),
                               static_cast<unsigned long long>(vertexBytes), static_cast<unsigned long long>(indexBytes)));
    return &entry;
}

void GeometryBufferManager::Purge(std::uint32_t cutOff)
{
    namespace Kernel = Framework::Renderer::Kernel;
    for (auto it = m_Static.begin(); it != m_Static.end();) {
        if (it->second.buffer->GetLastUse() < cutOff) {
            // The name and group are printed before the erase, which destroys both; erase then
            // returns the next entry to go on from.
            Kernel::Print(Util::Format("%s:%u geometry buffer removed", it->second.mapName.c_str(), it->first.second));
            it = m_Static.erase(it);
        } else {
            ++it;
        }
    }
}

bool GeometryBufferManager::WriteDynamic(const void* vertices, std::uint32_t bytes, std::uint32_t stride,
                                         const std::uint16_t* indices, std::uint32_t count, DynamicRange& range)
{
    if (stride == 0)
        return false;
    // The division drops an incomplete last vertex: 100 bytes at stride 36 give 2 vertices. On
    // failure range keeps its former values.
    const DynamicPlacement placed =
        AppendDynamic(m_DxMgr, m_pNormalBuffer.get(), vertices, stride, bytes / stride, indices, count);
    if (placed.placed)
        range = {placed.firstVertex, placed.firstIndex};
    return placed.placed;
}
