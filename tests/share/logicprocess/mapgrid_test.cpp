// The map grid loader behind its facade.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "loader_fixture.h"
#include "share/logicprocess/indexloader/map/facade.h"

namespace {

using GridFacade = Framework::IndexLoader::Map::IFacade;

// A grid file: width, height (little-endian 32-bit) and the cell bytes.
std::string GridFile(std::int32_t width, std::int32_t height, const std::string& cells)
{
    std::string file;
    for (std::int32_t value : {width, height}) {
        // Made unsigned first, so that the shifts also work for negative sizes: -1 becomes four
        // bytes FF, and 513 becomes 01 02 00 00.
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            file += static_cast<char>((bits >> shift) & 0xFF);
    }
    return file + cells;
}

class MapGridTest : public LoaderTest {
protected:
    bool Load(std::uint16_t map, const std::string& bytes)
    {
        BytesReader reader(bytes);
        return facade.Load(GridFacade::Index::Attribute, map, &reader);
    }

    // Created after the containers of the base fixture and destroyed after TearDown has released
    // them.
    Framework::IndexLoader::Map::Facade::Provider facade;
};

TEST_F(MapGridTest, CellsFillTheGridRowAfterRow)
{
    // The length 6 has to be given, because the text starts with a zero byte and would otherwise
    // be taken as empty.
    EXPECT_TRUE(Load(5, GridFile(2, 3, std::string("\0\1\0\1\0\0", 6))));
    EXPECT_TRUE(debugOutput.empty());
    const auto& grid = *grids->Find(5)->Get();
    EXPECT_EQ(grid.nWidth, 2);
    EXPECT_EQ(grid.nHeight, 3);
    const int blocked[3][2] = {{0, 1}, {0, 1}, {0, 0}}; // [y][x]
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(grid.byGrid[static_cast<std::uint32_t>(x + grid.nWidth * y)], blocked[y][x]) << x << "," << y;
    // The cell array is larger than the 2 x 3 grid, and what lies behind the last cell reads as 0.
    EXPECT_EQ(grid.byGrid[6], 0);

    // A second grid for the map keeps the first.
    EXPECT_FALSE(Load(5, GridFile(1, 1, "\7")));
    // Still the width of the first grid: the refused load must not have changed it.
    EXPECT_EQ(grids->Find(5)->Get()->nWidth, 2);
}

TEST_F(MapGridTest, EveryShortReadIsReportedAndReadingGoesOn)
{
    // Six cells are announced but only two follow. Cells are read one by one, so each of the four
    // missing ones gives its own report, and the grid is filed all the same.
    EXPECT_TRUE(Load(1, GridFile(2, 3, "\1\1")));
    EXPECT_EQ(Reports("framework/storage/istorage.h", 49), 4);
    EXPECT_EQ(grids->Find(1)->Get()->byGrid[1], 1);

    debugOutput.clear();
    EXPECT_TRUE(Load(2, GridFile(4, 0, "").substr(0, 4))); // ends after the width
    // Only reading the height fails. It stays 0, so there are no cells to read and no further
    // reports.
    EXPECT_EQ(Reports("framework/storage/istorage.h", 49), 1);
    EXPECT_EQ(grids->Find(2)->Get()->nHeight, 0);
}

TEST_F(MapGridTest, AGridBeyond512IsReportedAndNotFiled)
{
    // Each side is checked by itself, and negative sizes are refused like those above 512. For 600
    // x -600 both reports appear, so the first failure does not end the checks.
    const struct {
        std::int32_t width, height;
        int widthReports, heightReports;
    } cases[] = {{513, 2, 1, 0}, {2, 513, 0, 1}, {-1, 2, 1, 0}, {600, -600, 1, 1}};
    std::uint16_t map = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        debugOutput.clear();
        EXPECT_FALSE(Load(map, GridFile(c.width, c.height, std::string(16, '\1'))));
        EXPECT_EQ(Reports("indexloader/map/facade.cpp", 31), c.widthReports);
        EXPECT_EQ(Reports("indexloader/map/facade.cpp", 32), c.heightReports);
        EXPECT_EQ(grids->Find(map), nullptr);
        // Each case uses a new map number, so a grid filed by mistake could not hide behind an
        // earlier one.
        ++map;
    }
    debugOutput.clear();
    // 512 x 512 is the largest grid allowed, and its last cell has index 262143.
    EXPECT_TRUE(Load(map, GridFile(512, 512, std::string(512 * 512, '\2'))));
    EXPECT_TRUE(debugOutput.empty());
    EXPECT_EQ(grids->Find(map)->Get()->byGrid[512 * 512 - 1], 2);
}

TEST_F(MapGridTest, WithoutTheGridTableNothingIsRead)
{
    // Taking the container away after the facade exists leaves the load without a target: it
    // returns false with a single report.
    grids.reset();
    EXPECT_FALSE(Load(1, GridFile(1, 1, "\1")));
    EXPECT_EQ(debugOutput.size(), 1u);
    // Index 1 has no loader, so this is refused in facade.h before the null reader could matter.
    EXPECT_FALSE(facade.Load(static_cast<GridFacade::Index>(1), 1, nullptr));
    EXPECT_THAT(debugOutput.back(), testing::MatchesRegex("File: .*indexloader/map/facade.h, Line: [0-9]+\n"));
}

} // namespace
