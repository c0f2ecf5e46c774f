/*
 * Applies the strokes of the water, colour and tile brushes to the held map. Painting fetches the
 * tool, takes the map access and the undo from it and then visits cells: water and colour through
 * one shared clipped square, larger tile brushes through a round area of their own. The undo
 * doubles as the memory of what was painted: entries it holds are skipped, and colour and
 * single-cell layer painting store the old value there before writing. Tile painting has two
 * steps: SetCell either stores a cell for a later PaintCell or, with a larger brush, paints at
 * once without consulting the undo.
 */
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolpaint.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptool.h"
#include "platform/dialog.h"

namespace {

// The square of half-side max(brush - 1, 0) around (col, row), clipped to columns 0 to lastCol
// and rows 0 to lastRow; visit (col, row) row by row.
template <typename Visit>
void ForBrushSquare(std::int32_t col, std::int32_t row, std::int32_t brush, std::int32_t lastCol,
                    std::int32_t lastRow, Visit visit)
{
    // Brush 0 and 1 both give r = 0, a single cell; brush 3 at column 5 covers columns 3 to 7. The
    // sums are 64-bit so that a centre near the 32-bit limits cannot overflow.
    const std::int64_t r = std::max(brush - 1, 0);
    const std::int64_t top = std::max<std::int64_t>(row - r, 0);
    const std::int64_t bottom = std::min<std::int64_t>(row + r, lastRow);
    const std::int64_t left = std::max<std::int64_t>(col - r, 0);
    const std::int64_t right = std::min<std::int64_t>(col + r, lastCol);
    // With an empty map lastCol is -1 while left is at least 0, so nothing is visited; the same
    // goes for a square wholly off the map.
    for (std::int64_t y = top; y <= bottom; ++y) {
        for (std::int64_t x = left; x <= right; ++x)
            visit(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
    }
}

std::uint32_t PackArgb(std::int32_t red, std::int32_t green, std::int32_t blue)
{
    // Each channel keeps its low 8 bits rather than being clamped: 256 becomes 0, not 255.
    return 0xFF000000u | (static_cast<std::uint32_t>(red & 0xFF) << 16) |
           (static_cast<std::uint32_t>(green & 0xFF) << 8) | static_cast<std::uint32_t>(blue & 0xFF);
}

// The colour dialog's current colour (0x00BBGGRR) and custom colours: one set for the program's
// whole run, so that a map editor opened again starts the dialog where the last one left it.
struct ColorDialogState {
    bool set = false;
    std::uint32_t color = 0;
    std::array<std::uint32_t, 16> custom{};
};

ColorDialogState& DialogState()
{
    // Created at the first call and handed out by reference, so what ChooseColor stores here is
    // seen by every later call.
    static ColorDialogState state;
    return state;
}

} // namespace

void CMaptoolEditWater::Paint(bool add)
{
    CMaptool* tool = Tool();
    // The kind word only has to be present; it does not enter the name built below.
    if (tool == nullptr || m_strKind.empty() || m_strFolder.empty() || m_strFile.empty())
        return;
    // The folder and file are checked as one joined name, before any cell is touched.
    const std::string name = "Effect\\" + m_strFolder + "\\" + m_strFile;
    if (!MaptoolFile::IsAccepted(name))
        return;
    CMaptoolResMessenger& map = tool->GetResMessenger();
    const CMaptoolUndo& undo = tool->GetUndo();
    // Water belongs to cells, so the square ends at column W - 1 and row H - 1, unlike the vertex
    // range of the colour brush.
    ForBrushSquare(m_nCellX, m_nCellY, m_nBrushSize, map.GetWidth() - 1, map.GetHeight() - 1,
                   [&](std::int32_t col, std::int32_t row) {
                       if (undo.Contains(col, row))
                           return;
                       if (add)
                           map.SetWaterCell(col, row, m_fHeight, name);
                       else
                           map.RemoveWaterCell(col, row);
                   });
}

std::uint32_t CMaptoolEditColor::Blend(std::uint32_t old, std::uint32_t color) const
{
    // The arithmetic below is unsigned: without the upper clamp 100 - p would wrap to a huge
    // number.
    const std::uint32_t p = static_cast<std::uint32_t>(std::clamp(m_nBlend, 0, 100));
    std::uint32_t blended = 0xFF000000u;
    for (const std::uint32_t shift : {16u, 8u, 0u}) {
        const std::uint32_t next = (color >> shift) & 0xFF;
        const std::uint32_t before = (old >> shift) & 0xFF;
        // The division drops the fraction: p = 30, new 200 and old 100 give (6000 + 7000) / 100 =
        // 130. The sum is at most 25500, so a channel never exceeds 255 and cannot spill into its
        // neighbour.
        blended |= ((next * p + (100 - p) * before) / 100) << shift;
    }
    return blended;
}

void CMaptoolEditColor::Paint()
{
    CMaptool* tool = Tool();
    if (tool == nullptr)
        return;
    CMaptoolResMessenger& map = tool->GetResMessenger();
    CMaptoolUndo& undo = tool->GetUndo();
    const std::uint32_t color = PackArgb(m_nRed, m_nGreen, m_nBlue);
    // The vertex range reaches column W and row H; the map access refuses what it does not hold.
    ForBrushSquare(m_nCenterX, m_nCenterY, m_nBrushSize, map.GetWidth(), map.GetHeight(),
                   [&](std::int32_t col, std::int32_t row) {
                       // Without this skip a vertex under a slowly moving brush would drift
                       // towards the colour: at 50 percent a channel going from 0 to 200 would be
                       // 100 after one pass and 150 after two.
                       if (undo.Contains(col, row))
                           return;
                       // Read and recorded before the write, since the old value is gone
                       // afterwards. The cast only carries the 32 bits through the signed undo
                       // value.
                       const std::uint32_t old = map.GetVertexColor(col, row);
                       undo.RecordValue(col, row, static_cast<std::int32_t>(old));
                       map.SetVertexColor(col, row, Blend(old, color));
                   });
}

std::uint32_t CMaptoolEditColor::ChooseColor()
{
    ColorDialogState& dialog = DialogState();
    if (!dialog.set) {
        // The dialog order has red in the lowest byte, the reverse of PackArgb: red 255, green
        // 128, blue 0 is 0x000080FF here and 0xFFFF8000 there.
        dialog.color = static_cast<std::uint32_t>(m_nRed & 0xFF) | (static_cast<std::uint32_t>(m_nGreen & 0xFF) << 8) |
                       (static_cast<std::uint32_t>(m_nBlue & 0xFF) << 16);
        dialog.set = true;
    }
    Platform::ColorRequest request;
    request.color = dialog.color;
    request.custom = dialog.custom;
    std::uint32_t chosen = 0;
    // A cancelled dialog leaves both the dialog colour and the editor's colour as they were.
    if (Platform::ChooseColor(request, chosen)) {
        dialog.color = chosen;
        m_nRed = static_cast<std::int32_t>(chosen & 0xFF);
        m_nGreen = static_cast<std::int32_t>((chosen >> 8) & 0xFF);
        m_nBlue = static_cast<std::int32_t>((chosen >> 16) & 0xFF);
    }
    return PackArgb(m_nRed, m_nGreen, m_nBlue);
}

bool CMaptoolEditTile::SetCell(float x, float z)
{
    if (m_nBrushSize < 2) {
        // A custom tile sits on a cell, so the cell containing the point is meant; a layer belongs
        // to a vertex, so the nearest one is taken.
        if (m_nTileIndex >= 4) {
            m_nCellX = MaptoolGrid::Whole(x);
            m_nCellY = MaptoolGrid::Whole(z);
        } else {
            m_nCellX = CMaptoolEditHeight::VertexOf(x);
            m_nCellY = CMaptoolEditHeight::VertexOf(z);
        }
        // False tells the caller that nothing was painted yet: PaintCell does that from the stored
        // cell.
        return false;
    }
    CMaptool* tool = Tool();
    if (tool == nullptr)
        return true;
    const CMaptoolResMessenger& map = tool->GetResMessenger();
    const std::int64_t s = m_nBrushSize;
    // The corner of a box of 2s - 1 cells a side, clipped to the map afterwards. With s = 3 and x
    // = 10.4 it starts at column 8 and ends at 8 + 4 = 12.
    const std::int64_t cornerX = MaptoolGrid::Whole(x - static_cast<float>(s - 1));
    const std::int64_t cornerZ = MaptoolGrid::Whole(z - static_cast<float>(s - 1));
    const std::int64_t left = std::max<std::int64_t>(cornerX, 0);
    const std::int64_t top = std::max<std::int64_t>(cornerZ, 0);
    const std::int64_t right = std::min<std::int64_t>(cornerX + 2 * s - 2, map.GetWidth() - 1);
    const std::int64_t bottom = std::min<std::int64_t>(cornerZ + 2 * s - 2, map.GetHeight() - 1);
    for (std::int64_t row = top; row <= bottom; ++row) {
        for (std::int64_t col = left; col <= right; ++col) {
            const double dx = static_cast<double>(x) - static_cast<double>(col);
            const double dz = static_cast<double>(z) - static_cast<double>(row);
            // Rounds the box off. With s = 3 and the point (10.4, 10.4), cell (8, 8) is about 3.39
            // away and is left out, while (8, 10) at about 2.43 is painted.
            if (std::sqrt(dx * dx + dz * dz) <= static_cast<double>(s))
                PaintOne(static_cast<std::int32_t>(col), static_cast<std::int32_t>(row));
        }
    }
    return true;
}

void CMaptoolEditTile::PaintOne(std::int32_t col, std::int32_t row)
{
    // Tool() is used unchecked: both callers, SetCell and PaintCell, return early when it is null.
    CMaptoolResMessenger& map = Tool()->GetResMessenger();
    if (m_nTileIndex == 4)
        map.PlaceCustomTile(col, row, m_nAttribute, m_strCustomTile);
    else
        map.SetVertexLayer(col, row, static_cast<std::uint32_t>(m_nTileIndex));
}

void CMaptoolEditTile::PaintCell()
{
    CMaptool* tool = Tool();
    if (tool == nullptr || m_nTileIndex < 0 || m_nTileIndex > 4 || (m_nTileIndex == 4 && m_strCustomTile.empty()))
        return;
    CMaptoolUndo& undo = tool->GetUndo();
    // A cell whose layer was recorded is not painted again while the undo holds it, so the first
    // old layer is the one kept.
    if (undo.Contains(m_nCellX, m_nCellY))
        return;
    // Must come before PaintOne, which overwrites the layer read here.
    if (m_nTileIndex != 4)
        undo.RecordValue(m_nCellX, m_nCellY,
                         static_cast<std::int32_t>(tool->GetResMessenger().GetVertexLayer(m_nCellX, m_nCellY)));
    PaintOne(m_nCellX, m_nCellY);
}

void CMaptoolEditTile::Rotate(float x, float z)
{
    if (CMaptool* tool = Tool()) {
        const std::int32_t col = MaptoolGrid::Whole(x);
        const std::int32_t row = MaptoolGrid::Whole(z);
        // The cell's own pattern and the custom tile over it are turned by separate calls, so one
        // click can advance both.
        tool->GetResMessenger().RotateCell(col, row);
        tool->GetResMessenger().RotateCustomTile(col, row);
    }
}

void CMaptoolEditTile::RemoveCustomTile(float x, float z)
{
    if (CMaptool* tool = Tool())
        tool->GetResMessenger().RemoveCustomTile(MaptoolGrid::Whole(x), MaptoolGrid::Whole(z));
}
