// The map unit's model: the zone quadtree, the leaves' vertices and batches, the pattern
// classification and texture coordinates, custom tiles, water, tile textures and deferred loading.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "module/driverkernel/data/text2.h"
#include "module/resmanager/resmanager.h"
#include "map_fixture.h"

namespace {

using namespace Framework::ResManager;
using namespace Framework::ResManager::Resource::Units;
namespace Data = Framework::DriverKernel::Data;
using Platform::Vector2;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

using CellPattern = Map::CellPattern;

// A tile in an 8 x 8 atlas is 0.125 wide, and these are its edges moved inwards by 1/2048: 1/2048
// and 255/2048. Both, and every sum with a multiple of 0.125 used below, are exact in a float, so
// the atlas tests can compare with == instead of a tolerance.
constexpr float kNear = 0.00048828125f;
constexpr float kFar = 0.12451171875f;

// ---- Quadtree ----

TEST_F(MapUnitTest, ASixteenBySixteenMapHasOneLeafTheRoot)
{
    ASSERT_TRUE(LoadUnit(Blank(16, 16)));
    const Map::MapStock& stock = unit->GetMapStock();
    EXPECT_EQ(unit->GetType(), ResourceType::Map);
    EXPECT_EQ(stock.dwWidth, 16u);
    EXPECT_EQ(stock.nHeight, 16);
    ASSERT_EQ(stock.vecNodes.size(), 1u);
    EXPECT_EQ(stock.dwRoot, 0u);
    const Map::SceneNode& rootNode = Node(0);
    EXPECT_TRUE(rootNode.bIsLeafNode);
    EXPECT_EQ(rootNode.nParent, -1);
    EXPECT_EQ(rootNode.nSelf, 0);
    EXPECT_THAT(rootNode.vecChildren, IsEmpty());
    // Each of the 256 cells owns four vertices and shares none with its neighbours, hence 1024
    // rather than 17 x 17.
    EXPECT_EQ(rootNode.vecVertex.size(), 1024u);
    EXPECT_THAT(stock.mapZone, ElementsAre(Pair(ZoneKey{0, 0}, 0u)));
    EXPECT_EQ(unit->GetStock().bLoaded, 1);
    EXPECT_NE(unit->GetMapData(), nullptr);
    EXPECT_EQ(unit->GetStock().dwSize, unit->GetMapData()->GetSize());
}

// The root halves in both directions, but its 32 x 16 children halve in x alone because their
// height is already one zone. That makes 1 root + 4 children + 8 leaves = 13 nodes.
TEST_F(MapUnitTest, ASixtyFourByThirtyTwoMapHasFourChildrenAndEightLeaves)
{
    ASSERT_TRUE(LoadUnit(Blank(64, 32)));
    const Map::MapStock& stock = unit->GetMapStock();
    ASSERT_EQ(stock.vecNodes.size(), 13u);
    const Map::SceneNode& rootNode = Node(stock.dwRoot);
    EXPECT_FALSE(rootNode.bIsLeafNode);
    // A fatal check, because the loop below indexes four children without looking at the size
    // again.
    ASSERT_EQ(rootNode.vecChildren.size(), 4u);
    struct Rect {
        int x0, y0, x1, y1;
    };
    // Upper-left, upper-right, lower-left, lower-right (upper = higher rows).
    const Rect expected[] = {{0, 16, 31, 31}, {32, 16, 63, 31}, {0, 0, 31, 15}, {32, 0, 63, 15}};
    int leaves = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const Map::SceneNode& child = Node(rootNode.vecChildren[i]);
        SCOPED_TRACE(i);
        EXPECT_EQ(child.x0, expected[i].x0);
        EXPECT_EQ(child.y0, expected[i].y0);
        EXPECT_EQ(child.x1, expected[i].x1);
        EXPECT_EQ(child.y1, expected[i].y1);
        EXPECT_EQ(child.nParent, static_cast<int>(stock.dwRoot));
        EXPECT_FALSE(child.bIsLeafNode);
        ASSERT_EQ(child.vecChildren.size(), 2u);
        const Map::SceneNode& left = Node(child.vecChildren[0]);
        const Map::SceneNode& right = Node(child.vecChildren[1]);
        EXPECT_TRUE(left.bIsLeafNode);
        EXPECT_TRUE(right.bIsLeafNode);
        EXPECT_EQ(left.x0, expected[i].x0);
        // Node bounds are inclusive cell numbers: a leaf from x0 = 32 ends at 47 and its right
        // neighbour starts at 48.
        EXPECT_EQ(left.x1, expected[i].x0 + 15);
        EXPECT_EQ(right.x0, expected[i].x0 + 16);
        // A zone number is the leaf's first cell divided by 16. For the upper-right child, x0 = 32
        // and y0 = 16 give zone (2, 1) on the left and (3, 1) on the right.
        EXPECT_EQ(left.nZoneX, expected[i].x0 / 16);
        EXPECT_EQ(left.nZoneY, expected[i].y0 / 16);
        // The zone lookup must lead back to the same node index that the parent lists, otherwise
        // searching by cell and walking the tree would reach different leaves.
        EXPECT_EQ(stock.mapZone.at(ZoneKey{static_cast<std::uint32_t>(right.nZoneX), static_cast<std::uint32_t>(right.nZoneY)}),
                  child.vecChildren[1]);
        leaves += 2;
    }
    EXPECT_EQ(leaves, 8);
    EXPECT_EQ(stock.mapZone.size(), 8u);
    // The boxes: leaves bound their vertices, culling boxes reach 50 higher, the root covers all.
    EXPECT_EQ(rootNode.exactBox.low, (Platform::Vector3{0.0f, 0.0f, 0.0f}));
    // The box runs to 64 and 32 although the last cell is (63, 31), since it encloses the vertices
    // and a cell's far corners lie one further on.
    EXPECT_EQ(rootNode.exactBox.high, (Platform::Vector3{64.0f, 0.0f, 32.0f}));
    EXPECT_EQ(rootNode.cullingBox.high, (Platform::Vector3{64.0f, 50.0f, 32.0f}));
    // Child 3 is the lower-right quarter from x = 32, and its second leaf starts 16 cells later at
    // x = 48.
    const Map::SceneNode& leaf = Node(Node(rootNode.vecChildren[3]).vecChildren[1]);
    EXPECT_EQ(leaf.exactBox.low, (Platform::Vector3{48.0f, 0.0f, 0.0f}));
    EXPECT_EQ(leaf.exactBox.high, (Platform::Vector3{64.0f, 0.0f, 16.0f}));
}

