#include "share/navigator/pathfind/map.h"

#include <algorithm>

namespace Framework::Navigator::PathFind {

Map::Map() : m_pCells(std::make_unique<Cells>()) { Register(this); }

Map::~Map() { Unregister(); }

void Map::Initialize(const Size& size)
{
    m_Size = {std::min(size.width, kMaxSide), std::min(size.height, kMaxSide)};
    for (std::uint16_t x = 0; x < m_Size.width; ++x) {
        for (std::uint16_t y = 0; y < m_Size.height; ++y)
            (*m_pCells)[IndexOf({x, y})].movable = 1;
    }
}

IMap::Size Map::GetSize() const { return m_Size; }

void Map::SetCell(const MapNode& node, const Cell& cell)
{
    if (Inside(node))
        (*m_pCells)[IndexOf(node)] = cell;
}

const IMap::Cell& Map::GetCell(const MapNode& node) const { return (*m_pCells)[Inside(node) ? IndexOf(node) : 0]; }

} // namespace Framework::Navigator::PathFind
