#pragma once
// The A* search over the path grid: four neighbours a step, each step costing 1, nodes whose
// estimate exceeds 128 dropped. The open list is a binary heap and the closed cells an array over
// the grid stamped with the run, so a step costs a few heap moves and no tree walk.

#include <cstdint>
#include <memory>
#include <vector>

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
    // An open node: its key (f's bits, which order as f does for f >= 0, above the cell, x above
    // y) and the order it was opened in. Among nodes of one key the first opened is taken, and
    // the others leave with it, as if they had never been opened.
    struct OpenEntry {
        std::uint64_t key;
        std::uint32_t serial;
        std::uint32_t node; // the node's number in this run
    };
    // Whether a comes after b in the open list (the heap's order: the first entry on top).
    struct Later {
        bool operator()(const OpenEntry& a, const OpenEntry& b) const
        {
            // Without branches: the heap's walks cannot foresee the comparisons.
            return static_cast<int>(a.key > b.key) | (static_cast<int>(a.key == b.key) & static_cast<int>(a.serial > b.serial));
        }
    };
    static constexpr std::uint32_t kBlock = 1024;
    static constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;

    Node* MakeNode(const MapNode& cell, Node* parent, float g);
    Node* NodeAt(std::uint32_t number) const { return &m_Blocks[number / kBlock][number % kBlock]; }
    // Opens the node made last.
    void OpenLast();
    // Takes the heap's top entry out (the heap is not empty).
    OpenEntry PopHeap();
    // The number of the first open node, or kNoNode when none is open.
    std::uint32_t TakeOpen();
    void Expand(Node* node);
    void BuildPath(Node* reached);

    std::vector<std::unique_ptr<Node[]>> m_Blocks; // the nodes' storage, kept from run to run
    std::uint32_t m_dwMade = 0;                    // nodes made in this run
    std::vector<OpenEntry> m_Open;                 // a binary heap, the first node on top
    OpenEntry m_FirstAside{};                      // when set, comes before every entry of the heap
    bool m_bFirstAside = false;
    std::uint32_t m_dwSerial = 0;
    // What the run knows of each cell of the grid, in two arrays: the stamps, read for every
    // neighbour, and what they vouch for, read only where a stamp is this run's.
    struct CellStamps {
        std::uint16_t closedRun; // the cell was closed in the run
        std::uint16_t openRun;   // a node of the cell and openG is open in the run
    };
    struct CellState {
        float closedG; // the cost of the node the cell was closed with
        float openG;   // the cost of the node last opened on the cell
    };
    std::vector<CellStamps> m_Stamps;
    std::vector<CellState> m_Cells;
    std::uint16_t m_wRun = 1;
    Framework::Common::Vector<kMaxPath, Node*> m_Path;
    Node* m_pGoal = nullptr;
    Node* m_pStart = nullptr;
    State m_State = kIdle;
    std::uint32_t m_dwPathCount = 0;
};

} // namespace Framework::Navigator::PathFind