TEST_F(MapUnitTest, AZoneHoldsAtMost1024VerticesInSixteenBitBatches)
{
    // The atlases have to be there before the load: the batch key is dereferenced below for the
    // texture's name, and a map loaded without them gets batches with a null texture.
    WriteAtlases();
    auto data = Blank(32, 32);
    ASSERT_TRUE(LoadUnit(std::move(data)));
    for (const auto& node : unit->GetMapStock().vecNodes) {
        if (!node->bIsLeafNode)
            continue;
        EXPECT_EQ(node->vecVertex.size(), 1024u);
        std::size_t indices = 0;
        for (const auto& [key, batch] : node->mapBatch) {
            EXPECT_EQ(key.second, nullptr);
            indices += batch.vecIndex.size();
            // First vertex plus span is an exclusive end, so 1024 itself is allowed here while an
            // index must stay below it.
            EXPECT_LE(batch.dwFirstVertex + batch.dwVertexSpan, 1024u);
            for (const std::uint16_t index : batch.vecIndex)
                EXPECT_LT(index, 1024u);
        }
        // Summed over all batches of the leaf: 256 cells with two triangles each, 1536 indices. A
        // cell missing from the batches or drawn twice would change the sum.
        EXPECT_EQ(indices, 256u * 6u);
    }
    // A plain map draws every cell from the first atlas: the indices b, b + 1, b + 2, b, b + 2,
    // b + 3 of cell after cell, from vertex 0 over all 1024.
    const Map::SceneNode& leaf = *unit->FindLeaf(20, 3);
    ASSERT_EQ(leaf.mapBatch.size(), 1u);
    const Map::Batch& batch = leaf.mapBatch.begin()->second;
    EXPECT_EQ(leaf.mapBatch.begin()->first.first->GetStock().strName, "maptile/meadow/maptex_first.dds");
    EXPECT_EQ(batch.dwFirstVertex, 0u);
    EXPECT_EQ(batch.dwVertexSpan, 1024u);
    // Entries 6 to 11 belong to the second cell, whose base vertex is b = 4. This shows that the
    // base advances by four per cell.
    EXPECT_THAT(std::vector<std::uint16_t>(batch.vecIndex.begin() + 6, batch.vecIndex.begin() + 12),
                ElementsAre(4, 5, 6, 4, 6, 7));
}

