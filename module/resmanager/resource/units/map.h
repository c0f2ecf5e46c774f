#pragma once
// The terrain map unit (type 2): a map data object turned into what the stage draws and queries.
//
// A quadtree of scene nodes covers the map's cells; its leaves are zones of 16 x 16 cells, each
// holding ready-made terrain vertices (four per cell), index batches per texture and water surfaces.
// Beside the tree the unit keeps three per-cell grids (water height, water unit, ground property)
// and the map data object itself, which every height, colour, layer and normal query reads and the
// map editor changes through the unit (map_query.cpp).
//
// Grid conventions: the map has W columns and H rows of cells; cell (col, row) has index
// row x W + col, vertex (col, row) index row x (W + 1) + col. World x is the column, z the row, y the
// height; one cell is one world unit. A cell's corners are taken in the order (col, row),
// (col, row + 1), (col + 1, row + 1), (col + 1, row); its triangles are corners 0, 1, 2 and 0, 2, 3,
// so the dividing diagonal runs from (col, row) to (col + 1, row + 1).
//
// Only maps whose W and H are each 16 times a power of two are taken (others cannot be split into
// 16 x 16 zones); Load refuses the rest. A cell whose map data is damaged (a pattern number of 4 or
// more, a ground layer above 3) is reported and left out of every batch (its vertices are built, so
// the layout of four vertices per cell holds).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/mapside.h"
#include "module/system/math/math_util.h"
#include "platform/math/math3d.h"

namespace Framework::DriverKernel::Data {
class Map;
struct MAPDATA;
struct CustomTile;
}

namespace Framework::ResManager::Resource::Units {

class Texture;
class Water;

// The box that bounds nothing: low (10000, 10000, 10000), high (-10000, -10000, -10000).
inline constexpr Math::Box kEmptyMapBox{{10000.0f, 10000.0f, 10000.0f}, {-10000.0f, -10000.0f, -10000.0f}};

class Map final : public IResource {
public:
    // A terrain vertex, 36 bytes: position (column, height, row), the map data's normal, texture
    // coordinates and the map data's colour.
    struct TerrainVertex {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float nx = 0.0f, ny = 0.0f, nz = 0.0f;
        float u = 0.0f, v = 0.0f;
        std::uint32_t color = 0;
    };

    // A water vertex, 24 bytes; the colour is always 0xFFFFFFFF.
    struct WaterVertex {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float u = 0.0f, v = 0.0f;
        std::uint32_t color = 0xFFFFFFFF;
    };

    // The indices of a leaf's cells drawn with one texture pair: six 16-bit indices per cell, and
    // the lowest vertex used and the span of vertices used.
    struct Batch {
        std::uint32_t dwFirstVertex = 0;
        std::uint32_t dwVertexSpan = 0;
        std::vector<std::uint16_t> vecIndex;
    };
    // {texture, second texture}; the second is null in every batch built here.
    using BatchKey = std::pair<Texture*, Texture*>;

    // The water of one area over a leaf: its Water unit (one counted reference, null when it could
    // not be loaded) and two triangles per cell.
    struct WaterSurface {
        Water* pWater = nullptr;
        std::vector<WaterVertex> vecVertex;
    };

    // One node of the quadtree. An inner node's boxes are the unions of its children's; a leaf's
    // exact box bounds its vertices, its culling box is the same with max y raised by 50. A box
    // that bounds nothing is the empty box (low 10000, high -10000).
    struct SceneNode {
        std::int32_t nParent = -1;           // -1 for the root
        std::int32_t nSelf = -1;             // own index in vecNodes
        std::vector<std::uint32_t> vecChildren;  // upper-left, upper-right, lower-left, lower-right
        Math::Box cullingBox = kEmptyMapBox;
        Math::Box exactBox = kEmptyMapBox;
        std::array<Platform::Vector3, 4> diagonals{};  // Math::BoxDiagonals of the culling box
        bool bIsLeafNode = false;
        std::vector<TerrainVertex> vecVertex;  // four per cell, row by row, column by column
        std::map<BatchKey, Batch> mapBatch;
        std::int32_t nZoneX = 0;  // x0 / 16 (leaves)
        std::int32_t nZoneY = 0;  // y0 / 16 (leaves)
        std::map<std::string, WaterSurface> mapWater;  // by water name
        std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // cell rectangle, inclusive
    };

    // A leaf waiting to be built during a deferred load.
    struct DeferredLeaf {
        std::uint32_t dwNode = 0;
        std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        Framework::DriverKernel::Data::Map* pMapData = nullptr;
    };

