// The mesh unit: its stock copied from a mesh file, the editable copy and the notice of its end.

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "composite_fixture.h"
#include "module/driverkernel/data/text2.h"
#include "module/resmanager/message/meshmsg.h"
#include "module/resmanager/resource/units/mesh.h"
#include "tests/module/driverkernel/data/format_fixture.h"

namespace {

using namespace Framework::ResManager::Resource::Units;
namespace Data = Framework::DriverKernel::Data;
using Framework::DriverKernel::IData;

// Version word that MeshFile writes unless told otherwise. The refusal tests pass another one to
// get a file that parses but that the unit does not accept.
constexpr std::uint32_t kCurrent = 0x20031117;

// Kind 0 is a triangle list, 1 a strip and 2 a fan; the unit turns them into the primitive types
// 4, 5 and 6. Kind 3 serves as the unknown one.
struct Group {
    std::uint32_t kind;
    std::vector<std::uint16_t> indices;
};

// A render subset whose vertex v has the position (v + first, 2 (v + first), -v) and the values
// 100 v + k elsewhere.
struct Subset {
    Platform::Vector3 boxMin;
    Platform::Vector3 boxMax;
    std::vector<Group> groups;
    std::uint32_t vertexCount = 0;
    std::vector<std::string> bones;
    std::uint32_t tail = 0;
    // Shifts x and y of the positions so that two subsets with equal vertex counts still differ in
    // their bounds.
    float first = 0.0f;
};

// The order of writes is the file layout: box, groups, vertices, bone names, tail value. Counts
// come before their items and are taken from the vectors, so a subset may have inconsistent
// indices but not wrong counts.
void PutSubset(Sample& sample, const Subset& subset)
{
    sample.Floats({subset.boxMin.x, subset.boxMin.y, subset.boxMin.z, subset.boxMax.x, subset.boxMax.y, subset.boxMax.z});
    sample.U32(static_cast<std::uint32_t>(subset.groups.size()));
    for (const Group& group : subset.groups) {
        // The constants 1, 7 and 8 around the kind are markers that the stock test finds again as
        // the first, third and fourth value of a group.
        sample.I32(1).U32(group.kind).U32(7).U32(8).U32(static_cast<std::uint32_t>(group.indices.size()));
        for (std::uint16_t index : group.indices)
            sample.U16(index);
    }
    sample.U32(subset.vertexCount);
    for (std::uint32_t v = 0; v < subset.vertexCount; ++v) {
        const float f = static_cast<float>(v) + subset.first;
        sample.Floats({f, 2 * f, -static_cast<float>(v)});
        // Words 3 to 11 hold 100 v + k, so a value tells its vertex and its place: 205 is word 5
        // of vertex 2. With three position floats before and two weights after, a vertex has 14
        // words, or 56 bytes.
        for (std::uint32_t k = 3; k < 12; ++k)
            sample.U32(100 * v + k);
        sample.Floats({0.25f, 0.75f});
    }
    sample.U32(static_cast<std::uint32_t>(subset.bones.size()));
    for (const std::string& bone : subset.bones)
        sample.Text(bone);
    sample.U32(subset.tail);
}

// A mesh file of the skin parts (name, one vertex, the indices), one dummy part "traceline", one
// extra part "extra" and the subsets.
std::string MeshFile(const std::vector<std::pair<std::string, std::vector<std::uint16_t>>>& skins,
                     const std::vector<Subset>& subsets, std::uint32_t version = kCurrent)
{
    // Skin parts and subsets vary by argument, while the dummy and the extra part are written even
    // when both lists are empty.
    Sample sample;
    sample.U32(version).Raw(Pattern(108, 1));
    sample.U32(static_cast<std::uint32_t>(skins.size()));
    for (const auto& [name, indices] : skins) {
        // The vertex count is fixed at 1, so 0 is the only valid skin index; a part with index 1
        // is how the tests make a damaged skin.
        sample.Text(name).Floats({0, 0, 0, 1, 1, 1}).U32(1).Words({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        sample.U32(static_cast<std::uint32_t>(indices.size()));
        for (std::uint16_t index : indices)
            sample.U16(index);
        // Skin parts precede the subsets in the file, so when there is one, "Bone02" is the first
        // bone name the loader meets.
        sample.U32(1).Text("Bone02");
    }
    sample.U32(1).Text("traceline").U32(1).U32(1).Words({20, 21, 22, 23, 24, 25, 26}).U32(0);
    sample.U32(1).Text("extra").U32(1).Words({30, 31, 32, 33, 34, 35, 36, 37, 38, 39}).U32(0);
    sample.U32(static_cast<std::uint32_t>(subsets.size()));
    for (const Subset& subset : subsets)
        PutSubset(sample, subset);
    return sample.Bytes();
}

// Parse only decodes bytes into a data object. Whether the content is acceptable is decided later
// by Mesh::Load, which the tests call themselves.
class MeshUnitTest : public CompositeTest {
protected:
    std::unique_ptr<IData> Parse(const std::string& bytes)
    {
        return Data::Loader::CreateData(Framework::DriverKernel::DataTypeId::Mesh, bytes.data(),
                                        static_cast<std::uint32_t>(bytes.size()));
    }
};

TEST_F(MeshUnitTest, StockHoldsThePartsAndSubsetsOfTheFile)
{
    // Six list indices make 6 / 3 = 2 triangles and four strip indices make 4 - 2 = 2, together 10
    // indices. The boxes of the two subsets overlap only in part, so the total bounds must take
    // values from both.
    const Subset first{{-1, 0, 0}, {1, 2, 3}, {{0, {0, 1, 2, 2, 1, 0}}, {1, {0, 1, 2, 0}}}, 3, {"Bone01", "Bone02"}, 77};
    // Five fan indices make 5 - 2 = 3 triangles.
    const Subset second{{0, -4, 1}, {5, 1, 2}, {{2, {0, 1, 2, 3, 0}}, {1, {0, 1}}}, 4, {}, 78};
    // The two parts named "body" differ in their index count, 3 against 0, which shows below which
    // one was kept.
    const std::string bytes = MeshFile({{"body", {0, 0, 0}}, {"body", {}}, {"arm", {}}}, {first, second});
    std::unique_ptr<IData> data = Parse(bytes);
    ASSERT_NE(data, nullptr);

    Mesh mesh("a.mesh");
    EXPECT_EQ(mesh.GetMeshStock().vBoundsMax.x, 0.5f);  // before loading
    ASSERT_TRUE(mesh.Load(data));
    EXPECT_EQ(data, nullptr);
    // The stock is a copy of the file's content, so the unit does not hold on to the data object
    // after loading, yet it still records the file size.
    EXPECT_EQ(mesh.GetStock().pData, nullptr);
    EXPECT_TRUE(mesh.GetStock().bLoaded);
    EXPECT_EQ(mesh.GetStock().dwSize, bytes.size());
    EXPECT_EQ(mesh.GetType(), ResourceType::Mesh);

    // Parts by name; a repeated name keeps its first part.
    ASSERT_NE(mesh.FindSkinPart("body"), nullptr);
    EXPECT_EQ(mesh.FindSkinPart("body")->vecIndex.size(), 3u);
    EXPECT_EQ(mesh.FindSkinPart("body")->vecBoneId, (std::vector<std::uint32_t>{1}));  // Bone02 asked first
    EXPECT_NE(mesh.FindSkinPart("arm"), nullptr);
    EXPECT_EQ(mesh.FindSkinPart("leg"), nullptr);
    ASSERT_NE(mesh.FindDummyPart("traceline"), nullptr);
    EXPECT_EQ(mesh.FindDummyPart("traceline")->vecGroup[0][0], (MeshDummyEntry{20, 21, 22, 23, 24, 25, 26}));
    EXPECT_EQ(mesh.FindDummyPart("traceline2"), nullptr);
    ASSERT_NE(mesh.FindExtraPart("extra"), nullptr);
    EXPECT_EQ(mesh.FindExtraPart("extra")->vecVertex[0][9], 39u);

    ASSERT_EQ(mesh.GetSubsetCount(), 2u);
    EXPECT_EQ(mesh.GetSubset(2), nullptr);
    const MeshSubset& a = *mesh.GetSubset(0);
    const MeshSubset& b = *mesh.GetSubset(1);
    EXPECT_EQ(a.dwIndex, 0u);
    EXPECT_EQ(b.dwIndex, 1u);
    EXPECT_EQ(a.dwTailValue, 77u);
    EXPECT_EQ(a.nRenderHandle, -1);
    // Bone ids are given in the order in which names are first asked for, starting at 1. The skin
    // part asked for Bone02 and got 1, so Bone01 gets 2 here and Bone02 keeps its id.
    EXPECT_EQ(a.vecBoneId, (std::vector<std::uint32_t>{2, 1}));
    EXPECT_EQ(a.dwIndexCount, 10u);
    ASSERT_EQ(a.vecGroup.size(), 2u);
    EXPECT_EQ(a.vecGroup[0].nPrimitiveType, 4);
    EXPECT_EQ(a.vecGroup[0].dwPrimitiveCount, 2u);
    EXPECT_EQ(a.vecGroup[1].nPrimitiveType, 5);
    EXPECT_EQ(a.vecGroup[1].dwPrimitiveCount, 2u);
    EXPECT_EQ(a.vecGroup[1].dwFirstValue, 1u);
    EXPECT_EQ(a.vecGroup[1].dwThirdValue, 7u);
    EXPECT_EQ(a.vecGroup[1].dwFourthValue, 8u);
    EXPECT_EQ(b.vecGroup[0].nPrimitiveType, 6);
    EXPECT_EQ(b.vecGroup[0].dwPrimitiveCount, 3u);
    EXPECT_EQ(b.vecGroup[1].dwPrimitiveCount, 0u);  // a strip of two indices draws nothing
    EXPECT_EQ(a.vecVertex[2].values[5], 205u);

    const MeshStock& stock = mesh.GetMeshStock();
    // Totals count the subsets only: 3 + 4 = 7 vertices and 10 + 7 = 17 indices. The skin parts'
    // vertices and the three indices of "body" are left out.
    EXPECT_EQ(stock.dwVertexTotal, 7u);
    EXPECT_EQ(stock.dwIndexTotal, 17u);
    // The bounds join the file's boxes axis by axis: minimum y is -4 from the second subset,
    // maximum z is 3 from the first.
    EXPECT_EQ(stock.vBoundsMin, (Platform::Vector3{-1, -4, 0}));
    EXPECT_EQ(stock.vBoundsMax, (Platform::Vector3{5, 2, 3}));
}

// With no box to join, loading must set the bounds to zero rather than leave the 0.5 they have
// before loading or the start values of a minimum search.
TEST_F(MeshUnitTest, MeshWithoutSubsetsHasZeroBounds)
{
    std::unique_ptr<IData> data = Parse(MeshFile({}, {}));
    Mesh mesh("a.mesh");
    ASSERT_TRUE(mesh.Load(data));
    EXPECT_EQ(mesh.GetSubset(0), nullptr);
    EXPECT_EQ(mesh.GetMeshStock().vBoundsMin, Platform::Vector3{});
    EXPECT_EQ(mesh.GetMeshStock().vBoundsMax, Platform::Vector3{});
}

TEST_F(MeshUnitTest, OldLayoutIsAcceptedAndOtherVersionsAndDamageRefused)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
    };
    const Subset badKind{{}, {}, {{3, {0, 1, 2}}}, 3, {}};
    // Three vertices allow the indices 0 to 2, so 3 is the smallest one out of range.
    const Subset badIndex{{}, {}, {{0, {0, 1, 3}}}, 3, {}};
    const Case cases[] = {
        {"old layout", Sample().U32(0x20030820).Raw(Pattern(108, 1)).Words({0, 0, 0, 0}).Bytes(), true},
        {"other version", MeshFile({}, {}, 0x20040101), false},
        {"unknown primitive kind", MeshFile({}, {badKind}), false},
        {"subset index past its vertices", MeshFile({}, {badIndex}), false},
        {"skin index past its vertices", MeshFile({{"a", {1}}}, {}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<IData> data = Parse(c.bytes);
        // All five inputs parse, including the damaged ones, so a refusal below comes from the
        // unit and not from the parser.
        ASSERT_NE(data, nullptr);
        Mesh mesh("a.mesh");
        EXPECT_EQ(mesh.Load(data), c.accepted);
        EXPECT_EQ(data == nullptr, c.accepted);  // a refused file stays with the caller
        EXPECT_EQ(mesh.GetStock().bLoaded != 0, c.accepted);
    }
    // Data of another type is refused in the same way and stays with the caller.
    std::unique_ptr<IData> text = std::make_unique<Data::Text2>();
    Mesh mesh("a.mesh");
    EXPECT_FALSE(mesh.Load(text));
    EXPECT_NE(text, nullptr);
}

// Goes through the repository with real files: a refusal by the unit must come out as a null
// resource and a message with the file name, which ties the message to its case.
TEST_F(MeshUnitTest, RepositoryReportsARefusedMeshAsInvalid)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"version.mesh", MeshFile({}, {}, 0x20040101)},
        {"skinindex.mesh", MeshFile({{"a", {0, 0, 1}}}, {})},
        {"subsetindex.mesh", MeshFile({}, {Subset{{}, {}, {{0, {0, 1, 3}}}, 3, {}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteData("Mesh", c.name, c.bytes);
        EXPECT_EQ(Framework::ResManager::LoadMesh(c.name), nullptr);
        EXPECT_THAT(diagnostics, testing::Contains(std::string("    << invalid file format >> ") + c.name));
    }
    // The counterpart to the refused files: the same route with a valid mesh gives a resource,
    // which is handed back to the repository at the end.
    WriteData("Mesh", "good.mesh", MeshFile({}, {}));
    IResource* mesh = Framework::ResManager::LoadMesh("good.mesh");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetType(), ResourceType::Mesh);
    Repository().Release(mesh);
}

// Merges the groups of all subsets into one list of triangles with 16-bit indices, where a later
// subset's indices are raised by the number of vertices before it.
TEST_F(MeshUnitTest, CopyStockMakesOneTriangleListOfShortVertices)
{
    // The list {4, 3, 2, 1} has one index too many: (4, 3, 2) becomes a triangle and the leftover
    // 1 is dropped.
    const Subset first{{}, {}, {{1, {0, 1, 2, 3}}, {0, {4, 3, 2, 1}}, {1, {0, 1}}}, 5, {}, 0, 1.0f};
    const Subset second{{}, {}, {{2, {0, 1, 2, 3, 4}}}, 5, {}, 0, -3.0f};
    std::unique_ptr<IData> data = Parse(MeshFile({}, {first, second}));
    Mesh mesh("ship.mesh");
    ASSERT_TRUE(mesh.Load(data));

    EditStock copy;
    // The copy starts with old content so that the checks show CopyStock replaces it instead of
    // appending to it.
    copy.vecOther = {1, 2};
    copy.vecIndex = {9};
    mesh.CopyStock(copy);
    EXPECT_EQ(copy.strName, "ship.mesh");
    EXPECT_TRUE(copy.vecOther.empty());
    ASSERT_EQ(copy.vecVertex.size(), 10u);
    // The first 24 bytes (position and three values) and the last 16 (two values, two weights).
    const MeshVertex expected{std::bit_cast<std::uint32_t>(3.0f), std::bit_cast<std::uint32_t>(6.0f),
                              std::bit_cast<std::uint32_t>(-2.0f), 203, 204, 205, 210, 211,
                              std::bit_cast<std::uint32_t>(0.25f), std::bit_cast<std::uint32_t>(0.75f)};
    EXPECT_EQ(copy.vecVertex[2], expected);
    // Strip a, b, c, d: (a, b, c), (d, c, b); list: consecutive triples; a two-index strip nothing;
    // the second subset's fan a..e shifted by five: (a, b, c), (a, c, d), (a, d, e).
    EXPECT_EQ(copy.vecIndex, (std::vector<std::uint16_t>{0, 1, 2, 3, 2, 1, 4, 3, 2, 5, 6, 7, 5, 7, 8, 5, 8, 9}));
    // The file boxes are zero here, so these bounds come from the vertices: x runs from -3 in the
    // second subset to 4 + 1 = 5 in the first, y is twice that, and z goes from 0 down to -4.
    EXPECT_EQ(copy.vBoundsMin, (Platform::Vector3{-3, -6, -4}));
    EXPECT_EQ(copy.vBoundsMax, (Platform::Vector3{5, 10, 0}));

    copy.Clear();
    EXPECT_TRUE(copy.strName.empty());
    EXPECT_TRUE(copy.vecVertex.empty());
    EXPECT_TRUE(copy.vecIndex.empty());
}

// Whoever still refers to a mesh's subsets learns of their end by a message: one for the whole
// mesh, listing the subset addresses in order, not one per subset.
TEST_F(MeshUnitTest, DestroyedMeshPostsItsSubsetsOnce)
{
    const Subset subset{{}, {}, {}, 0, {}};
    std::unique_ptr<IData> data = Parse(MeshFile({}, {subset, subset, subset}));
    auto mesh = std::make_unique<Mesh>("a.mesh");
    ASSERT_TRUE(mesh->Load(data));
    // The addresses are taken while the mesh exists. After the reset they are only compared with
    // those in the message and must not be dereferenced.
    const std::vector<const MeshSubset*> subsets{mesh->GetSubset(0), mesh->GetSubset(1), mesh->GetSubset(2)};
    mesh.reset();

    ASSERT_EQ(sink.posted.size(), 1u);
    EXPECT_EQ(sink.posted[0]->GetType(), 0x000C0002u);
    EXPECT_EQ(static_cast<const CMeshResDeletedMsg&>(*sink.posted[0]).m_vecSubsets, subsets);
}

} // namespace
