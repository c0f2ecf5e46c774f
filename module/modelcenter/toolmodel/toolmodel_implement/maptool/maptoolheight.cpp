/*
 * Changes the map's vertex heights by brush, drag, noise, flattening and stamping, and keeps the
 * list of selected cells that several of these edits work on. Heights are read and written through
 * the tool's resource messenger, and Record notes the old height for the undo before a write;
 * Stamp leaves that to its callers. Drags turn mouse travel into a small delta, and vertex and
 * selection drags then let Smooth walk outward ring by ring, with Pull deciding for one vertex at
 * a time. The order of the selection list matters: its first and last cells span the rectangle for
 * selection drags, noise and flattening.
 */
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolheight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "module/dollstage/message/mapmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptool.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolresmessenger.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolundo.h"
#include "module/system/math/math_util.h"

namespace {

constexpr float kPixelHeight = 0.01f;
constexpr float kNoiseRange = 0.4f;
constexpr float kRandMax = 32767.0f;

} // namespace

void CMaptoolEditHeight::Init(CMaptool* maptool)
{
    IMaptoolImplement::Init(maptool);
    m_fSlopeLimit = 0.5f;
}

CMaptoolResMessenger* CMaptoolEditHeight::Map() const
{
    CMaptool* tool = Tool();
    return tool != nullptr ? &tool->GetResMessenger() : nullptr;
}

CMaptoolUndo* CMaptoolEditHeight::Undo() const
{
    CMaptool* tool = Tool();
    return tool != nullptr ? &tool->GetUndo() : nullptr;
}

// Goes up only when more than half remains above the whole part: with a whole part of 2, 2.6 gives
// 3 and 2.5 gives 2.
std::int32_t CMaptoolEditHeight::VertexOf(float position)
{
    const std::int32_t whole = MaptoolGrid::Whole(position);
    return position - static_cast<float>(whole) > 0.5f ? whole + 1 : whole;
}

// Only the first height noted for a vertex counts: later steps find it in the undo and leave it,
// so the oldest height is kept. A non-null undo means there is a tool, so Map() needs no check of
// its own.
void CMaptoolEditHeight::Record(std::int32_t col, std::int32_t row)
{
    CMaptoolUndo* undo = Undo();
    if (undo != nullptr && !undo->Contains(col, row))
        undo->RecordHeight(col, row, Map()->GetVertexHeight(col, row));
}

// The growth by one vertex matches what Stamp can touch: the four corners and neighbours from x0 -
// 1 to x1 + 1 and from y0 - 1 to y1 + 1.
void CMaptoolEditHeight::RecordAround(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    const CMaptoolResMessenger* map = Map();
    if (map == nullptr)
        return;
    for (std::int32_t row = y0 - 1; row <= y1 + 1; ++row) {
        for (std::int32_t col = x0 - 1; col <= x1 + 1; ++col) {
            if (map->InMap(col, row))
                Record(col, row);
        }
    }
}

