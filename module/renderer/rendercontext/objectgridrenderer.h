#pragma once
// The object grid of the map editor: a fixed 16 x 16 line grid around the origin and a set of
// filled cells, drawn through "Geometry.fx" with the view-projection the terrain set.

#include <cstdint>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/renderer/rendercore/baserenderer.h"

class CObjectGridRenderer : public IBaseRenderer {
public:
    // A copy of the frame's object grid.
    virtual void Update(const SObjectGrid& grid) { m_Grid = grid; }
    // Draws the grid and the cells; nothing unless visible.
    void Pass1() override;
    // Clears the visible flag and the cells.
    void EndFrame() override { m_Grid = SObjectGrid{}; }

    const SObjectGrid& GetGrid() const { return m_Grid; }

private:
    SObjectGrid m_Grid;
    std::vector<std::uint8_t> m_vecVertices;  // scratch
};
