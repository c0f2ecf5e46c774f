/*
 * Packs vertices into upload bytes, one 4-byte field at a time. Put returns the position after its
 * field, so the order of the calls is the layout, and out must have room for every vertex.
 */
#include "module/renderer/resource/vertexbytes.h"

#include <cstring>

namespace {

template <typename T>
std::uint8_t* Put(std::uint8_t* out, T value)
{
    // A type of another size would shift every later field, so it does not compile.
    static_assert(sizeof(T) == 4);
    std::memcpy(out, &value, 4);
    return out + 4;
}

} // namespace

void WriteTerrainVertices(const std::vector<Framework::ResManager::Resource::Units::Map::TerrainVertex>& vertices,
                          std::uint8_t* out)
{
    for (const auto& vertex : vertices) {
        for (float value : {vertex.x, vertex.y, vertex.z, vertex.nx, vertex.ny, vertex.nz, vertex.u, vertex.v})
            out = Put(out, value);
        // Eight floats make 32 bytes and the colour completes the 36.
        out = Put(out, vertex.color);
    }
}

void WriteMeshVertices(const std::vector<Framework::ResManager::Resource::Units::MeshSkinnedVertex>& vertices,
                       std::uint8_t* out)
{
    for (const auto& vertex : vertices) {
        for (std::uint32_t value : vertex.values)
            out = Put(out, value);
        for (float weight : vertex.weights)
            out = Put(out, weight);
    }
}
