/*
 * Turns a mesh data object into named parts and render subsets owned by the unit, and can flatten
 * the subsets into one editable triangle list. Load checks the type, version, indices and
 * primitive kinds before StockOf copies anything, so the later steps use them without testing
 * again. Parts go into maps by name, while subsets stay in file order. CopyStock works from the
 * loaded subsets alone, since the data object is deleted after loading.
 */
#include "module/resmanager/resource/units/mesh.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "framework/common/check.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/resmanager/message/meshmsg.h"
#include "module/resmanager/resmanager.h"

namespace Framework::ResManager::Resource::Units {

namespace {

namespace Data = Framework::DriverKernel::Data;
using Platform::Vector3;

// GroupOf hands the kind to ToPrimitiveType untested, so IsSound has to refuse larger ones first.
constexpr std::uint32_t kMaxKind = 2;

std::vector<std::uint32_t> BoneIdsOf(const std::vector<std::string>& names)
{
    std::vector<std::uint32_t> ids;
    ids.reserve(names.size());
    for (const std::string& name : names)
        ids.push_back(static_cast<std::uint32_t>(IResource::IBoneID::IdOf(name)));
    return ids;
}

// With 4 vertices, index 3 passes and 4 fails. An empty index list passes, even without vertices.
bool IndicesWithin(const std::vector<std::uint16_t>& indices, std::size_t vertexCount)
{
    return std::all_of(indices.begin(), indices.end(), [vertexCount](std::uint16_t i) { return i < vertexCount; });
}

// Whether every index lies within its vertices and every primitive kind is known.
bool IsSound(const Data::Mesh& file)
{
    for (const Data::MeshSkinPart& part : file.GetSkinParts()) {
        if (!IndicesWithin(part.indices, part.vertices.size()))
            return false;
    }
    for (const Data::MeshRenderSubset& subset : file.GetRenderSubsets()) {
        for (const Data::MeshPrimitiveGroup& group : subset.groups) {
            if (group.kind > kMaxKind || !IndicesWithin(group.indices, subset.vertices.size()))
                return false;
        }
    }
    return true;
}

// Enters the part under its name unless the name is taken.
template <typename Part>
void Insert(std::map<std::string, std::unique_ptr<Part>>& parts, std::unique_ptr<Part> part)
{
    // The first part of a name wins; a later one is freed here, as this function owns it.
    const std::string name = part->strName;
    parts.emplace(name, std::move(part));
}

MeshGroup GroupOf(const Data::MeshPrimitiveGroup& record)
{
    MeshGroup group;
    group.dwFirstValue = static_cast<std::uint32_t>(record.firstValue);
    group.nPrimitiveType = ToPrimitiveType(static_cast<int>(record.kind));
    group.dwThirdValue = record.thirdValue;
    group.dwFourthValue = record.fourthValue;
    // The size is capped so that it cannot turn negative as an int. The lower bound of 0 on the
    // next line matters as well: a count of -1 would become 4294967295 when made unsigned.
    const auto count = static_cast<int>(std::min<std::size_t>(record.indices.size(), std::numeric_limits<int>::max()));
    group.dwPrimitiveCount = static_cast<std::uint32_t>(std::max(0, CountPrimitives(group.nPrimitiveType, count)));
    group.vecIndex = record.indices;
    return group;
}

std::unique_ptr<MeshSubset> SubsetOf(const Data::MeshRenderSubset& record, std::uint32_t index)
{
    auto subset = std::make_unique<MeshSubset>();
    subset->dwIndex = index;
    subset->dwTailValue = record.lastValue;
    subset->vBoxMin = record.boxMin;
    subset->vBoxMax = record.boxMax;
    subset->vecGroup.reserve(record.groups.size());
    for (const Data::MeshPrimitiveGroup& group : record.groups) {
        subset->vecGroup.push_back(GroupOf(group));
        // Groups of 6 and 9 indices give 15; StockOf adds this sum to the mesh's index total.
        subset->dwIndexCount += static_cast<std::uint32_t>(group.indices.size());
    }
    subset->vecVertex = record.vertices;
    subset->vecBoneId = BoneIdsOf(record.boneNames);
    return subset;
}

// Widens the box on each axis separately until it holds the point. Low and high must start at a
// real point or box, since a start at zero would draw the origin into the result.
void Extend(Vector3& low, Vector3& high, const Vector3& point)
{
    low = {std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
    high = {std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)};
}

MeshStock StockOf(const Data::Mesh& file)
{
    MeshStock stock;
    for (const Data::MeshSkinPart& record : file.GetSkinParts()) {
        auto part = std::make_unique<SkinPart>();
        part->strName = record.name;
        part->vBoxMin = record.boxMin;
        part->vBoxMax = record.boxMax;
        part->vecVertex = record.vertices;
        part->vecIndex = record.indices;
        part->vecBoneId = BoneIdsOf(record.boneNames);
        Insert(stock.mapSkinPart, std::move(part));
    }
    for (const Data::MeshDummyPart& record : file.GetDummyParts()) {
        auto part = std::make_unique<DummyPart>();
        part->strName = record.name;
        part->vecGroup = record.groups;
        part->vecBoneId = BoneIdsOf(record.boneNames);
        Insert(stock.mapDummyPart, std::move(part));
    }
    for (const Data::MeshExtraPart& record : file.GetExtraParts()) {
        auto part = std::make_unique<ExtraPart>();
        part->strName = record.name;
        part->vecVertex = record.vertices;
        part->vecBoneId = BoneIdsOf(record.boneNames);
        Insert(stock.mapExtraPart, std::move(part));
    }
    const std::vector<Data::MeshRenderSubset>& records = file.GetRenderSubsets();
    stock.vecSubset.reserve(records.size());
    for (const Data::MeshRenderSubset& record : records) {
        // The list's size before the insertion is the new subset's index, so the first one gets 0.
        stock.vecSubset.push_back(SubsetOf(record, static_cast<std::uint32_t>(stock.vecSubset.size())));
        stock.dwVertexTotal += static_cast<std::uint32_t>(record.vertices.size());
        stock.dwIndexTotal += stock.vecSubset.back()->dwIndexCount;
    }
    if (stock.vecSubset.empty()) {
        // A loaded mesh without subsets has a box of zero size, not the unit cube that MeshStock
        // starts with.
        stock.vBoundsMin = {};
        stock.vBoundsMax = {};
    } else {
        stock.vBoundsMin = stock.vecSubset.front()->vBoxMin;
        stock.vBoundsMax = stock.vecSubset.front()->vBoxMax;
        // Both corners of each box are added: boxes from 0 to 2 and from 1 to 5 on x give 0 to 5.
        for (const auto& subset : stock.vecSubset) {
            Extend(stock.vBoundsMin, stock.vBoundsMax, subset->vBoxMin);
            Extend(stock.vBoundsMin, stock.vBoundsMax, subset->vBoxMax);
        }
    }
    return stock;
}

template <typename Part>
const Part* Find(const std::map<std::string, std::unique_ptr<Part>>& parts, const std::string& name)
{
    const auto entry = parts.find(name);
    return entry != parts.end() ? entry->second.get() : nullptr;
}

// The 40-byte vertex of a 56-byte one: its first 24 and its last 16 bytes.
MeshVertex EditVertexOf(const MeshSkinnedVertex& vertex)
{
    const auto& v = vertex.values;
    // Words 6 to 9, bytes 24 to 39, are left out. The weights are copied bit for bit, as a numeric
    // conversion would change them.
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[10], v[11], std::bit_cast<std::uint32_t>(vertex.weights[0]),
            std::bit_cast<std::uint32_t>(vertex.weights[1])};
}

Vector3 PositionOf(const MeshSkinnedVertex& vertex)
{
    // The words hold the bit patterns of floats: 1.0 is stored as 1065353216, which an ordinary
    // conversion would take as that number.
    return {std::bit_cast<float>(vertex.values[0]), std::bit_cast<float>(vertex.values[1]),
            std::bit_cast<float>(vertex.values[2])};
}

// Appends the triangle with base added to each index; left out (reported) when a shifted index
// does not fit 16 bits.
void AddTriangle(std::vector<std::uint16_t>& out, std::size_t base, std::uint16_t a, std::uint16_t b, std::uint16_t c)
{
    constexpr std::size_t kLimit = std::numeric_limits<std::uint16_t>::max();
    // The largest index is tested before anything is appended, so a triangle goes in whole or not
    // at all and the list's length stays a multiple of 3. With base 65530, index 5 still fits and
    // 6 does not.
    if (base + std::max({a, b, c}) > kLimit) {
        REPORT_CHECK();
        return;
    }
    for (std::uint16_t index : {a, b, c})
        out.push_back(static_cast<std::uint16_t>(base + index));
}

void AddTriangles(std::vector<std::uint16_t>& out, std::size_t base, const MeshGroup& group)
{
    const std::vector<std::uint16_t>& i = group.vecIndex;
    if (i.size() < 3)
        return;
    switch (group.nPrimitiveType) {
    case 4:
        // Indices left over after the last full triple are ignored: 7 indices give 2 triangles.
        for (std::size_t n = 0; n + 2 < i.size(); n += 3)
            AddTriangle(out, base, i[n], i[n + 1], i[n + 2]);
        break;
    case 5:
        // The winding alternates along a strip, so every second triangle is reversed to face the
        // same way as the others: 0 1 2 3 gives (0, 1, 2) and (3, 2, 1).
        for (std::size_t n = 0; n + 2 < i.size(); ++n) {
            if (n % 2 == 0)
                AddTriangle(out, base, i[n], i[n + 1], i[n + 2]);
            else
                AddTriangle(out, base, i[n + 2], i[n + 1], i[n]);
        }
        break;
    case 6:
        // Every triangle shares the first index: 0 1 2 3 gives (0, 1, 2) and (0, 2, 3).
        for (std::size_t n = 2; n < i.size(); ++n)
            AddTriangle(out, base, i[0], i[n - 1], i[n]);
        break;
    default:
        break;
    }
}

} // namespace

