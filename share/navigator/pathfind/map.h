#pragma once
// The path grid's cells: 512 x 512 of them, cell (x, y) at y x 512 + x, inside the size given to
// Initialize. The movable bytes lie in an array of their own, apart from the words, so the path
// finder's walks over them touch a quarter of a megabyte, not two.

#include <cstdint>
#include <vector>

#include "share/navigator/map.h"

namespace Framework::Navigator::PathFind {

class Map final : public IMap {
public:
    Map();
    ~Map() override;
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    void Initialize(const Size& size) override;
    Size GetSize() const override;
    void SetCell(const MapNode& node, const Cell& cell) override;
    Cell GetCell(const MapNode& node) const override;

private:
    bool Inside(const MapNode& node) const { return node.x < m_Size.width && node.y < m_Size.height; }
    static std::uint32_t IndexOf(const MapNode& node) { return static_cast<std::uint32_t>(node.y) * kMaxSide + node.x; }

    std::vector<std::uint32_t> m_Words;
    std::vector<std::uint8_t> m_Movable;
    Size m_Size;
};

} // namespace Framework::Navigator::PathFind