    // What the unit builds from its map data.
    struct MapStock {
        std::uint32_t dwWidth = 0;  // W
        std::int32_t nHeight = 0;   // H
        std::uint32_t dwRoot = 0;   // index of the root in vecNodes
        std::vector<std::unique_ptr<SceneNode>> vecNodes;
        std::map<ZoneKey, std::uint32_t> mapZone;           // {zone column, zone row} to leaf index
        std::map<std::string, Texture*> mapTexture;         // tile textures by the name asked for
        std::vector<float> vecWaterHeight;                  // W x H; -10000 where no water
        std::vector<Water*> vecWater;                       // W x H; not counted references
        std::vector<std::uint8_t> vecGroundProperty;        // W x H; 255 where no custom tile
        bool bDeferred = false;
        std::vector<DeferredLeaf> vecDeferred;
    };

    // How a cell's corner layers choose its atlas tile: kind 0 to 3 is a plain cell of that layer
    // (type 5, rotation 0); kinds 4 to 9 are the layer pairs (0, 1), (0, 2), (0, 3), (1, 2), (1, 3),
    // (2, 3) with the corner-mask type 0 to 3 and its rotation 0 to 3.
    struct CellPattern {
        std::uint32_t kind = 0;
        std::uint32_t type = 5;
        std::uint32_t rotation = 0;
        bool operator==(const CellPattern&) const = default;
    };

    static constexpr float kNoWater = -10000.0f;
    static constexpr std::uint8_t kNoProperty = 255;
    static constexpr std::int32_t kZoneCells = 16;

    // ---- The pattern classification and the texture coordinates (used by the leaf build) ----

    // The pattern of a cell from the ground layers of its corners in corner order: three distinct
    // layers count as the largest alone, four as the pair (2, 3). False (reported) for a layer above
    // 3 or a corner mask that matches no type.
    static bool ClassifyCell(const std::array<std::uint32_t, 4>& layers, CellPattern& pattern);
    // Whether the kind's tiles lie in the second atlas ("maptex_second.dds"): kinds 7, 8 and 9.
    static bool UsesSecondAtlas(std::uint32_t kind) { return kind >= 7 && kind <= 9; }
    // The atlas coordinates (u, v) of the cell's four corners for its pattern number (0 to 3): the
    // tile of the kind, type and pattern number in the 8 x 8 grid of 0.125, inset by 1/2048, with
    // the corners turned by the rotation.
    static std::array<Platform::Vector2, 4> AtlasCoordinates(const CellPattern& pattern, std::uint32_t patternNumber);
    // The coordinates of the corners of cell (col, row) under a custom tile with its origin at
    // (originCol, originRow): the tile's square mapped to 0..1 (v from 1 at the origin row down),
    // mirrored in u when flag bit 0 is set and turned by rotation quarter turns about the centre.
    static std::array<Platform::Vector2, 4> CustomTileCoordinates(std::uint32_t col, std::uint32_t row,
                                                                  std::uint32_t originCol, std::uint32_t originRow,
                                                                  const Framework::DriverKernel::Data::CustomTile& tile);

    explicit Map(std::string name);
    // Unload unless it has run, then frees the tree and the grids.
    ~Map() override;

    ResourceType GetType() const override { return ResourceType::Map; }
    // Builds the model from a map data object and keeps it: the quadtree (leaves built at once, or
    // queued while deferred), the water surfaces (not while deferred), the water and ground-property
    // grids. Other data, and maps whose size is not 16 times a power of two or whose grids have not
    // the size that W and H give, are refused (false, the data stays with the caller).
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;
    // Gives back the tile textures (the cache empties) and every leaf's Water units (the surfaces
    // empty), and marks the unit released.
    void Unload() override;

    MapStock& GetMapStock() { return m_MapStock; }
    const MapStock& GetMapStock() const { return m_MapStock; }
    // The node of the index; null (reported) at or beyond the number of nodes.
    SceneNode* GetNode(std::uint32_t index);
    const SceneNode* GetNode(std::uint32_t index) const;
    // The root; null before a load.
    const SceneNode* GetRoot() const;
    // The kept map data; null before a load.
    Framework::DriverKernel::Data::Map* GetMapData();
    const Framework::DriverKernel::Data::Map* GetMapData() const;
    // W and H in cells.
    std::uint32_t GetMapWidth() const { return m_MapStock.dwWidth; }
    std::uint32_t GetMapHeight() const { return static_cast<std::uint32_t>(m_MapStock.nHeight); }
    // The cells the map editor marks (cell numbers row x W + col), which the terrain highlights on
    // request; empty until set.
    const std::vector<std::uint32_t>& GetMarkedCells() const { return m_vecMarkedCell; }
    void SetMarkedCells(std::vector<std::uint32_t> cells) { m_vecMarkedCell = std::move(cells); }

