/*
 * Builds blank maps, turns positions, orientations and cells by quarter turns, and copies a
 * rectangle of one map into another. The turn functions hold no state; positions and cells agree
 * as long as both are given the same kind and the sizes from before the turn. An import enters
 * through ImportArea, which settles the case of a map copied into itself, and goes on to
 * ImportStock, which copies vertices and patterns first, then water and custom tiles.
 */
#include "module/driverkernel/data/maphelper.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "module/driverkernel/data/map.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/logmanager.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"

namespace Framework::DriverKernel::Data::Helper {

namespace {

constexpr std::array<std::uint32_t, 6> kBlankMapSizes = {16, 32, 64, 128, 256, 512};

bool IsBlankMapSize(std::uint32_t size)
{
    return std::find(kBlankMapSizes.begin(), kBlankMapSizes.end(), size) != kBlankMapSizes.end();
}

// Falls back to NullLog when there is no kernel or no log manager, so the helpers can also run
// without them.
void LogToKernel(int level, const std::string& text)
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    if (kernel != nullptr && kernel->GetLogManager() != nullptr)
        kernel->GetLogManager()->Log(level, text);
    else
        Util::NullLog(text);
}

} // namespace

std::unique_ptr<Map> CreateBlankMap(std::uint32_t width, std::uint32_t height, std::uint32_t)
{
    if (!IsBlankMapSize(width) || !IsBlankMapSize(height)) {
        LogToKernel(1, "map size error");
        return nullptr;
    }
    auto map = std::make_unique<Map>();
    MAPDATA& stock = map->GetStock();
    stock.dwWidth = width;
    stock.dwHeight = height;
    map->SetAtlasNames();
    stock.strTileFolder = kDefaultTileFolder;
    // The size must be set by now, because the counts depend on it: 16 x 16 cells have 17 x 17 =
    // 289 corner vertices.
    const std::size_t vertices = stock.VertexCount();
    stock.vecHeight.assign(vertices, 0.0f);
    stock.vecColor.assign(vertices, 0xFFFFFFFFu);
    stock.vecLayer.assign(vertices, 0u);
    stock.vecNormal.assign(vertices, Platform::Vector3{0.0f, 1.0f, 0.0f});
    stock.vecTexPattern.resize(stock.CellCount());
    for (std::uint16_t& pattern : stock.vecTexPattern)
        pattern = static_cast<std::uint16_t>(Math::Random() & 3);
    return map;
}

bool TurnsMap(int kind)
{
    // Callers ask this before they loop, so an invalid kind is reported once and not again for
    // each cell or record.
    if (kind >= 1 && kind <= 3)
        return true;
    if (kind != 0)
        Util::FormatDebug("File: %s, Line: %d : Invalid Rotation\n", __FILE__, __LINE__);
    return false;
}

// On a 16 x 32 map, kind 1 takes (3, 5) to (32 - 5, 3) = (27, 3). Kind 3 on the resulting 32 x 16
// map takes it back: (3, 32 - 27) = (3, 5).
Platform::Vector2 RotatePosition(int kind, std::uint32_t width, std::uint32_t height, const Platform::Vector2& position)
{
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    switch (kind) {
    case 0: return position;
    case 1: return {h - position.y, position.x};
    case 2: return {w - position.x, h - position.y};
    case 3: return {position.y, w - position.x};
    default:
        Util::FormatDebug("File: %s, Line: %d : Invalid Rotation\n", __FILE__, __LINE__);
        return position;
    }
}

Platform::Quaternion RotateOrientation(int kind, const Platform::Quaternion& orientation)
{
    float angle = 0.0f;
    switch (kind) {
    case 0: break;
    case 1: angle = Math::kHalfPi; break;
    case 2: angle = Math::kPi; break;
    case 3: angle = Math::kHalfPi + Math::kPi; break;
    default: Util::FormatDebug("File: %s, Line: %d : Invalid Rotation!!\n", __FILE__, __LINE__); break;
    }
    // Kind 0 and invalid kinds arrive with angle 0, which makes the turn an identity and leaves
    // the orientation as it was.
    const Platform::Quaternion turn = Platform::QuaternionRotationAxis({0.0f, -1.0f, 0.0f}, angle);
    return Platform::QuaternionMultiply(orientation, turn);
}

// Cells are indices, not points, hence the extra - 1: on a 4 x 3 map, kind 1 takes cell (1, 0) to
// (3 - 1 - 0, 1) = (2, 1), just as RotatePosition takes its centre (1.5, 0.5) to (2.5, 1.5). A
// column or row outside the map would wrap around in the unsigned subtraction.
MapCell RotateCell(int kind, std::uint32_t width, std::uint32_t height, std::uint32_t col, std::uint32_t row)
{
    switch (kind) {
    case 0: return {col, row};
    case 1: return {height - 1 - row, col};
    case 2: return {width - 1 - col, height - 1 - row};
    case 3: return {row, width - 1 - col};
    default:
        Util::FormatDebug("File: %s, Line: %d : Invalid Rotation\n", __FILE__, __LINE__);
        return {col, row};
    }
}

