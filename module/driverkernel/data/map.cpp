/*
 * Reads, writes, edits and turns a terrain map held in one MAPDATA. Load checks that the grids fit
 * the buffer before sizing them, then reads the parts in the order in which Save writes them, so
 * the two must change together. Water cells and custom tiles hold cell indexes that depend on the
 * current width: column and row are checked before an index is formed from them, and Rotate
 * recomputes the indexes before it swaps width and height. FindCovering serves the lookups of
 * custom tiles, and RotateCustomTile is a take followed by an add.
 */
#include "module/driverkernel/data/map.h"

#include "framework/common/check.h"
#include "module/driverkernel/data/fields.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/system/util/util.h"

namespace Framework::DriverKernel::Data {

namespace {

// The bytes of one vertex in the file: height, colour, layer and normal.
constexpr std::uint32_t kVertexBytes = 4 + 4 + 4 + 12;
// The least bytes of a water area (an empty name, no cells) and of a custom-tile entry.
constexpr std::uint32_t kMinWaterArea = 4 + 4;
// Entries of the current version are 4 bytes longer for their property, which ReadCustomTiles adds
// to this.
constexpr std::uint32_t kMinTileEntry = 4 + 4;
constexpr std::uint32_t kWaterCellBytes = 4 + 4;
// Counted field by field, as the file is packed to 10 bytes while sizeof(CustomTile) may include
// padding.
constexpr std::uint32_t kCustomTileBytes = 4 + 2 + 2 + 2;

// The kernel's map-tile folder; empty without a kernel.
std::string KernelTileFolder()
{
    std::string folder;
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        kernel->GetMapTileFolder(folder);
    return folder;
}

// The water name as the map keeps it: the water folder followed by the stored name's last part
// from its last separator on.
std::string WaterName(const std::string& stored)
{
    // "old/pond" and "pond" both become "Effect\Water\pond". A name that Save wrote in full comes
    // back unchanged on the next load.
    const std::size_t separator = stored.find_last_of("\\/");
    const std::string last = separator == std::string::npos ? stored : stored.substr(separator + 1);
    return std::string(Map::kWaterFolder) + "\\" + last;
}

// Whether the vertex and cell grids of a W x H map fit in the remaining bytes.
bool GridsFit(const Buffer& buffer, std::uint32_t width, std::uint32_t height)
{
    const std::uint64_t remaining = buffer.GetRemaining();
    // Widened before the addition, so a width of 0xFFFFFFFF gives 2^32 columns and not 0.
    const std::uint64_t columns = std::uint64_t{width} + 1;
    const std::uint64_t rows = std::uint64_t{height} + 1;
    // For example, a 2 x 1 map has 3 x 2 = 6 vertices of 24 bytes, 144 in all, and 2 cells of 2
    // bytes, 4 in all: 148 remaining bytes pass and 147 do not.
    const std::uint64_t limit = remaining / kVertexBytes;
    // Each factor is below 2^32 / 24 once checked, so their product cannot overflow.
    if (columns > limit || rows > limit || columns * rows > limit)
        return false;
    const std::uint64_t cellBytes = std::uint64_t{width} * height * 2;
    // The subtraction cannot go below zero, because the vertex count was held to limit above.
    return cellBytes <= remaining - columns * rows * kVertexBytes;
}

// Takes count values of fixed size in one block; the bytes are known to be there.
template <typename T>
void ReadBlock(Buffer& buffer, std::size_t count, std::vector<T>& values)
{
    const std::uint8_t* p = buffer.Take(static_cast<std::uint32_t>(count * Fields::kSize<T>));
    // A null from Take empties the vector, so the loop below never decodes through the null
    // pointer.
    values.resize(p != nullptr ? count : 0);
    for (T& value : values)
        Fields::Decode(p, value);
}

template <typename T>
void WriteBlock(Buffer& buffer, const std::vector<T>& values)
{
    for (const T& value : values)
        Fields::Encode(buffer, value);
}

void DecodeWaterCell(const std::uint8_t*& p, WaterCell& cell)
{
    // Decode moves p on, so the order of these calls is the order in the file and must match the
    // water-cell writer in Save.
    Fields::Decode(p, cell.index);
    Fields::Decode(p, cell.height);
}

void DecodeCustomTile(const std::uint8_t*& p, CustomTile& tile)
{
    // Same order as the tile writer in Save; the four fields add up to kCustomTileBytes.
    Fields::Decode(p, tile.origin);
    Fields::Decode(p, tile.size);
    Fields::Decode(p, tile.flags);
    Fields::Decode(p, tile.rotation);
}

// Reads the water areas into the map, merging areas of the same name; cells outside the map are
// skipped. False when the buffer refused a read.
bool ReadWaterAreas(Buffer& buffer, MAPDATA& stock)
{
    std::uint32_t areaCount = 0;
    // The least size of an area lets a count that the remaining data cannot hold be refused before
    // the loop starts.
    if (!buffer.ReadCount(areaCount, kMinWaterArea))
        return false;
    for (std::uint32_t i = 0; i < areaCount; ++i) {
        std::string stored;
        buffer.ReadString(stored);
        std::vector<WaterCell> cells;
        if (!Fields::ReadRun(buffer, kWaterCellBytes, cells, DecodeWaterCell))
            return false;
        // Makes the area on first use and finds it again later, so "a/pond" and "b/pond" collect
        // their cells in one area. An area whose cells were all skipped stays in the map empty,
        // and Save leaves it out.
        std::vector<WaterCell>& area = stock.mapWaterArea[WaterName(stored)];
        for (const WaterCell& cell : cells) {
            if (cell.index < stock.CellCount())
                area.push_back(cell);
            else
                Util::FormatDebug("map: water cell %u of \"%s\" lies outside the map; skipped\n", cell.index,
                                  stored.c_str());
        }
    }
    return true;
}

// Reads the custom-tile entries into the map, merging entries of the same name; tiles that do not
// lie inside the map are skipped. The current version stores a property per entry. False when the
// buffer refused a read.
bool ReadCustomTiles(Buffer& buffer, bool current, MAPDATA& stock)
{
    std::uint32_t entryCount = 0;
    if (!buffer.ReadCount(entryCount, kMinTileEntry + (current ? 4 : 0)))
        return false;
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        std::string name;
        buffer.ReadString(name);
        std::vector<CustomTile> tiles;
        if (!Fields::ReadRun(buffer, kCustomTileBytes, tiles, DecodeCustomTile))
            return false;
        // Tiles of entries that share a name add up in one set, while the property below is
        // assigned each time, so the last such entry decides it.
        CustomTileSet& set = stock.mapCustomTile[name];
        for (const CustomTile& tile : tiles) {
            if (stock.Contains(tile))
                set.vecTile.push_back(tile);
            else
                Util::FormatDebug("map: custom tile %u (size %u) of \"%s\" does not lie inside the map; skipped\n",
                                  tile.origin, tile.size, name.c_str());
        }
        // An older file stores no property, so its entries keep this 0.
        std::int32_t property = 0;
        if (current)
            buffer.Read(property);
        // 9 is kept; 10 and -1 become 0.
        set.property = property >= 0 && property <= Map::kMaxTileProperty ? property : 0;
    }
    // The property is read without a check of its own, so a refused read of the last one shows
    // only here.
    return !buffer.IsFailed();
}

} // namespace