// Each vertex gets a target from its distance to the centre: full strength up to the inner radius,
// then fading over the falloff to 0 at reach. The target is then added to the present height or
// compared with it.
void CMaptoolEditHeight::Brush(std::int32_t kind)
{
    CMaptoolResMessenger* map = Map();
    if (map == nullptr)
        return;
    // In 64 bits: the radii come from edit texts.
    const std::int64_t reach = std::int64_t{m_nInnerRadius} + m_nFalloff;
    const float strength = kind == kLower ? -m_fStrength : m_fStrength;
    // The box ends one short of reach, so a reach of 1 covers the centre alone and a reach of 0
    // leaves the loops empty.
    const auto left = static_cast<std::int32_t>(std::max<std::int64_t>(m_nCenterX - reach + 1, 0));
    const auto right = static_cast<std::int32_t>(std::min<std::int64_t>(m_nCenterX + reach - 1, map->GetWidth() - 1));
    const auto top = static_cast<std::int32_t>(std::max<std::int64_t>(m_nCenterY - reach + 1, 0));
    const auto bottom = static_cast<std::int32_t>(std::min<std::int64_t>(m_nCenterY + reach - 1, map->GetHeight() - 1));
    const float inner = static_cast<float>(m_nInnerRadius);
    for (std::int32_t y = top; y <= bottom; ++y) {
        for (std::int32_t x = left; x <= right; ++x) {
            const float current = map->GetVertexHeight(x, y);
            Record(x, y);
            const auto dx = static_cast<float>(std::int64_t{m_nCenterX} - x);
            const auto dy = static_cast<float>(std::int64_t{m_nCenterY} - y);
            const float dist = std::sqrt(dx * dx + dy * dy);
            if (dist > static_cast<float>(reach))
                continue;
            // The cast drops the fraction: at inner radius 2 a distance of 1.9 is inside and 2.0
            // is not, though 2.0 still gets full strength through the dist != inner test below.
            const bool inside = static_cast<std::int32_t>(dist) < m_nInnerRadius;
            float value = strength;
            // With inner radius 2, falloff 4 and distance 4 the angle is pi/4, so the cosine keeps
            // about 0.71 of the strength and kRaiseSine about 0.29. With falloff 0, reach equals
            // the inner radius and no vertex gets as far as the division.
            if (!inside && dist != inner) {
                const float angle = (dist - inner) * (std::numbers::pi_v<float> / 2.0f) / static_cast<float>(m_nFalloff);
                value = kind == kRaiseSine ? strength * (1.0f - std::sin(angle)) : strength * std::cos(angle);
            }
            // Without m_bAdditive the target is a bound and not a step: going over the same spot
            // again with the same settings does not build up height.
            if (m_bAdditive)
                value += current;
            else if (kind == kLower)
                value = std::min(value, current);
            else
                value = std::max(value, current);
            // The inner disc is set to the strength exactly, additive or not, and the rim may not
            // pass it: at strength 5 a rim vertex computed as 7 becomes 5.
            if (kind == kPlateau) {
                if (inside)
                    value = strength;
                else
                    value = strength >= 0.0f ? std::min(value, strength) : std::max(value, strength);
            }
            if (value > kHighest)
                value = kHighest;
            else if (value <= kLowest)
                value = kLowest;
            map->SetVertexHeight(x, y, value);
        }
    }
}

// Moves the outer vertex only when the slope is over the limit and delta goes towards the inner
// height. With limit 0.5, inner 1.0, outer 0.4 and delta 0.2, the difference of 0.6 is too steep
// and outer becomes 0.6; with delta -0.2 nothing moves.
bool CMaptoolEditHeight::Pull(std::int32_t innerCol, std::int32_t innerRow, std::int32_t outerCol,
                              std::int32_t outerRow, float delta)
{
    CMaptoolResMessenger* map = Map();
    if (map == nullptr)
        return false;
    // Vertices run up to width and height inclusive, one more per side than the cells, hence <=.
    const auto within = [map](std::int32_t col, std::int32_t row) {
        return col >= 0 && col <= map->GetWidth() && row >= 0 && row <= map->GetHeight();
    };
    if (!within(innerCol, innerRow) || !within(outerCol, outerRow))
        return false;
    const float inner = map->GetVertexHeight(innerCol, innerRow);
    const float outer = map->GetVertexHeight(outerCol, outerRow);
    if (std::fabs(inner - outer) <= m_fSlopeLimit)
        return false;
    if (!((delta >= 0.0f && inner > outer) || (delta < 0.0f && outer > inner)))
        return false;
    Record(outerCol, outerRow);
    map->SetVertexHeight(outerCol, outerRow, outer + delta);
    return true;
}

