// The map unit's queries and the map editor's operations.

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "map_fixture.h"

namespace {

using namespace Framework::ResManager;
using namespace Framework::ResManager::Resource::Units;
namespace Data = Framework::DriverKernel::Data;
using Platform::Plane;
using Platform::Vector2;
using Platform::Vector3;
using testing::ElementsAre;
using testing::IsEmpty;

// Asks a loaded map unit for heights, properties, zones and ray hits, then edits it and checks
// that the data, the leaves and the boxes agree again. A test prepares blank map data, changes it
// while it still owns it, and hands it to LoadUnit, which builds the tree that the queries walk.
// After loading, edits go through the unit, because leaves hold copies of the vertices and a
// change to the data alone stays invisible until the area is refreshed. The leaf zones measure 16
// x 16 cells, so many tests work at column or row 16, where a vertex or a tile belongs to several
// leaves.
class MapQueryTest : public MapUnitTest {
protected:
    static std::size_t VertexIndexOf(std::uint32_t width, std::uint32_t col, std::uint32_t row)
    {
        // The width is a parameter because no unit is loaded yet whose stock could give it. A row
        // has one vertex more than it has cells: with width 16, vertex (3, 4) is 4 * 17 + 3 = 71.
        return std::size_t{row} * (width + 1) + col;
    }

    void SetHeight(Data::MAPDATA& stock, std::uint32_t col, std::uint32_t row, float height)
    {
        // Meant for data that is not loaded yet. It writes the height and nothing else, so neither
        // normals nor boxes follow.
        stock.vecHeight[std::size_t{row} * (stock.dwWidth + 1) + col] = height;
    }

    // The zone (column, row) of each leaf index.
    std::vector<std::pair<int, int>> Zones(const std::vector<std::uint32_t>& indices)
    {
        std::vector<std::pair<int, int>> zones;
        // The order of the indices is kept, so tests can also check the order in which zones are
        // visited.
        for (const std::uint32_t index : indices)
            zones.emplace_back(Node(index).nZoneX, Node(index).nZoneY);
        return zones;
    }

    // Directions may be given at any length; normalising changes the distance along the ray but
    // not the point it hits.
    static Math::Ray Ray(Vector3 origin, Vector3 direction) { return {origin, Platform::Vec3Normalize(direction)}; }