    // Load with its leaves queued instead of built; the number of queued leaves (0 when refused).
    std::uint32_t LoadDeferred(std::unique_ptr<Framework::DriverKernel::IData>& data);
    // Builds the last queued leaf and removes it; true when the queue is (or already was) empty
    // afterwards.
    bool BuildNextDeferredLeaf();
    // Empties every leaf's water surfaces (giving back their Water units) and builds them from the
    // map data's water areas; a water cell outside the map or without a leaf is skipped.
    void BuildWaterSurfaces();
    // Loads the unit from a new blank map (Data::Helper::CreateBlankMap of the three values);
    // false when none can be made or loaded.
    bool CreateBlank(std::uint32_t width, std::uint32_t height, std::uint32_t third);
    // The tile texture of the name, cached under the name as asked (the cache holds the load
    // reference): every "jpg" in the name becomes "dds" before loading. Null for "" and for a
    // texture that cannot be loaded.
    Texture* GetTileTexture(const std::string& name);
    // Unload, drop the tree and the grids, load again from the kept map data and recompute every
    // vertex normal (col < W, row < H).
    void Rebuild();

    // ---- Queries (map_query.cpp) ----

    // The terrain height at (x, z), split along the diagonal the zones are drawn with; 0 outside
    // the map (x >= W or z >= H count as outside).
    float GetHeight(float x, float z) const;
    // The same split along the other diagonal.
    float GetHeightAlt(float x, float z) const;
    // The water grid: the height (-10000 outside or where no water) and the Water unit (null).
    float GetWaterHeight(std::uint32_t col, std::uint32_t row) const;
    Water* GetWaterUnit(std::uint32_t col, std::uint32_t row) const;
    // The ground property at (x, z): the custom tile's property, else the layer property of the
    // nearest vertex's layer; 0 outside.
    std::uint32_t GetCellProperty(float x, float z) const;
    // The map data's per-vertex values. Outside the vertex grid, or without data: the height is
    // -10000, the colour and layer 0 (reported).
    float GetVertexHeight(std::uint32_t col, std::uint32_t row) const;
    std::uint32_t GetVertexColor(std::uint32_t col, std::uint32_t row) const;
    std::uint32_t GetVertexLayer(std::uint32_t col, std::uint32_t row) const;
    // The map data's layer property (0 to 3), tile folder and custom-tile property of a texture
    // name; 0, "" and 0 without data.
    std::uint32_t GetLayerProperty(std::uint32_t index) const;
    std::string GetTileFolder() const;
    std::int32_t GetCustomTileProperty(const std::string& name) const;
    // The leaf containing cell (col, row), searched from node; null outside it.
    SceneNode* FindLeaf(SceneNode* node, std::int32_t col, std::int32_t row);
    // The same from the root.
    SceneNode* FindLeaf(std::int32_t col, std::int32_t row);
    // Appends the index of every leaf whose culling box meets the rectangle min..max in x and z
    // (min.x, max.x are x; min.y, max.y are z), depth first in child order.
    void VisitZones(const Platform::Vector2& min, const Platform::Vector2& max, std::vector<std::uint32_t>& zones) const;
    // Appends the indices of the leaves to draw in the frustum within the square of half side
    // distance around centre (x, z) and answers their bounds (the empty box when none).
    void CollectVisibleZones(std::span<const Platform::Plane, 6> frustum, Math::Box& bounds,
                             std::vector<std::uint32_t>& zones, const Platform::Vector2& centre, float distance) const;
    // The nearest terrain hit of the ray (hit from above only): true and the point. Without a
    // candidate leaf the point becomes (0, 0, 0); when candidates are missed it stays.
    bool IntersectRay(const Math::Ray& ray, Platform::Vector3& point) const;
    // Whether the ray hits the terrain at all.
    bool TestRay(const Math::Ray& ray) const;

    // ---- Editing (map_query.cpp); out-of-range coordinates are reported and change nothing ----

