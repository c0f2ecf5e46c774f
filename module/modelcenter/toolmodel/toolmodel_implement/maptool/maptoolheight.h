#pragma once
// Height editing and the selection highlight of the map editor.
//
// The height editor changes vertex heights with round brushes (raise, lower, plateau), by dragging
// one vertex or the selected rectangle up and down, by noise, flattening and stamping; changes that
// leave a slope steeper than its limit spread outward. Every vertex is recorded in the undo before
// it changes, and written through the resource messenger. The highlight keeps the selected cells
// (index column + row x W, in insertion order, each once) and shows them in the stage.

#include <cstdint>
#include <vector>

#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolimplement.h"

class CMaptoolResMessenger;
class CMaptoolUndo;

class CMaptoolEditHeight final : public IMaptoolImplement {
public:
    // Brush kinds.
    static constexpr std::int32_t kRaiseCosine = 0;
    static constexpr std::int32_t kRaiseSine = 1;
    static constexpr std::int32_t kLower = 2;
    static constexpr std::int32_t kPlateau = 3;
    static constexpr float kHighest = 100.0f;
    static constexpr float kLowest = -40.0f;

    // Sets the slope limit to 0.5.
    void Init(CMaptool* maptool) override;

    // The brush of the kind around the brush centre.
    void Brush(std::int32_t kind);
    // Mode 9: the anchor vertex (taken at the first step) moves by the mouse's vertical travel.
    void VertexDrag(std::int32_t lastX, std::int32_t lastY, std::int32_t x, std::int32_t y, float worldX, float worldZ);
    // Mode 15: the selected rectangle moves by the mouse's vertical travel.
    void SelectionDrag(std::int32_t lastX, std::int32_t lastY, std::int32_t x, std::int32_t y);
    // Random height noise on the selected rectangle's vertices.
    void Noise();
    // The selected rectangle's vertices set to 0.
    void FlattenSelection();
    // The four corners of the cell rectangle set to the value, with the neighbours it reaches.
    void Stamp(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, float value);
    // Mode 16: every selected cell, or the cell at the point, stamped with the strength.
    void StampPackHeight(float worldX, float worldZ);
    // Mode 31 with Ctrl: every selected cell stamped with the anchor's height moved by the drag.
    void PackHeightDrag(std::int32_t lastX, std::int32_t lastY, std::int32_t x, std::int32_t y, float worldX,
                        float worldZ);
    // One slope step from the inner to the outer vertex; true when the outer vertex moved.
    bool Pull(std::int32_t innerCol, std::int32_t innerRow, std::int32_t outerCol, std::int32_t outerRow, float delta);
    // Spreads a change of delta outward from the vertex rectangle until no side changes.
    void Smooth(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, float delta);

    // The vertex of a world position: x and z rounded to the nearest integers.
    static std::int32_t VertexOf(float position);

    std::int32_t m_nAnchorX = 0;
    std::int32_t m_nAnchorY = 0;
    float m_fSlopeLimit = 0.5f;
    float m_fStrength = 0.1f;
    std::int32_t m_nCenterX = 0;
    std::int32_t m_nCenterY = 0;
    bool m_bDragging = false;
    bool m_bNoSmoothing = false;
    std::int32_t m_nFalloff = 0;
    std::int32_t m_nInnerRadius = 0;
    bool m_bAdditive = false;

private:
    // Records the vertex's height in the undo unless it is recorded.
    void Record(std::int32_t col, std::int32_t row);
    // Records the cell rectangle grown by one vertex on every side (vertices inside the cells'
    // columns and rows only).
    void RecordAround(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
    // The mouse's travel as a height change: 0.01 a pixel, below the slope limit, negative downward.
    float DragDelta(std::int32_t lastX, std::int32_t lastY, std::int32_t x, std::int32_t y) const;
    // The rectangle spanned by the first and last selected cells; false without a selection.
    bool SelectionBounds(std::int32_t& left, std::int32_t& top, std::int32_t& right, std::int32_t& bottom) const;
    // Records each vertex of that rectangle (its cells' corners included) and hands it to visit
    // (map, column, row), row by row; false without a selection.
    template <typename Visit>
    bool ForEachSelectedVertex(Visit visit);
    CMaptoolResMessenger* Map() const;
    CMaptoolUndo* Undo() const;
};

class CMaptoolHighlight final : public IMaptoolImplement {
public:
    // Clears the highlight.
    void Release() override { Clear(); }

    void AddCell(float x, float z);
    // The square of size + 1 cells per side with the cell at (x, z) at its top-left corner, cut at
    // the map's edge.
    void AddSquare(float x, float z, std::int32_t size);
    void RemoveCell(float x, float z);
    // The rectangle from the first selected cell to the cell (the first call anchors it).
    void RectSelect(std::int32_t cell);
    // Shows the list when it has cells.
    void Post() const;
    // Shows nothing and empties the list; the anchor stays.
    void Clear();
    bool Contains(std::int32_t cell) const;

    const std::vector<std::int32_t>& GetCells() const { return m_Cells; }
    bool m_bAnchored = false;

private:
    void Append(std::int32_t cell);
    std::int32_t Width() const;
    std::int32_t Height() const;

    std::vector<std::int32_t> m_Cells;
};