void DummyPart::Clear()
{
    strName.clear();
    strName.shrink_to_fit();
    // Swapping with an empty temporary releases the memory, which clear() alone would keep as
    // capacity.
    std::vector<std::vector<MeshDummyEntry>>().swap(vecGroup);
    std::vector<std::uint32_t>().swap(vecBoneId);
}

std::vector<Platform::Vector3> DummyPart::Points() const
{
    std::vector<Platform::Vector3> points;
    for (const auto& group : vecGroup)
        for (const MeshDummyEntry& entry : group)
            points.push_back(DummyPoint(entry));
    return points;
}

void EditStock::Clear()
{
    strName.clear();
    strName.shrink_to_fit();
    // The bounds keep their values here; CopyStock resets them when it fills the stock again.
    std::vector<MeshVertex>().swap(vecVertex);
    std::vector<std::uint16_t>().swap(vecIndex);
    std::vector<std::uint32_t>().swap(vecOther);
}

Mesh::~Mesh()
{
    // The message gets bare pointers while m_Stock keeps ownership. Members are destroyed after
    // this body, so the subsets still exist while it is posted. A mesh that was never loaded posts
    // an empty list.
    std::vector<const MeshSubset*> subsets;
    subsets.reserve(m_Stock.vecSubset.size());
    for (const auto& subset : m_Stock.vecSubset)
        subsets.push_back(subset.get());
    PostMessageToKernel(new CMeshResDeletedMsg(std::move(subsets)));
}

