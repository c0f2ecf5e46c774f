/*
 * Serialises mesh parts into the bytes of a mesh file, for tests that need one without a file on
 * disk: a header, four counts, then each part's bounds, indices, vertices and texture.
 */
#include "mesh_file.h"

#include <algorithm>

#include "module/driverkernel/data/mesh.h"
#include "sample_file.h"

namespace TestFiles {

std::string MeshOf(const std::vector<MeshPart>& parts)
{
    Sample sample;
    // The version takes the header's first 4 bytes, so zeros fill the other kHeaderSize - 4.
    sample.U32(Framework::DriverKernel::Data::Mesh::kVersion)
        .Raw(std::string(Framework::DriverKernel::Data::Mesh::kHeaderSize - 4, '\0'));
    sample.U32(0).U32(0).U32(0).U32(static_cast<std::uint32_t>(parts.size()));  // no skin, dummy or extra parts
    for (const MeshPart& part : parts) {
        Platform::Vector3 low{0.0f, 0.0f, 0.0f}, high{0.0f, 0.0f, 0.0f};
        for (std::size_t i = 0; i < part.vertices.size(); ++i) {
            const Platform::Vector3& p = part.vertices[i].position;
            // The first vertex replaces the zero start; otherwise a part spanning x 5 to 9 would
            // get a low x of 0. A part without vertices keeps the zero box.
            low = i == 0 ? p : Platform::Vector3{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = i == 0 ? p : Platform::Vector3{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
        sample.Floats({low.x, low.y, low.z, high.x, high.y, high.z});
        // The last count is of indices, not triangles: two triangles give 6.
        sample.U32(1).I32(0).U32(0).U32(0).U32(0).U32(static_cast<std::uint32_t>(part.triangles.size()));
        for (std::uint16_t index : part.triangles)
            sample.U16(index);
        sample.U32(static_cast<std::uint32_t>(part.vertices.size()));
        for (const MeshPartVertex& vertex : part.vertices) {
            sample.Floats({vertex.position.x, vertex.position.y, vertex.position.z, vertex.normal.x, vertex.normal.y,
                           vertex.normal.z, vertex.u, vertex.v, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f});
        }
        sample.U32(0).I32(part.texture);  // no bone names
    }
    return sample.Bytes();
}

} // namespace TestFiles
