/*
 * Exercises the navigator from whole paths down to single search steps. The fixture builds a 512 x
 * 512 grid, the tests block cells on it, and then ask the path finder for way points, for one
 * straight move, or drive an AStarSearch by hand. Map and finder are reached through their global
 * instances, which the fixture's provider supplies, so it has to exist before either is used.
 * Positions are floats whose whole part names the cell.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "share/navigator/construct.h"
#include "share/navigator/map.h"
#include "share/navigator/pathfind/astarsearch.h"
#include "share/navigator/pathfinder.h"

namespace {

using Framework::Navigator::IMap;
using Framework::Navigator::IPathFinder;
using Framework::Navigator::Path;
using Framework::Navigator::PosCell;
using Framework::Navigator::PosFloat;
using Framework::Navigator::PathFind::AStarSearch;
using Framework::Navigator::PathFind::MapNode;

// The navigator on a 512 x 512 grid, every cell movable until a test draws on it.
class PathFinderTest : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so m_Navigator has already supplied the
    // map instance used here.
    PathFinderTest() { map().Initialize({512, 512}); }

    // The pointers are followed without a check, so these helpers may be called only while a
    // fixture object is alive.
    static IMap& map() { return *IMap::ms_pInstance; }
    static IPathFinder& finder() { return *IPathFinder::ms_pInstance; }

    static void SetMovable(int x, int y, std::uint8_t movable)
    {
        // Also sets the word of the cell to 0. The coordinates are narrowed to 16 bits, so a
        // negative one would turn into a large cell number.
        map().SetCell({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)}, {0, movable});
    }

    // Makes every cell of the grid blocked.
    static void BlockAll()
    {
        // The bounds repeat the grid size given in the constructor; change both together.
        for (int y = 0; y < 512; ++y) {
            for (int x = 0; x < 512; ++x)
                SetMovable(x, y, 0);
        }
    }

    // Draws rows of text with their first character at cell (x, y): '#' blocked, '.' movable.
    static void Draw(int x, int y, const std::vector<std::string>& rows)
    {
        // The row number counts along y and the character along x. A character other than '#'
        // makes its cell movable, even if it was blocked before.
        for (std::size_t j = 0; j < rows.size(); ++j) {
            for (std::size_t i = 0; i < rows[j].size(); ++i)
                SetMovable(x + static_cast<int>(i), y + static_cast<int>(j), rows[j][i] == '#' ? 0 : 1);
        }
    }

    static std::vector<std::pair<float, float>> Points(const Path& path)
    {
        // Copies the path into pairs so that a whole path can be compared and printed by one
        // expectation.
        std::vector<std::pair<float, float>> points;
        for (std::uint32_t i = 0; i < path.GetCount(); ++i)
            points.emplace_back(path[i].x, path[i].y);
        return points;
    }

    static PosCell At(float x, float y)
    {
        // The cell is the position with its fraction cut off: 200.25 lies in cell 200. This holds
        // for positions that are not negative.
        return {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), x, y};
    }

    Framework::Navigator::Construct::Provider m_Navigator;
};

TEST_F(PathFinderTest, AnOpenGridGoesStraight)
{
    Path path;
    ASSERT_TRUE(finder().FindPath({10.25f, 20.5f}, {300.75f, 400.5f}, path));
    // A free line needs no way points between its ends, and the ends are the exact positions asked
    // for, not the centres of their cells.
    EXPECT_EQ(Points(path), (std::vector<std::pair<float, float>>{{10.25f, 20.5f}, {300.75f, 400.5f}}));
    ASSERT_TRUE(finder().FindPath({7.2f, 7.3f}, {7.8f, 7.9f}, path)); // one cell
    EXPECT_EQ(path.GetCount(), 2u);

    PosCell out;
    // MoveStep answers true when the move was stopped. False means that it got through, and out
    // then equals the target.
    EXPECT_FALSE(finder().MoveStep(At(10.5f, 10.5f), At(200.25f, 30.75f), out, 0));
    EXPECT_EQ(out.cellX, 200);
    EXPECT_EQ(out.cellY, 30);
    EXPECT_FLOAT_EQ(out.x, 200.25f);
    EXPECT_FLOAT_EQ(out.y, 30.75f);
}

TEST_F(PathFinderTest, AStartInABlockedCellIsNudgedOnlyWhenANeighbourIsNear)
{
    SetMovable(10, 10, 0);
    Path path;
    // Cell 10 covers x from 10 to 11. 10.95 is 0.05 from the movable cell 11 and is accepted,
    // while 10.8 below is 0.2 away and is not. The path still begins at the position given.
    ASSERT_TRUE(finder().FindPath({10.95f, 10.5f}, {20.5f, 10.5f}, path));
    ASSERT_GE(path.GetCount(), 2u);
    EXPECT_FLOAT_EQ(path[0].x, 10.95f);
    EXPECT_FLOAT_EQ(path[path.GetCount() - 1].x, 20.5f);

    // Gives the path some old content, so the check below shows that a failed search empties it.
    path.SetSize(5);
    EXPECT_FALSE(finder().FindPath({10.8f, 10.5f}, {20.5f, 10.5f}, path));
    EXPECT_EQ(path.GetCount(), 0u);
    EXPECT_FALSE(finder().FindPath({20.5f, 10.5f}, {10.8f, 10.5f}, path)); // the goal alike
}

TEST_F(PathFinderTest, ASearchReachesGoalsUpTo128StepsAway)
{
    // An L-shaped corridor one cell wide: 64 steps right, then down.
    for (int down : {64, 65}) {
        // Blocks the whole grid again on both rounds, so the corridor of the first does not remain
        // in the second.
        BlockAll();
        for (int x = 10; x <= 74; ++x)
            SetMovable(x, 10, 1);
        for (int y = 10; y <= 10 + down; ++y)
            SetMovable(74, y, 1);
        Path path;
        // The corridor leaves one way to go: 64 steps right and then down, 64 + 64 = 128 in all,
        // or 129 in the second round.
        const bool found = finder().FindPath({10.5f, 10.5f}, {74.5f, 10.5f + static_cast<float>(down)}, path);
        if (down == 64) {
            ASSERT_TRUE(found);
            // No shortcut in a corridor one cell wide: every cell of the 128 steps stays.
            EXPECT_EQ(path.GetCount(), 129u);
            // Entry 64 is the corner, reached after the 64 steps right. Way points inside the path
            // lie at cell centres, hence the .5.
            EXPECT_FLOAT_EQ(path[64].x, 74.5f);
            EXPECT_FLOAT_EQ(path[64].y, 10.5f);
            EXPECT_FLOAT_EQ(path[128].y, 74.5f);
        } else {
            EXPECT_FALSE(found) << "129 steps are beyond the search's reach";
        }
    }
}

TEST_F(PathFinderTest, EqualCostsExpandTheLowerCellFirstAndTheFirstNodeOfAKeyStays)
{
    // From (10, 10) to (11, 11): (10, 11) and (11, 10) both cost 2; the lower x goes first and
    // reaches (11, 11) first; (11, 10) then offers (11, 11) at the same cost, which is refused.
    AStarSearch search;
    // Drives the search directly, since the path finder would prune the way points this test is
    // about.
    search.Start({10, 10}, {11, 11});
    AStarSearch::State state = AStarSearch::kSearching;
    while (state == AStarSearch::kSearching)
        state = search.Step();
    ASSERT_EQ(state, AStarSearch::kFound);
    std::vector<std::pair<int, int>> cells;
    // The cells run from the start to the goal, both included.
    for (std::uint32_t i = 0; i < search.GetPathCount(); ++i)
        cells.emplace_back(search.GetPathCell(i).x, search.GetPathCell(i).y);
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{10, 10}, {10, 11}, {11, 11}}));
    search.Reset();
    EXPECT_EQ(search.GetState(), AStarSearch::kIdle);
    EXPECT_EQ(search.GetPathCount(), 0u);
}

TEST_F(PathFinderTest, ASearchNeedingMoreThan2000StepsFails)
{
    // The start sits in a cup that opens away from the goal: the search fills the cup before it
    // walks round. A cup 30 cells high needs fewer than 2000 steps, one 40 cells high more.
    const auto drawCup = [](int half) {
        // Initialize makes the cells movable again, which removes the cup of the round before.
        map().Initialize({512, 512});
        // The closed side at x = 210 faces the goal at x = 225. The two arms run left to x = 190,
        // where the cup is open.
        for (int y = 150 - half; y <= 150 + half; ++y)
            SetMovable(210, y, 0);
        for (int x = 190; x <= 210; ++x) {
            SetMovable(x, 150 - half, 0);
            SetMovable(x, 150 + half, 0);
        }
    };
    // Counts the steps without a limit, from the same cells that FindPath gets below. It answers 0
    // when the goal is not found, which the ASSERT_GT catches. The step that reaches the goal is
    // counted too.
    const auto stepsToGoal = [] {
        AStarSearch search;
        search.Start({205, 150}, {225, 150});
        std::uint32_t steps = 0;
        AStarSearch::State state = AStarSearch::kSearching;
        while (state == AStarSearch::kSearching) {
            state = search.Step();
            ++steps;
        }
        return state == AStarSearch::kFound ? steps : 0u;
    };
    for (int half : {15, 20}) {
        drawCup(half);
        const std::uint32_t steps = stepsToGoal();
        ASSERT_GT(steps, 0u) << "the goal lies within reach of an unlimited search";
        Path path;
        const bool found = finder().FindPath({205.5f, 150.5f}, {225.5f, 150.5f}, path);
        // The limit is inclusive: a search of exactly 2000 steps may still succeed.
        EXPECT_EQ(found, steps <= 2000u) << steps << " steps";
        // Guards the drawing itself. If both cups fell on one side of the limit, the check above
        // would pass without testing it.
        EXPECT_EQ(half == 15, steps <= 2000u) << "the fixtures lie on both sides of the limit";
    }
}

TEST_F(PathFinderTest, PruningKeepsTheCornersInPathOrder)
{
    // A wall across the straight line, open below its end.
    for (int y = 0; y <= 30; ++y)
        SetMovable(20, y, 0);
    Path path;
    ASSERT_TRUE(finder().FindPath({10.5f, 10.5f}, {30.5f, 10.5f}, path));
    ASSERT_GE(path.GetCount(), 3u);
    EXPECT_LT(path.GetCount(), 8u) << "the way points between the corners are dropped";
    EXPECT_FLOAT_EQ(path[0].x, 10.5f);
    EXPECT_FLOAT_EQ(path[path.GetCount() - 1].x, 30.5f);
    // Leaves out the two ends, which lie above the wall's lower end. Written as i + 1 < count
    // because count - 1 would wrap for an empty path.
    for (std::uint32_t i = 1; i + 1 < path.GetCount(); ++i)
        EXPECT_GT(path[i].y, 30.0f) << "way point " << i << " goes round the wall";
    // The way round leads from left to right, so an x that falls back would mean way points in the
    // wrong order.
    for (std::uint32_t i = 1; i < path.GetCount(); ++i)
        EXPECT_GE(path[i].x, path[i - 1].x) << "way point " << i << " keeps the path order";
}

TEST_F(PathFinderTest, CellsOutsideTheGridReadAsCellZero)
{
    // Marks cell (0, 0) with a word of its own, so a read that falls back to it can be recognised.
    map().SetCell({0, 0}, {7, 0});
    EXPECT_EQ(map().GetCell({600, 3}).word, 7u);
    EXPECT_EQ(map().GetCell({600, 3}).movable, 0);
    // Reads outside the grid fall back to cell zero, but writes do not: this one is dropped, and
    // the word there stays 7.
    map().SetCell({600, 3}, {9, 1});
    EXPECT_EQ(map().GetCell({0, 0}).word, 7u);
    EXPECT_EQ(map().GetCell({0, 0}).movable, 0);

    map().Initialize({100, 50}); // a smaller grid: (200, 10) lies outside
    EXPECT_EQ(map().GetSize().width, 100);
    EXPECT_EQ(map().GetSize().height, 50);
    // Initialize has made cell zero movable again, so the same fallback now answers 1 where it
    // gave 0 before.
    EXPECT_EQ(map().GetCell({200, 10}).movable, 1);
}

TEST_F(PathFinderTest, AMoveStopsAtTheFirstBlockedLine)
{
    Draw(10, 5, {"..#..",
                 ".....",
                 "....."});
    SetMovable(12, 8, 0); // column 12 blocked in rows 5 and 8
    // stopped is the expected answer of MoveStep; cellX, cellY, x and y are the expected contents
    // of out.
    struct Case {
        const char* what;
        PosCell from, to;
        std::uint8_t mode;
        bool stopped;
        int cellX, cellY;
        float x, y;
    };
    // A stopped move ends on the border of the blocked cell but stays in the last free one: going
    // right, x is 12.0 while the cell is still 11. Coming from the other side, x is 13.0 and the
    // cell 13. From a blocked start, mode 0 does not move at all.
    const Case cases[] = {
        {"right into the column", At(10.5f, 5.5f), At(14.5f, 5.5f), 0, true, 11, 5, 12.0f, 5.5f},
        {"left into the column", At(14.5f, 5.5f), At(10.5f, 5.5f), 0, true, 13, 5, 13.0f, 5.5f},
        {"down into the row", At(12.5f, 6.5f), At(12.5f, 8.5f), 0, true, 12, 7, 12.5f, 8.0f},
        {"beside the column", At(10.5f, 6.5f), At(14.5f, 6.5f), 0, false, 14, 6, 14.5f, 6.5f},
        {"out of a blocked cell", At(12.5f, 5.5f), At(14.5f, 5.5f), 0, true, 12, 5, 12.5f, 5.5f},
        {"mode 1 lets the end cell pass", At(10.5f, 5.5f), At(12.5f, 5.5f), 1, false, 12, 5, 12.5f, 5.5f},
        {"mode 1 lets the start cell pass", At(12.5f, 5.5f), At(14.5f, 5.5f), 1, false, 14, 5, 14.5f, 5.5f},
    };
    for (const Case& c : cases) {
        PosCell out;
        EXPECT_EQ(finder().MoveStep(c.from, c.to, out, c.mode), c.stopped) << c.what;
        EXPECT_EQ(out.cellX, c.cellX) << c.what;
        EXPECT_EQ(out.cellY, c.cellY) << c.what;
        EXPECT_FLOAT_EQ(out.x, c.x) << c.what;
        EXPECT_FLOAT_EQ(out.y, c.y) << c.what;
    }
}

} // namespace