bool Mesh::Load(std::unique_ptr<Framework::DriverKernel::IData>& data)
{
    // The type has to be known before the cast below. Up to the assignment of m_Stock nothing is
    // changed, so a refusal leaves both the unit and the data as they were.
    if (!IsDataOf(data, Framework::DriverKernel::DataTypeId::Mesh))
        return false;
    const auto& file = static_cast<const Data::Mesh&>(*data);
    if (file.GetVersion() != Data::Mesh::kVersion || !IsSound(file))
        return false;
    m_Stock = StockOf(file);
    // This reads the data object and so has to come before the reset, which also ends the life of
    // file.
    MarkLoaded(*data);
    data.reset();
    return true;
}

const MeshSubset* Mesh::GetSubset(std::uint32_t index) const
{
    return index < m_Stock.vecSubset.size() ? m_Stock.vecSubset[index].get() : nullptr;
}

const SkinPart* Mesh::FindSkinPart(const std::string& name) const { return Find(m_Stock.mapSkinPart, name); }

const DummyPart* Mesh::FindDummyPart(const std::string& name) const { return Find(m_Stock.mapDummyPart, name); }

const ExtraPart* Mesh::FindExtraPart(const std::string& name) const { return Find(m_Stock.mapExtraPart, name); }

void Mesh::CopyStock(EditStock& out) const
{
    // The name comes from the resource's own stock, not from m_Stock.
    out.strName = GetStock().strName;
    out.vecVertex.clear();
    out.vecIndex.clear();
    out.vecOther.clear();
    out.vBoundsMin = {};
    out.vBoundsMax = {};
    for (const auto& subset : m_Stock.vecSubset) {
        // Indices count from the start of their own subset. After a subset of 100 vertices the
        // next base is 100, and its index 3 becomes 103.
        const std::size_t base = out.vecVertex.size();
        for (const MeshSkinnedVertex& vertex : subset->vecVertex) {
            const Vector3 position = PositionOf(vertex);
            // The first vertex of the whole mesh starts the bounds. The test works because the
            // vertex is appended only afterwards.
            if (out.vecVertex.empty()) {
                out.vBoundsMin = position;
                out.vBoundsMax = position;
            }
            Extend(out.vBoundsMin, out.vBoundsMax, position);
            out.vecVertex.push_back(EditVertexOf(vertex));
        }
        // The subset's vertices are already in place, so they stay and count in the bounds even
        // where a triangle is left out.
        for (const MeshGroup& group : subset->vecGroup)
            AddTriangles(out.vecIndex, base, group);
    }
}

} // namespace Framework::ResManager::Resource::Units
