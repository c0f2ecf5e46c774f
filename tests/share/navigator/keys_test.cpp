#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/common/catalogue.h"
#include "key_order.h"
#include "share/navigator/pathfind/astarsearch.h"
#include "share/navigator/pathfind/mapnode.h"

namespace {

using Framework::Navigator::PathFind::AStarSearch;
using Framework::Navigator::PathFind::MapNode;

// A node of the cell with total cost f (its g and h play no part in the order).
AStarSearch::Node Costing(MapNode cell, float f)
{
    AStarSearch::Node node;
    node.cell = cell;
    node.f = f;
    return node;
}

TEST(NavigatorKeysTest, CellsOrderByXThenY)
{
    ExpectAscending<MapNode>({{0, 0}, {0, 511}, {1, 0}, {1, 0x8000}, {0x8000, 0}});
}

TEST(NavigatorKeysTest, SearchNodesOrderByCostThenCell)
{
    // The cheaper node comes first whatever its cell; equal costs fall back to the cell.
    ExpectAscending<AStarSearch::Node>({Costing({500, 500}, 0.5f), Costing({0, 0}, 1.0f), Costing({0, 3}, 1.0f), Costing({2, 0}, 1.0f), Costing({0, 0}, 1.5f)});
}

TEST(NavigatorKeysTest, TheOpenListHandsOutTheCheapestNodeFirst)
{
    using OpenList = Framework::Common::Catalogue::ColorSet<AStarSearch::Node, 256>::Tree;
    std::vector<AStarSearch::Node> nodes = {Costing({4, 4}, 3.0f), Costing({1, 2}, 1.0f), Costing({0, 9}, 2.0f), Costing({1, 1}, 1.0f), Costing({9, 0}, 0.5f)};
    OpenList open; // holds the search's own nodes: emptied, never released
    for (AStarSearch::Node& node : nodes)
        ASSERT_EQ(open.Insert(&node), nullptr);
    AStarSearch::Node sameKey = nodes[1];
    EXPECT_EQ(open.Insert(&sameKey)->m_pData, &nodes[1]);

    std::vector<std::pair<int, int>> taken;
    while (auto* first = open.First()) {
        taken.emplace_back(first->m_pData->cell.x, first->m_pData->cell.y);
        open.Erase(first);
    }
    EXPECT_EQ(taken, (std::vector<std::pair<int, int>>{{9, 0}, {1, 1}, {1, 2}, {0, 9}, {4, 4}}));
}

} // namespace