TEST_F(MapUnitTest, LeafVerticesFollowTheCornerOrderAndTheMapData)
{
    auto data = Blank(16, 16);
    Data::MAPDATA& stock = data->GetStock();
    // Vertex arrays have one more column than the map has cells, so the row stride is 17 and (3,
    // 2) is entry 2 * 17 + 3 = 37. The four heights differ so that a swapped corner shows up.
    stock.vecHeight[2 * 17 + 3] = 1.0f;   // (3, 2)
    stock.vecHeight[3 * 17 + 3] = 2.0f;   // (3, 3)
    stock.vecHeight[3 * 17 + 4] = 3.0f;   // (4, 3)
    stock.vecHeight[2 * 17 + 4] = 4.0f;   // (4, 2)
    stock.vecColor[3 * 17 + 4] = 0x11223344;
    stock.vecNormal[2 * 17 + 4] = {0.0f, 0.0f, 1.0f};
    ASSERT_TRUE(LoadUnit(std::move(data)));
    const std::vector<Map::TerrainVertex> vertices = CellVertices(3, 2);
    ASSERT_EQ(vertices.size(), 4u);
    // Each row is x, height, z. The corners go from (3, 2) up to (3, 3), across to (4, 3) and down
    // to (4, 2); the layer patterns, atlas coordinates and custom tiles use the same order.
    const float expected[4][3] = {{3, 1, 2}, {3, 2, 3}, {4, 3, 3}, {4, 4, 2}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(vertices[i].x, expected[i][0]);
        EXPECT_EQ(vertices[i].y, expected[i][1]);
        EXPECT_EQ(vertices[i].z, expected[i][2]);
    }
    // The colour was set at (4, 3), which is corner 2, and the changed normal at (4, 2), which is
    // corner 3. The other corners keep the blank map's white and upward normal.
    EXPECT_EQ(vertices[2].color, 0x11223344u);
    EXPECT_EQ(vertices[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(vertices[3].nz, 1.0f);
    EXPECT_EQ(vertices[0].ny, 1.0f);
    // The vertex sizes are fixed at compile time: nine 4-byte values for terrain (position,
    // normal, colour, texture coordinates) and six for water, which has no normal. A new field or
    // padding stops the build here.
    static_assert(sizeof(Map::TerrainVertex) == 36);
    static_assert(sizeof(Map::WaterVertex) == 24);
}

TEST_F(MapUnitTest, MapsThatCannotBeSplitIntoZonesAndOtherDataAreRefused)
{
    auto data = std::make_unique<MapData>();
    Data::MAPDATA& stock = data->GetStock();
    // 48 is a multiple of 16 but halves to 24 and then 12, so repeated halving never arrives at
    // 16-cell zones.
    stock.dwWidth = 48;
    stock.dwHeight = 16;
    // The arrays are given the sizes that belong to 48 x 16, so the refusal comes from the
    // dimensions and not from missing entries.
    stock.vecHeight.assign(stock.VertexCount(), 0.0f);
    stock.vecColor.assign(stock.VertexCount(), 0u);
    stock.vecLayer.assign(stock.VertexCount(), 0u);
    stock.vecNormal.assign(stock.VertexCount(), {0.0f, 1.0f, 0.0f});
    stock.vecTexPattern.assign(stock.CellCount(), 0);
    Map map("x.map");
    // Load takes the owning pointer by reference, and a non-const reference to a pointer to IData
    // cannot bind to one of the derived type, so ownership is moved over first.
    std::unique_ptr<IData> given = std::move(data);
    EXPECT_FALSE(map.Load(given));
    // A refused load leaves the data with the caller; the pointer is emptied by neither a wrong
    // size nor a wrong data type.
    EXPECT_NE(given, nullptr);
    EXPECT_EQ(map.GetStock().bLoaded, 0);
    EXPECT_TRUE(map.GetMapStock().vecNodes.empty());

    // The same map object is tried again with data of another type, so this also covers a load
    // after a failed one.
    std::unique_ptr<IData> text = std::make_unique<Data::Text2>();
    EXPECT_FALSE(map.Load(text));
    EXPECT_NE(text, nullptr);
    EXPECT_EQ(map.GetRoot(), nullptr);
}

TEST_F(MapUnitTest, NodesOutOfRangeAreReported)
{
    ASSERT_TRUE(LoadUnit(Blank(16, 16)));
    // Anything written while loading is dropped, so the report checked below can come from GetNode
    // alone. Index 1 is the first one past the single node.
    debugOutput.clear();
    EXPECT_EQ(unit->GetNode(1), nullptr);
    EXPECT_TRUE(Reported());
}

// ---- Pattern classification and texture coordinates ----

TEST(MapPatternTest, CornerLayersGiveKindTypeAndRotation)
{
    // Layers are in corner order and the pattern is kind, type, rotation. Kinds 0 to 3 are plain
    // cells of that layer, with type 5. Kinds 4 to 9 are the pairs (0,1), (0,2), (0,3), (1,2),
    // (1,3), (2,3). Types 0 to 3 mean one higher corner, two adjacent, two diagonal, and three
    // higher corners.
    struct Case {
        std::array<std::uint32_t, 4> layers;
        CellPattern pattern;
    };
    // The rotation follows from where the odd corner sits. With three higher corners it is the
    // index of the lower one: (2, 2, 1, 2) gives 2. With one higher corner it is that index plus
    // one, modulo 4: (0, 1, 0, 0) gives 2. Four distinct layers count as three higher corners, the
    // one holding 2 being the lower: (0, 1, 2, 3) gives 2, (3, 2, 1, 0) gives 1.
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 5, 0}},  {{1, 1, 1, 1}, {1, 5, 0}},  {{2, 2, 2, 2}, {2, 5, 0}},  {{3, 3, 3, 3}, {3, 5, 0}},
        // Three distinct layers: a plain cell of the largest; four: the pair (2, 3).
        {{0, 1, 2, 2}, {2, 5, 0}},  {{3, 0, 1, 1}, {3, 5, 0}},  {{0, 1, 2, 3}, {9, 3, 2}},  {{3, 2, 1, 0}, {9, 3, 1}},
        // The pairs and the four types.
        {{0, 0, 0, 1}, {4, 0, 0}},  {{1, 0, 0, 0}, {4, 0, 1}},  {{0, 1, 0, 0}, {4, 0, 2}},  {{0, 0, 1, 0}, {4, 0, 3}},
        {{0, 0, 2, 2}, {5, 1, 0}},  {{2, 2, 0, 0}, {5, 1, 2}},  {{2, 0, 0, 2}, {5, 1, 1}},  {{0, 2, 2, 0}, {5, 1, 3}},
        {{0, 3, 0, 3}, {6, 2, 0}},  {{3, 0, 3, 0}, {6, 2, 1}},
        {{1, 2, 2, 2}, {7, 3, 0}},  {{2, 2, 2, 1}, {7, 3, 3}},  {{2, 1, 2, 2}, {7, 3, 1}},  {{2, 2, 1, 2}, {7, 3, 2}},
        {{1, 1, 1, 3}, {8, 0, 0}},  {{3, 3, 3, 2}, {9, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layers[0] << c.layers[1] << c.layers[2] << c.layers[3]);
        // The start values match no expected result, so a field that ClassifyCell left unwritten
        // would fail the comparison.
        CellPattern pattern{99, 99, 99};
        EXPECT_TRUE(Map::ClassifyCell(c.layers, pattern));
        EXPECT_EQ(pattern, c.pattern);
    }
    CellPattern pattern;
    // Layers run from 0 to 3, and a single corner beyond that makes the whole cell unclassifiable.
    EXPECT_FALSE(Map::ClassifyCell({0, 0, 4, 0}, pattern));
}