// Each side is widened before the 1 is added. A 4 x 3 map has 5 x 4 = 20 vertices and 12 cells.
std::size_t MAPDATA::VertexCount() const { return (std::size_t{dwWidth} + 1) * (std::size_t{dwHeight} + 1); }

std::size_t MAPDATA::CellCount() const { return std::size_t{dwWidth} * dwHeight; }

// GetStock lets callers change the arrays and the size separately, so Save and Rotate ask this
// before they rely on the two agreeing.
bool MAPDATA::HasGridsOfItsSize() const
{
    const std::size_t vertices = VertexCount();
    return vecHeight.size() == vertices && vecColor.size() == vertices && vecLayer.size() == vertices &&
           vecNormal.size() == vertices && vecTexPattern.size() == CellCount();
}

bool MAPDATA::Contains(const CustomTile& tile) const
{
    // A map of width 0 has no cells, so any origin is turned away here and the divisions below
    // never meet a zero width.
    if (tile.size == 0 || tile.origin >= CellCount())
        return false;
    const std::uint64_t col = tile.origin % dwWidth;
    const std::uint64_t row = tile.origin / dwWidth;
    // Columns and rows are tested apart, because a square that sticks out on the right can still
    // have valid indexes, those of the next row. In a 10 x 10 map, origin 28 with size 3 starts at
    // column 8, and 8 + 3 = 11 is refused.
    return col + tile.size <= dwWidth && row + tile.size <= dwHeight;
}

