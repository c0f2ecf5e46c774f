#include "share/navigator/pathfind/astarsearch.h"

#include <cmath>

#include "share/navigator/map.h"

namespace Framework::Navigator::PathFind {

namespace {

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

// Whether the search may enter the cell: inside the grid and marked exactly movable.
bool Enterable(const IMap& map, const MapNode& cell)
{
    const IMap::Size size = map.GetSize();
    return cell.x < size.width && cell.y < size.height && map.GetCell(cell).movable == 1;
}

} // namespace

AStarSearch::AStarSearch() : m_Closed(&m_ClosedEntries) { Register(this); }

AStarSearch::~AStarSearch()
{
    Reset();
    Unregister();
}

AStarSearch::Node* AStarSearch::MakeNode(const MapNode& cell, Node* parent, float g)
{
    Node* node = m_Nodes.Create(1, nullptr);
    *node = Node{};
    node->cell = cell;
    node->parent = parent;
    node->g = g;
    m_Made.push_back(node);
    return node;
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
    auto* first = m_Open.First();
    if (first == nullptr) {
        m_State = kFailed;
        return m_State;
    }
    Node* node = first->m_pData;
    m_Open.Erase(first);
    if (SameCell(node->cell, m_pGoal->cell))
        BuildPath(node);
    else
        Expand(node);
    return m_State;
}

void AStarSearch::Expand(Node* node)
{
    const IMap* map = IMap::ms_pInstance;
    if (map == nullptr)
        return;

    // The four neighbours, never the cell the node came from (for the start, its own cell).
    const MapNode skipped = node->parent != nullptr ? node->parent->cell : node->cell;
    const MapNode around[4] = {{StepDown(node->cell.x), node->cell.y},
                               {StepUp(node->cell.x), node->cell.y},
                               {node->cell.x, StepDown(node->cell.y)},
                               {node->cell.x, StepUp(node->cell.y)}};
    Node candidates[4];
    int count = 0;
    for (const MapNode& cell : around) {
        if (SameCell(cell, skipped) || !Enterable(*map, cell))
            continue;
        candidates[count].cell = cell;
        if (m_Candidates.Insert(&candidates[count]) == nullptr)
            ++count;
    }

    for (auto* c = m_Candidates.First(); c != nullptr; c = m_Candidates.Next(c)) {
        const MapNode cell = c->m_pData->cell;
        const float g = node->g + 1.0f;
        ClosedTable::Pair probe;
        probe.m_Key = cell;
        if (auto* closed = m_Closed.Find(&probe)) {
            if (g >= closed->m_pData->m_Value->g)
                continue;
            m_Closed.EraseAndRelease(closed);
        }
        Node* next = MakeNode(cell, node, g);
        next->h = CellDistance(cell, m_pGoal->cell);
        next->f = g + next->h;
        if (next->f > kMaxCost)
            continue; // freed with the run
        m_Open.Insert(next); // an equal key already open stays
    }
    m_Candidates.Clear();

    ClosedTable::Pair probe;
    probe.m_Key = node->cell;
    if (m_Closed.Find(&probe) == nullptr) {
        ClosedTable::Pair* entry = m_ClosedEntries.Create(1, nullptr);
        entry->m_Key = node->cell;
        entry->m_Value = node;
        m_Closed.Insert(entry);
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
    m_Candidates.Clear();
    m_Open.Clear();
    m_Closed.ClearAndRelease();
    for (Node* node : m_Made)
        m_Nodes.Release(1, node);
    m_Made.clear();
    m_Path.SetSize(0);
    m_pGoal = nullptr;
    m_pStart = nullptr;
    m_State = kIdle;
    m_dwPathCount = 0;
}

} // namespace Framework::Navigator::PathFind