TEST(MapPatternTest, AtlasCoordinatesOfOneCellPerKind)
{
    struct Case {
        CellPattern pattern;
        std::uint32_t number;
        std::uint32_t column, row;
    };
    // Plain kinds take four tiles each in rows 0 and 1: kind 3, number 3 is column 4 + 3, row 1. A
    // pair takes two rows, with types 0 and 1 above 2 and 3, and odd types in columns 4 to 7. Kind
    // 6 type 3 number 2 is row 2 + 2 * 2 + 1 = 7, column 4 + 2 = 6. Kinds 7 to 9 start again at
    // row 0, as they lie in the second atlas.
    const Case cases[] = {
        {{0, 5, 0}, 2, 2, 0}, {{1, 5, 0}, 1, 5, 0}, {{2, 5, 0}, 0, 0, 1}, {{3, 5, 0}, 3, 7, 1},
        {{4, 0, 0}, 1, 1, 2}, {{4, 1, 0}, 0, 4, 2}, {{5, 2, 0}, 3, 3, 5}, {{6, 3, 0}, 2, 6, 7},
        {{7, 0, 0}, 1, 1, 0}, {{8, 3, 0}, 0, 4, 3}, {{9, 2, 0}, 2, 2, 5}, {{9, 1, 0}, 3, 7, 4},
        // Any other combination: the tile at the origin.
        {{0, 0, 0}, 3, 0, 0}, {{4, 5, 0}, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.pattern.kind << " type " << c.pattern.type);
        const float u = static_cast<float>(c.column) * 0.125f;
        const float v = static_cast<float>(c.row) * 0.125f;
        // Corner 0 gets the larger v: texture rows count downwards while map rows count upwards.
        EXPECT_THAT(Map::AtlasCoordinates(c.pattern, c.number),
                    ElementsAre(Vector2{u + kNear, v + kFar}, Vector2{u + kNear, v + kNear}, Vector2{u + kFar, v + kNear},
                                Vector2{u + kFar, v + kFar}));
    }
    // The rotations turn the corner order.
    const float u = 0.125f;
    const float v = 0.25f;
    // Each rotation step hands every corner the coordinates that the corner before it had, so
    // rotation 1 starts with what corner 3 has when unturned, rotation 2 with corner 2's and
    // rotation 3 with corner 1's.
    EXPECT_THAT(Map::AtlasCoordinates({4, 0, 1}, 1),
                ElementsAre(Vector2{u + kFar, v + kFar}, Vector2{u + kNear, v + kFar}, Vector2{u + kNear, v + kNear},
                            Vector2{u + kFar, v + kNear}));
    EXPECT_THAT(Map::AtlasCoordinates({4, 0, 2}, 1),
                ElementsAre(Vector2{u + kFar, v + kNear}, Vector2{u + kFar, v + kFar}, Vector2{u + kNear, v + kFar},
                            Vector2{u + kNear, v + kNear}));
    EXPECT_THAT(Map::AtlasCoordinates({4, 0, 3}, 1),
                ElementsAre(Vector2{u + kNear, v + kNear}, Vector2{u + kFar, v + kNear}, Vector2{u + kFar, v + kFar},
                            Vector2{u + kNear, v + kFar}));
    // The boundary between the atlases lies between kinds 6 and 7, so both sides of it are
    // checked.
    EXPECT_FALSE(Map::UsesSecondAtlas(6));
    EXPECT_TRUE(Map::UsesSecondAtlas(7));
    EXPECT_TRUE(Map::UsesSecondAtlas(9));
}

TEST(MapPatternTest, CustomTileCoordinatesMapTheSquareTurnedAndMirrored)
{
    const auto near = [](const Vector2& a, const Vector2& b) { return std::abs(a.x - b.x) < 1e-6f && std::abs(a.y - b.y) < 1e-6f; };
    Data::CustomTile tile{0, 2, 0, 0};
    // Cell (1, 0) of a 2 x 2 tile at (0, 0): u from 0.5 to 1, v from 1 down to 0.5.
    auto c = Map::CustomTileCoordinates(1, 0, 0, 0, tile);
    // A cell of a 2 x 2 tile covers half the texture in each direction. Column 1 starts at u =
    // 1/2, and row 0 is the lowest, so its lower edge is v = 1.
    EXPECT_TRUE(near(c[0], {0.5f, 1.0f}));
    EXPECT_TRUE(near(c[1], {0.5f, 0.5f}));
    EXPECT_TRUE(near(c[2], {1.0f, 0.5f}));
    EXPECT_TRUE(near(c[3], {1.0f, 1.0f}));
    tile.flags = 1;  // mirrored
    c = Map::CustomTileCoordinates(1, 0, 0, 0, tile);
    // Mirroring replaces u by 1 - u. The edge at 0.5 stays where it is, which is why corner 2 is
    // checked as well: its u goes from 1 to 0.
    EXPECT_TRUE(near(c[0], {0.5f, 1.0f}));
    EXPECT_TRUE(near(c[2], {0.0f, 0.5f}));
    tile.flags = 0;
    tile.rotation = 1;  // a quarter turn: (u, v) - 0.5 becomes (-(v - 0.5), u - 0.5)
    c = Map::CustomTileCoordinates(1, 0, 0, 0, tile);
    // Corner 0 was (0.5, 1), or (0, 0.5) from the centre; turned it is (-0.5, 0), which gives (0,
    // 0.5). Corner 2 goes from (1, 0.5) to (0.5, 1) in the same way.
    EXPECT_TRUE(near(c[0], {0.0f, 0.5f}));
    EXPECT_TRUE(near(c[2], {0.5f, 1.0f}));
    tile.rotation = 5;  // not reduced, but turns the same way
    const auto again = Map::CustomTileCoordinates(1, 0, 0, 0, tile);
    EXPECT_TRUE(near(again[0], c[0]));
}

