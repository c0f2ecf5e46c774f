#include "share/navigator/pathfind/provider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "share/navigator/map.h"
#include "share/packet/truncate.h"

namespace Framework::Navigator::PathFind {

namespace {

// The cell coordinate of a position coordinate: truncated toward zero, taken as 16 bits.
std::uint16_t CellCoordinate(float v) { return static_cast<std::uint16_t>(Packet::TruncateToInt32(v)); }
std::uint16_t CellCoordinate(int v) { return static_cast<std::uint16_t>(v); }

MapNode CellOf(float x, float y) { return {CellCoordinate(x), CellCoordinate(y)}; }

// Any non-zero movable byte (cells outside the grid read as cell (0, 0)).
bool Open(const IMap& map, int x, int y) { return map.GetCell({CellCoordinate(x), CellCoordinate(y)}).movable != 0; }

// The cell of the position, or of the first of its eight neighbours 0.1 away that is movable when
// its own is not; its own (still blocked) when none is.
MapNode NudgedCell(const IMap& map, const PosFloat& p)
{
    const MapNode own = CellOf(p.x, p.y);
    if (map.GetCell(own).movable != 0)
        return own;
    static constexpr float kOffsets[8][2] = {{-0.1f, -0.1f}, {0.0f, -0.1f}, {0.1f, -0.1f}, {-0.1f, 0.0f},
                                             {0.1f, 0.0f},   {-0.1f, 0.1f}, {0.0f, 0.1f}, {0.1f, 0.1f}};
    for (const auto& offset : kOffsets) {
        const MapNode cell = CellOf(p.x + offset[0], p.y + offset[1]);
        if (map.GetCell(cell).movable != 0)
            return cell;
    }
    return own;
}

// Whether the straight line from a to b crosses only movable cells, a cell's width around it.
bool LineClear(const IMap& map, const PosFloat& a, const PosFloat& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    // Walk along the major axis u; v is the other one.
    const float au = alongX ? a.x : a.y, av = alongX ? a.y : a.x;
    const float bu = alongX ? b.x : b.y;
    const float du = alongX ? dx : dy, dv = alongX ? dy : dx;
    // Lines past the 16-bit cell range would only repeat cells; a far-off position must not make
    // the walk endless.
    const auto line = [](float u) { return std::clamp(Packet::TruncateToInt32(u), -1, 0x10000); };
    const int lo = line(du >= 0.0f ? au : bu);
    const int hi = line(du >= 0.0f ? bu : au);
    if (lo >= hi)
        return true;
    const float slope = dv / du;
    const auto open = [&](int u, int v) { return alongX ? Open(map, u, v) : Open(map, v, u); };
    // The cells of column u - 1 at the previous column's two rows were found open there.
    bool known = false;
    int known1 = 0, known2 = 0;
    const auto openBehind = [&](int u, int v) { return (known && (v == known1 || v == known2)) || open(u - 1, v); };
    for (int u = lo + 1; u <= hi; ++u) {
        const float v = av + (static_cast<float>(u) - au) * slope;
        const int v1 = Packet::TruncateToInt32(v - 0.5f), v2 = Packet::TruncateToInt32(v + 0.5f);
        if (!open(u, v1) || !open(u, v2) || !openBehind(u, v1) || !openBehind(u, v2))
            return false;
        known = true;
        known1 = v1;
        known2 = v2;
    }
    return true;
}

// The coordinates of a position along one axis and across it.
struct Axis {
    bool alongX;
    int Cell(const PosCell& p) const { return alongX ? p.cellX : p.cellY; }
    int CrossCell(const PosCell& p) const { return alongX ? p.cellY : p.cellX; }
    float Pos(const PosCell& p) const { return alongX ? p.x : p.y; }
    float Cross(const PosCell& p) const { return alongX ? p.y : p.x; }
    PosCell Make(int cell, int crossCell, float pos, float cross) const
    {
        return alongX ? PosCell{CellCoordinate(cell), CellCoordinate(crossCell), pos, cross}
                      : PosCell{CellCoordinate(crossCell), CellCoordinate(cell), cross, pos};
    }
    MapNode Node(int cell, int crossCell) const
    {
        return alongX ? MapNode{CellCoordinate(cell), CellCoordinate(crossCell)}
                      : MapNode{CellCoordinate(crossCell), CellCoordinate(cell)};
    }
};

int CellSteps(const PosCell& a, const PosCell& b)
{
    return std::abs(static_cast<int>(a.cellX) - b.cellX) + std::abs(static_cast<int>(a.cellY) - b.cellY);
}

float FloatSteps(const PosCell& a, const PosCell& b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); }

} // namespace

Provider::Provider() { Register(this); }

Provider::~Provider() { Unregister(); }

bool Provider::FindPath(const PosFloat& from, const PosFloat& to, Path& out)
{
    out.SetSize(0);
    const IMap* map = IMap::ms_pInstance;
    if (map == nullptr)
        return false;
    const MapNode start = NudgedCell(*map, from), goal = NudgedCell(*map, to);
    if (map->GetCell(start).movable == 0 || map->GetCell(goal).movable == 0)
        return false;
    if (LineClear(*map, from, to)) {
        out[0] = from;
        out[1] = to;
        out.SetSize(2);
        return true;
    }
    if (!Search(start, goal))
        return false;
    Prune();

    const auto count = static_cast<std::uint32_t>(m_WayPoints.size());
    for (std::uint32_t i = 0; i < count; ++i)
        out[i] = m_WayPoints[i];
    out[0] = from;
    out[count - 1] = to;
    out.SetSize(count);
    m_WayPoints.clear();
    return true;
}