void Map::Load(Buffer& buffer)
{
    BeginLoad(buffer);
    // Clears what an earlier load left. Each early return below then leaves the parts not yet read
    // at their defaults.
    m_stock = MAPDATA{};
    std::uint32_t version = 0;
    buffer.Read(version);
    // The second read overwrites the discarded word with the version word.
    if (version == kLegacyPrefix) {
        buffer.Read(version);
        buffer.Read(version);
    }
    const bool current = version == kVersion;
    buffer.Read(m_stock.dwWidth);
    buffer.Read(m_stock.dwHeight);
    // The names are dropped, but they must be read to bring the buffer to the grids.
    std::vector<std::string> storedNames;
    if (!Fields::ReadStrings(buffer, storedNames))
        return;
    SetAtlasNames();

    // Has to come before VertexCount sizes anything: width and height are raw file values, and
    // ReadBlock allocates by them.
    if (!GridsFit(buffer, m_stock.dwWidth, m_stock.dwHeight)) {
        Util::FormatDebug("map: the grids of a %u x %u map run past the data\n", m_stock.dwWidth, m_stock.dwHeight);
        buffer.Fail();
        return;
    }
    const std::size_t vertices = m_stock.VertexCount();
    ReadBlock(buffer, vertices, m_stock.vecHeight);
    ReadBlock(buffer, vertices, m_stock.vecColor);
    ReadBlock(buffer, vertices, m_stock.vecLayer);
    ReadBlock(buffer, vertices, m_stock.vecNormal);
    ReadBlock(buffer, m_stock.CellCount(), m_stock.vecTexPattern);

    if (current)
        buffer.ReadString(m_stock.strTileFolder);
    else
        m_stock.strTileFolder = KernelTileFolder();
    // Tested before the water areas, because reading their count at the end of the data would fail
    // a file that may end here. Water, tiles and layer properties then keep the empty values set
    // at the start.
    if (buffer.IsFailed() || buffer.IsEnd())
        return;

    if (!ReadWaterAreas(buffer, m_stock) || !ReadCustomTiles(buffer, current, m_stock))
        return;
    if (current) {
        for (std::uint32_t& value : m_stock.dwLayerProperty)
            buffer.Read(value);
    }
}

