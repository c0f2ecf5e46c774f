/*
 * Builds mesh files byte by byte with Sample, loads them through Load<Mesh>, and compares both the
 * parsed fields and the bytes that Saved writes back. Each stream starts with the bytes of
 * MeshHeader, followed by four counted lists in a fixed order: skin parts, dummy parts, extra
 * parts and render subsets. A file in the current layout must come back byte for byte, while an
 * old one is converted during loading and saved in the current layout. Streams that are cut short
 * or carry impossible counts must give a null mesh.
 */
#include "module/driverkernel/data/mesh.h"

#include <cstdint>
#include <string>

#include "format_fixture.h"

namespace {

using namespace Framework::DriverKernel;
using Data::Mesh;
using Data::MeshVertex;

using MeshTest = FormatTest;

// The version word decides how the lists are read. kMeshOld selects the conversion, while
// kMeshCurrent, and even an unknown word such as 0x12345678, is read in the current layout.
constexpr std::uint32_t kMeshCurrent = 0x20031117;
constexpr std::uint32_t kMeshOld = 0x20030820;

// Writes the 112 bytes in front of the lists: four for the version and 108 of filler. The filler
// comes from Pattern(108, 1), so a test can rebuild it with the same call and see whether the
// header survived.
Sample MeshHeader(std::uint32_t version)
{
    Sample sample;
    sample.U32(version).Raw(Pattern(108, 1));
    return sample;
}

// A current file with one record in each list and every field set.
std::string CurrentMesh(std::uint32_t version = kMeshCurrent)
{
    // The vertex and entry words use separate number blocks (0-19, 20-26, 30-39, 40-51), so a
    // value that lands in the wrong field or list shows up as a recognisable wrong number.
    Sample sample = MeshHeader(version);
    // Each run is preceded by its count: two vertices of ten words, three 16-bit indices, two bone
    // names. 0xFFFF is the largest 16-bit value and must survive as an ordinary index.
    sample.U32(1)  // skin parts
        .Text("body")
        .Floats({-1, -2, -3})
        .Floats({1, 2, 3})
        .U32(2)
        .Words({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
        .Words({10, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        .U32(3)
        .U16(0)
        .U16(1)
        .U16(0xFFFF)
        .U32(2)
        .Text("Bip01")
        .Text("Bip01 Spine");
    // An entry here has seven words instead of ten, and an empty group consists of nothing but its
    // zero count.
    sample.U32(1)  // dummy parts: two groups, the second empty
        .Text("traceline")
        .U32(2)
        .U32(1)
        .Words({20, 21, 22, 23, 24, 25, 26})
        .U32(0)
        .U32(1)
        .Text("Bip01 R Hand");
    sample.U32(1)  // extra parts
        .Text("extra")
        .U32(1)
        .Words({30, 31, 32, 33, 34, 35, 36, 37, 38, 39})
        .U32(0);
    // A group is a signed first value, the kind, two further words, an index count and the
    // indices. The second group has no indices, so its zero count is followed directly by the
    // vertex count. A vertex here is twelve words plus two float weights, and one loose word
    // closes the subset after the bone names.
    sample.U32(1)  // render subsets
        .Floats({-4, -5, -6})
        .Floats({4, 5, 6})
        .U32(2)
        .I32(0)
        .U32(0)
        .U32(7)
        .U32(8)
        .U32(3)
        .U16(0)
        .U16(1)
        .U16(2)
        .I32(2)
        .U32(1)
        .U32(0)
        .U32(0)
        .U32(0)
        .U32(1)
        .Words({40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51})
        .Floats({0.25f, 0.75f})
        .U32(1)
        .Text("Bip01")
        .U32(0xDEADBEEF);
    return sample.Bytes();
}

TEST_F(MeshTest, EmptyMeshIsTheHeaderAndFourZeroCounts)
{
    Sample sample = MeshHeader(kMeshCurrent);
    sample.Words({0, 0, 0, 0});
    // 4 version bytes + 108 filler bytes + 4 counts of 4 bytes = 128.
    ASSERT_EQ(sample.Size(), 128u);

    const auto mesh = Load<Mesh>(sample.Bytes());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetSize(), 128u);
    EXPECT_EQ(mesh->GetVersion(), kMeshCurrent);
    EXPECT_TRUE(mesh->GetSkinParts().empty());
    EXPECT_TRUE(mesh->GetDummyParts().empty());
    EXPECT_TRUE(mesh->GetExtraParts().empty());
    EXPECT_TRUE(mesh->GetRenderSubsets().empty());
    EXPECT_EQ(Saved(*mesh), sample.Bytes());
}

TEST_F(MeshTest, CurrentFileLoadsEveryFieldAndSavesTheSameBytes)
{
    const std::string bytes = CurrentMesh();
    const auto mesh = Load<Mesh>(bytes);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetSize(), bytes.size());
    // The stored header includes the version as its first four bytes, so the comparison with the
    // filler starts at offset 4.
    EXPECT_EQ(std::string(mesh->GetHeader().begin() + 4, mesh->GetHeader().end()), Pattern(108, 1));

    ASSERT_EQ(mesh->GetSkinParts().size(), 1u);
    const Data::MeshSkinPart& skin = mesh->GetSkinParts()[0];
    EXPECT_EQ(skin.name, "body");
    EXPECT_EQ(skin.boxMin, (Platform::Vector3{-1, -2, -3}));
    EXPECT_EQ(skin.boxMax, (Platform::Vector3{1, 2, 3}));
    ASSERT_EQ(skin.vertices.size(), 2u);
    EXPECT_EQ(skin.vertices[1], (MeshVertex{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(skin.indices, (std::vector<std::uint16_t>{0, 1, 0xFFFF}));
    EXPECT_EQ(skin.boneNames, (std::vector<std::string>{"Bip01", "Bip01 Spine"}));

    ASSERT_EQ(mesh->GetDummyParts().size(), 1u);
    const Data::MeshDummyPart& dummy = mesh->GetDummyParts()[0];
    EXPECT_EQ(dummy.name, "traceline");
    ASSERT_EQ(dummy.groups.size(), 2u);
    EXPECT_EQ(dummy.groups[0], (std::vector<Data::MeshDummyEntry>{{20, 21, 22, 23, 24, 25, 26}}));
    EXPECT_TRUE(dummy.groups[1].empty());
    EXPECT_EQ(dummy.boneNames, (std::vector<std::string>{"Bip01 R Hand"}));

    ASSERT_EQ(mesh->GetExtraParts().size(), 1u);
    EXPECT_EQ(mesh->GetExtraParts()[0].name, "extra");
    EXPECT_EQ(mesh->GetExtraParts()[0].vertices, (std::vector<MeshVertex>{{30, 31, 32, 33, 34, 35, 36, 37, 38, 39}}));

    ASSERT_EQ(mesh->GetRenderSubsets().size(), 1u);
    const Data::MeshRenderSubset& subset = mesh->GetRenderSubsets()[0];
    EXPECT_EQ(subset.boxMin, (Platform::Vector3{-4, -5, -6}));
    ASSERT_EQ(subset.groups.size(), 2u);
    EXPECT_EQ(subset.groups[0].thirdValue, 7u);
    EXPECT_EQ(subset.groups[0].fourthValue, 8u);
    EXPECT_EQ(subset.groups[0].indices, (std::vector<std::uint16_t>{0, 1, 2}));
    EXPECT_EQ(subset.groups[1].firstValue, 2);
    EXPECT_EQ(subset.groups[1].kind, 1u);
    EXPECT_TRUE(subset.groups[1].indices.empty());
    ASSERT_EQ(subset.vertices.size(), 1u);
    // Index 11 is the last of the twelve words, so a vertex read one word short or long fails here
    // or in the weights below.
    EXPECT_EQ(subset.vertices[0].values[11], 51u);
    EXPECT_EQ(subset.vertices[0].weights, (std::array<float, 2>{0.25f, 0.75f}));
    EXPECT_EQ(subset.boneNames, (std::vector<std::string>{"Bip01"}));
    EXPECT_EQ(subset.lastValue, 0xDEADBEEFu);

    // The field checks above cover a selection of the values; the byte comparison covers the rest,
    // including order and counts.
    EXPECT_EQ(Saved(*mesh), bytes);
}

TEST_F(MeshTest, UnknownVersionIsReadInTheCurrentLayoutAndKeepsItsWord)
{
    // The unknown word must neither be rejected nor replaced by kMeshCurrent on saving, since the
    // saved bytes are compared with the input.
    const std::string bytes = CurrentMesh(0x12345678);
    const auto mesh = Load<Mesh>(bytes);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVersion(), 0x12345678u);
    EXPECT_EQ(mesh->GetSkinParts().size(), 1u);
    EXPECT_EQ(Saved(*mesh), bytes);
}

TEST_F(MeshTest, SubsetWithoutGroupsVerticesAndNamesIsFortyBytes)
{
    Sample sample = MeshHeader(kMeshCurrent);
    // The first three lists are empty and the fourth has one subset. That subset takes 24 bytes
    // for its box and 16 for three zero counts and the last value, which gives the 40 bytes on top
    // of the 128 of an empty mesh.
    sample.Words({0, 0, 0, 1}).Floats({0, 0, 0, 1, 1, 1}).Words({0, 0, 0, 5});
    const auto mesh = Load<Mesh>(sample.Bytes());
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetRenderSubsets().size(), 1u);
    EXPECT_EQ(mesh->GetRenderSubsets()[0].lastValue, 5u);
    EXPECT_EQ(Saved(*mesh).size(), 128u + 40u);
}

TEST_F(MeshTest, OldFileIsConvertedAndSavedInTheCurrentLayout)
{
    // Old records are longer than current ones. Numbering the words in sequence shows which ones
    // the conversion drops: skin and extra vertices lose the ninth and twelfth of twelve words
    // (108 and 111, 308 and 311), and dummy entries lose the sixth and ninth of nine (205 and
    // 208).
    Sample old = MeshHeader(kMeshOld);
    old.U32(1).Text("skin").Floats({0, 0, 0, 1, 1, 1});
    old.U32(1).Words({100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111}).U32(1).U16(0).U32(1).Text("b");
    old.U32(1).Text("dummy").U32(1).U32(1).Words({200, 201, 202, 203, 204, 205, 206, 207, 208}).U32(0);
    old.U32(1).Text("extra").U32(1).Words({300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311}).U32(0);
    old.U32(1).Floats({0, 0, 0, 1, 1, 1}).U32(1).I32(3).Words({2, 0, 0, 3}).U16(0).U16(1).U16(2);
    // An old subset vertex has thirteen words, two weights and a trailing word. The thirteenth
    // word (412) and the trailing one (415) are dropped, and the weights are divided by their sum:
    // 0.2 / 0.8 = 0.25 and 0.6 / 0.8 = 0.75.
    old.U32(1).Words({400, 401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412}).Floats({0.2f, 0.6f}).U32(415);
    old.U32(0).U32(9);

    Sample current = MeshHeader(kMeshCurrent);
    current.U32(1).Text("skin").Floats({0, 0, 0, 1, 1, 1});
    current.U32(1).Words({100, 101, 102, 103, 104, 105, 106, 107, 109, 110}).U32(1).U16(0).U32(1).Text("b");
    current.U32(1).Text("dummy").U32(1).U32(1).Words({200, 201, 202, 203, 204, 206, 207}).U32(0);
    current.U32(1).Text("extra").U32(1).Words({300, 301, 302, 303, 304, 305, 306, 307, 309, 310}).U32(0);
    // The group's first value was 3 in the old file and is limited to 2; the kind, the two words
    // after it and the indices pass through unchanged.
    current.U32(1).Floats({0, 0, 0, 1, 1, 1}).U32(1).I32(2).Words({2, 0, 0, 3}).U16(0).U16(1).U16(2);
    current.U32(1).Words({400, 401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411}).Floats({0.25f, 0.75f});
    current.U32(0).U32(9);

    const auto mesh = Load<Mesh>(old.Bytes());
    ASSERT_NE(mesh, nullptr);
    // The size stays that of the loaded bytes, although the version already reads as current and
    // the saved form is 32 bytes shorter, two words for each of the four converted records.
    EXPECT_EQ(mesh->GetSize(), old.Size());
    EXPECT_EQ(mesh->GetVersion(), kMeshCurrent);
    EXPECT_EQ(mesh->GetSkinParts()[0].vertices[0], (MeshVertex{100, 101, 102, 103, 104, 105, 106, 107, 109, 110}));
    EXPECT_EQ(Saved(*mesh), current.Bytes());
    ExpectEveryCutFails<Mesh>(old.Bytes());
}

TEST_F(MeshTest, OldSkinnedVertexWeightsAreScaledToSumToOne)
{
    struct Case {
        float old0, old1;
        float weight0, weight1;
    };
    // Weights are divided by their sum, so 1 and 3 become 1/4 and 3/4. A sum of zero must leave
    // them alone, as dividing would give NaN.
    const Case cases[] = {
        {0.2f, 0.6f, 0.25f, 0.75f},
        {0.0f, 0.0f, 0.0f, 0.0f},
        {1.0f, 3.0f, 0.25f, 0.75f},
        {0.5f, 0.0f, 1.0f, 0.0f},
        {0.0000004f, 0.0000004f, 0.0000004f, 0.0000004f},  // no more than 0.000001 together: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.old0 << " " << c.old1);
        Sample old = MeshHeader(kMeshOld);
        // Smallest old file that still has a weighted vertex: three empty lists, then one subset
        // with a zero box and no groups.
        old.Words({0, 0, 0, 1}).Floats({0, 0, 0, 0, 0, 0}).U32(0);
        old.U32(1).Words({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Floats({c.old0, c.old1}).U32(0);
        old.U32(0).U32(0);
        const auto mesh = Load<Mesh>(old.Bytes());
        ASSERT_NE(mesh, nullptr);
        const auto& weights = mesh->GetRenderSubsets()[0].vertices[0].weights;
        EXPECT_FLOAT_EQ(weights[0], c.weight0);
        EXPECT_FLOAT_EQ(weights[1], c.weight1);
    }
}

TEST_F(MeshTest, OldPrimitiveGroupFirstValueIsLimitedToTwo)
{
    struct Case {
        std::int32_t old;
        std::int32_t loaded;
    };
    // The limit is an upper one on a signed value. -1 has to stay -1; an unsigned comparison would
    // turn it into 2.
    const Case cases[] = {{3, 2}, {0x7FFFFFFF, 2}, {2, 2}, {1, 1}, {0, 0}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old);
        // The same value is loaded under both versions, because only old files are limited and a
        // current file keeps even 0x7FFFFFFF.
        for (std::uint32_t version : {kMeshOld, kMeshCurrent}) {
            Sample sample = MeshHeader(version);
            sample.Words({0, 0, 0, 1}).Floats({0, 0, 0, 0, 0, 0});
            // After the first value come the kind, two words and a zero index count, then the
            // subset's vertex count, name count and last value.
            sample.U32(1).I32(c.old).Words({0, 0, 0, 0}).Words({0, 0, 0});
            const auto mesh = Load<Mesh>(sample.Bytes());
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->GetRenderSubsets()[0].groups[0].firstValue, version == kMeshOld ? c.loaded : c.old);
        }
    }
}

TEST_F(MeshTest, TruncatedOrDamagedFileFailsToLoad)
{
    ExpectEveryCutFails<Mesh>(CurrentMesh());

    // Counts far beyond the data: a list, a vertex run and an index run.
    Sample lists = MeshHeader(kMeshCurrent);
    lists.U32(0xFFFFFFFF).Words({0, 0, 0});
    Sample vertices = MeshHeader(kMeshCurrent);
    // 0x10000000 vertices of 40 bytes need 0x280000000 bytes, more than 32 bits can hold, while
    // the data has room for just one.
    vertices.U32(1).Text("p").Floats({0, 0, 0, 0, 0, 0}).U32(0x10000000).Words({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Sample indices = MeshHeader(kMeshCurrent);
    // 0x80000001 indices of two bytes need 0x100000002 bytes. Cut to 32 bits that is 2, exactly
    // the one index supplied, and the rest of the file is complete, so a wrapped size check would
    // accept it.
    indices.U32(1).Text("p").Floats({0, 0, 0, 0, 0, 0}).U32(0).U32(0x80000001).U16(0).U32(0).Words({0, 0, 0});
    for (const Sample* sample : {&lists, &vertices, &indices})
        EXPECT_EQ(Load<Mesh>(sample->Bytes()), nullptr);
}

} // namespace
