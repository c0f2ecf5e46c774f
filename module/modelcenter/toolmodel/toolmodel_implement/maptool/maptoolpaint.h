#pragma once
// The map editor's painters of per-vertex and per-cell terrain properties: water areas, vertex
// colours (with the colour dialog) and tile layers with custom tiles. They write through the
// resource messenger's map access; the colour and tile painters record old values in the undo.

#include <cstdint>
#include <string>

#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolimplement.h"

// The water editor: the water description {kind word, folder, file}, brush size (0 to 10), water
// height (-100 to 100) and the cell under the cursor.
class CMaptoolEditWater final : public IMaptoolImplement {
public:
    // Adds (or, without add, removes) the square of the brush around the cell to the water area
    // "Effect\" + folder + "\" + file at the water height, clipped to the map; cells the undo holds
    // are skipped and nothing is recorded. Nothing while a text of the description is empty or the
    // folder or file is refused by the file-name check.
    void Paint(bool add);

    std::string m_strKind;
    std::string m_strFolder;
    std::string m_strFile;
    std::int32_t m_nBrushSize = 0;
    float m_fHeight = 0.0f;
    std::int32_t m_nCellX = 0;
    std::int32_t m_nCellY = 0;
};

// The vertex colour editor: brush size (0 to 10), the colour to paint, the blend percentage (0 to
// 100, starting at 100) and the vertex under the cursor.
class CMaptoolEditColor final : public IMaptoolImplement {
public:
    // Blends the colour into every vertex of the brush square around the centre that the undo does
    // not hold yet, recording the old colour first; so a vertex blends once per stroke.
    void Paint();
    // Runs the colour dialog from the program's one dialog colour and custom colours (the dialog
    // colour taken from this editor's colour at the program's first call, then kept for the whole
    // run, across editors); a confirmed colour becomes the dialog colour and the editor's. Returns
    // 0xFF000000 | r << 16 | g << 8 | b of the editor's colour, also when cancelled.
    std::uint32_t ChooseColor();
    // The blend of the colour into old: each channel (new x p + (100 - p) x old) / 100 with p the
    // blend percentage (at most 100), alpha 0xFF.
    std::uint32_t Blend(std::uint32_t old, std::uint32_t color) const;

    std::int32_t m_nBrushSize = 0;
    std::int32_t m_nRed = 255;
    std::int32_t m_nGreen = 255;
    std::int32_t m_nBlue = 255;
    std::int32_t m_nBlend = 100;
    std::int32_t m_nCenterX = 0;
    std::int32_t m_nCenterY = 0;
};

// The tile editor: the stored cell, brush size, tile index (0 to 3 layers, 4 the custom tile),
// custom tile attribute and name.
class CMaptoolEditTile final : public IMaptoolImplement {
public:
    // Below brush size 2 only stores the cell at the point (the cell for index 4 and above, the
    // rounded vertex for 0 to 3) and returns false. From 2 on paints, unrecorded, the cells of the
    // map within the brush size of the point and returns true (the stored cell is kept).
    bool SetCell(float x, float z);
    // Paints the stored cell: index 4 places the custom tile (unrecorded), 0 to 3 record the old
    // layer and set the index; nothing above 4, for 4 without a name, or when the undo holds it.
    void PaintCell();
    // Advances the rotation of the cell at the point and of the custom tile covering it.
    void Rotate(float x, float z);
    // Removes the custom tile covering the cell at the point.
    void RemoveCustomTile(float x, float z);

    std::int32_t m_nCellX = 0;
    std::int32_t m_nCellY = 0;
    std::int32_t m_nBrushSize = 1;
    std::int32_t m_nTileIndex = 0;
    std::int32_t m_nAttribute = 0;
    std::string m_strCustomTile;

private:
    // Paints one cell with the tile index, unrecorded.
    void PaintOne(std::int32_t col, std::int32_t row);
};