// Each round moves the active sides out by one vertex and pulls each new edge from the line just
// inside it. A stopped side keeps its place while the others go on. As an active side moves every
// round, the loop ends at the map's bounds at the latest.
void CMaptoolEditHeight::Smooth(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, float delta)
{
    const CMaptoolResMessenger* map = Map();
    if (map == nullptr)
        return;
    const std::int32_t width = map->GetWidth();
    const std::int32_t height = map->GetHeight();
    bool leftOn = true, topOn = true, rightOn = true, bottomOn = true;
    for (;;) {
        if (leftOn && --left < 0) {
            left = 0;
            leftOn = false;
        }
        if (topOn && --top < 0) {
            top = 0;
            topOn = false;
        }
        if (rightOn && ++right >= width) {
            right = width;
            rightOn = false;
        }
        if (bottomOn && ++bottom >= height) {
            bottom = height;
            bottomOn = false;
        }
        if (!leftOn && !topOn && !rightOn && !bottomOn)
            return;

        // A row side pulls its interior columns from the row inside it, and its corners
        // diagonally once something moved; a column side pulls its interior rows. A side where
        // nothing moved is done.
        const auto rowSide = [&](std::int32_t edge, std::int32_t inner) {
            bool changed = false;
            // Pull stands before "|| changed" so that it runs for every column; the other order
            // would skip the rest of the side after the first move.
            for (std::int32_t col = left + 1; col < right; ++col)
                changed = Pull(col, inner, col, edge, delta) || changed;
            if (changed) {
                Pull(left + 1, inner, left, edge, delta);
                Pull(right - 1, inner, right, edge, delta);
            }
            return changed;
        };
        // Leaves out the rows top and bottom, because the corners belong to the row sides.
        const auto columnSide = [&](std::int32_t edge, std::int32_t inner) {
            bool changed = false;
            for (std::int32_t row = top + 1; row < bottom; ++row)
                changed = Pull(inner, row, edge, row, delta) || changed;
            return changed;
        };
        // Row sides pull the columns strictly between left and right; with less than two between
        // the bounds there is no such column.
        if (right - left < 2) {
            topOn = false;
            bottomOn = false;
        }
        if (topOn)
            topOn = rowSide(top, top + 1);
        if (bottomOn)
            bottomOn = rowSide(bottom, bottom - 1);
        if (bottom - top < 2) {
            leftOn = false;
            rightOn = false;
        }
        if (leftOn)
            leftOn = columnSide(left, left + 1);
        if (rightOn)
            rightOn = columnSide(right, right - 1);
    }
}

// Takes the length from the whole travel, sideways included, and the sign from y alone: 30 pixels
// across and 40 towards smaller y make 50 pixels or 0.5, which a limit of 0.5 cuts to 0.49. Pull
// acts only on differences above the limit, so a delta below it cannot carry a vertex past its
// inner neighbour.
float CMaptoolEditHeight::DragDelta(std::int32_t lastX, std::int32_t lastY, std::int32_t x, std::int32_t y) const
{
    const auto dx = static_cast<float>(x - lastX);
    const auto dy = static_cast<float>(y - lastY);
    float delta = kPixelHeight * std::sqrt(dx * dx + dy * dy);
    if (delta >= m_fSlopeLimit)
        delta = m_fSlopeLimit - 0.01f;
    return y > lastY ? -delta : delta;
}

void CMaptoolEditHeight::VertexDrag(std::int32_t lastX, std::int32_t lastY, std::int32_t x, std::int32_t y,
                                    float worldX, float worldZ)
{
    CMaptoolResMessenger* map = Map();
    if (map == nullptr)
        return;
    // The anchor is taken only while m_bDragging is false, so the same vertex keeps moving even
    // when the pointer's world position slides over another one.
    if (!m_bDragging) {
        m_nAnchorX = VertexOf(worldX);
        m_nAnchorY = VertexOf(worldZ);
    }
    const float delta = DragDelta(lastX, lastY, x, y);
    Record(m_nAnchorX, m_nAnchorY);
    map->SetVertexHeight(m_nAnchorX, m_nAnchorY, map->GetVertexHeight(m_nAnchorX, m_nAnchorY) + delta);
    if (!m_bNoSmoothing)
        Smooth(m_nAnchorX, m_nAnchorY, m_nAnchorX, m_nAnchorY, delta);
    m_bDragging = true;
}

