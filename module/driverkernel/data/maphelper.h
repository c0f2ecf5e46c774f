#pragma once
// Helpers of the map data objects: a blank map of a given size, and the quarter turns of a world
// position, an orientation and a cell that turn a whole map with its side files.
//
// A turn is given by its kind, the number of quarter turns: 0, 1, 2 or 3. W and H are the width
// and height of the map being turned, before the turn; a W x H map becomes H x W for the kinds 1
// and 3. Any other kind is reported as invalid and changes nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/math3d.h"

namespace Framework::DriverKernel::Data {
class Map;
}

namespace Framework::DriverKernel::Data::Helper {

// A cell of a map grid: its column and its row.
struct MapCell {
    std::uint32_t col = 0;
    std::uint32_t row = 0;
    bool operator==(const MapCell&) const = default;
};

// The tile folder of blank maps.
inline constexpr const char* kDefaultTileFolder = "maptile\\meadow\\";

// A new W x H map owned by the caller: flat (height 0, colour 0xFFFFFFFF, layer 0, normal up) with
// a random pattern number 0 to 3 per cell drawn from the program's random generator, the two atlas
// names, the default tile folder, no water and no custom tiles. W and H must each be 16, 32, 64,
// 128, 256 or 512; otherwise "map size error" goes to the kernel's log and the result is null. The
// third value is not used.
std::unique_ptr<Map> CreateBlankMap(std::uint32_t width, std::uint32_t height, std::uint32_t unused = 0);

// The rectangle of a map copied into another by ImportArea: the source's first column and row,
// its width and height, and the destination column and row of its corner.
struct ImportRect {
    std::int32_t destCol = 0;
    std::int32_t destRow = 0;
    std::int32_t srcCol = 0;
    std::int32_t srcRow = 0;
    std::int32_t srcWidth = 0;
    std::int32_t srcHeight = 0;
};

// Copies the rectangle of the source map into the destination map (both must have grids of their
// size; otherwise nothing is copied and false is returned). Vertices: source columns srcCol to
// min(source W, srcCol + srcWidth) and rows likewise, both inclusive, land at (column - srcCol +
// destCol, row - srcRow + destRow) when that lies in the destination's vertex grid; height, colour,
// layer and normal are copied, and the cell's pattern number too when the source and destination
// cells both exist. Water cells and custom tiles of the rectangle (up to one less than the vertex
// bounds) join the destination's area or entry of the same name (made when absent; a new entry
// takes the source's property) when they land inside the destination; a custom tile whose square
// would stick out of the destination is left out. Source columns and rows below 0 are skipped;
// bounds are computed in 64 bits, so no rectangle reads outside the source.
bool ImportArea(Map& destination, const Map& source, const ImportRect& rect);

// Whether the kind turns anything: true for 1, 2 and 3, false for 0; any other kind is reported
// as "Invalid Rotation" and gives false.
bool TurnsMap(int kind);

// The position (x column, y row, in cell units) after the turn: kind 1 gives (H - y, x), 2 gives
// (W - x, H - y), 3 gives (y, W - x); 0 and, after the report, any other kind leave it.
Platform::Vector2 RotatePosition(int kind, std::uint32_t width, std::uint32_t height, const Platform::Vector2& position);

// The orientation followed by the turn about the axis (0, -1, 0) by kind quarter turns; 0 and,
// after the report, any other kind leave it.
Platform::Quaternion RotateOrientation(int kind, const Platform::Quaternion& orientation);

// The cell (col < W, row < H) after the turn: kind 1 gives (H - 1 - row, col), 2 gives
// (W - 1 - col, H - 1 - row), 3 gives (row, W - 1 - col); 0 and, after the report, any other kind
// leave it. A vertex grid turns as a cell grid of (W + 1) x (H + 1).
MapCell RotateCell(int kind, std::uint32_t width, std::uint32_t height, std::uint32_t col, std::uint32_t row);

// Moves every value of a row-major grid of cols x rows values (exactly that many) to its cell
// after a turn of kind 1, 2 or 3; the grid is then rows wide for the kinds 1 and 3.
template <typename T>
void RotateGrid(int kind, std::uint32_t cols, std::uint32_t rows, std::vector<T>& grid)
{
    const std::size_t newCols = kind == 2 ? cols : rows;
    std::vector<T> moved(grid.size());
    for (std::uint32_t row = 0; row < rows; ++row) {
        for (std::uint32_t col = 0; col < cols; ++col) {
            const MapCell to = RotateCell(kind, cols, rows, col, row);
            moved[to.row * newCols + to.col] = grid[std::size_t{row} * cols + col];
        }
    }
    grid.swap(moved);
}

} // namespace Framework::DriverKernel::Data::Helper
