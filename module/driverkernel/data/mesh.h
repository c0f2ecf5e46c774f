#pragma once
// A skinned or static mesh file: skin parts, dummy parts, extra parts and the render subsets that
// the renderer draws.
//
// Files of the old layout (version 0x20030820) are converted while they load and are then held,
// and saved, in the current layout (0x20031117). A file of any other version is read in the
// current layout and keeps its version word.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "module/driverkernel/data/sizeddata.h"
#include "platform/math/math3d.h"

namespace Framework::DriverKernel::Data {

// A 40-byte vertex of skin and extra parts: ten 32-bit values, kept as read.
using MeshVertex = std::array<std::uint32_t, 10>;
// A 28-byte entry of a dummy part's group: seven 32-bit values, kept as read.
using MeshDummyEntry = std::array<std::uint32_t, 7>;

// A 56-byte vertex of a render subset: twelve 32-bit values kept as read, then two blend weights.
struct MeshSkinnedVertex {
    std::array<std::uint32_t, 12> values{};
    std::array<float, 2> weights{};
};

struct MeshSkinPart {
    std::string name;
    Platform::Vector3 boxMin;
    Platform::Vector3 boxMax;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<std::string> boneNames;
};

struct MeshDummyPart {
    std::string name;
    std::vector<std::vector<MeshDummyEntry>> groups;
    std::vector<std::string> boneNames;
};

struct MeshExtraPart {
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::string> boneNames;
};

// A run of indices into its subset's vertices drawn as one kind of primitive.
struct MeshPrimitiveGroup {
    std::int32_t firstValue = 0;  // 0 to 2 in current files
    std::uint32_t kind = 0;       // 0 triangle list, 1 triangle strip, 2 triangle fan
    std::uint32_t thirdValue = 0;
    std::uint32_t fourthValue = 0;
    std::vector<std::uint16_t> indices;
};

struct MeshRenderSubset {
    Platform::Vector3 boxMin;
    Platform::Vector3 boxMax;
    std::vector<MeshPrimitiveGroup> groups;
    std::vector<MeshSkinnedVertex> vertices;
    std::vector<std::string> boneNames;
    std::uint32_t lastValue = 0;  // passed on to the renderer unchanged
};

class Mesh final : public SizedData {
public:
    static constexpr std::uint32_t kVersion = 0x20031117;
    static constexpr std::uint32_t kOldVersion = 0x20030820;
    static constexpr std::uint32_t kHeaderSize = 112;

    DataTypeId GetType() const override { return DataTypeId::Mesh; }
    // Reads the header and the four lists; an old file is converted to the current layout and its
    // version word becomes 0x20031117. A list that runs past the data fails the buffer.
    void Load(Buffer& buffer) override;
    // Writes the held header and the four lists in the current layout; true.
    bool Save(Buffer& buffer) const override;

    // The 112-byte file header as held: the version word, then bytes kept as read.
    const std::array<std::uint8_t, kHeaderSize>& GetHeader() const { return m_header; }
    std::uint32_t GetVersion() const;
    const std::vector<MeshSkinPart>& GetSkinParts() const { return m_skinParts; }
    const std::vector<MeshDummyPart>& GetDummyParts() const { return m_dummyParts; }
    const std::vector<MeshExtraPart>& GetExtraParts() const { return m_extraParts; }
    const std::vector<MeshRenderSubset>& GetRenderSubsets() const { return m_subsets; }

private:
    std::array<std::uint8_t, kHeaderSize> m_header{};
    std::vector<MeshSkinPart> m_skinParts;
    std::vector<MeshDummyPart> m_dummyParts;
    std::vector<MeshExtraPart> m_extraParts;
    std::vector<MeshRenderSubset> m_subsets;
};

} // namespace Framework::DriverKernel::Data
