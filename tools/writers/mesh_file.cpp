/*
 * Writes a mesh as one run of bytes: the version and a zeroed header, then the skins, dummies,
 * extras and render parts, each list behind its count. No offsets are stored, so a reader reaches
 * a section only by walking through those before it, and the order and width of each write are
 * part of the format. Vertex fields the caller cannot supply are filled with constants.
 */
#include "mesh_file.h"

#include <algorithm>

#include "module/driverkernel/data/mesh.h"
#include "sample_file.h"

namespace Writers {

namespace {

// The low and high corners of the points (both 0 without points), as six floats.
template <typename Points, typename PositionOf>
void PutPositionBox(Sample& sample, const Points& points, PositionOf positionOf)
{
    Platform::Vector3 low{0.0f, 0.0f, 0.0f}, high{0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Platform::Vector3& p = positionOf(points[i]);
        // The first point seeds both corners. Starting from 0 would stretch the box to the origin:
        // x values 2 and 5 must give 2 to 5, not 0 to 5.
        low = i == 0 ? p : Platform::Vector3{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = i == 0 ? p : Platform::Vector3{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    sample.Floats({low.x, low.y, low.z, high.x, high.y, high.z});
}

} // namespace

// The render parts are the first argument but the last section written.
std::string MeshOf(const std::vector<MeshPart>& parts, const std::vector<MeshSkin>& skins,
                   const std::vector<MeshDummy>& dummies, const std::vector<MeshExtra>& extras)
{
    Sample sample;
    // The header size includes the version, so the zeros after it are 4 bytes fewer.
    sample.U32(Framework::DriverKernel::Data::Mesh::kVersion)
        .Raw(std::string(Framework::DriverKernel::Data::Mesh::kHeaderSize - 4, '\0'));
    sample.U32(static_cast<std::uint32_t>(skins.size()));
    for (const MeshSkin& skin : skins) {
        sample.Text(skin.name);
        PutPositionBox(sample, skin.positions, [](const Platform::Vector3& p) -> const Platform::Vector3& { return p; });
        sample.U32(static_cast<std::uint32_t>(skin.positions.size()));
        // Ten floats a vertex, of which only the first three carry data.
        for (const Platform::Vector3& p : skin.positions)
            sample.Floats({p.x, p.y, p.z, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
        // Counts indices, not triangles: two triangles write 6.
        sample.U32(static_cast<std::uint32_t>(skin.triangles.size()));
        for (std::uint16_t index : skin.triangles)
            sample.U16(index);
        sample.U32(0);  // no bone names
    }
    sample.U32(static_cast<std::uint32_t>(dummies.size()));
    for (const MeshDummy& dummy : dummies) {
        sample.Text(dummy.name).U32(1).U32(static_cast<std::uint32_t>(dummy.points.size()));
        // Seven floats an entry here, against ten for a skin vertex.
        for (const Platform::Vector3& p : dummy.points)
            sample.Floats({p.x, p.y, p.z, 0.0f, 0.0f, 0.0f, 0.0f});
        sample.U32(0);  // no bone names
    }
    sample.U32(static_cast<std::uint32_t>(extras.size()));
    for (const MeshExtra& extra : extras) {
        sample.Text(extra.name).U32(static_cast<std::uint32_t>(extra.vertices.size()));
        // The bone indices take the seventh and eighth floats, just before the two weights.
        for (const MeshExtraVertex& v : extra.vertices)
            sample.Floats({v.position.x, v.position.y, v.position.z, 0.0f, 0.0f, 0.0f, v.firstBone, v.secondBone, 1.0f, 0.0f});
        sample.U32(static_cast<std::uint32_t>(extra.boneNames.size()));
        for (const std::string& bone : extra.boneNames)
            sample.Text(bone);
    }
    sample.U32(static_cast<std::uint32_t>(parts.size()));
    for (const MeshPart& part : parts) {
        PutPositionBox(sample, part.vertices, [](const MeshPartVertex& v) -> const Platform::Vector3& { return v.position; });
        // The last value is the index count. Indices are 16 bits wide, so a part can address
        // vertices 0 to 65535.
        sample.U32(1).I32(0).U32(0).U32(0).U32(0).U32(static_cast<std::uint32_t>(part.triangles.size()));
        for (std::uint16_t index : part.triangles)
            sample.U16(index);
        sample.U32(static_cast<std::uint32_t>(part.vertices.size()));
        // Fourteen floats: position, normal, texture coordinates, four zeros and the two weights.
        for (const MeshPartVertex& vertex : part.vertices) {
            sample.Floats({vertex.position.x, vertex.position.y, vertex.position.z, vertex.normal.x, vertex.normal.y,
                           vertex.normal.z, vertex.u, vertex.v, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f});
        }
        // The texture is written signed, so -1 for none is kept.
        sample.U32(0).I32(part.texture);  // no bone names
    }
    return sample.Bytes();
}

} // namespace Writers