TEST_F(MapUnitTest, KindsSevenToNineUseTheSecondAtlas)
{
    WriteAtlases();
    auto data = Blank(16, 16);
    Data::MAPDATA& stock = data->GetStock();
    // A vertex is shared by up to four cells, so these four changes reach the neighbours too. Cell
    // (1, 0) gets layers (2, 1, 0, 0), three distinct ones, and becomes plain layer 2; cells (0,
    // 1) and (1, 1) become pairs of 0 and 1. All of those stay in the first atlas.
    stock.vecLayer[1 * 17 + 1] = 1;  // cell (0, 0): corner 2 is (1, 1)
    stock.vecLayer[0 * 17 + 0] = 1;
    stock.vecLayer[1 * 17 + 0] = 1;
    stock.vecLayer[0 * 17 + 1] = 2;  // cell (0, 0): layers (1, 1, 1, 2), kind 7
    stock.vecLayer[5 * 17 + 5] = 3;  // cell (4, 4): layers (0, 0, 3, 0), kind 6
    ASSERT_TRUE(LoadUnit(std::move(data)));
    // The texture's own name has forward slashes, while the cache keys checked at the end keep the
    // backslashes of the request.
    EXPECT_EQ(CellTexture(0, 0), "maptile/meadow/maptex_second.dds");
    EXPECT_EQ(CellTexture(4, 4), "maptile/meadow/maptex_first.dds");
    EXPECT_EQ(CellTexture(15, 15), "maptile/meadow/maptex_first.dds");
    // One cell of 256 needs the second atlas, and the other 255 share a single batch, at six
    // indices per cell.
    EXPECT_THAT(BatchNames(Node(0)), ElementsAre(Pair("maptile/meadow/maptex_first.dds", 255u * 6),
                                                 Pair("maptile/meadow/maptex_second.dds", 6u)));
    // The cell's texture coordinates are those of kind 7, type 0, rotation 0, pattern 0.
    const std::vector<Map::TerrainVertex> vertices = CellVertices(0, 0);
    const auto expected = Map::AtlasCoordinates({7, 0, 0}, 0);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(vertices[i].u, expected[i].x);
        EXPECT_EQ(vertices[i].v, expected[i].y);
    }
    // The cache holds the two atlases under the names asked for.
    EXPECT_THAT(unit->GetMapStock().mapTexture,
                ElementsAre(Pair("maptile\\meadow\\maptex_first.dds", testing::NotNull()),
                            Pair("maptile\\meadow\\maptex_second.dds", testing::NotNull())));
}

TEST_F(MapUnitTest, DamagedCellsAreReportedAndLeftOutOfTheBatches)
{
    auto data = Blank(16, 16);
    // Pattern numbers run from 0 to 3, so 4 damages one cell. The bad layer in the next line sits
    // on an inner vertex and damages all four cells around it.
    data->GetStock().vecTexPattern[3] = 4;  // cell (3, 0)
    data->GetStock().vecLayer[17 * 2 + 7] = 9;  // vertex (7, 2): cells (6, 1), (7, 1), (6, 2), (7, 2)
    debugOutput.clear();
    ASSERT_TRUE(LoadUnit(std::move(data)));
    EXPECT_TRUE(Reported());
    // Damaged cells keep their four vertices. Leaving them out would shift the base vertex of all
    // later cells in the leaf.
    EXPECT_EQ(Node(0).vecVertex.size(), 1024u);
    // An empty name means that no batch draws the cell. The \"(null)\" further down means that one
    // does, but without a texture, as this test writes no atlases.
    EXPECT_EQ(CellTexture(3, 0), "");
    EXPECT_EQ(CellTexture(6, 1), "");
    EXPECT_EQ(CellTexture(7, 2), "");
    EXPECT_EQ(CellTexture(8, 2), "(null)");
    // 256 cells less the five damaged ones leaves 251.
    EXPECT_THAT(BatchNames(Node(0)), ElementsAre(Pair("(null)", 251u * 6)));
}

// ---- Custom tiles and ground properties ----

TEST_F(MapUnitTest, ACellUnderTwoCustomTilesTakesTheTileWhoseNameSortsFirst)
{
    WriteAtlases();
    WriteData("Texture", "maptile/meadow/b.dds", "b");
    WriteData("Texture", "maptile/meadow/a.dds", "a");
    auto data = Blank(32, 32);
    Data::MAPDATA& stock = data->GetStock();
    // A tile's first value is a cell index, so the stride is the width 32 and not the 33 of the
    // vertex arrays. The second is the side length in cells: 4 from column 2 ends at column 5.
    stock.mapCustomTile["b.jpg"].vecTile.push_back({2 * 32 + 2, 4, 0, 0});    // (2, 2) to (5, 5)
    stock.mapCustomTile["b.jpg"].property = 7;
    // This tile crosses cell 16 in both directions, so it has to be applied in all four leaves.
    stock.mapCustomTile["a.dds"].vecTile.push_back({4 * 32 + 4, 14, 0, 0});   // (4, 4) to (17, 17)
    stock.mapCustomTile["a.dds"].property = 300;                              // kept in 8 bits: 44
    ASSERT_TRUE(LoadUnit(std::move(data)));
    EXPECT_EQ(CellTexture(2, 2), "maptile/meadow/b.dds");
    // Both tiles cover (5, 5). \"a.dds\" sorts before \"b.jpg\", and the first match decides the
    // texture.
    EXPECT_EQ(CellTexture(5, 5), "maptile/meadow/a.dds");
    EXPECT_EQ(CellTexture(17, 17), "maptile/meadow/a.dds");
    EXPECT_EQ(CellTexture(18, 17), "maptile/meadow/maptex_first.dds");
    EXPECT_EQ(CellTexture(5, 1), "maptile/meadow/maptex_first.dds");
    // The ground properties: the last set written wins where they overlap (in name order).
    const std::vector<std::uint8_t>& ground = unit->GetMapStock().vecGroundProperty;
    EXPECT_EQ(ground[2 * 32 + 2], 7);
    // On the same overlap the property comes from \"b.jpg\", the opposite of the texture: the sets
    // are written in name order and the later one overwrites the earlier. Both orders have to be
    // kept when the loops are changed.
    EXPECT_EQ(ground[5 * 32 + 5], 7);
    EXPECT_EQ(ground[6 * 32 + 6], 44);
    EXPECT_EQ(ground[17 * 32 + 17], 44);
    EXPECT_EQ(ground[18 * 32 + 17], Map::kNoProperty);
    EXPECT_EQ(ground[0], Map::kNoProperty);
    // The tile's coordinates: cell (3, 2) of the 4 x 4 tile at (2, 2).
    const std::vector<Map::TerrainVertex> vertices = CellVertices(3, 2);
    // Cell (3, 2) is column 1, row 0 of the tile, so u runs from 1/4 to 2/4 and v from 1 down to
    // 3/4.
    EXPECT_FLOAT_EQ(vertices[0].u, 0.25f);
    EXPECT_FLOAT_EQ(vertices[0].v, 1.0f);
    EXPECT_FLOAT_EQ(vertices[2].u, 0.5f);
    EXPECT_FLOAT_EQ(vertices[2].v, 0.75f);
    // The jpg name loaded the dds file and is cached as asked.
    EXPECT_EQ(unit->GetMapStock().mapTexture.count("maptile\\meadow\\b.jpg"), 1u);
}