bool Provider::Search(const MapNode& start, const MapNode& goal)
{
    m_Search.Start(start, goal);
    for (std::uint32_t steps = 1;; ++steps) {
        const AStarSearch::State state = m_Search.Step();
        if (steps > kStepLimit || state == AStarSearch::kFailed) {
            m_Search.Reset();
            return false;
        }
        if (state == AStarSearch::kFound)
            break;
    }
    m_WayPoints.clear();
    for (std::uint32_t i = 0; i < m_Search.GetPathCount(); ++i) {
        const MapNode& cell = m_Search.GetPathCell(i);
        m_WayPoints.push_back({static_cast<float>(cell.x), static_cast<float>(cell.y)});
    }
    m_Search.Reset();
    return true;
}

void Provider::Prune()
{
    if (m_WayPoints.size() < 2)
        return;
    const IMap& map = *IMap::ms_pInstance;

    // Every point moves to its cell's centre; from each kept point the way goes on to the farthest
    // one in sight, or to the next when none is. The kept points close up in path order.
    for (PosFloat& point : m_WayPoints) {
        point.x += 0.5f;
        point.y += 0.5f;
    }
    const std::size_t count = m_WayPoints.size();
    std::size_t kept = 0;
    for (std::size_t anchor = 0; anchor < count;) {
        const PosFloat point = m_WayPoints[anchor];
        std::size_t next = anchor + 1;
        for (std::size_t j = count - 1; j > anchor; --j) {
            if (LineClear(map, point, m_WayPoints[j])) {
                next = j;
                break;
            }
        }
        m_WayPoints[kept++] = point; // kept <= anchor: nothing still to be read is overwritten
        anchor = next;
    }
    m_WayPoints.resize(kept);
}

bool Provider::Passes(const MapNode& cell, bool anyMovable) const
{
    const auto same = [](const MapNode& a, const MapNode& b) { return a.x == b.x && a.y == b.y; };
    if (m_byMode == 1 && (same(cell, m_StartCell) || same(cell, m_EndCell)))
        return true;
    const IMap* map = IMap::ms_pInstance;
    if (map == nullptr)
        return false;
    const std::uint8_t movable = map->GetCell(cell).movable;
    return anyMovable ? movable != 0 : movable == 1;
}

// Crossings of the cell lines across one axis (columns for x, rows for y); true with the stop
// point in hit when one cannot be crossed.
bool Provider::Walk(bool alongX, const PosCell& from, const PosCell& to, PosCell& hit) const
{
    const Axis axis{alongX};
    const int fc = axis.Cell(from), tc = axis.Cell(to);
    if (fc == tc)
        return false;
    const float du = axis.Pos(to) - axis.Pos(from);
    if (std::fabs(du) < 0.001f) {
        if (Passes({to.cellX, to.cellY}, true))
            return false;
        hit = from;
        return true;
    }
    const float slope = (axis.Cross(to) - axis.Cross(from)) / du;
    const bool forward = fc < tc;
    const int step = forward ? 1 : -1;
    for (int u = forward ? fc + 1 : fc; forward ? u <= tc : u >= tc + 1; u += step) {
        const int entered = forward ? u : u - 1, left = forward ? u - 1 : u;
        const float v = axis.Cross(from) + (static_cast<float>(u) - axis.Pos(from)) * slope;
        const int v1 = Packet::TruncateToInt32(v - 0.001f), v2 = Packet::TruncateToInt32(v + 0.001f);
        const bool passes = v1 == v2 ? Passes(axis.Node(entered, v1)) : Passes(axis.Node(entered, v1)) && Passes(axis.Node(entered, v2));
        if (passes)
            continue;
        const int crossCell = v1 == v2 ? v1 : (axis.CrossCell(from) < axis.CrossCell(to) ? v1 : v2);
        hit = axis.Make(left, crossCell, static_cast<float>(u), v);
        return true;
    }
    return false;
}

bool Provider::MoveStep(const PosCell& from, const PosCell& to, PosCell& out, std::uint8_t mode)
{
    m_byMode = mode;
    m_StartCell = {from.cellX, from.cellY};
    m_EndCell = {to.cellX, to.cellY};
    const IMap* map = IMap::ms_pInstance;
    bool stopped = true;
    if (mode != 1 && (map == nullptr || map->GetCell(m_StartCell).movable == 0)) {
        out = from;
    } else {
        PosCell column, row;
        const bool columnHit = Walk(true, from, to, column);
        const bool rowHit = Walk(false, from, to, row);
        if (!columnHit && !rowHit) {
            out = to;
            stopped = false;
        } else if (columnHit != rowHit) {
            out = columnHit ? column : row;
        } else {
            const int columnSteps = CellSteps(column, from), rowSteps = CellSteps(row, from);
            if (columnSteps != rowSteps)
                out = columnSteps < rowSteps ? column : row;
            else
                out = FloatSteps(column, from) < FloatSteps(row, from) ? column : row;
        }
    }
    m_byMode = 0;
    return stopped;
}

} // namespace Framework::Navigator::PathFind
