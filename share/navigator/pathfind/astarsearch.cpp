#include "share/navigator/pathfind/astarsearch.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "share/navigator/map.h"

namespace Framework::Navigator::PathFind {

namespace {

constexpr std::uint32_t kGridCells = static_cast<std::uint32_t>(IMap::kMaxSide) * IMap::kMaxSide;

// The straight distance between two cells.
float CellDistance(const MapNode& a, const MapNode& b)
{
    const int dx = static_cast<int>(a.x) - static_cast<int>(b.x);
    const int dy = static_cast<int>(a.y) - static_cast<int>(b.y);
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

bool SameCell(const MapNode& a, const MapNode& b) { return a.x == b.x && a.y == b.y; }

// One step from a coordinate, kept on the 512-cell grid.
std::uint16_t StepDown(std::uint16_t v) { return v < 2 ? 0 : static_cast<std::uint16_t>(v - 1); }
std::uint16_t StepUp(std::uint16_t v) { return v >= IMap::kMaxSide - 2 ? IMap::kMaxSide - 1 : static_cast<std::uint16_t>(v + 1); }

// The cell as one number ordered as the cell (x, then y).
std::uint32_t CellKey(const MapNode& cell) { return static_cast<std::uint32_t>(cell.x) << 16 | cell.y; }

// The cell's place in the cell states; kGridCells, a spare place, for a cell outside the 512 x 512
// grid (only a start can lie there, and no neighbour ever meets it).
std::uint32_t GridIndex(const MapNode& cell)
{
    return cell.x < IMap::kMaxSide && cell.y < IMap::kMaxSide ? static_cast<std::uint32_t>(cell.y) * IMap::kMaxSide + cell.x
                                                              : kGridCells;
}

} // namespace

AStarSearch::AStarSearch() : m_Stamps(kGridCells + 1, CellStamps{}), m_Cells(kGridCells + 1, CellState{}) { Register(this); }

AStarSearch::~AStarSearch()
{
    Reset();
    Unregister();
}

AStarSearch::Node* AStarSearch::MakeNode(const MapNode& cell, Node* parent, float g)
{
    const std::uint32_t block = m_dwMade / kBlock;
    if (block == m_Blocks.size())
        m_Blocks.push_back(std::make_unique<Node[]>(kBlock));
    Node* node = NodeAt(m_dwMade++);
    *node = Node{};
    node->cell = cell;
    node->parent = parent;
    node->g = g;
    return node;
}

void AStarSearch::OpenLast()
{
    const std::uint32_t number = m_dwMade - 1;
    const Node* node = NodeAt(number);
    const std::uint64_t key = static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(node->f)) << 32 | CellKey(node->cell);
    OpenEntry entry{key, m_dwSerial++, number};
    const std::uint32_t index = GridIndex(node->cell);
    m_Stamps[index].openRun = m_wRun;
    m_Cells[index].openG = node->g;
    // The first open entry waits beside the heap, so the child that goes on at the same cost, the
    // usual next step, is taken again without a heap walk.
    if (!m_bFirstAside && (m_Open.empty() || Later{}(m_Open.front(), entry))) {
        m_FirstAside = entry;
        m_bFirstAside = true;
        return;
    }
    if (m_bFirstAside && Later{}(m_FirstAside, entry))
        std::swap(entry, m_FirstAside);
    // Up from the end to its place in the heap.
    std::size_t hole = m_Open.size();
    m_Open.push_back(entry);
    while (hole > 0) {
        const std::size_t parent = (hole - 1) / 2;
        if (!Later{}(m_Open[parent], entry))
            break;
        m_Open[hole] = m_Open[parent];
        hole = parent;
    }
    m_Open[hole] = entry;
}

AStarSearch::OpenEntry AStarSearch::PopHeap()
{
    const OpenEntry first = m_Open.front();
    const OpenEntry last = m_Open.back();
    m_Open.pop_back();
    const std::size_t count = m_Open.size();
    if (count == 0)
        return first;
    // The last entry sinks from the top, each time past the earlier of two children (chosen
    // without a branch, which no predictor could foresee).
    std::size_t hole = 0;
    for (;;) {
        std::size_t child = 2 * hole + 1;
        if (child >= count)
            break;
        child += static_cast<std::size_t>(static_cast<int>(child + 1 < count) & static_cast<int>(Later{}(m_Open[child], m_Open[child + 1])));
        if (!Later{}(last, m_Open[child]))
            break;
        m_Open[hole] = m_Open[child];
        hole = child;
    }
    m_Open[hole] = last;
    return first;
}

std::uint32_t AStarSearch::TakeOpen()
{
    OpenEntry first;
    if (m_bFirstAside) {
        first = m_FirstAside;
        m_bFirstAside = false;
    } else if (!m_Open.empty()) {
        first = PopHeap();
    } else {
        return kNoNode;
    }
    // Later nodes of the same key were never open: they leave with the first.
    while (!m_Open.empty() && m_Open.front().key == first.key)
        PopHeap();
    const Node* node = NodeAt(first.node);
    const std::uint32_t index = GridIndex(node->cell);
    if (m_Stamps[index].openRun == m_wRun && m_Cells[index].openG == node->g)
        m_Stamps[index].openRun = 0;
    return first.node;
}

void AStarSearch::Start(const MapNode& start, const MapNode& goal)
{
    Reset();
    m_pStart = MakeNode(start, nullptr, 0.0f);
    m_pStart->h = CellDistance(start, goal);
    m_pStart->f = m_pStart->h;
    m_pGoal = MakeNode(goal, nullptr, 0.0f);
    m_State = kSearching;
    Expand(m_pStart);
}

AStarSearch::State AStarSearch::Step()
{
    if (m_State == kFound || m_State == kFailed)
        return m_State;
    const std::uint32_t number = TakeOpen();
    if (number == kNoNode) {
        m_State = kFailed;
        return m_State;
    }
    if (SameCell(NodeAt(number)->cell, m_pGoal->cell))
        BuildPath(NodeAt(number));
    else
        Expand(NodeAt(number));
    return m_State;
}

void AStarSearch::Expand(Node* node)
{
    const IMap* map = IMap::ms_pInstance;
    if (map == nullptr)
        return;
    const IMap::Size size = map->GetSize();

    // The four neighbours by x, then y; at the grid's edge a step stays on the node's own cell,
    // which then takes its place in that order, once.
    const MapNode at = node->cell;
    MapNode around[4] = {{StepDown(at.x), at.y}, {at.x, StepDown(at.y)}, {at.x, StepUp(at.y)}, {StepUp(at.x), at.y}};
    int count = 4;
    if (at.x == 0 || at.y == 0 || at.x == IMap::kMaxSide - 1 || at.y == IMap::kMaxSide - 1) {
        std::sort(around, around + 4);
        count = static_cast<int>(std::unique(around, around + 4, SameCell) - around);
    }

    // Each one inside the grid and marked exactly movable, never the cell the node came from (for
    // the start, its own cell), is reached at one step more.
    const MapNode skipped = node->parent != nullptr ? node->parent->cell : at;
    const float g = node->g + 1.0f;
    for (int i = 0; i < count; ++i) {
        const MapNode& cell = around[i];
        if (SameCell(cell, skipped) || cell.x >= size.width || cell.y >= size.height || map->GetCell(cell).movable != 1)
            continue;
        const std::uint32_t index = GridIndex(cell);
        CellStamps& stamps = m_Stamps[index];
        if (stamps.closedRun == m_wRun) {
            if (g >= m_Cells[index].closedG)
                continue;
            stamps.closedRun = 0; // reopened at the lower cost
        }
        const float h = CellDistance(cell, m_pGoal->cell);
        const float f = g + h;
        // Too dear, or a node of the same key (cell and cost) is open already.
        if (f > kMaxCost || (stamps.openRun == m_wRun && m_Cells[index].openG == g))
            continue;
        Node* next = MakeNode(cell, node, g);
        next->h = h;
        next->f = f;
        OpenLast();
    }

    const std::uint32_t own = GridIndex(at);
    if (m_Stamps[own].closedRun != m_wRun) {
        m_Stamps[own].closedRun = m_wRun;
        m_Cells[own].closedG = node->g;
    }
}

void AStarSearch::BuildPath(Node* reached)
{
    m_pGoal->parent = reached->parent;
    for (Node* n = m_pGoal; n->parent != nullptr; n = n->parent)
        n->parent->successor = n;
    m_dwPathCount = 0;
    for (Node* n = m_pStart; n != nullptr; n = n->successor) {
        if (m_dwPathCount == kMaxPath) {
            m_dwPathCount = 0;
            m_State = kFailed;
            return;
        }
        m_Path[m_dwPathCount++] = n;
        if (n == m_pGoal)
            break;
    }
    m_Path.SetSize(m_dwPathCount);
    m_State = kFound;
}

void AStarSearch::Reset()
{
    m_Open.clear();
    m_bFirstAside = false;
    m_dwSerial = 0;
    m_dwMade = 0;
    // A new run stamp forgets every closed cell; at the wrap the stamps are cleared once.
    if (++m_wRun == 0) {
        std::fill(m_Stamps.begin(), m_Stamps.end(), CellStamps{});
        m_wRun = 1;
    }
    m_Path.SetSize(0);
    m_pGoal = nullptr;
    m_pStart = nullptr;
    m_State = kIdle;
    m_dwPathCount = 0;
}

} // namespace Framework::Navigator::PathFind
