#pragma once
// A mesh: the parts that the stage looks up by name and the render subsets that the renderer
// builds its buffers from, copied out of a mesh file with every bone name turned into its bone id.
// When the unit goes it posts CMeshResDeletedMsg with its subsets.

#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/driverkernel/data/mesh.h"
#include "module/resmanager/resource.h"
#include "platform/math/math3d.h"

namespace Framework::ResManager::Resource::Units {

using MeshVertex = Framework::DriverKernel::Data::MeshVertex;
using MeshDummyEntry = Framework::DriverKernel::Data::MeshDummyEntry;
using MeshSkinnedVertex = Framework::DriverKernel::Data::MeshSkinnedVertex;

struct SkinPart {
    std::string strName;
    Platform::Vector3 vBoxMin;
    Platform::Vector3 vBoxMax;
    std::vector<MeshVertex> vecVertex;
    std::vector<std::uint16_t> vecIndex;
    std::vector<std::uint32_t> vecBoneId;
};

struct DummyPart {
    std::string strName;
    std::vector<std::vector<MeshDummyEntry>> vecGroup;
    std::vector<std::uint32_t> vecBoneId;

    // Frees the lists and the name.
    void Clear();
    // The points of every group in order.
    std::vector<Platform::Vector3> Points() const;
};

// The position of a dummy part's entry: its first three values as floats.
inline Platform::Vector3 DummyPoint(const MeshDummyEntry& entry)
{
    return {std::bit_cast<float>(entry[0]), std::bit_cast<float>(entry[1]), std::bit_cast<float>(entry[2])};
}

struct ExtraPart {
    std::string strName;
    std::vector<MeshVertex> vecVertex;
    std::vector<std::uint32_t> vecBoneId;
};

// A run of indices drawn as one primitive type.
struct MeshGroup {
    std::uint32_t dwFirstValue = 0;
    std::int32_t nPrimitiveType = 4;  // 4 triangle list, 5 triangle strip, 6 triangle fan
    std::uint32_t dwThirdValue = 0;
    std::uint32_t dwFourthValue = 0;
    std::uint32_t dwPrimitiveCount = 0;
    std::vector<std::uint16_t> vecIndex;
};

struct MeshSubset {
    std::uint32_t dwIndex = 0;      // position in the subset list
    std::uint32_t dwTailValue = 0;  // passed on to the renderer unchanged
    std::int32_t nRenderHandle = -1;
    std::uint32_t dwIndexCount = 0;  // over all its groups
    Platform::Vector3 vBoxMin;
    Platform::Vector3 vBoxMax;
    std::vector<MeshGroup> vecGroup;
    std::vector<MeshSkinnedVertex> vecVertex;
    std::vector<std::uint32_t> vecBoneId;
};

struct MeshStock {
    std::map<std::string, std::unique_ptr<SkinPart>> mapSkinPart;
    std::map<std::string, std::unique_ptr<DummyPart>> mapDummyPart;
    std::map<std::string, std::unique_ptr<ExtraPart>> mapExtraPart;
    std::vector<std::unique_ptr<MeshSubset>> vecSubset;
    Platform::Vector3 vBoundsMin{-0.5f, -0.5f, -0.5f};
    Platform::Vector3 vBoundsMax{0.5f, 0.5f, 0.5f};
    std::uint32_t dwVertexTotal = 0;
    std::uint32_t dwIndexTotal = 0;
};

// An editable copy of a mesh's subsets as one triangle list of 40-byte vertices.
struct EditStock {
    std::string strName;
    Platform::Vector3 vBoundsMin;
    Platform::Vector3 vBoundsMax;
    std::vector<MeshVertex> vecVertex;
    std::vector<std::uint16_t> vecIndex;
    std::vector<std::uint32_t> vecOther;  // the editor's own; CopyStock empties it

    // Frees the vectors and the name.
    void Clear();
};

class Mesh final : public IResource {
public:
    explicit Mesh(std::string name) : IResource(std::move(name)) {}
    // Posts CMeshResDeletedMsg with the subsets, then frees the parts and subsets.
    ~Mesh() override;
    ResourceType GetType() const override { return ResourceType::Mesh; }
    // Copies a mesh data object of the current version into the unit's stock and deletes it.
    // Refused (the data left to the caller, the unit unchanged): another data type or version, a
    // primitive kind other than 0 to 2, or an index at or beyond its vertex count.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;

    const MeshStock& GetMeshStock() const { return m_Stock; }
    std::uint32_t GetSubsetCount() const { return static_cast<std::uint32_t>(m_Stock.vecSubset.size()); }
    // The subset at the index; null at or beyond the count.
    const MeshSubset* GetSubset(std::uint32_t index) const;
    // The first part of that name, or null.
    const SkinPart* FindSkinPart(const std::string& name) const;
    const DummyPart* FindDummyPart(const std::string& name) const;
    const ExtraPart* FindExtraPart(const std::string& name) const;
    // Replaces out with the unit's name and its subsets as one triangle list: each vertex keeps its
    // first 24 and last 16 bytes, strips and fans become triangles, indices are shifted past the
    // vertices of the subsets before. Triangles whose shifted indices do not fit 16 bits are left
    // out (reported). Bounds span the vertex positions (all 0 without vertices).
    void CopyStock(EditStock& out) const;

private:
    MeshStock m_Stock;
};

} // namespace Framework::ResManager::Resource::Units
