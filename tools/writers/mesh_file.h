#pragma once
// Mesh files in the current layout: render parts, and named skin, dummy and
// extra parts.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/math3d.h"

namespace Writers {

// A vertex of a render part: position, normal and first texture coordinates (the rest 0, the
// blend weights 1 and 0).
struct MeshPartVertex {
    Platform::Vector3 position;
    Platform::Vector3 normal{0.0f, 0.0f, -1.0f};
    float u = 0.5f, v = 0.5f;
};

// A render part: its vertices, one triangle list of its indices and its texture index (below 0:
// none).
struct MeshPart {
    std::vector<MeshPartVertex> vertices;
    std::vector<std::uint16_t> triangles;
    std::int32_t texture = -1;
};

// A named skin part: positions (the rest of each vertex 0) and one triangle list of its indices.
struct MeshSkin {
    std::string name;
    std::vector<Platform::Vector3> positions;
    std::vector<std::uint16_t> triangles;
};

// A named dummy part: one group of points (the rest of each entry 0).
struct MeshDummy {
    std::string name;
    std::vector<Platform::Vector3> points;
};

// A vertex of an extra part: its position and its two bone indices into the part's bone names
// (written as floats, as the format keeps them), with weights 1 and 0.
struct MeshExtraVertex {
    Platform::Vector3 position;
    float firstBone = 0.0f;
    float secondBone = 0.0f;
};

// A named extra part: its vertices and the names of its bones.
struct MeshExtra {
    std::string name;
    std::vector<MeshExtraVertex> vertices;
    std::vector<std::string> boneNames;
};

// A mesh file of the skin parts, the dummy parts, the extra parts and the render parts, each skin
// and render part with the box of its positions.
std::string MeshOf(const std::vector<MeshPart>& parts, const std::vector<MeshSkin>& skins = {},
                   const std::vector<MeshDummy>& dummies = {}, const std::vector<MeshExtra>& extras = {});

} // namespace Writers