bool Map::Save(Buffer& buffer) const
{
    // Both tests stand before the first Write, so a refused map leaves the buffer as it was.
    if (m_stock.dwNumTexture != m_stock.vecTexturenames.size()) {
        Util::FormatDebug("File: %s, Line: %d : m_stock.dwNumTexture == m_stock.vecTexturenames.size()\n", __FILE__,
                          __LINE__);
        return false;
    }
    if (!m_stock.HasGridsOfItsSize()) {
        REPORT_CHECK();  // every grid has the size that W and H give
        return false;
    }
    buffer.Write(kVersion);
    buffer.Write(m_stock.dwWidth);
    buffer.Write(m_stock.dwHeight);
    Fields::WriteList(buffer, m_stock.vecTexturenames);
    WriteBlock(buffer, m_stock.vecHeight);
    WriteBlock(buffer, m_stock.vecColor);
    WriteBlock(buffer, m_stock.vecLayer);
    WriteBlock(buffer, m_stock.vecNormal);
    WriteBlock(buffer, m_stock.vecTexPattern);
    buffer.WriteString(m_stock.strTileFolder);

    // The count precedes the areas in the file, so the filled ones are counted first. The loop
    // below must skip by the same test, or the count would not match what follows it.
    std::uint32_t areaCount = 0;
    for (const auto& [name, cells] : m_stock.mapWaterArea)
        areaCount += cells.empty() ? 0 : 1;
    buffer.Write(areaCount);
    for (const auto& [name, cells] : m_stock.mapWaterArea) {
        if (cells.empty())
            continue;
        buffer.WriteString(name);
        Fields::WriteList(buffer, cells, [](Buffer& out, const WaterCell& cell) {
            out.Write(cell.index);
            out.Write(cell.height);
        });
    }

    // Unlike water areas, entries without tiles are written and counted too, which preserves their
    // property.
    buffer.Write(static_cast<std::uint32_t>(m_stock.mapCustomTile.size()));
    for (const auto& [name, set] : m_stock.mapCustomTile) {
        buffer.WriteString(name);
        Fields::WriteList(buffer, set.vecTile, [](Buffer& out, const CustomTile& tile) {
            out.Write(tile.origin);
            out.Write(tile.size);
            out.Write(tile.flags);
            out.Write(tile.rotation);
        });
        buffer.Write(set.property);
    }

    for (std::uint32_t value : m_stock.dwLayerProperty)
        buffer.Write(value);
    return true;
}

void Map::SetAtlasNames()
{
    // Names and count are set together because Save refuses a map in which they differ.
    m_stock.vecTexturenames = {kFirstAtlas, kSecondAtlas};
    m_stock.dwNumTexture = 2;
}

void Map::SetSize(std::uint32_t bytes) { RecordSize(bytes); }

void Map::ClearLayerProperties() { m_stock.dwLayerProperty.fill(0); }

void Map::SetLayerProperty(std::uint32_t index, std::uint32_t value)
{
    if (index >= kLayerCount) {
        REPORT_CHECK();  // a ground layer is 0 to 3
        return;
    }
    m_stock.dwLayerProperty[index] = value;
}

std::uint32_t Map::GetLayerProperty(std::uint32_t index) const
{
    if (index >= kLayerCount) {
        REPORT_CHECK();  // a ground layer is 0 to 3
        return 0;
    }
    return m_stock.dwLayerProperty[index];
}

void Map::AddWaterCell(std::uint32_t col, std::uint32_t row, float height, const std::string& name)
{
    // The column needs its own test, since one past the edge would give a valid index in a later
    // row: at width 10, (12, 0) gives 12, which is cell (2, 1).
    if (col >= m_stock.dwWidth || row >= m_stock.dwHeight) {
        REPORT_CHECK();  // the cell lies inside the map
        return;
    }
    m_stock.mapWaterArea[name].push_back({CellIndex(col, row), height});
}

bool Map::RemoveWaterCell(std::uint32_t col, std::uint32_t row)
{
    if (col >= m_stock.dwWidth || row >= m_stock.dwHeight)
        return false;
    const std::uint32_t index = CellIndex(col, row);
    for (auto& [name, cells] : m_stock.mapWaterArea) {
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            if (it->index == index) {
                // Erasing invalidates the iterator, so the search ends at once. Another entry of
                // the same cell, in this area or a later one, stays, and an emptied area stays in
                // memory.
                cells.erase(it);
                return true;
            }
        }
    }
    return false;
}