    // The vertex height; the leaf vertices, boxes and normals around it follow in place.
    void SetVertexHeight(std::uint32_t col, std::uint32_t row, float height);
    // The vertex colour or ground layer; the leaves touching the vertex are rebuilt (nothing when
    // unchanged).
    void SetVertexColor(std::uint32_t col, std::uint32_t row, std::uint32_t color);
    void SetVertexLayer(std::uint32_t col, std::uint32_t row, std::uint32_t layer);
    // The cell's pattern number becomes (number + 1) mod 4; the leaves touching vertex (col, row)
    // are rebuilt.
    void CyclePattern(std::uint32_t col, std::uint32_t row);
    // Lays the custom tile of the texture name (tile folder + name) with its origin at the cell: its
    // size in cells is the texture's width in pixels / 64 (the renderer's texture information). A
    // texture that cannot be had or is narrower than 64 pixels is reported and nothing is laid.
    void PlaceCustomTile(std::uint32_t col, std::uint32_t row, std::int32_t property, const std::string& name);
    // Removes the custom tile covering the cell.
    void RemoveCustomTile(std::uint32_t col, std::uint32_t row);
    // Turns the custom tile covering the cell one more quarter.
    void RotateCustomTile(std::uint32_t col, std::uint32_t row);
    // Water of the area name at the cell (replacing the cell's earlier water), or none; the water
    // surfaces are rebuilt (the water grids follow on the next Load or Rebuild).
    void SetWaterCell(std::uint32_t col, std::uint32_t row, const std::string& name, float height);
    void RemoveWaterCell(std::uint32_t col, std::uint32_t row);
    // The tile folder; everything is rebuilt.
    void SetTileFolder(const std::string& folder);
    // Layer property index (0 to 3) becomes value; the custom-tile set's property.
    void SetLayerProperty(std::uint32_t value, std::uint32_t index);
    void SetCustomTileProperty(std::int32_t property, const std::string& name);
    // Rebuilds every leaf whose rectangle meets (col, row) to (col + size - 1, row + size - 1).
    void RefreshArea(std::uint32_t col, std::uint32_t row, std::uint32_t size);

private:
    // Drops the tree, the zone index, the grids and the deferred queue (after Unload).
    void ClearModel();
    // The model of the map data (the data is kept already).
    void Build(Framework::DriverKernel::Data::Map& mapData);
    void BuildNode(std::uint32_t index, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                   Framework::DriverKernel::Data::Map& mapData);
    void BuildLeaf(std::uint32_t index, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                   Framework::DriverKernel::Data::Map& mapData);
    // Marks the node as the leaf of the rectangle and enters it in the zone index.
    void SetUpLeaf(SceneNode& node, std::uint32_t index, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                   std::int32_t y1);
    void BuildWaterGrid(const Framework::DriverKernel::Data::MAPDATA& stock);
    void BuildGroundPropertyGrid(const Framework::DriverKernel::Data::MAPDATA& stock);
    void ClearWaterSurfaces();
    // The leaf's boxes from its vertices, then each ancestor's from its children.
    void RefreshLeafBoxes(SceneNode& leaf);
    void RefreshAncestorBoxes(const SceneNode& node);
    // The leaf built again from the kept map data.
    void RebuildLeaf(SceneNode& leaf);
    // The leaves touching vertex (col, row): x0 <= col <= x1 + 1 and y0 <= row <= y1 + 1.
    void CollectLeavesAtVertex(std::uint32_t col, std::uint32_t row, std::vector<SceneNode*>& leaves);
    // The leaves whose rectangle meets the rectangle (inclusive), each once.
    void CollectLeavesInRect(const Math::RectU& rect, std::vector<SceneNode*>& leaves);
    // The normal of vertex (col, row) computed from the heights, stored in the map data and in every
    // leaf vertex standing for it; nothing outside the vertex grid.
    void UpdateNormal(std::int64_t col, std::int64_t row);
    Platform::Vector3 ComputeNormal(std::uint32_t col, std::uint32_t row) const;
    // Calls set(vertex) for each leaf vertex standing for map vertex (col, row) in the leaf.
    template <typename Set>
    static void ForEachLeafVertex(SceneNode& leaf, std::int64_t col, std::int64_t row, Set set);
    // Rebuilds the water surfaces after a water edit.
    void RefreshWater();
    // Whether the kept map data exists and its vertex (col, row) lies in its grid; reported when not.
    bool CheckVertex(std::uint32_t col, std::uint32_t row) const;

    MapStock m_MapStock;
    std::vector<std::uint32_t> m_vecMarkedCell;
};

} // namespace Framework::ResManager::Resource::Units