TEST_F(MapUnitTest, TileTexturesOfJpgNamesLoadTheDdsFileAndAreCachedAsAsked)
{
    WriteData("Texture", "x.dds", "dds");
    ASSERT_TRUE(LoadUnit(Blank(16, 16)));
    Texture* texture = unit->GetTileTexture("x.jpg");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetStock().strName, "x.dds");
    EXPECT_EQ(texture->GetStock().nRefCount, 1);
    EXPECT_EQ(unit->GetTileTexture("x.jpg"), texture);
    // A second request is answered from the cache without taking another reference. The map holds
    // one per texture however often it is asked, and so has one to give back.
    EXPECT_EQ(texture->GetStock().nRefCount, 1);
    EXPECT_EQ(unit->GetMapStock().mapTexture.count("x.jpg"), 1u);
    EXPECT_EQ(unit->GetMapStock().mapTexture.count("x.dds"), 0u);
    EXPECT_EQ(unit->GetTileTexture(""), nullptr);
    EXPECT_EQ(unit->GetTileTexture("none.dds"), nullptr);
    // A failed load is remembered as well: the name gets an entry although the result is null.
    EXPECT_EQ(unit->GetMapStock().mapTexture.count("none.dds"), 1u);

    unit->Unload();
    // Unload gives back the cache's reference. The texture is still read here, so the test depends
    // on it staying alive with a count of zero.
    EXPECT_EQ(texture->GetStock().nRefCount, 0);
    EXPECT_TRUE(unit->GetMapStock().mapTexture.empty());
    EXPECT_EQ(unit->GetStock().bReleased, 1);
}

// ---- Water ----

TEST_F(MapUnitTest, AMapWithoutWaterAnswersNoWaterEverywhere)
{
    ASSERT_TRUE(LoadUnit(Blank(32, 16)));
    const Map::MapStock& stock = unit->GetMapStock();
    // The water grids have one entry per cell, 32 * 16 = 512, not one per vertex.
    ASSERT_EQ(stock.vecWaterHeight.size(), 512u);
    EXPECT_TRUE(std::all_of(stock.vecWaterHeight.begin(), stock.vecWaterHeight.end(), [](float h) { return h == -10000.0f; }));
    EXPECT_TRUE(std::all_of(stock.vecWater.begin(), stock.vecWater.end(), [](Water* w) { return w == nullptr; }));
    for (const auto& node : stock.vecNodes)
        EXPECT_TRUE(node->mapWater.empty());
    EXPECT_EQ(unit->GetWaterHeight(3, 4), -10000.0f);
    // Column 32 is just outside the map and gets the same answer as a dry cell, so callers cannot
    // tell the two apart by this value.
    EXPECT_EQ(unit->GetWaterHeight(32, 0), -10000.0f);
    EXPECT_EQ(unit->GetWaterUnit(3, 4), nullptr);
}