// Looks at the first and last entries only, whichever corner each is. At width 10, first 34 and
// last 12 give columns 2 to 4 and rows 1 to 3.
bool CMaptoolEditHeight::SelectionBounds(std::int32_t& left, std::int32_t& top, std::int32_t& right,
                                         std::int32_t& bottom) const
{
    CMaptool* tool = Tool();
    if (tool == nullptr)
        return false;
    const std::vector<std::int32_t>& cells = tool->GetHighlight().GetCells();
    const std::int32_t width = tool->GetResMessenger().GetWidth();
    if (cells.empty() || width <= 0)
        return false;
    const std::int32_t first = cells.front();
    const std::int32_t last = cells.back();
    left = std::min(first % width, last % width);
    right = std::max(first % width, last % width);
    top = std::min(first / width, last / width);
    bottom = std::max(first / width, last / width);
    return true;
}

// The + 1 on both loops adds the far corners: 3 by 2 cells have 4 by 3 vertices, so 12 visits.
// Map() can be dereferenced because the bounds are found only with a tool.
template <typename Visit>
bool CMaptoolEditHeight::ForEachSelectedVertex(Visit visit)
{
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (!SelectionBounds(left, top, right, bottom))
        return false;
    for (std::int32_t row = top; row <= bottom + 1; ++row) {
        for (std::int32_t col = left; col <= right + 1; ++col) {
            Record(col, row);
            visit(*Map(), col, row);
        }
    }
    return true;
}

// Moves the whole rectangle first and smooths once from its border; smoothing after each vertex
// could also pull selected vertices that are still to be moved.
void CMaptoolEditHeight::SelectionDrag(std::int32_t lastX, std::int32_t lastY, std::int32_t x, std::int32_t y)
{
    const float delta = DragDelta(lastX, lastY, x, y);
    const bool selected = ForEachSelectedVertex([delta](CMaptoolResMessenger& map, std::int32_t col, std::int32_t row) {
        map.SetVertexHeight(col, row, map.GetVertexHeight(col, row) + delta);
    });
    if (!selected)
        return;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    SelectionBounds(left, top, right, bottom);
    if (!m_bNoSmoothing)
        Smooth(left, top, right + 1, bottom + 1, delta);
    m_bDragging = true;
}

void CMaptoolEditHeight::Noise()
{
    // Smoothing runs inside the sweep, so a vertex may already have been pulled by an earlier
    // one's change when its own is added.
    ForEachSelectedVertex([this](CMaptoolResMessenger& map, std::int32_t col, std::int32_t row) {
        // The first draw sets the size, 32767 giving 0.4, and an odd second draw turns it
        // downward.
        float change = static_cast<float>(Math::Random()) * kNoiseRange / kRandMax;
        if (Math::Random() % 2 != 0)
            change = -change;
        map.SetVertexHeight(col, row, map.GetVertexHeight(col, row) + change);
        if (!m_bNoSmoothing)
            Smooth(col, row, col, row, change);
    });
}

// No smoothing follows, so the border to the ground around it may stay steeper than the slope
// limit.
void CMaptoolEditHeight::FlattenSelection()
{
    ForEachSelectedVertex(
        [](CMaptoolResMessenger& map, std::int32_t col, std::int32_t row) { map.SetVertexHeight(col, row, 0.0f); });
}

