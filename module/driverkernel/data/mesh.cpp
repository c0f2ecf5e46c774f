#include "module/driverkernel/data/mesh.h"

#include <cstddef>

#include "module/driverkernel/data/fields.h"

namespace Framework::DriverKernel::Data {

namespace {

using Fields::Decode;
using Fields::Encode;

// The least number of bytes each kind of record takes in a file (empty names and lists).
constexpr std::uint32_t kMinSkinPart = 4 + 12 + 12 + 4 + 4 + 4;
constexpr std::uint32_t kMinDummyPart = 4 + 4 + 4;
constexpr std::uint32_t kMinDummyGroup = 4;
constexpr std::uint32_t kMinExtraPart = 4 + 4 + 4;
constexpr std::uint32_t kMinSubset = 12 + 12 + 4 + 4 + 4 + 4;
constexpr std::uint32_t kMinPrimitiveGroup = 4 + 4 + 4 + 4 + 4;

// Weights of an old skinned vertex that sum to no more than this are kept as read.
constexpr float kLeastWeightSum = 0.000001f;

// The values of an old record at the given positions, in that order.
template <std::size_t M, std::size_t N>
std::array<std::uint32_t, M> Pick(const std::uint8_t*& p, const std::array<std::size_t, M>& positions)
{
    std::array<std::uint32_t, N> old{};
    Decode(p, old);
    std::array<std::uint32_t, M> values{};
    for (std::size_t i = 0; i < M; ++i)
        values[i] = old[positions[i]];
    return values;
}

void DecodeVertex(const std::uint8_t*& p, MeshVertex& vertex) { Decode(p, vertex); }

// An old vertex is twelve values; the current one drops values 8 and 11.
void DecodeOldVertex(const std::uint8_t*& p, MeshVertex& vertex)
{
    vertex = Pick<10, 12>(p, {0, 1, 2, 3, 4, 5, 6, 7, 9, 10});
}

void DecodeEntry(const std::uint8_t*& p, MeshDummyEntry& entry) { Decode(p, entry); }

// An old entry is nine values; the current one drops values 5 and 8.
void DecodeOldEntry(const std::uint8_t*& p, MeshDummyEntry& entry) { entry = Pick<7, 9>(p, {0, 1, 2, 3, 4, 6, 7}); }

void DecodeSkinnedVertex(const std::uint8_t*& p, MeshSkinnedVertex& vertex)
{
    Decode(p, vertex.values);
    Decode(p, vertex.weights);
}

// An old skinned vertex is sixteen values: the twelve kept ones, one dropped, the two weights and
// one more dropped. Its weights are scaled to sum to 1 unless they are (nearly) zero.
void DecodeOldSkinnedVertex(const std::uint8_t*& p, MeshSkinnedVertex& vertex)
{
    Decode(p, vertex.values);
    p += 4;
    Decode(p, vertex.weights);
    p += 4;
    const float sum = vertex.weights[0] + vertex.weights[1];
    if (sum > kLeastWeightSum) {
        vertex.weights[0] /= sum;
        vertex.weights[1] /= sum;
    }
}

void EncodeSkinnedVertex(Buffer& buffer, const MeshSkinnedVertex& vertex)
{
    Encode(buffer, vertex.values);
    Encode(buffer, vertex.weights);
}

// How the records of one version are read: the sizes and decoders of the fixed-size records, and
// whether the first value of a primitive group is limited to 2.
struct Layout {
    std::uint32_t vertexSize;
    void (*decodeVertex)(const std::uint8_t*&, MeshVertex&);
    std::uint32_t entrySize;
    void (*decodeEntry)(const std::uint8_t*&, MeshDummyEntry&);
    std::uint32_t skinnedVertexSize;
    void (*decodeSkinnedVertex)(const std::uint8_t*&, MeshSkinnedVertex&);
    bool limitFirstValue;
};

constexpr Layout kCurrentLayout{40, DecodeVertex, 28, DecodeEntry, 56, DecodeSkinnedVertex, false};
constexpr Layout kOldLayout{48, DecodeOldVertex, 36, DecodeOldEntry, 64, DecodeOldSkinnedVertex, true};

// Binds a record reader to the layout, as a list reader takes it.
template <typename Record>
auto WithLayout(void (*read)(Buffer&, Record&, const Layout&), const Layout& layout)
{
    return [read, &layout](Buffer& buffer, Record& record) { read(buffer, record, layout); };
}

void ReadSkinPart(Buffer& buffer, MeshSkinPart& part, const Layout& layout)
{
    buffer.ReadString(part.name);
    Fields::ReadValue(buffer, part.boxMin);
    Fields::ReadValue(buffer, part.boxMax);
    Fields::ReadRun(buffer, layout.vertexSize, part.vertices, layout.decodeVertex);
    Fields::ReadRun(buffer, part.indices);
    Fields::ReadStrings(buffer, part.boneNames);
}

void WriteSkinPart(Buffer& buffer, const MeshSkinPart& part)
{
    buffer.WriteString(part.name);
    Encode(buffer, part.boxMin);
    Encode(buffer, part.boxMax);
    Fields::WriteList(buffer, part.vertices);
    Fields::WriteList(buffer, part.indices);
    Fields::WriteList(buffer, part.boneNames);
}

void ReadDummyPart(Buffer& buffer, MeshDummyPart& part, const Layout& layout)
{
    buffer.ReadString(part.name);
    Fields::ReadList(buffer, kMinDummyGroup, part.groups, [&](Buffer& in, std::vector<MeshDummyEntry>& entries) {
        Fields::ReadRun(in, layout.entrySize, entries, layout.decodeEntry);
    });
    Fields::ReadStrings(buffer, part.boneNames);
}

void WriteDummyPart(Buffer& buffer, const MeshDummyPart& part)
{
    buffer.WriteString(part.name);
    Fields::WriteList(buffer, part.groups, [](Buffer& out, const std::vector<MeshDummyEntry>& entries) {
        Fields::WriteList(out, entries);
    });
    Fields::WriteList(buffer, part.boneNames);
}

void ReadExtraPart(Buffer& buffer, MeshExtraPart& part, const Layout& layout)
{
    buffer.ReadString(part.name);
    Fields::ReadRun(buffer, layout.vertexSize, part.vertices, layout.decodeVertex);
    Fields::ReadStrings(buffer, part.boneNames);
}

void WriteExtraPart(Buffer& buffer, const MeshExtraPart& part)
{
    buffer.WriteString(part.name);
    Fields::WriteList(buffer, part.vertices);
    Fields::WriteList(buffer, part.boneNames);
}

void ReadPrimitiveGroup(Buffer& buffer, MeshPrimitiveGroup& group, const Layout& layout)
{
    buffer.Read(group.firstValue);
    if (layout.limitFirstValue && group.firstValue > 2)
        group.firstValue = 2;
    buffer.Read(group.kind);
    buffer.Read(group.thirdValue);
    buffer.Read(group.fourthValue);
    Fields::ReadRun(buffer, group.indices);
}

void WritePrimitiveGroup(Buffer& buffer, const MeshPrimitiveGroup& group)
{
    buffer.Write(group.firstValue);
    buffer.Write(group.kind);
    buffer.Write(group.thirdValue);
    buffer.Write(group.fourthValue);
    Fields::WriteList(buffer, group.indices);
}

void ReadSubset(Buffer& buffer, MeshRenderSubset& subset, const Layout& layout)
{
    Fields::ReadValue(buffer, subset.boxMin);
    Fields::ReadValue(buffer, subset.boxMax);
    Fields::ReadList(buffer, kMinPrimitiveGroup, subset.groups, WithLayout(ReadPrimitiveGroup, layout));
    Fields::ReadRun(buffer, layout.skinnedVertexSize, subset.vertices, layout.decodeSkinnedVertex);
    Fields::ReadStrings(buffer, subset.boneNames);
    buffer.Read(subset.lastValue);
}

void WriteSubset(Buffer& buffer, const MeshRenderSubset& subset)
{
    Encode(buffer, subset.boxMin);
    Encode(buffer, subset.boxMax);
    Fields::WriteList(buffer, subset.groups, WritePrimitiveGroup);
    Fields::WriteList(buffer, subset.vertices, EncodeSkinnedVertex);
    Fields::WriteList(buffer, subset.boneNames);
    buffer.Write(subset.lastValue);
}

} // namespace

std::uint32_t Mesh::GetVersion() const { return Fields::WordAt<0>(m_header); }

void Mesh::Load(Buffer& buffer)
{
    BeginLoad(buffer);
    if (!Fields::ReadValue(buffer, m_header))
        return;
    const bool old = GetVersion() == kOldVersion;
    const Layout& layout = old ? kOldLayout : kCurrentLayout;
    if (!Fields::ReadList(buffer, kMinSkinPart, m_skinParts, WithLayout(ReadSkinPart, layout))
        || !Fields::ReadList(buffer, kMinDummyPart, m_dummyParts, WithLayout(ReadDummyPart, layout))
        || !Fields::ReadList(buffer, kMinExtraPart, m_extraParts, WithLayout(ReadExtraPart, layout))
        || !Fields::ReadList(buffer, kMinSubset, m_subsets, WithLayout(ReadSubset, layout)))
        return;
    if (old)
        Fields::SetWordAt<0>(m_header, kVersion);
}

bool Mesh::Save(Buffer& buffer) const
{
    buffer.Write(m_header.data(), kHeaderSize);
    Fields::WriteList(buffer, m_skinParts, WriteSkinPart);
    Fields::WriteList(buffer, m_dummyParts, WriteDummyPart);
    Fields::WriteList(buffer, m_extraParts, WriteExtraPart);
    Fields::WriteList(buffer, m_subsets, WriteSubset);
    return true;
}

} // namespace Framework::DriverKernel::Data
