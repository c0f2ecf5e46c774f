#pragma once
// A terrain map file (".map"): a grid of W x H square cells with (W + 1) x (H + 1) vertices, the
// per-vertex heights, colours, ground layers and normals, a pattern number per cell, the tile
// folder, the water areas, the custom tiles laid over squares of cells and one property per ground
// layer.
//
// Cell (col, row) has index row x W + col, vertex (col, row) index row x (W + 1) + col. Files of
// the current version 20040811 and of the older layout are read (an older file takes the kernel's
// map-tile folder and has zero layer properties); Save writes the current version. The texture
// names a file holds are not kept: a loaded map always names the two atlases.
//
// The grids are checked against the data before anything is sized by them; a water cell or a
// custom tile that does not lie inside the map is skipped with a report, so every index the map
// holds after a load lies inside its grids.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "module/driverkernel/data/sizeddata.h"
#include "platform/math/math3d.h"

namespace Framework::DriverKernel::Data {

// One cell of a water area: the cell's index and the height of the water surface over it.
struct WaterCell {
    std::uint32_t index = 0;
    float height = 0.0f;
    bool operator==(const WaterCell&) const = default;
};

// A texture laid over a square of size x size cells from its origin (its lowest column and row).
struct CustomTile {
    std::uint32_t origin = 0;  // cell index
    std::uint16_t size = 0;
    std::uint16_t flags = 0;     // bit 0: mirrored
    std::uint16_t rotation = 0;  // quarter turns
    bool operator==(const CustomTile&) const = default;
};

// The tiles of one custom texture and the ground property (0 to 9) of the cells they cover.
struct CustomTileSet {
    std::vector<CustomTile> vecTile;
    std::int32_t property = 0;
};

// A map in memory.
struct MAPDATA {
    // The number of cell patterns of an atlas.
    static constexpr std::uint32_t _dwNumPattern = 4;

    std::uint32_t dwWidth = 0;       // W, cells per row
    std::uint32_t dwHeight = 0;      // H, rows
    std::uint32_t dwNumTexture = 0;  // the number of atlas names
    std::vector<std::string> vecTexturenames;
    std::vector<float> vecHeight;                // per vertex
    std::vector<std::uint32_t> vecColor;         // per vertex
    std::vector<std::uint32_t> vecLayer;         // per vertex, ground layer 0 to 3
    std::vector<Platform::Vector3> vecNormal;    // per vertex
    std::vector<std::uint16_t> vecTexPattern;    // per cell, below _dwNumPattern
    std::map<std::string, std::vector<WaterCell>> mapWaterArea;  // by water name
    std::map<std::string, CustomTileSet> mapCustomTile;          // by texture name
    std::string strTileFolder;
    std::array<std::uint32_t, 4> dwLayerProperty{};

    // (W + 1) x (H + 1) and W x H.
    std::size_t VertexCount() const;
    std::size_t CellCount() const;
    // Whether every per-vertex and per-cell array has the size that W and H give.
    bool HasGridsOfItsSize() const;
    // Whether the square of the tile lies inside the map, and covers at least one cell.
    bool Contains(const CustomTile& tile) const;
};

class Map final : public SizedData {
public:
    static constexpr std::uint32_t kVersion = 20040811;
    // A first word of this value is followed by a discarded word and the version word.
    static constexpr std::uint32_t kLegacyPrefix = 2003;
    static constexpr std::int32_t kMaxTileProperty = 9;
    static constexpr std::uint32_t kLayerCount = 4;
    static constexpr const char* kFirstAtlas = "maptex_first.dds";
    static constexpr const char* kSecondAtlas = "maptex_second.dds";
    static constexpr const char* kWaterFolder = "Effect\\Water";

    static constexpr DataTypeId kTypeId = DataTypeId::Map;

    DataTypeId GetType() const override { return kTypeId; }
    // Reads a map of either layout. Water names become "Effect\Water" followed by their last
    // "\" part; areas and custom-tile entries that share a name are merged; a custom-tile
    // property above 9 or below 0 becomes 0. The file may end after the tile folder (after the
    // pattern numbers in the older layout). Grids or counts that run past the data fail the buffer.
    void Load(Buffer& buffer) override;
    // Writes the map in the current version, leaving out water areas without cells; true. False,
    // with nothing written, when the texture count differs from the number of names or a grid has
    // not the size that W and H give.
    bool Save(Buffer& buffer) const override;

    MAPDATA& GetStock() { return m_stock; }
    const MAPDATA& GetStock() const { return m_stock; }

    // Names the two atlases, "maptex_first.dds" and "maptex_second.dds", and sets the count to 2.
    void SetAtlasNames();
    // Sets the size that GetSize returns.
    void SetSize(std::uint32_t bytes);

    void ClearLayerProperties();
    // Layer property i (0 to 3); an index out of range is reported, changes nothing and reads 0.
    void SetLayerProperty(std::uint32_t index, std::uint32_t value);
    std::uint32_t GetLayerProperty(std::uint32_t index) const;

    // Appends the cell with the water height to the area of that name, making the area. A cell
    // outside the map is reported and not added.
    void AddWaterCell(std::uint32_t col, std::uint32_t row, float height, const std::string& name);
    // Removes the first entry of the cell, searching the areas in name order; true when one was
    // removed.
    bool RemoveWaterCell(std::uint32_t col, std::uint32_t row);

    // The first tile, in texture-name order and then in order, whose square covers the cell; false
    // when none does.
    bool FindCustomTile(std::uint32_t col, std::uint32_t row, CustomTile& tile) const;
    // As FindCustomTile, and removes the tile from its entry, which stays even when it is empty;
    // name receives the texture name.
    bool TakeCustomTile(std::uint32_t col, std::uint32_t row, CustomTile& tile, std::string& name);
    // The entry's property; 0 when there is no entry of the name.
    std::int32_t GetCustomTileProperty(const std::string& name) const;
    // Sets the entry's property, making an empty entry when there is none.
    void SetCustomTileProperty(std::int32_t property, const std::string& name);
    // Lays a tile of the texture with its origin at the cell. A new entry is made holding the tile
    // with flags and rotation 0 and the property; an entry that has a tile of that origin is left
    // as it is (false); otherwise the tile is appended with its flags and rotation. A square that
    // does not lie inside the map is reported and not laid (false).
    bool AddCustomTile(std::uint32_t col, std::uint32_t row, std::int32_t property, const std::string& name,
                       std::uint16_t size, std::uint16_t rotation, std::uint16_t flags);
    // Takes the tile that covers the cell and lays it again at its origin turned one more quarter
    // (its rotation + 1, a 16-bit sum); its size, 0 when no tile covers the cell.
    std::uint16_t RotateCustomTile(std::uint32_t col, std::uint32_t row);

    // Turns the whole map by kind quarter turns (1, 2, 3): the grids, the water cells and the
    // custom tiles move; the values (normals too) are not changed. Every custom tile's rotation
    // becomes (rotation + kind) & 3. Another kind leaves the grids and water cells as they are and
    // reports each custom tile as invalid (its origin stays). Grids of the wrong size are reported
    // and nothing is turned.
    void Rotate(int kind);

private:
    // The map's index of the cell; the cell must lie inside the map.
    std::uint32_t CellIndex(std::uint32_t col, std::uint32_t row) const { return row * m_stock.dwWidth + col; }
    // The name's entry and the position of its tile that covers the cell; false when none does.
    bool FindCovering(std::uint32_t col, std::uint32_t row, std::string& name, std::size_t& position) const;

    MAPDATA m_stock;
};

} // namespace Framework::DriverKernel::Data