TEST_F(MapUnitTest, WaterAreasFillTheGridsAndTheLeavesSurfaces)
{
    WriteData("Water", "Effect/Water/lake.txt", "time 5\n");
    auto data = Blank(32, 16);
    data->AddWaterCell(5, 6, 1.5f, "Effect\\Water\\lake.txt");
    data->AddWaterCell(17, 2, 2.5f, "Effect\\Water\\lake.txt");
    data->AddWaterCell(18, 2, 3.0f, "Effect\\Water\\gone.txt");
    // Cell indices end at 511, so 512 is the first one outside. It must neither be written to the
    // grids nor add a surface.
    data->GetStock().mapWaterArea["Effect\\Water\\lake.txt"].push_back({32 * 16, 9.0f});  // outside: skipped
    ASSERT_TRUE(LoadUnit(std::move(data)));
    EXPECT_EQ(unit->GetWaterHeight(5, 6), 1.5f);
    EXPECT_EQ(unit->GetWaterHeight(17, 2), 2.5f);
    // The height is kept even though the water's file does not exist; GetWaterUnit returns null
    // for the same cell. A wet cell therefore does not guarantee a unit.
    EXPECT_EQ(unit->GetWaterHeight(18, 2), 3.0f);
    EXPECT_EQ(unit->GetWaterHeight(6, 6), -10000.0f);
    Water* lake = unit->GetWaterUnit(5, 6);
    ASSERT_NE(lake, nullptr);
    EXPECT_EQ(lake->GetTime(), 5);
    EXPECT_EQ(unit->GetWaterUnit(17, 2), lake);
    EXPECT_EQ(unit->GetWaterUnit(18, 2), nullptr);
    // Two leaves hold a surface of the lake, each with a counted reference.
    EXPECT_EQ(lake->GetStock().nRefCount, 2);
    const Map::SceneNode& left = *unit->FindLeaf(5, 6);
    ASSERT_EQ(left.mapWater.size(), 1u);
    const Map::WaterSurface& surface = left.mapWater.at("Effect\\Water\\lake.txt");
    EXPECT_EQ(surface.pWater, lake);
    // Water has no index list: a cell is two triangles with all six vertices written out.
    ASSERT_EQ(surface.vecVertex.size(), 6u);
    // (5, 6), (5, 7), (6, 7) and (5, 6), (6, 7), (6, 6); u = (5 mod 4) x 0.25, v = 1 - (6 mod 4) x 0.25.
    const float expected[6][4] = {{5, 6, 0.25f, 0.5f}, {5, 7, 0.25f, 0.25f}, {6, 7, 0.5f, 0.25f},
                                  {5, 6, 0.25f, 0.5f}, {6, 7, 0.5f, 0.25f},  {6, 6, 0.5f, 0.5f}};
    // The columns are x, z, u, v. The texture repeats every four cells, and a cell's far edge is a
    // quarter further: x = 6 gives u = 0.5, and z = 7 gives v = 1 - 3 * 0.25 = 0.25.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(surface.vecVertex[i].x, expected[i][0]);
        EXPECT_EQ(surface.vecVertex[i].z, expected[i][1]);
        EXPECT_EQ(surface.vecVertex[i].u, expected[i][2]);
        EXPECT_EQ(surface.vecVertex[i].v, expected[i][3]);
        EXPECT_EQ(surface.vecVertex[i].y, 1.5f);
        EXPECT_EQ(surface.vecVertex[i].color, 0xFFFFFFFFu);
    }
    const Map::SceneNode& right = *unit->FindLeaf(17, 2);
    // Cells (17, 2) and (18, 2) lie in the same leaf but name different water, and surfaces are
    // kept per name.
    ASSERT_EQ(right.mapWater.size(), 2u);
    EXPECT_EQ(right.mapWater.at("Effect\\Water\\gone.txt").pWater, nullptr);  // kept, without its unit
    EXPECT_EQ(right.mapWater.at("Effect\\Water\\gone.txt").vecVertex.size(), 6u);

    unit->Unload();
    EXPECT_EQ(lake->GetStock().nRefCount, 0);
    // The leaf can still be found after Unload: the nodes remain, while their surfaces are cleared
    // along with the references they held.
    EXPECT_TRUE(unit->FindLeaf(5, 6)->mapWater.empty());
}

// ---- Deferred loading ----

TEST_F(MapUnitTest, AOneLeafMapIsBuiltInOneDeferredStep)
{
    auto unitOwned = std::make_unique<Map>("d.map");
    std::unique_ptr<IData> data = Blank(16, 16);
    // The result is the number of leaves waiting to be built. The tree already exists at this
    // point, but its leaves have no vertices.
    EXPECT_EQ(unitOwned->LoadDeferred(data), 1u);
    EXPECT_TRUE(unitOwned->GetNode(0)->vecVertex.empty());
    EXPECT_FALSE(unitOwned->GetMapStock().bDeferred);
    // True means that nothing is left to build, so the call that builds the last leaf already
    // returns it. A further call with an empty queue returns true again, which makes an extra call
    // harmless.
    EXPECT_TRUE(unitOwned->BuildNextDeferredLeaf());
    EXPECT_EQ(unitOwned->GetNode(0)->vecVertex.size(), 1024u);
    EXPECT_TRUE(unitOwned->BuildNextDeferredLeaf());
}

