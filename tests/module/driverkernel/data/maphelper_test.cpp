/*
 * Exercises the map helpers on small maps whose results can be worked out by hand: making blank
 * maps, turning positions, cells, grids and orientations, and copying a rectangle from one map
 * into another. Turns come in four kinds, 0 to 3, counted in quarter turns; another kind leaves
 * its input unchanged and reports a diagnostic. The tests read the diagnostics collected by the
 * fixture, so a loop that counts messages per case clears them first. Expected values rest on two
 * grid sizes: cells number width x height, vertices (width + 1) x (height + 1).
 */
#include "module/driverkernel/data/maphelper.h"

#include <cstdint>
#include <string>

#include "module/driverkernel/data/map.h"
#include "platform/process.h"
#include "platform_fixture.h"

namespace {

using namespace Framework::DriverKernel::Data;
using Helper::MapCell;
using Platform::Quaternion;
using Platform::Vector2;
using Platform::Vector3;

class MapHelperTest : public PlatformTest {
protected:
    // Counts diagnostic lines, not occurrences: a line holding the text twice still adds 1. The
    // match is by substring, so a caller can give just a fragment of the message.
    std::size_t Reports(const std::string& text) const
    {
        std::size_t count = 0;
        for (const std::string& line : diagnostics)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
};

TEST_F(MapHelperTest, BlankMapsComeInPowersOfTwoFromSixteenToFiveTwelve)
{
    struct Case {
        std::uint32_t width, height;
        bool made;
    };
    const Case cases[] = {
        {16, 512, true}, {512, 16, true}, {64, 128, true}, {256, 32, true},
        {24, 16, false}, {16, 1024, false}, {0, 16, false}, {8, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Without this the counts would add up over the cases: 24 x 16 would report 1, but 16 x
        // 1024 would then see 2.
        diagnostics.clear();
        const auto map = Helper::CreateBlankMap(c.width, c.height);
        EXPECT_EQ(map != nullptr, c.made);
        EXPECT_EQ(Reports("map size error"), c.made ? 0u : 1u);
    }
}

TEST_F(MapHelperTest, ABlankMapIsFlatWithRandomPatterns)
{
    // The seed is fixed so that the same sequence can be replayed further down and compared with
    // the patterns the map was given.
    Platform::Srand(7);
    const auto map = Helper::CreateBlankMap(16, 512, 99);
    ASSERT_NE(map, nullptr);
    const MAPDATA& stock = map->GetStock();
    EXPECT_EQ(stock.dwWidth, 16u);
    EXPECT_EQ(stock.dwHeight, 512u);
    // Heights, colors, layers and normals belong to vertices, so a 16 x 512 map holds 17 * 513 =
    // 8721 of each.
    EXPECT_EQ(stock.vecHeight, std::vector<float>(17 * 513, 0.0f));
    EXPECT_EQ(stock.vecColor, std::vector<std::uint32_t>(17 * 513, 0xFFFFFFFF));
    EXPECT_EQ(stock.vecLayer, std::vector<std::uint32_t>(17 * 513, 0));
    EXPECT_EQ(stock.vecNormal, std::vector<Vector3>(17 * 513, Vector3{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(stock.vecTexturenames, (std::vector<std::string>{"maptex_first.dds", "maptex_second.dds"}));
    EXPECT_EQ(stock.dwNumTexture, 2u);
    EXPECT_EQ(stock.strTileFolder, Helper::kDefaultTileFolder);
    EXPECT_TRUE(stock.mapWaterArea.empty());
    EXPECT_TRUE(stock.mapCustomTile.empty());
    EXPECT_EQ(stock.dwLayerProperty, (std::array<std::uint32_t, 4>{}));
    EXPECT_EQ(map->GetSize(), 0u);

    // The low two bits of the generator's values, cell by cell.
    Platform::Srand(7);
    // Patterns belong to cells, so there are 16 * 512 = 8192 of them rather than one per vertex.
    ASSERT_EQ(stock.vecTexPattern.size(), 16u * 512u);
    int seen[4] = {};
    for (std::uint16_t pattern : stock.vecTexPattern) {
        // The replay matches only while making the map draws one value per cell, in index order,
        // with no other draw before or between them. An extra call to the generator there would
        // shift the values that follow and fail this check.
        ASSERT_EQ(pattern, Platform::Rand() & 3);
        ++seen[pattern];
    }
    // With the seed used here each of the four patterns must turn up at least once, so a generator
    // stuck on one value does not pass.
    for (int count : seen)
        EXPECT_GT(count, 0);
}

TEST_F(MapHelperTest, PositionsTurnAboutTheMap)
{
    struct Case {
        int kind;
        Vector2 expected;
    };
    // (2.5, 7) on a 64 x 32 map.
    const Case cases[] = {
        {0, {2.5f, 7.0f}}, {1, {25.0f, 2.5f}}, {2, {61.5f, 25.0f}}, {3, {7.0f, 61.5f}}, {4, {2.5f, 7.0f}},
    };
    // Kind 1 maps (x, y) to (height - y, x), so (2.5, 7) becomes (32 - 7, 2.5) = (25, 2.5). Kind 2
    // gives (64 - 2.5, 32 - 7) = (61.5, 25) and kind 3 gives (7, 64 - 2.5) = (7, 61.5).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        diagnostics.clear();
        EXPECT_EQ(Helper::RotatePosition(c.kind, 64, 32, {2.5f, 7.0f}), c.expected);
        EXPECT_EQ(Reports("Invalid Rotation"), c.kind == 4 ? 1u : 0u);
    }
}

TEST_F(MapHelperTest, CellsTurnAboutTheMap)
{
    struct Case {
        int kind;
        MapCell from, expected;
    };
    // On a 16 x 32 map.
    const Case cases[] = {
        {0, {3, 5}, {3, 5}},  {1, {3, 5}, {26, 3}}, {2, {3, 5}, {12, 26}},
        {3, {3, 5}, {5, 12}}, {2, {0, 0}, {15, 31}}, {-1, {3, 5}, {3, 5}},
    };
    // Cells are indices, so the far edge is size - 1 and not size as for positions. Under kind 1,
    // (3, 5) goes to (32 - 1 - 5, 3) = (26, 3); under kind 2, (0, 0) goes to the opposite corner
    // (15, 31).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        diagnostics.clear();
        EXPECT_EQ(Helper::RotateCell(c.kind, 16, 32, c.from.col, c.from.row), c.expected);
        EXPECT_EQ(Reports("Invalid Rotation"), c.kind == -1 ? 1u : 0u);
    }
}

TEST_F(MapHelperTest, GridsTurnAsTheirCells)
{
    // A 3 x 2 grid numbered by index.
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        std::vector<int> grid = {0, 1, 2, 3, 4, 5};
        Helper::RotateGrid(kind, 3, 2, grid);
        // A quarter turn swaps the sides, so the turned 3 x 2 grid has rows of 2 and must be
        // indexed with that width. For kind 1, cell (2, 0) with value 2 goes to (1, 2), which is
        // index 2 * 2 + 1 = 5.
        const std::uint32_t newCols = kind == 2 ? 3 : 2;
        for (std::uint32_t row = 0; row < 2; ++row) {
            for (std::uint32_t col = 0; col < 3; ++col) {
                const MapCell to = Helper::RotateCell(kind, 3, 2, col, row);
                EXPECT_EQ(grid[to.row * newCols + to.col], static_cast<int>(row * 3 + col));
            }
        }
    }
}

// An orientation turns with the map: a direction it gives turns as positions do, where a
// direction (dx, dz) on the ground goes to (-dz, dx) under a quarter turn.
TEST_F(MapHelperTest, OrientationsTurnAsPositionsDo)
{
    const Quaternion q = Platform::QuaternionRotationYawPitchRoll(0.3f, 0.2f, 0.1f);
    const Vector3 forward{0.0f, 0.0f, 1.0f};
    Vector3 direction = Platform::Vec3TransformNormal(forward, Platform::MatrixRotationQuaternion(q));
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        const Quaternion turned = Helper::RotateOrientation(kind, q);
        const Vector3 got = Platform::Vec3TransformNormal(forward, Platform::MatrixRotationQuaternion(turned));
        Vector3 expected = direction;
        // One quarter turn per step: two steps give (-x, y, -z), and the height component stays as
        // it was.
        for (int i = 0; i < kind; ++i)
            expected = {-expected.z, expected.y, expected.x};
        EXPECT_NEAR(got.x, expected.x, 1e-5f);
        EXPECT_NEAR(got.y, expected.y, 1e-5f);
        EXPECT_NEAR(got.z, expected.z, 1e-5f);
    }
    EXPECT_EQ(Helper::RotateOrientation(0, q), q);
    EXPECT_EQ(Helper::RotateOrientation(7, q), q);
    // The diagnostics are not cleared in this test, so the single report must come from kind 7;
    // kinds 0 to 3 have to stay silent.
    EXPECT_EQ(Reports("Invalid Rotation!!"), 1u);
}


// Importing a rectangle of one map into another: only what lands inside the destination, never a
// read outside the source, whatever the rectangle.
TEST_F(MapHelperTest, ImportAreaCopiesWhatLandsInsideAndReadsNothingOutside)
{
    const auto source = Helper::CreateBlankMap(16, 16);
    const auto destination = Helper::CreateBlankMap(16, 16);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(destination, nullptr);
    MAPDATA& src = source->GetStock();
    // Each vertex gets its own index as height, so a copied value tells which source vertex it
    // came from.
    for (std::size_t i = 0; i < src.vecHeight.size(); ++i)
        src.vecHeight[i] = static_cast<float>(i);
    source->AddWaterCell(0, 0, 1.0f, "Effect\\Water\\lake.txt");
    source->AddWaterCell(5, 5, 2.0f, "Effect\\Water\\lake.txt");
    // The third argument is the property checked below and the fifth is the tile's size in cells:
    // this one covers two cells a side, the next one a single cell.
    source->AddCustomTile(2, 2, 4, "road.dds", 2, 0, 0);
    source->AddCustomTile(6, 6, 4, "road.dds", 1, 0, 0);

    // (5, 5) to (8, 8) of the source lands at (13, 13): vertices up to 16, cells up to 15.
    EXPECT_TRUE(Helper::ImportArea(*destination, *source, {13, 13, 5, 5, 3, 3}));
    const MAPDATA& dest = destination->GetStock();
    // Three cells span four vertices, so the vertex at the far end is copied too: source (8, 8),
    // height 144, lands on the destination's last vertex (16, 16). Vertex (12, 12), just before
    // the rectangle, keeps its 0.
    EXPECT_EQ(dest.vecHeight[16 * 17 + 16], src.vecHeight[8 * 17 + 8]);
    EXPECT_EQ(dest.vecHeight[13 * 17 + 13], src.vecHeight[5 * 17 + 5]);
    EXPECT_EQ(dest.vecHeight[12 * 17 + 12], 0.0f);
    EXPECT_EQ(dest.mapWaterArea.at("Effect\\Water\\lake.txt"), (std::vector<WaterCell>{{13 * 16 + 13, 2.0f}}));
    // The one-cell tile at (6, 6) lands at (14, 14); the two-cell tile's origin is outside.
    ASSERT_EQ(dest.mapCustomTile.at("road.dds").vecTile.size(), 1u);
    EXPECT_EQ(dest.mapCustomTile.at("road.dds").vecTile[0].origin, 14u * 16u + 14u);
    EXPECT_EQ(dest.mapCustomTile.at("road.dds").property, 4);

    // A two-cell tile that would stick out of the destination is left out.
    const auto edge = Helper::CreateBlankMap(16, 16);
    EXPECT_TRUE(Helper::ImportArea(*edge, *source, {15, 15, 2, 2, 1, 1}));
    // The texture's entry is there even though no tile was copied: at() would throw if the key
    // were missing.
    EXPECT_TRUE(edge->GetStock().mapCustomTile.at("road.dds").vecTile.empty());

    // Negative, huge and overflowing rectangles stay inside the source.
    const Helper::ImportRect odd[] = {{0, 0, -5, -5, 8, 8},
                                      {-3, -3, 0, 0, 2147483647, 2147483647},
                                      {2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647},
                                      {0, 0, -2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647},
                                      {4, 4, 3, 3, -9, -9}};
    // These calls still succeed: a rectangle that selects nothing, like the one with sides of -9,
    // is not an error. In the third one start plus length exceeds a 32-bit int, so the limits
    // cannot be computed by plain int addition.
    for (const Helper::ImportRect& rect : odd) {
        const auto target = Helper::CreateBlankMap(16, 16);
        EXPECT_TRUE(Helper::ImportArea(*target, *source, rect));
        EXPECT_TRUE(target->GetStock().HasGridsOfItsSize());
    }
    const auto target = Helper::CreateBlankMap(16, 16);
    Helper::ImportArea(*target, *source, {0, 0, -5, -5, 8, 8});
    EXPECT_EQ(target->GetStock().vecHeight[0], 0.0f) << "columns and rows below 0 are skipped";
    // The source start of -5 shifts the copy: source vertex 0 lands at 0 + 5 = 5, and the last
    // one, -5 + 8 = 3, lands at 8. Vertex 9 is already past the rectangle.
    EXPECT_EQ(target->GetStock().vecHeight[5 * 17 + 5], src.vecHeight[0]);
    EXPECT_EQ(target->GetStock().vecHeight[8 * 17 + 8], src.vecHeight[3 * 17 + 3]);
    EXPECT_EQ(target->GetStock().vecHeight[9 * 17 + 9], 0.0f);

    // A map imported into itself reads the copy it started from.
    EXPECT_TRUE(Helper::ImportArea(*source, *source, {1, 0, 0, 0, 16, 16}));
    EXPECT_EQ(src.vecHeight[1], 0.0f);
    // The import adds to the water already there: (0, 0) and (5, 5) stay, and their copies come in
    // at (1, 0) and (6, 5). Reading the live map instead of a copy could pick up cells just
    // written and carry them further along.
    EXPECT_EQ(src.mapWaterArea.at("Effect\\Water\\lake.txt").size(), 4u);

    // Grids that do not have their size are refused.
    src.vecHeight.pop_back();
    // With 288 heights instead of 17 * 17 = 289 the source no longer fits its own size. This check
    // comes last because it leaves the source damaged.
    EXPECT_FALSE(Helper::ImportArea(*destination, *source, {0, 0, 0, 0, 16, 16}));
}

} // namespace