namespace {

// The source columns (or rows) an import reads: from max(first, 0) to min(size, first + span),
// both inclusive, in 64 bits; empty when the span is negative.
struct ImportSpan {
    std::int64_t first = 0;
    std::int64_t last = -1;
};

ImportSpan SpanOf(std::int32_t first, std::int32_t span, std::uint32_t size)
{
    // With size 16, first 10 and span 10 give 10 to 16, and 16 is a valid vertex though the last
    // cell is 15. Both operands are widened before the addition, so it cannot overflow.
    return ImportSpan{std::max<std::int64_t>(first, 0),
                      std::min<std::int64_t>(size, std::int64_t{first} + std::int64_t{span})};
}

bool InSpan(std::int64_t value, std::int64_t first, std::int64_t last) { return value >= first && value <= last; }

bool ImportStock(MAPDATA& dest, const MAPDATA& src, const ImportRect& rect)
{
    // The grid check is what makes the unchecked indexing below valid, and a source width of 0
    // would divide by zero in moved.
    if (!dest.HasGridsOfItsSize() || !src.HasGridsOfItsSize() || src.dwWidth == 0 || dest.dwWidth == 0)
        return false;
    const std::int64_t destW = dest.dwWidth;
    const std::int64_t destH = dest.dwHeight;
    const std::int64_t srcW = src.dwWidth;
    const std::int64_t srcH = src.dwHeight;
    const ImportSpan cols = SpanOf(rect.srcCol, rect.srcWidth, src.dwWidth);
    const ImportSpan rows = SpanOf(rect.srcRow, rect.srcHeight, src.dwHeight);
    // Taken from the unclipped corner, so clipping does not slide the copy: with srcCol -2 and
    // destCol 4, source column 0 lands in column 6.
    const std::int64_t shiftCol = std::int64_t{rect.destCol} - rect.srcCol;
    const std::int64_t shiftRow = std::int64_t{rect.destRow} - rect.srcRow;

    for (std::int64_t row = rows.first; row <= rows.last; ++row) {
        const std::int64_t destRow = row + shiftRow;
        if (destRow < 0 || destRow > destH)
            continue;
        for (std::int64_t col = cols.first; col <= cols.last; ++col) {
            const std::int64_t destCol = col + shiftCol;
            if (destCol < 0 || destCol > destW)
                continue;
            // Vertex rows are one longer than cell rows: at width 16, vertex (3, 2) is 2 * 17 + 3
            // = 37, while cell (3, 2) is 2 * 16 + 3 = 35.
            const auto from = static_cast<std::size_t>(row * (srcW + 1) + col);
            const auto to = static_cast<std::size_t>(destRow * (destW + 1) + destCol);
            dest.vecHeight[to] = src.vecHeight[from];
            dest.vecColor[to] = src.vecColor[from];
            dest.vecLayer[to] = src.vecLayer[from];
            dest.vecNormal[to] = src.vecNormal[from];
            if (col < srcW && row < srcH && destCol < destW && destRow < destH)
                dest.vecTexPattern[static_cast<std::size_t>(destRow * destW + destCol)] =
                    src.vecTexPattern[static_cast<std::size_t>(row * srcW + col)];
        }
    }

    // Water cells and custom-tile origins: the cells of the rectangle, moved into the destination.
    const auto moved = [&](std::uint32_t index, std::uint32_t& to) {
        // The spans count vertices, so cells stop one earlier: srcCol 2 with srcWidth 3 covers
        // vertices 2 to 5 but cells 2 to 4. When the result is false, the output index is left
        // untouched.
        const std::int64_t col = index % src.dwWidth;
        const std::int64_t row = index / src.dwWidth;
        if (!InSpan(col, cols.first, cols.last - 1) || !InSpan(row, rows.first, rows.last - 1))
            return false;
        const std::int64_t destCol = col + shiftCol;
        const std::int64_t destRow = row + shiftRow;
        if (destCol < 0 || destCol >= destW || destRow < 0 || destRow >= destH)
            return false;
        to = static_cast<std::uint32_t>(destRow * destW + destCol);
        return true;
    };
    for (const auto& [name, cells] : src.mapWaterArea) {
        std::vector<WaterCell>& area = dest.mapWaterArea[name];
        for (const WaterCell& cell : cells) {
            std::uint32_t to = 0;
            if (moved(cell.index, to))
                area.push_back(WaterCell{to, cell.height});
        }
    }
    for (const auto& [name, set] : src.mapCustomTile) {
        auto [entry, made] = dest.mapCustomTile.try_emplace(name);
        if (made)
            entry->second.property = set.property;
        for (const CustomTile& tile : set.vecTile) {
            CustomTile placed = tile;
            // The order matters: moved first writes the new origin into placed, and only then can
            // Contains judge the tile where it will lie.
            if (!moved(tile.origin, placed.origin) || !dest.Contains(placed))
                continue;
            std::vector<CustomTile>& tiles = entry->second.vecTile;
            // Within one name an origin is held once; the tile already there wins over the
            // imported one.
            const bool taken = std::any_of(tiles.begin(), tiles.end(),
                                           [&](const CustomTile& other) { return other.origin == placed.origin; });
            if (!taken)
                tiles.push_back(placed);
        }
    }
    return true;
}

} // namespace

bool ImportArea(Map& destination, const Map& source, const ImportRect& rect)
{
    if (&destination == &source) {
        // The copy keeps the source fixed: otherwise overlapping rectangles would read vertices
        // already overwritten, and push_back could invalidate the lists being walked.
        const MAPDATA copy = source.GetStock();
        return ImportStock(destination.GetStock(), copy, rect);
    }
    return ImportStock(destination.GetStock(), source.GetStock(), rect);
}

} // namespace Framework::DriverKernel::Data::Helper