TEST_F(MapUnitTest, DeferredLeavesAreBuiltLastQueuedFirstAndRefreshTheirAncestors)
{
    WriteData("Water", "Effect/Water/lake.txt", "");
    unit = std::make_unique<Map>("d.map");
    auto data = Blank(64, 32);
    // The water cell is added while the pointer still has the map data's type; LoadDeferred needs
    // it as IData.
    data->AddWaterCell(1, 1, 0.5f, "Effect\\Water\\lake.txt");
    std::unique_ptr<IData> given = std::move(data);
    ASSERT_EQ(unit->LoadDeferred(given), 8u);
    const Map::MapStock& stock = unit->GetMapStock();
    ASSERT_EQ(stock.vecDeferred.size(), 8u);
    const Map::SceneNode& rootNode = Node(stock.dwRoot);
    // An empty box starts with its low corner at a large value, so that the first leaf merged into
    // it sets the real bounds.
    EXPECT_EQ(rootNode.exactBox.low.x, 10000.0f);  // nothing built yet: the empty box
    EXPECT_EQ(unit->GetWaterHeight(1, 1), 0.5f);  // the grids are there at once
    for (const auto& node : stock.vecNodes)
        EXPECT_TRUE(node->mapWater.empty());

    // The index is copied before building, because the step removes the last entry from the queue.
    const std::uint32_t last = stock.vecDeferred.back().dwNode;
    const Map::SceneNode& lastLeaf = Node(last);
    EXPECT_EQ(lastLeaf.x0, 48);  // the lower-right leaf of the lower-right child
    EXPECT_EQ(lastLeaf.y0, 0);
    EXPECT_FALSE(unit->BuildNextDeferredLeaf());
    EXPECT_EQ(lastLeaf.vecVertex.size(), 1024u);
    EXPECT_EQ(stock.vecDeferred.size(), 7u);
    // After one leaf the root's box covers that leaf alone. Boxes grow with each step, so culling
    // against the root is right for what has been built so far.
    EXPECT_EQ(rootNode.exactBox.low, (Platform::Vector3{48.0f, 0.0f, 0.0f}));
    EXPECT_EQ(rootNode.exactBox.high, (Platform::Vector3{64.0f, 0.0f, 16.0f}));
    EXPECT_EQ(Node(static_cast<std::uint32_t>(lastLeaf.nParent)).cullingBox.high.y, 50.0f);

    // Counting starts at 1 for the final call, which returns true and skips the loop body. Seven
    // leaves remain: six calls return false and the seventh ends the loop.
    int steps = 1;
    while (!unit->BuildNextDeferredLeaf())
        ++steps;
    EXPECT_EQ(steps, 7);
    EXPECT_EQ(rootNode.exactBox.low, (Platform::Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(rootNode.exactBox.high, (Platform::Vector3{64.0f, 0.0f, 32.0f}));
    // Surfaces are made by this separate call after the leaves are finished, while the height grid
    // already answered right after LoadDeferred.
    unit->BuildWaterSurfaces();
    EXPECT_EQ(unit->FindLeaf(1, 1)->mapWater.size(), 1u);
    EXPECT_EQ(unit->FindLeaf(1, 1)->mapWater.begin()->second.vecVertex.size(), 6u);
}

// ---- Life in the pool ----

TEST_F(MapUnitTest, TheRepositoryCreatesBlankMaps)
{
    Repository().CreateMap("Maps\\New.map", 32, 16, 0);
    // The map is found under its name in lower case with forward slashes, not as it was passed to
    // CreateMap.
    IResource* pooled = Pool().Find({"maps/new.map", ResourceType::Map});
    ASSERT_NE(pooled, nullptr);
    // Creating takes no reference. The map waits in the pool at zero until Load hands it out, and
    // Load returns that same object without looking for a file.
    EXPECT_EQ(pooled->GetStock().nRefCount, 0);
    EXPECT_EQ(pooled->GetStock().bLoaded, 1);
    auto* map = static_cast<Map*>(Repository().Load({"maps/new.map", ResourceType::Map}));
    ASSERT_EQ(map, pooled);
    EXPECT_EQ(map->GetMapWidth(), 32u);
    EXPECT_EQ(map->GetMapHeight(), 16u);
    EXPECT_EQ(map->GetTileFolder(), "maptile\\meadow\\");
    Repository().Release(map);

    // 24 halves to 12 and misses the zone size of 16, so no map of that name gets into the pool.
    Repository().CreateMap("bad.map", 24, 16, 0);
    EXPECT_FALSE(Repository().Exists({"bad.map", ResourceType::Map}));
    Repository().CreateMap("maps/new.map", 16, 16, 0);  // pooled already: the first stays
    // The pointer is compared after the map was released, so a count of zero does not remove it
    // from the pool.
    EXPECT_EQ(Pool().Find({"maps/new.map", ResourceType::Map}), pooled);
}

TEST_F(MapUnitTest, MapsAreLoadedFromFilesAndSavedBack)
{
    auto data = Blank(16, 16);
    data->GetStock().vecHeight[0] = 3.5f;
    Data::Buffer buffer(100000);
    ASSERT_TRUE(data->Save(buffer));
    // GetCurrent is the number of bytes written, not the buffer's capacity of 100000. The file
    // must end there, and the size check below relies on it.
    WriteData("Map", "field.map", std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent()));
    auto* map = static_cast<Map*>(Repository().Load({"Field.map", ResourceType::Map}));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetVertexHeight(0, 0), 3.5f);
    map->SetVertexHeight(1, 0, 2.0f);
    EXPECT_TRUE(map->Save("saved.map"));
    // Changing a height alters a value but not the layout, so the saved file is as long as the one
    // that was loaded.
    EXPECT_EQ(ReadFile("Data/Map/saved.map").size(), buffer.GetCurrent());
    Repository().Release(map);
}

TEST_F(MapUnitTest, RebuildingLoadsAgainFromTheKeptDataWithFreshNormals)
{
    WriteAtlases();
    auto data = Blank(32, 32);
    // The stride is 33 for a map 32 cells wide. One inner vertex and one at the map's corner get a
    // wrong normal, so that recalculation is checked with and without a full set of neighbours.
    data->GetStock().vecNormal[5 * 33 + 5] = {1.0f, 0.0f, 0.0f};
    data->GetStock().vecNormal[0] = {1.0f, 0.0f, 0.0f};
    ASSERT_TRUE(LoadUnit(std::move(data)));
    Texture* atlas = unit->GetMapStock().mapTexture.begin()->second;
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->GetStock().nRefCount, 1);
    unit->Rebuild();
    EXPECT_EQ(unit->GetStock().bReleased, 0);
    // The count is still 1: the rebuild gives back the old reference when it takes the new one. A
    // count of 2 would mean that each rebuild leaks one.
    EXPECT_EQ(atlas->GetStock().nRefCount, 1);
    // A root and four leaves: the tree is replaced, not added to the previous one.
    EXPECT_EQ(unit->GetMapStock().vecNodes.size(), 5u);
    EXPECT_EQ(Stock().vecNormal[5 * 33 + 5], (Platform::Vector3{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(Stock().vecNormal[0], (Platform::Vector3{0.0f, 1.0f, 0.0f}));
    // The new normals must be in the map data before the leaves are built, because the vertices
    // hold copies of them.
    EXPECT_EQ(CellVertices(5, 5)[0].nx, 0.0f);
    EXPECT_EQ(CellVertices(5, 5)[0].ny, 1.0f);
}

} // namespace
