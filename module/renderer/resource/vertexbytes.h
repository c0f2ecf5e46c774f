#pragma once
// The bytes of the vertices the renderers upload, field by field in the layouts of their effects:
// terrain vertices of 36 bytes (position, normal, texture coordinate, colour) and mesh vertices of
// 56 bytes (the twelve values as read, then the two blend weights).

#include <cstdint>
#include <vector>

#include "module/resmanager/resource/units/map.h"
#include "module/resmanager/resource/units/mesh.h"

constexpr std::uint32_t kTerrainVertexSize = 36;
constexpr std::uint32_t kMeshVertexSize = 56;

// Writes the vertices one after another from out on.
void WriteTerrainVertices(const std::vector<Framework::ResManager::Resource::Units::Map::TerrainVertex>& vertices,
                          std::uint8_t* out);
void WriteMeshVertices(const std::vector<Framework::ResManager::Resource::Units::MeshSkinnedVertex>& vertices,
                       std::uint8_t* out);
