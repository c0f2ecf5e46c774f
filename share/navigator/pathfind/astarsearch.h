#pragma once
// The A* search over the path grid: four neighbours a step, each step costing 1, nodes whose
// estimate exceeds 128 dropped.

#include <cstdint>
#include <vector>

#include "framework/common/catalogue.h"
#include "framework/common/singleton.h"
#include "framework/common/vector.h"
#include "share/navigator/pathfind/mapnode.h"

namespace Framework::Navigator::PathFind {

class AStarSearch : public Framework::Common::Single<AStarSearch> {
public:
    // A search node: its cell, the node it was reached from, the next node on a built path, the
    // steps from the start (g), the estimate to the goal (h) and their sum (f). Ordered by f, then
    // by cell (x, then y); two nodes with equal f and cell are the same key.
    struct Node {
        MapNode cell;
        Node* parent = nullptr;
        Node* successor = nullptr;
        float g = 0.0f;
        float h = 0.0f;
        float f = 0.0f;

        bool operator<(const Node& other) const
        {
            if (f != other.f)
                return f < other.f;
            return cell < other.cell;
        }
    };

    enum State : std::uint8_t { kIdle = 0, kSearching = 1, kFound = 2, kFailed = 3 };

    // A found path holds at most this many cells, start and goal included.
    static constexpr std::uint32_t kMaxPath = 256;
    // A node whose f exceeds this is dropped.
    static constexpr float kMaxCost = 128.0f;

    AStarSearch();
    ~AStarSearch();
    AStarSearch(const AStarSearch&) = delete;
    AStarSearch& operator=(const AStarSearch&) = delete;

    // Begins a search from start to goal on the grid's current cells and expands the start node.
    void Start(const MapNode& start, const MapNode& goal);
    // Takes one step: expands the cheapest open node, or builds the path when it lies on the goal.
    // Answers the state after the step (kSearching, kFound or kFailed).
    State Step();
    // Frees every node of the run and returns to kIdle.
    void Reset();

    State GetState() const { return m_State; }
    // The built path, start first; valid while the state is kFound.
    std::uint32_t GetPathCount() const { return m_dwPathCount; }
    const MapNode& GetPathCell(std::uint32_t index) const { return m_Path[index]->cell; }

private:
    using NodeSet = Framework::Common::Catalogue::ColorSet<Node, 256>;
    using ClosedTable = Framework::Common::Catalogue::ColorTable<MapNode, Node*, 256>;

    Node* MakeNode(const MapNode& cell, Node* parent, float g);
    void Expand(Node* node);
    void BuildPath(Node* reached);

    NodeSet::Pool m_Nodes;             // the nodes' storage
    std::vector<Node*> m_Made;         // every node of the run, freed by Reset
    NodeSet::Tree m_Candidates;        // the neighbours of the node being expanded
    NodeSet::Tree m_Open;              // the nodes waiting to be expanded
    ClosedTable::Pool m_ClosedEntries; // the closed tree's entries
    ClosedTable::Tree m_Closed;        // the expanded cells and their nodes
    Framework::Common::Vector<kMaxPath, Node*> m_Path;
    Node* m_pGoal = nullptr;
    Node* m_pStart = nullptr;
    State m_State = kIdle;
    std::uint32_t m_dwPathCount = 0;
};

} // namespace Framework::Navigator::PathFind