    // Six planes keeping x <= limit and everything else within 1000.
    static std::array<Plane, 6> FrustumUpTo(float limit)
    {
        // A point is inside a plane when a * x + b * y + c * z + d is not negative. The second
        // plane is therefore limit - x >= 0.
        return {Plane{1, 0, 0, 1000}, Plane{-1, 0, 0, limit}, Plane{0, 1, 0, 1000},
                Plane{0, -1, 0, 1000}, Plane{0, 0, 1, 1000},   Plane{0, 0, -1, 1000}};
    }
};

// ---- Heights ----

TEST_F(MapQueryTest, HeightsAreInterpolatedAlongTheDrawnDiagonal)
{
    // Cell (2, 3) gets four different corner heights, so that a mix-up of corners or of the two
    // triangles changes the result.
    auto data = Blank(16, 16);
    SetHeight(data->GetStock(), 0, 0, 7.0f);
    SetHeight(data->GetStock(), 2, 3, 1.0f);  // h00
    SetHeight(data->GetStock(), 2, 4, 2.0f);  // h01
    SetHeight(data->GetStock(), 3, 4, 6.0f);  // h11
    SetHeight(data->GetStock(), 3, 3, 3.0f);  // h10
    ASSERT_TRUE(LoadUnit(std::move(data)));
    EXPECT_EQ(unit->GetHeight(0.0f, 0.0f), 7.0f);
    EXPECT_EQ(unit->GetHeight(2.0f, 3.0f), 1.0f);
    // With fx = 0.75 and fz = 0.25: h00 + fx * (h10 - h00) + fz * (h11 - h10) = 1 + 1.5 + 0.75.
    EXPECT_FLOAT_EQ(unit->GetHeight(2.75f, 3.25f), 3.25f);  // fx > fz: the first formula
    // With fx = 0.25 and fz = 0.75: h01 + fx * (h11 - h01) + (1 - fz) * (h00 - h01) = 2 + 1 -
    // 0.25.
    EXPECT_FLOAT_EQ(unit->GetHeight(2.25f, 3.75f), 2.75f);  // fx < fz: the second
    EXPECT_FLOAT_EQ(unit->GetHeight(2.5f, 3.5f), 2.0f + 0.5f * 4.0f + 0.5f * -1.0f);  // fx = fz: the second
    // This variant splits the cell along the other diagonal, from h10 to h01. Near h00 it gives 1
    // + 0.25 * 2 + 0.25 * 1 = 1.75.
    EXPECT_FLOAT_EQ(unit->GetHeightAlt(2.25f, 3.25f), 1.75f);
    // On the other side it starts from h11: 6 - 0.25 * 4 - 0.25 * 3 = 4.25.
    EXPECT_FLOAT_EQ(unit->GetHeightAlt(2.75f, 3.75f), 4.25f);
    // The far edges count as outside.
    EXPECT_EQ(unit->GetHeight(16.0f, 5.0f), 0.0f);
    EXPECT_EQ(unit->GetHeight(5.0f, 16.0f), 0.0f);
    EXPECT_EQ(unit->GetHeight(-0.25f, 1.0f), 0.0f);
    // Comparisons with NaN are false, so a range check written only as "outside if less or
    // greater" would let it through to the index calculation.
    EXPECT_EQ(unit->GetHeight(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0.0f);
    EXPECT_EQ(unit->GetHeightAlt(16.0f, 0.0f), 0.0f);
    EXPECT_EQ(unit->GetVertexHeight(3, 4), 6.0f);
    // Vertices run from 0 to 16 here. Outside them the answer is -10000, whereas the interpolated
    // height outside the map is 0.
    EXPECT_EQ(unit->GetVertexHeight(17, 4), -10000.0f);
}

TEST_F(MapQueryTest, VertexValuesOutsideTheGridAreReported)
{
    auto data = Blank(16, 16);
    // (16, 16) is the last vertex of the grid, index 16 * 17 + 16 = 288 of 289, and still has to
    // be accepted.
    data->GetStock().vecColor[VertexIndexOf(16, 16, 16)] = 0x12345678;
    data->GetStock().vecLayer[VertexIndexOf(16, 1, 2)] = 3;
    ASSERT_TRUE(LoadUnit(std::move(data)));
    EXPECT_EQ(unit->GetVertexColor(16, 16), 0x12345678u);
    EXPECT_EQ(unit->GetVertexLayer(1, 2), 3u);
    // The output is cleared before each bad access so that Reported answers for that access alone.
    debugOutput.clear();
    EXPECT_EQ(unit->GetVertexColor(17, 0), 0u);
    EXPECT_TRUE(Reported());
    debugOutput.clear();
    EXPECT_EQ(unit->GetVertexLayer(0, 17), 0u);
    EXPECT_TRUE(Reported());
    debugOutput.clear();
    unit->SetVertexHeight(17, 0, 1.0f);
    EXPECT_TRUE(Reported());

    // A unit that was never loaded has no map data and no tree; each query answers with its value
    // for "nothing there".
    Map empty("none.map");
    EXPECT_EQ(empty.GetHeight(1.0f, 1.0f), 0.0f);
    EXPECT_EQ(empty.GetVertexColor(0, 0), 0u);
    EXPECT_EQ(empty.GetTileFolder(), "");
    EXPECT_EQ(empty.GetLayerProperty(1), 0u);
    EXPECT_EQ(empty.GetCellProperty(1.0f, 1.0f), 0u);
    EXPECT_EQ(empty.GetWaterHeight(0, 0), -10000.0f);
    EXPECT_EQ(empty.FindLeaf(0, 0), nullptr);
    Vector3 point{9, 9, 9};
    EXPECT_FALSE(empty.IntersectRay(Ray({1, 5, 1}, {0, -1, 0}), point));
}

// ---- Ground properties ----

TEST_F(MapQueryTest, CellPropertiesComeFromCustomTilesOrTheNearestVertexLayer)
{
    auto data = Blank(16, 16);
    Data::MAPDATA& stock = data->GetStock();
    stock.dwLayerProperty = {10, 11, 12, 13};
    stock.vecLayer[VertexIndexOf(16, 3, 4)] = 2;
    // The tile starts at cell index 8 * 16 + 8, which is column 8 and row 8. With size 2 it covers
    // columns and rows 8 and 9.
    stock.mapCustomTile["rock.dds"].vecTile.push_back({8 * 16 + 8, 2, 0, 0});
    stock.mapCustomTile["rock.dds"].property = 9;
    ASSERT_TRUE(LoadUnit(std::move(data)));
    EXPECT_EQ(unit->GetCellProperty(3.2f, 3.7f), 12u);  // nearest vertex (3, 4): layer 2
    EXPECT_EQ(unit->GetCellProperty(3.2f, 3.2f), 10u);  // nearest vertex (3, 3): layer 0
    EXPECT_EQ(unit->GetCellProperty(8.5f, 9.9f), 9u);   // under the tile
    // x = 10 is the first column past the tile, so the vertex layer decides again.
    EXPECT_EQ(unit->GetCellProperty(10.0f, 9.9f), 10u);
    EXPECT_EQ(unit->GetCellProperty(15.8f, 2.0f), 10u); // nearest vertex (16, 2) on the far edge
    EXPECT_EQ(unit->GetCellProperty(16.0f, 2.0f), 0u);
    EXPECT_EQ(unit->GetCellProperty(-1.0f, 2.0f), 0u);
    EXPECT_EQ(unit->GetLayerProperty(2), 12u);
    EXPECT_EQ(unit->GetCustomTileProperty("rock.dds"), 9);
    EXPECT_EQ(unit->GetCustomTileProperty("none.dds"), 0);
    unit->SetLayerProperty(99, 2);
    EXPECT_EQ(unit->GetLayerProperty(2), 99u);
    // The cell query looks the layer's property up afresh, so the new value shows without a
    // rebuild.
    EXPECT_EQ(unit->GetCellProperty(3.2f, 3.7f), 99u);
    unit->SetCustomTileProperty(4, "rock.dds");
    EXPECT_EQ(unit->GetCustomTileProperty("rock.dds"), 4);
}

// ---- Zones ----

TEST_F(MapQueryTest, FindLeafAndVisitZones)
{
    ASSERT_TRUE(LoadUnit(Blank(64, 64)));
    const Map::SceneNode* leaf = unit->FindLeaf(37, 50);
    ASSERT_NE(leaf, nullptr);
    EXPECT_TRUE(leaf->bIsLeafNode);
    // Leaves start at multiples of 16: column 37 lies in 32 to 47 and row 50 in 48 to 63.
    EXPECT_EQ(leaf->x0, 32);
    EXPECT_EQ(leaf->y0, 48);
    EXPECT_EQ(unit->FindLeaf(64, 0), nullptr);
    EXPECT_EQ(unit->FindLeaf(-1, 0), nullptr);
    Map::SceneNode* rootNode = unit->GetNode(unit->GetMapStock().dwRoot);
    EXPECT_EQ(unit->FindLeaf(unit->GetNode(rootNode->vecChildren[0]), 37, 50), nullptr);  // not below the upper-left
    // The search stays below the node it is given. The upper-right child covers columns and rows
    // from 32, so it finds the same leaf as the search from the root.
    EXPECT_EQ(unit->FindLeaf(unit->GetNode(rootNode->vecChildren[1]), 37, 50), leaf);

    std::vector<std::uint32_t> zones;
    unit->VisitZones({20.0f, 20.0f}, {30.0f, 40.0f}, zones);
    // Columns 20 to 30 lie in zone column 1, and rows 20 to 40 reach zone rows 1 and 2. Row 2
    // comes first because the upper children are visited before the lower ones.
    EXPECT_THAT(Zones(zones), ElementsAre(std::pair{1, 2}, std::pair{1, 1}));
    zones.clear();
    unit->VisitZones({16.0f, 16.0f}, {16.0f, 16.0f}, zones);  // touching edges meet
    // The area is a single point on the corner shared by four zones, and each of them counts.
    EXPECT_EQ(zones.size(), 4u);
    zones.clear();
    unit->VisitZones({70.0f, 0.0f}, {80.0f, 10.0f}, zones);
    EXPECT_THAT(zones, IsEmpty());
}

TEST_F(MapQueryTest, VisibleZonesArePrunedByTheViewSquareAndTheFrustum)
{
    ASSERT_TRUE(LoadUnit(Blank(64, 64)));
    std::vector<std::uint32_t> zones;
    Math::Box bounds;
    // The root is fully inside: every leaf.
    auto all = FrustumUpTo(1000.0f);
    unit->CollectVisibleZones(all, bounds, zones, {8.0f, 8.0f}, 4.0f);
    // Once a node is wholly inside the frustum its leaves are taken without testing the view
    // square, so the small square around (8, 8) does not reduce the 4 x 4 zones.
    EXPECT_EQ(zones.size(), 16u);
    // The ground is flat at 0; the 50 comes from the height that culling boxes have above the
    // exact ones.
    EXPECT_EQ(bounds.high, (Vector3{64.0f, 50.0f, 64.0f}));

    // The root intersects: of its children only the lower-left meets the view square, and lies
    // inside, so all its leaves come.
    zones.clear();
    // The limit of 40 cuts the root, which reaches to 64, but not the lower-left child, which ends
    // at 32.
    auto cut = FrustumUpTo(40.0f);
    unit->CollectVisibleZones(cut, bounds, zones, {8.0f, 8.0f}, 4.0f);
    EXPECT_THAT(Zones(zones), ElementsAre(std::pair{0, 1}, std::pair{1, 1}, std::pair{0, 0}, std::pair{1, 0}));
    EXPECT_EQ(bounds.low, (Vector3{0.0f, 0.0f, 0.0f}));
    // The same box is passed to each call and has shrunk from 64 to 32, so its old contents are
    // not merged into the new bounds.
    EXPECT_EQ(bounds.high, (Vector3{32.0f, 50.0f, 32.0f}));

    // An intersecting leaf is taken by itself.
    zones.clear();
    // A limit of 8 cuts the lower-left child and its first leaf as well. The descent thus goes
    // down to leaf level, where the view square leaves out the neighbours.
    auto narrow = FrustumUpTo(8.0f);
    unit->CollectVisibleZones(narrow, bounds, zones, {8.0f, 8.0f}, 4.0f);
    EXPECT_THAT(Zones(zones), ElementsAre(std::pair{0, 0}));
    EXPECT_EQ(bounds.high, (Vector3{16.0f, 50.0f, 16.0f}));

    // Nothing inside.
    zones.clear();
    auto none = FrustumUpTo(-5.0f);
    unit->CollectVisibleZones(none, bounds, zones, {8.0f, 8.0f}, 4.0f);
    EXPECT_THAT(zones, IsEmpty());
    // With no zone found the bounds stay inverted, low above high. Callers can recognise an empty
    // result by that, and should not use it as a box.
    EXPECT_EQ(bounds.low.x, 10000.0f);
    EXPECT_EQ(bounds.high.x, -10000.0f);
}

// ---- Rays ----

TEST_F(MapQueryTest, VerticalRaysHitTheGroundBelowThem)
{
    ASSERT_TRUE(LoadUnit(Blank(32, 32)));
    Vector3 point;
    EXPECT_TRUE(unit->IntersectRay(Ray({5.5f, 10.0f, 7.25f}, {0, -1, 0}), point));
    EXPECT_FLOAT_EQ(point.x, 5.5f);
    EXPECT_FLOAT_EQ(point.y, 0.0f);
    EXPECT_FLOAT_EQ(point.z, 7.25f);
    // TestRay gives the same yes or no but no point.
    EXPECT_TRUE(unit->TestRay(Ray({20.5f, 3.0f, 30.5f}, {0, -1, 0})));
    // On the diagonal of a cell and on a zone edge.
    EXPECT_TRUE(unit->IntersectRay(Ray({16.0f, 1.0f, 16.0f}, {0, -1, 0}), point));
    EXPECT_FLOAT_EQ(point.x, 16.0f);
}

TEST_F(MapQueryTest, ARayFromInsideACellFindsThatCell)
{
    auto data = Blank(32, 32);
    for (std::uint32_t row = 0; row <= 32; ++row) {
        for (std::uint32_t col = 0; col <= 32; ++col)
            SetHeight(data->GetStock(), col, row, 1.0f);
    }
    ASSERT_TRUE(LoadUnit(std::move(data)));
    Vector3 point;
    // The ray starts 0.2 above the ground and sinks by 1 for each 0.2 in x and 0.1 in z, so it
    // lands at x = 5.5 + 0.04 and z = 7.5 + 0.02.
    EXPECT_TRUE(unit->IntersectRay(Ray({5.5f, 1.2f, 7.5f}, {0.2f, -1.0f, 0.1f}), point));
    EXPECT_FLOAT_EQ(point.y, 1.0f);
    EXPECT_NEAR(point.x, 5.54f, 1e-5f);
    EXPECT_NEAR(point.z, 7.52f, 1e-5f);
}

TEST_F(MapQueryTest, ASlantedRayTakesTheNearestFrontFacingHit)
{
    auto data = Blank(32, 32);
    // One raised vertex column makes a ridge that climbs from 0 at x = 19 to 10 at x = 20 and
    // falls back to 0 at x = 21.
    for (std::uint32_t row = 0; row <= 32; ++row)
        SetHeight(data->GetStock(), 20, row, 10.0f);  // a wall along x = 20
    ASSERT_TRUE(LoadUnit(std::move(data)));
    Vector3 point;
    ASSERT_TRUE(unit->IntersectRay(Ray({2.0f, 5.0f, 8.25f}, {1, 0, 0}), point));
    // At height 5 the ray meets the slope halfway up, at 19.5. The far slope at 20.5 is seen from
    // its back and lies farther away.
    EXPECT_FLOAT_EQ(point.x, 19.5f);
    EXPECT_FLOAT_EQ(point.y, 5.0f);
    EXPECT_FLOAT_EQ(point.z, 8.25f);
    ASSERT_TRUE(unit->IntersectRay(Ray({31.0f, 5.0f, 8.25f}, {-1, 0, 0}), point));
    // From the other side the roles are swapped, and the slope between 20 and 21 is the front.
    EXPECT_FLOAT_EQ(point.x, 20.5f);
    // The wall behind a ray's origin is not looked at.
    point = {9, 9, 9};
    EXPECT_FALSE(unit->IntersectRay(Ray({25.0f, 5.0f, 8.25f}, {1, 0, 0}), point));
    EXPECT_EQ(point, (Vector3{9, 9, 9}));
    EXPECT_FALSE(unit->TestRay(Ray({25.0f, 5.0f, 8.25f}, {1, 0, 0})));
    EXPECT_TRUE(unit->TestRay(Ray({2.0f, 5.0f, 8.25f}, {1, 0, 0})));
}

TEST_F(MapQueryTest, RaysThatMissTheMapAnswerFalse)
{
    ASSERT_TRUE(LoadUnit(Blank(32, 32)));
    Vector3 point{9, 9, 9};
    // The root box is missed: the point becomes (0, 0, 0).
    EXPECT_FALSE(unit->IntersectRay(Ray({100.0f, 10.0f, 100.0f}, {0, -1, 0}), point));
    // The point is overwritten in this case, unlike in the next one, so callers must rely on the
    // return value and not on the point.
    EXPECT_EQ(point, (Vector3{0, 0, 0}));
    EXPECT_FALSE(unit->TestRay(Ray({100.0f, 10.0f, 100.0f}, {0, -1, 0})));
    // From below the terrain is seen from its back: candidates, but no hit; the point stays.
    point = {9, 9, 9};
    EXPECT_FALSE(unit->IntersectRay(Ray({5.5f, -10.0f, 7.5f}, {0, 1, 0}), point));
    EXPECT_EQ(point, (Vector3{9, 9, 9}));
    EXPECT_FALSE(unit->TestRay(Ray({5.5f, -10.0f, 7.5f}, {0, 1, 0})));
}

// ---- Editing ----

TEST_F(MapQueryTest, CyclingAPatternFourTimesRestoresIt)
{
    ASSERT_TRUE(LoadUnit(Blank(16, 16)));
    // CellVertices returns copies, so these stay as they were while the cell changes.
    const auto before = CellVertices(4, 5);
    unit->CyclePattern(4, 5);
    // Patterns are stored per cell, so a row has 16 entries and not the 17 of the vertex grid.
    EXPECT_EQ(Stock().vecTexPattern[5 * 16 + 4], 1);
    const auto once = CellVertices(4, 5);
    EXPECT_FLOAT_EQ(once[0].u, before[0].u + 0.125f);  // the next column of the atlas
    // The pattern number runs 0, 1, 2, 3 and then starts over at 0.
    for (int i = 0; i < 3; ++i)
        unit->CyclePattern(4, 5);
    EXPECT_EQ(Stock().vecTexPattern[5 * 16 + 4], 0);
    EXPECT_EQ(CellVertices(4, 5)[0].u, before[0].u);
}

TEST_F(MapQueryTest, SettingAVertexHeightMovesLeafVerticesBoxesAndNormals)
{
    ASSERT_TRUE(LoadUnit(Blank(32, 32)));
    // Vertex (16, 16) is where the four leaves of this map meet, and each leaf keeps its own copy
    // of it.
    unit->SetVertexHeight(16, 16, 5.0f);
    EXPECT_EQ(unit->GetVertexHeight(16, 16), 5.0f);
    // The corners of a cell are stored in the order (col, row), (col, row + 1), (col + 1, row +
    // 1), (col + 1, row). The raised vertex is thus corner 2 here and corners 3, 0 and 1 in the
    // following cells.
    EXPECT_EQ(CellVertices(15, 15)[2].y, 5.0f);
    EXPECT_EQ(CellVertices(15, 16)[3].y, 5.0f);
    EXPECT_EQ(CellVertices(16, 16)[0].y, 5.0f);
    EXPECT_EQ(CellVertices(16, 15)[1].y, 5.0f);
    EXPECT_EQ(CellVertices(16, 15)[0].y, 0.0f);
    for (const auto& [col, row] : {std::pair{0, 0}, std::pair{16, 0}, std::pair{0, 16}, std::pair{16, 16}}) {
        const Map::SceneNode& leaf = *unit->FindLeaf(col, row);
        EXPECT_EQ(leaf.exactBox.high.y, 5.0f);
        // The culling box keeps its 50 above the exact one: 5 + 50.
        EXPECT_EQ(leaf.cullingBox.high.y, 55.0f);
    }
    const Map::SceneNode& rootNode = Node(unit->GetMapStock().dwRoot);
    // The new height also has to reach the parents, or a ray or frustum test at the root could
    // reject ground that lies below it.
    EXPECT_EQ(rootNode.exactBox.high.y, 5.0f);
    EXPECT_EQ(rootNode.cullingBox.high.y, 55.0f);
    EXPECT_EQ(unit->GetHeight(16.0f, 16.0f), 5.0f);

    // The neighbours' normals lean away from the raised vertex, in the data and in the leaves.
    const Vector3 east = Stock().vecNormal[VertexIndex(17, 16)];
    EXPECT_GT(east.x, 0.0f);
    EXPECT_NEAR(Platform::Vec3Length(east), 1.0f, 1e-5f);
    // Vertex (17, 16) is shared by several cells. Its new normal has to appear in each copy,
    // including the one in the leaf below row 16.
    EXPECT_EQ(CellVertices(17, 16)[0].nx, east.x);
    EXPECT_EQ(CellVertices(16, 16)[3].nx, east.x);
    EXPECT_EQ(CellVertices(16, 15)[2].ny, east.y);
    const Vector3 west = Stock().vecNormal[VertexIndex(15, 16)];
    EXPECT_LT(west.x, 0.0f);
    // A normal depends on the direct neighbours only, so two columns away nothing changes.
    EXPECT_EQ(Stock().vecNormal[VertexIndex(18, 16)], (Vector3{0.0f, 1.0f, 0.0f}));

    // Back to flat: every normal is up again.
    unit->SetVertexHeight(16, 16, 0.0f);
    for (const Vector3& normal : Stock().vecNormal)
        EXPECT_EQ(normal, (Vector3{0.0f, 1.0f, 0.0f}));
    // The box shrinks again, which means that it is computed anew and not merely widened to
    // include the new height.
    EXPECT_EQ(rootNode.exactBox.high.y, 0.0f);
}

TEST_F(MapQueryTest, AFlatMapsNormalsPointUp)
{
    // Width and height differ so that mixing them up in the index calculation would show.
    ASSERT_TRUE(LoadUnit(Blank(16, 32)));
    unit->Rebuild();
    for (const Vector3& normal : Stock().vecNormal)
        EXPECT_EQ(normal, (Vector3{0.0f, 1.0f, 0.0f}));
    for (const auto& node : unit->GetMapStock().vecNodes) {
        for (const Map::TerrainVertex& vertex : node->vecVertex)
            EXPECT_EQ(vertex.ny, 1.0f);
    }
}

TEST_F(MapQueryTest, ColourAndLayerEditsRebuildTheLeavesTouchingTheVertex)
{
    WriteAtlases();
    ASSERT_TRUE(LoadUnit(Blank(32, 32)));
    // Column 16 is the border between two leaves, so both have to be rebuilt.
    unit->SetVertexColor(16, 3, 0xFF00FF00);
    EXPECT_EQ(unit->GetVertexColor(16, 3), 0xFF00FF00u);
    // The three cells hold the vertex as corner 3, corner 0 and corner 1.
    EXPECT_EQ(CellVertices(15, 3)[3].color, 0xFF00FF00u);
    EXPECT_EQ(CellVertices(16, 3)[0].color, 0xFF00FF00u);
    EXPECT_EQ(CellVertices(16, 2)[1].color, 0xFF00FF00u);

    unit->SetVertexLayer(16, 3, 3);
    EXPECT_EQ(unit->GetVertexLayer(16, 3), 3u);
    // Cell (16, 3) now has the layers (3, 0, 0, 0): kind 6, type 0, rotation 1.
    const auto vertices = CellVertices(16, 3);
    // The coordinates come from the same function for that kind, type and rotation with pattern 0,
    // so the test repeats no atlas numbers.
    const auto expected = Map::AtlasCoordinates({6, 0, 1}, 0);
    EXPECT_EQ(vertices[0].u, expected[0].x);
    EXPECT_EQ(vertices[0].v, expected[0].y);
    EXPECT_EQ(CellTexture(15, 2), "maptile/meadow/maptex_first.dds");

    // A change made to the data alone shows after RefreshArea.
    Stock().vecColor[VertexIndex(3, 3)] = 0x01020304;
    // The leaf still shows the old white, because its vertices are copies made at the last build.
    EXPECT_EQ(CellVertices(3, 3)[0].color, 0xFFFFFFFFu);
    unit->RefreshArea(3, 3, 1);
    EXPECT_EQ(CellVertices(3, 3)[0].color, 0x01020304u);
}

TEST_F(MapQueryTest, CustomTilesArePlacedBySizeFromTheRendererRotatedAndRemoved)
{
    WriteAtlases();
    WriteData("Texture", "maptile/meadow/stone.dds", "stone");
    ASSERT_TRUE(LoadUnit(Blank(32, 32)));

    // Without a renderer, and for a texture narrower than 64 pixels, nothing is laid.
    debugOutput.clear();
    // No renderer exists yet, so the texture's size, and with it the size of the tile, cannot be
    // found out.
    unit->PlaceCustomTile(15, 15, 3, "stone.dds");
    EXPECT_TRUE(Reported());
    EXPECT_TRUE(Stock().mapCustomTile.empty());
    TextureInfoRenderer renderer;
    // The name is given with backslashes since the renderer is asked with the tile folder as
    // written, not with a normalised name. 32 pixels are less than one cell's 64.
    renderer.widths["maptile\\meadow\\small.dds"] = 32;
    debugOutput.clear();
    unit->PlaceCustomTile(15, 15, 3, "small.dds");
    unit->PlaceCustomTile(15, 15, 3, "missing.dds");
    EXPECT_TRUE(Reported());
    EXPECT_TRUE(Stock().mapCustomTile.empty());

    // A 128-pixel texture gives a tile of 2 x 2 cells, over four leaves here.
    renderer.widths["maptile\\meadow\\stone.dds"] = 128;
    unit->PlaceCustomTile(15, 15, 3, "stone.dds");
    EXPECT_EQ(renderer.asked.back(), "maptile\\meadow\\stone.dds");
    ASSERT_EQ(Stock().mapCustomTile.count("stone.dds"), 1u);
    // The tile is stored by the index of its origin, 15 * 32 + 15, with the size 128 / 64 = 2 and
    // no rotation.
    EXPECT_THAT(Stock().mapCustomTile["stone.dds"].vecTile, ElementsAre(Data::CustomTile{15 * 32 + 15, 2, 0, 0}));
    EXPECT_EQ(unit->GetCustomTileProperty("stone.dds"), 3);
    for (const auto& [col, row] : {std::pair{15u, 15u}, std::pair{16u, 15u}, std::pair{15u, 16u}, std::pair{16u, 16u}})
        EXPECT_EQ(CellTexture(col, row), "maptile/meadow/stone.dds");
    EXPECT_EQ(CellTexture(17, 16), "maptile/meadow/maptex_first.dds");

    // Turning it from one of its cells turns the coordinates of all of them.
    Data::CustomTile turned{15 * 32 + 15, 2, 0, 1};
    // (16, 16) is covered by the tile but is not its origin, so the tile is found by the area it
    // covers.
    unit->RotateCustomTile(16, 16);
    EXPECT_THAT(Stock().mapCustomTile["stone.dds"].vecTile, ElementsAre(turned));
    const auto expected = Map::CustomTileCoordinates(15, 15, 15, 15, turned);
    const auto vertices = CellVertices(15, 15);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(vertices[i].u, expected[i].x);
        EXPECT_EQ(vertices[i].v, expected[i].y);
    }

    // Removing it from a cell that is not its origin redraws every cell it covered.
    unit->RemoveCustomTile(16, 16);
    // Only the list of tiles is checked for being empty: the subscript would itself create an
    // entry if the name had been removed.
    EXPECT_TRUE(Stock().mapCustomTile["stone.dds"].vecTile.empty());
    for (const auto& [col, row] : {std::pair{15u, 15u}, std::pair{16u, 15u}, std::pair{15u, 16u}, std::pair{16u, 16u}})
        EXPECT_EQ(CellTexture(col, row), "maptile/meadow/maptex_first.dds");
    // With no tile under the cell, both calls have to return without changing anything.
    unit->RemoveCustomTile(16, 16);  // nothing there
    unit->RotateCustomTile(16, 16);
}

TEST_F(MapQueryTest, WaterEditsRebuildTheSurfacesButNotTheGrids)
{
    WriteData("Water", "Effect/Water/lake.txt", "");
    ASSERT_TRUE(LoadUnit(Blank(32, 16)));
    unit->SetWaterCell(2, 3, "Effect\\Water\\lake.txt", 1.25f);
    const Map::SceneNode& leaf = *unit->FindLeaf(2, 3);
    ASSERT_EQ(leaf.mapWater.size(), 1u);
    const Map::WaterSurface& surface = leaf.mapWater.begin()->second;
    ASSERT_NE(surface.pWater, nullptr);
    // The pointer to the water unit is kept because the surface that refers to it is replaced by
    // the edits below.
    Water* lake = surface.pWater;
    EXPECT_EQ(lake->GetStock().nRefCount, 1);
    // One cell of water is drawn as two triangles with three vertices each.
    EXPECT_EQ(surface.vecVertex.size(), 6u);
    EXPECT_EQ(surface.vecVertex[0].y, 1.25f);
    EXPECT_EQ(unit->GetWaterHeight(2, 3), -10000.0f);  // the grid follows on the next load

    unit->SetWaterCell(2, 3, "Effect\\Water\\lake.txt", 2.0f);  // replaces the cell's water
    // The leaf is looked up again after the edit. Still 6 vertices and not 12: the second water
    // took the place of the first.
    ASSERT_EQ(unit->FindLeaf(2, 3)->mapWater.begin()->second.vecVertex.size(), 6u);
    EXPECT_EQ(unit->FindLeaf(2, 3)->mapWater.begin()->second.vecVertex[0].y, 2.0f);
    // Rebuilding the surface leaves exactly one reference, so the old surface gave its own back.
    EXPECT_EQ(lake->GetStock().nRefCount, 1);
    unit->Rebuild();
    // Rebuild also fills the height grid that the edits left alone.
    EXPECT_EQ(unit->GetWaterHeight(2, 3), 2.0f);

    unit->RemoveWaterCell(2, 3);
    EXPECT_TRUE(unit->FindLeaf(2, 3)->mapWater.empty());
    // The last surface is gone and its reference with it; the unit itself can still be read here.
    EXPECT_EQ(lake->GetStock().nRefCount, 0);
}

TEST_F(MapQueryTest, ANewTileFolderRebuildsEverything)
{
    WriteData("Texture", "other/maptex_first.dds", "other");
    ASSERT_TRUE(LoadUnit(Blank(16, 16)));
    EXPECT_EQ(unit->GetTileFolder(), "maptile\\meadow\\");
    unit->SetTileFolder("other\\");
    EXPECT_EQ(unit->GetTileFolder(), "other\\");
    EXPECT_EQ(CellTexture(3, 3), "other/maptex_first.dds");
    // The texture table uses the folder and file name as written, with backslashes, while the
    // loaded unit reports the normalised name. The texture of the old folder has left the table.
    EXPECT_EQ(unit->GetMapStock().mapTexture.count("other\\maptex_first.dds"), 1u);
    EXPECT_EQ(unit->GetMapStock().mapTexture.count("maptile\\meadow\\maptex_first.dds"), 0u);
}

} // namespace
