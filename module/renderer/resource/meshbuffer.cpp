// The placements of meshes and terrain patches in their caches.

#include "module/renderer/resource/geobuffer.h"
#include "module/renderer/resource/meshbuffer.h"
#include "module/renderer/resource/vertexbytes.h"

namespace MeshBuffer {

IMeshBuffer::Placement Provider::Place(const Framework::ResManager::Resource::Units::MeshSubset* mesh)
{
    Placement placement;
    if (mesh == nullptr)
        return placement;
    // Only pointers to the index lists are gathered, so nothing is copied, but the mesh must stay
    // unchanged until the cache has placed it.
    std::vector<const std::vector<std::uint16_t>*> lists;
    for (const auto& group : mesh->vecGroup)
        lists.push_back(&group.vecIndex);
    // The size is checked in 64 bits before it is narrowed for the cache; a mesh larger than the
    // whole vertex buffer is not placed.
    const auto bytes = static_cast<std::uint64_t>(mesh->vecVertex.size()) * kVertexSize;
    if (bytes > BufferCache::kVertexBytes)
        return placement;
    const BufferCache::Placement cached = m_Cache.Place(
        mesh, static_cast<std::uint32_t>(bytes), [mesh](std::uint8_t* out) { WriteMeshVertices(mesh->vecVertex, out); },
        lists);
    placement.placed = cached.placed;
    placement.firstVertex = cached.firstVertex;
    // The start of the first group is enough because the groups' indices lie one after another. A
    // mesh without groups gets 0, and starts is not followed when nothing was placed.
    placement.firstIndex = cached.placed && !cached.starts->empty() ? cached.starts->front() : 0;
    return placement;
}

void Provider::Forget(const std::vector<const Framework::ResManager::Resource::Units::MeshSubset*>& meshes)
{
    // The address is the cache key, so it has to be forgotten before another mesh can be placed
    // under the same address.
    for (const auto* mesh : meshes)
        m_Cache.Forget(mesh);
}

} // namespace MeshBuffer

namespace GeoBuffer {

IGeoBuffer::Placement Provider::Place(const Patch* patch)
{
    Placement placement;
    if (patch == nullptr)
        return placement;
    // The order of mapBatch decides the order of the starts returned, so a caller must walk the
    // batches in this same order to match them.
    std::vector<const std::vector<std::uint16_t>*> lists;
    for (const auto& [key, batch] : patch->mapBatch)
        lists.push_back(&batch.vecIndex);
    const auto bytes = static_cast<std::uint64_t>(patch->vecVertex.size()) * kVertexSize;
    if (bytes > BufferCache::kVertexBytes)
        return placement;
    const BufferCache::Placement cached = m_Cache.Place(
        patch, static_cast<std::uint32_t>(bytes),
        [patch](std::uint8_t* out) { WriteTerrainVertices(patch->vecVertex, out); }, lists);
    placement.placed = cached.placed;
    placement.firstVertex = cached.firstVertex;
    placement.starts = cached.starts;
    return placement;
}

} // namespace GeoBuffer
