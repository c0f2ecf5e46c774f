/*
 * Keeps the cells in two parallel arrays allocated once at full size; the recorded size only
 * limits which entries can be reached.
 */
#include "share/navigator/pathfind/map.h"

#include <algorithm>

namespace Framework::Navigator::PathFind {

namespace {

constexpr std::size_t kCells = static_cast<std::size_t>(IMap::kMaxSide) * IMap::kMaxSide;

} // namespace

Map::Map() : m_Words(kCells, 0), m_Movable(kCells, 0) { Register(this); }

Map::~Map() { Unregister(); }

void Map::Initialize(const Size& size)
{
    // A width of 600 is stored as 512, so no index can pass the arrays' end.
    m_Size = {std::min(size.width, kMaxSide), std::min(size.height, kMaxSide)};
    // Words, and flags outside the new size, keep their old values.
    for (std::uint16_t x = 0; x < m_Size.width; ++x) {
        for (std::uint16_t y = 0; y < m_Size.height; ++y)
            m_Movable[IndexOf({x, y})] = 1;
    }
}

IMap::Size Map::GetSize() const { return m_Size; }

void Map::SetCell(const MapNode& node, const Cell& cell)
{
    if (!Inside(node))
        return;
    // Cell (3, 2) is entry 2 x 512 + 3 = 1027 in both arrays.
    m_Words[IndexOf(node)] = cell.word;
    m_Movable[IndexOf(node)] = cell.movable;
}

IMap::Cell Map::GetCell(const MapNode& node) const
{
    const std::uint32_t index = Inside(node) ? IndexOf(node) : 0;
    return {m_Words[index], m_Movable[index]};
}

} // namespace Framework::Navigator::PathFind