// Does not record anything: callers run RecordAround on the same rectangle first. After the
// corners are set, each diagonal neighbour that already has exactly this value counts as another
// stamped cell, and the two vertices between are filled to join them.
void CMaptoolEditHeight::Stamp(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, float value)
{
    CMaptoolResMessenger* map = Map();
    if (map == nullptr)
        return;
    const auto set = [map](std::int32_t col, std::int32_t row, float height) { map->SetVertexHeight(col, row, height); };
    const auto at = [map](std::int32_t col, std::int32_t row) { return map->GetVertexHeight(col, row); };
    // A neighbour takes the value only while it is flat.
    const auto fill = [&](std::int32_t col, std::int32_t row, float height) {
        if (at(col, row) == 0.0f)
            set(col, row, height);
    };
    set(x0, y0, value);
    set(x1, y0, value);
    set(x0, y1, value);
    set(x1, y1, value);
    // The joins at the top-left and bottom-right take part of the value: 1.0 fills 0.7, and -1.0
    // fills -0.3. The other two diagonals fill the full value, and only when it is not negative.
    const float blend = value >= 0.0f ? 0.7f : 0.3f;
    if (at(x0 - 1, y0 - 1) == value) {
        fill(x0 - 1, y0, value * blend);
        fill(x0, y0 - 1, value * blend);
    }
    if (value >= 0.0f && at(x1 + 1, y0 - 1) == value) {
        fill(x1, y0 - 1, value);
        fill(x1 + 1, y0, value);
    }
    if (at(x1 + 1, y1 + 1) == value) {
        fill(x1 + 1, y1, value * blend);
        fill(x1, y1 + 1, value * blend);
    }
    if (value >= 0.0f && at(x0 - 1, y1 + 1) == value) {
        fill(x0, y1 + 1, value);
        fill(x0 - 1, y1, value);
    }
}

void CMaptoolEditHeight::StampPackHeight(float worldX, float worldZ)
{
    CMaptool* tool = Tool();
    if (tool == nullptr)
        return;
    const std::int32_t width = tool->GetResMessenger().GetWidth();
    const std::int32_t height = tool->GetResMessenger().GetHeight();
    const std::vector<std::int32_t>& cells = tool->GetHighlight().GetCells();
    // With nothing selected, the cell under the point stands in for the selection.
    if (cells.empty() || width <= 0) {
        const std::int32_t col = MaptoolGrid::Whole(worldX);
        const std::int32_t row = MaptoolGrid::Whole(worldZ);
        RecordAround(col, row, col + 1, row + 1);
        Stamp(col, row, col + 1, row + 1, m_fStrength);
        return;
    }
    // Turns a cell index into its corner vertices: at width 10, cell 25 gives (5, 2) and (6, 3).
    const auto rect = [width, height](std::int32_t cell, std::int32_t (&r)[4]) {
        r[0] = cell % width;
        r[1] = cell / width;
        r[2] = std::min(r[0] + 1, width);
        r[3] = std::min(r[1] + 1, height);
    };
    std::int32_t r[4];
    for (const std::int32_t cell : cells) {
        rect(cell, r);
        RecordAround(r[0], r[1], r[2], r[3]);
    }
    for (const std::int32_t cell : cells) {
        rect(cell, r);
        Stamp(r[0], r[1], r[2], r[3], m_fStrength);
    }
}

void CMaptoolEditHeight::PackHeightDrag(std::int32_t lastX, std::int32_t lastY, std::int32_t x, std::int32_t y,
                                        float worldX, float worldZ)
{
    CMaptool* tool = Tool();
    if (tool == nullptr)
        return;
    const std::int32_t width = tool->GetResMessenger().GetWidth();
    const std::int32_t height = tool->GetResMessenger().GetHeight();
    const std::vector<std::int32_t>& cells = tool->GetHighlight().GetCells();
    if (cells.empty() || width <= 0)
        return;
    if (!m_bDragging) {
        m_nAnchorX = VertexOf(worldX);
        m_nAnchorY = VertexOf(worldZ);
    }
    // Read once before the stamping loop, so all cells get the same value even when the anchor is
    // a corner of one of them.
    const float value = tool->GetResMessenger().GetVertexHeight(m_nAnchorX, m_nAnchorY) + DragDelta(lastX, lastY, x, y);
    for (const std::int32_t cell : cells)
        RecordAround(cell % width, cell / width, std::min(cell % width + 1, width), std::min(cell / width + 1, height));
    for (const std::int32_t cell : cells)
        Stamp(cell % width, cell / width, std::min(cell % width + 1, width), std::min(cell / width + 1, height), value);
}

// ---- Highlight ----

std::int32_t CMaptoolHighlight::Width() const
{
    // The 0 without a tool leaves AddSquare's loops empty and makes an anchored RectSelect return
    // before it divides by the width.
    CMaptool* tool = Tool();
    return tool != nullptr ? tool->GetResMessenger().GetWidth() : 0;
}