bool Map::FindCovering(std::uint32_t col, std::uint32_t row, std::string& name, std::size_t& position) const
{
    const std::uint32_t width = m_stock.dwWidth;
    // An empty map would otherwise divide by zero below.
    if (width == 0)
        return false;
    for (const auto& [texture, set] : m_stock.mapCustomTile) {
        for (std::size_t i = 0; i < set.vecTile.size(); ++i) {
            const CustomTile& tile = set.vecTile[i];
            const std::uint64_t originCol = tile.origin % width;
            const std::uint64_t originRow = tile.origin / width;
            // The ends are exclusive: at width 10, origin 23 with size 2 covers columns 3 and 4
            // and rows 2 and 3.
            if (originCol <= col && col < originCol + tile.size && originRow <= row && row < originRow + tile.size) {
                name = texture;
                position = i;
                return true;
            }
        }
    }
    return false;
}

bool Map::FindCustomTile(std::uint32_t col, std::uint32_t row, CustomTile& tile) const
{
    std::string name;
    std::size_t position = 0;
    if (!FindCovering(col, row, name, position))
        return false;
    // The name was just found in this map, so at() cannot throw.
    tile = m_stock.mapCustomTile.at(name).vecTile[position];
    return true;
}

bool Map::TakeCustomTile(std::uint32_t col, std::uint32_t row, CustomTile& tile, std::string& name)
{
    std::size_t position = 0;
    if (!FindCovering(col, row, name, position))
        return false;
    std::vector<CustomTile>& tiles = m_stock.mapCustomTile.at(name).vecTile;
    // Copied before the erase, which destroys or overwrites this element. The entry itself is
    // kept, with its property, and RotateCustomTile depends on that.
    tile = tiles[position];
    tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

std::int32_t Map::GetCustomTileProperty(const std::string& name) const
{
    const auto it = m_stock.mapCustomTile.find(name);
    return it != m_stock.mapCustomTile.end() ? it->second.property : 0;
}

void Map::SetCustomTileProperty(std::int32_t property, const std::string& name)
{
    // The value is stored as given; one outside 0 to 9 would read back as 0 after a save and a
    // load.
    m_stock.mapCustomTile[name].property = property;
}

bool Map::AddCustomTile(std::uint32_t col, std::uint32_t row, std::int32_t property, const std::string& name,
                        std::uint16_t size, std::uint16_t rotation, std::uint16_t flags)
{
    // Column and row are tested before CellIndex is called, so the index given to Contains is that
    // of the cell meant and not of one in a later row.
    if (col >= m_stock.dwWidth || row >= m_stock.dwHeight || !m_stock.Contains({CellIndex(col, row), size, 0, 0})) {
        REPORT_CHECK();  // the tile's square lies inside the map
        return false;
    }
    const std::uint32_t origin = CellIndex(col, row);
    // Looked up with find, because the [] operator would create the entry and hide whether it was
    // new.
    const auto it = m_stock.mapCustomTile.find(name);
    if (it == m_stock.mapCustomTile.end()) {
        CustomTileSet& set = m_stock.mapCustomTile[name];
        set.vecTile.push_back({origin, size, 0, 0});
        // The property argument counts only for a new entry; an existing one keeps its own, which
        // SetCustomTileProperty changes.
        set.property = property;
        return true;
    }
    std::vector<CustomTile>& tiles = it->second.vecTile;
    // Only an equal origin within the same texture is refused. Squares that overlap from different
    // origins are both laid, and FindCovering then gives the first in its order.
    for (const CustomTile& tile : tiles) {
        if (tile.origin == origin)
            return false;
    }
    // CustomTile takes flags before rotation, the reverse of this method's parameters.
    tiles.push_back({origin, size, flags, rotation});
    return true;
}

std::uint16_t Map::RotateCustomTile(std::uint32_t col, std::uint32_t row)
{
    CustomTile tile;
    std::string name;
    if (!TakeCustomTile(col, row, tile, name))
        return 0;
    const std::uint32_t width = m_stock.dwWidth;
    // The tile goes back at its own origin, as (col, row) may be any cell of its square.
    // TakeCustomTile left the entry in place, so AddCustomTile appends with the flags and rotation
    // given here instead of starting a new entry with zeros. The tile moves to the end of its
    // entry, and its rotation is not reduced: 3 becomes 4.
    AddCustomTile(tile.origin % width, tile.origin / width, GetCustomTileProperty(name), name, tile.size,
                  static_cast<std::uint16_t>(tile.rotation + 1), tile.flags);
    return tile.size;
}

void Map::Rotate(int kind)
{
    // RotateGrid is given sizes worked out from width and height, so each array must really have
    // them.
    if (!m_stock.HasGridsOfItsSize()) {
        REPORT_CHECK();  // every grid has the size that W and H give
        return;
    }
    const std::uint32_t width = m_stock.dwWidth;
    const std::uint32_t height = m_stock.dwHeight;
    const bool turns = kind >= 1 && kind <= 3;
    // A quarter turn either way exchanges the sides, so a 5 x 3 map becomes 3 wide; a half turn
    // keeps them. New indexes are built with this width while m_stock still holds the old one.
    const std::uint32_t newWidth = turns && kind != 2 ? height : width;
    // A cell's index after the turn; the cell lies inside the map.
    const auto turned = [&](std::uint32_t index) {
        const Helper::MapCell to = Helper::RotateCell(kind, width, height, index % width, index / width);
        return to.row * newWidth + to.col;
    };

    for (auto& [name, set] : m_stock.mapCustomTile) {
        for (CustomTile& tile : set.vecTile) {
            if (kind < 0 || kind > 3) {
                Util::FormatDebug("File: %s, Line: %d : Invalid Custom Tile\n", __FILE__, __LINE__);
            } else if (m_stock.Contains(tile)) {
                // The origin stays the tile's lowest corner.
                const std::uint32_t shift = tile.size - 1u;
                // The turn carries the origin cell to another corner of the square, so the index
                // is moved back to the lowest one. With size 3 the shift is 2; for kind 2 and a
                // new width of 10 that takes off 2 columns and 2 rows, 2 + 20 = 22.
                const std::uint32_t colShift = kind == 1 || kind == 2 ? shift : 0;
                const std::uint32_t rowShift = kind == 2 || kind == 3 ? shift * newWidth : 0;
                tile.origin = turned(tile.origin) - colShift - rowShift;
            }
            // The mask keeps the result at 0 to 3: rotation 3 turned by kind 2 gives 5 & 3 = 1.
            tile.rotation = static_cast<std::uint16_t>((tile.rotation + kind) & 3);
        }
    }
    if (!turns)
        return;
    // Vertex grids are one larger each way than the cell grid, hence the + 1 here and not for the
    // pattern numbers. The sizes passed are those before the turn.
    Helper::RotateGrid(kind, width + 1, height + 1, m_stock.vecHeight);
    Helper::RotateGrid(kind, width + 1, height + 1, m_stock.vecColor);
    Helper::RotateGrid(kind, width + 1, height + 1, m_stock.vecLayer);
    Helper::RotateGrid(kind, width + 1, height + 1, m_stock.vecNormal);
    Helper::RotateGrid(kind, width, height, m_stock.vecTexPattern);
    const std::size_t cellCount = m_stock.CellCount();
    for (auto& [name, cells] : m_stock.mapWaterArea) {
        for (WaterCell& cell : cells) {
            // GetStock lets callers store any index; one outside the map names no cell to turn and
            // is left as it is.
            if (cell.index < cellCount)
                cell.index = turned(cell.index);
        }
    }
    // Comes last because Contains, used on the tiles above, works with the old width and height.
    if (kind != 2)
        std::swap(m_stock.dwWidth, m_stock.dwHeight);
}

} // namespace Framework::DriverKernel::Data