std::int32_t CMaptoolHighlight::Height() const
{
    CMaptool* tool = Tool();
    return tool != nullptr ? tool->GetResMessenger().GetHeight() : 0;
}

// Keeps insertion order, which SelectionBounds relies on when it reads the first and last entries.
void CMaptoolHighlight::Append(std::int32_t cell)
{
    if (!Contains(cell))
        m_Cells.push_back(cell);
}

bool CMaptoolHighlight::Contains(std::int32_t cell) const
{
    return std::find(m_Cells.begin(), m_Cells.end(), cell) != m_Cells.end();
}

void CMaptoolHighlight::AddCell(float x, float z)
{
    Append(Tool() != nullptr ? Tool()->GetResMessenger().CellIndex(x, z) : 0);
}

// Changes the list only; Post shows it. At width 10, column 8 with size 3 selects columns 8 and 9,
// and a negative start is cut to 0. The sums are made in 64 bits so that a large size cannot
// overflow.
void CMaptoolHighlight::AddSquare(float x, float z, std::int32_t size)
{
    const std::int32_t width = Width();
    const std::int32_t col = MaptoolGrid::Whole(x);
    const std::int32_t row = MaptoolGrid::Whole(z);
    const auto lastCol = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{col} + size, width - 1));
    const auto lastRow = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{row} + size, Height() - 1));
    for (std::int32_t r = std::max(row, 0); r <= lastRow; ++r) {
        for (std::int32_t c = std::max(col, 0); c <= lastCol; ++c)
            Append(c + width * r);
    }
}

void CMaptoolHighlight::RemoveCell(float x, float z)
{
    const std::int32_t cell = Tool() != nullptr ? Tool()->GetResMessenger().CellIndex(x, z) : 0;
    // Erasing keeps the order of the rest, but losing the first or last entry changes the
    // rectangle SelectionBounds finds.
    const auto found = std::find(m_Cells.begin(), m_Cells.end(), cell);
    if (found != m_Cells.end())
        m_Cells.erase(found);
}

// Rebuilds the list with the anchor first and the given cell last, so that SelectionBounds gets
// back the same rectangle. At width 10, anchor 12 and cell 33 give 12, 13, 22, 23, 32, 33.
void CMaptoolHighlight::RectSelect(std::int32_t cell)
{
    if (!m_bAnchored) {
        m_Cells.assign(1, cell);
        PostMessageToKernel(new CMapHighlightNodeMsg({static_cast<std::uint32_t>(cell)}));
        m_bAnchored = true;
        return;
    }
    const std::int32_t width = Width();
    // The last entry is the previous target, so a pointer resting on one cell sends no further
    // messages. An empty list, as Clear leaves it, also ends here while m_bAnchored is set.
    if (m_Cells.empty() || m_Cells.back() == cell || width <= 0)
        return;
    const std::int32_t first = m_Cells.front();
    std::vector<std::int32_t> cells{first};
    const std::int32_t left = std::min(first % width, cell % width);
    const std::int32_t right = std::max(first % width, cell % width);
    const std::int32_t top = std::min(first / width, cell / width);
    const std::int32_t bottom = std::max(first / width, cell / width);
    for (std::int32_t row = top; row <= bottom; ++row) {
        for (std::int32_t col = left; col <= right; ++col) {
            const std::int32_t index = col + row * width;
            if (index != first && index != cell)
                cells.push_back(index);
        }
    }
    cells.push_back(cell);
    m_Cells = std::move(cells);
    Post();
}

// An empty list sends nothing, so taking the highlight off the stage goes through Clear.
void CMaptoolHighlight::Post() const
{
    if (m_Cells.empty())
        return;
    PostMessageToKernel(new CMapHighlightNodeMsg(std::vector<std::uint32_t>(m_Cells.begin(), m_Cells.end())));
}

void CMaptoolHighlight::Clear()
{
    PostMessageToKernel(new CMapHighlightNodeMsg({}));
    m_Cells.clear();
}
