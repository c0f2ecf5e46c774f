// The map unit's model: loading, the zone quadtree and its leaves, the water surfaces, the water and
// ground-property grids, the tile textures, release and rebuild.

#include "module/resmanager/resource/units/map.h"

#include <algorithm>

#include "framework/common/check.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/environment.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "module/system/util/util.h"

namespace Framework::ResManager::Resource::Units {

namespace {

namespace Data = Framework::DriverKernel::Data;
using Data::CustomTile;
using Data::MAPDATA;
using Framework::DriverKernel::DataTypeId;
using Framework::DriverKernel::IData;
using Platform::Vector2;
using Platform::Vector3;

constexpr float kTileSide = 0.125f;             // an atlas is 8 x 8 tiles
// The two edges pull the coordinates 1/2048 inwards on both sides of a tile, so that they never
// lie on the border with the neighbouring tile.
constexpr float kNearEdge = 0.00048828125f;     // 1/2048
constexpr float kFarEdge = 0.12451171875f;      // 0.125 - 1/2048
constexpr float kCullingRise = 50.0f;           // a leaf's culling box reaches this far above its vertices
// Cells do not share vertices, because the same corner can need different texture coordinates in
// each cell that meets there.
constexpr std::uint32_t kVerticesPerCell = 4;

// Whether a side of n cells is 16 times a power of two.
bool IsZoneSide(std::uint32_t n)
{
    // BuildNode halves the sides until it reaches zones, which works out only for such sizes: 64 /
    // 16 = 4 passes, while 48 / 16 = 3 fails because 3 & 2 is not 0. The upper limit keeps the
    // later casts to signed 32-bit values positive.
    if (n < 16 || n % 16 != 0 || n > (1u << 30))
        return false;
    const std::uint32_t zones = n / 16;
    return (zones & (zones - 1)) == 0;
}

// Whether the map can be split into zones and its grids have the size that W and H give.
bool IsZoneMap(const MAPDATA& stock)
{
    return IsZoneSide(stock.dwWidth) && IsZoneSide(stock.dwHeight) && stock.HasGridsOfItsSize();
}

IResource::IRepository* Repository() { return IResource::IRepository::ms_pInstance; }

// The Water unit of the area name, loaded now with one reference; null when it cannot be had.
Water* LoadWater(const std::string& name)
{
    IResource::IRepository* repository = Repository();
    if (repository == nullptr)
        return nullptr;
    // Each successful call takes a reference that ReleaseUnit has to give back. The cast relies on
    // the resource type in the key.
    return static_cast<Water*>(repository->Load({name, ResourceType::Water}));
}

void ReleaseUnit(IResource* unit)
{
    if (unit != nullptr && Repository() != nullptr)
        Repository()->Release(unit);
}

// The reference corner masks of the types 0 to 3.
constexpr std::array<std::array<std::uint8_t, 4>, 4> kTypeMasks = {{
    {0, 0, 0, 1},
    {0, 0, 1, 1},
    {0, 1, 0, 1},
    {0, 1, 1, 1},
}};

// The corners' base coordinates (0 near edge, 1 far edge) by rotation.
constexpr std::array<std::array<std::array<std::uint8_t, 2>, 4>, 4> kRotatedCorners = {{
    {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
    {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
    {{{1, 0}, {1, 1}, {0, 1}, {0, 0}}},
    {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
}};

// The kind of the layer pair (low, high), low < high <= 3.
std::uint32_t PairKind(std::uint32_t low, std::uint32_t high)
{
    // A single layer uses its own number 0 to 3 as its kind, so pairs start at 4. The pair (1, 3)
    // gives 8; the zero entries are not reached while low < high.
    static constexpr std::uint32_t kinds[3][4] = {{0, 4, 5, 6}, {0, 0, 7, 8}, {0, 0, 0, 9}};
    return kinds[low][high];
}

// The first atlas row of a pair kind's tiles (types 2 and 3 lie one row lower).
std::uint32_t PairRow(std::uint32_t kind)
{
    // Two kinds can share a row, as 4 and 8 do, so the row alone does not identify a tile;
    // BuildLeaf also picks the atlas by the kind.
    switch (kind) {
    case 4: return 2;
    case 5: return 4;
    case 6: return 6;
    case 7: return 0;
    case 8: return 2;
    case 9: return 4;
    default: return 0;
    }
}

// Has to follow every change of cullingBox, because the diagonals are derived from it.
void SetDiagonals(Map::SceneNode& node)
{
    Math::BoxDiagonals(node.cullingBox.low, node.cullingBox.high, node.diagonals);
}

// Appends the six indices of the cell whose first vertex is base to the batch of the texture.
void AddToBatch(Map::SceneNode& node, Texture* texture, std::uint32_t base)
{
    // A leaf has one batch for each texture, and a null texture gets a batch as well.
    auto [it, added] = node.mapBatch.try_emplace(Map::BatchKey{texture, nullptr});
    Map::Batch& batch = it->second;
    if (added) {
        batch.dwFirstVertex = base;
        batch.dwVertexSpan = kVerticesPerCell;
    } else {
        if (base < batch.dwFirstVertex)
            batch.dwFirstVertex = base;
        // The span counts vertices from dwFirstVertex on, gaps included. BuildLeaf passes rising
        // bases, so cells at 0 and 8 give 8 - 0 + 4 = 12.
        batch.dwVertexSpan = std::max(batch.dwVertexSpan, base - batch.dwFirstVertex + kVerticesPerCell);
    }
    // Two triangles share the diagonal from corner 0 to corner 2. The indices count from the start
    // of the leaf's vertex list, not from dwFirstVertex, and 16 bits are enough for the 16 x 16 x
    // 4 = 1024 vertices of a zone.
    for (const std::uint32_t offset : {0u, 1u, 2u, 0u, 2u, 3u})
        batch.vecIndex.push_back(static_cast<std::uint16_t>(base + offset));
}

// A texture fetched from the map's tile textures on first use.
class LazyTexture {
public:
    LazyTexture(Map& map, std::string name) : m_Map(map), m_strName(std::move(name)) {}
    Texture* Get()
    {
        // A separate flag is needed because null is a valid result; testing the pointer would ask
        // the map again for every cell after a failed load.
        if (!m_bFetched) {
            m_pTexture = m_Map.GetTileTexture(m_strName);
            m_bFetched = true;
        }
        return m_pTexture;
    }

private:
    Map& m_Map;
    std::string m_strName;
    // Borrowed: the reference belongs to the map's texture cache.
    Texture* m_pTexture = nullptr;
    bool m_bFetched = false;
};

// A custom tile that touches a zone.
struct ZoneTile {
    // The tile is a copy, but the texture pointer is borrowed from the list in BuildLeaf that owns
    // the LazyTexture objects.
    CustomTile tile;
    std::uint32_t originCol = 0;
    std::uint32_t originRow = 0;
    LazyTexture* texture = nullptr;

    bool Covers(std::uint32_t col, std::uint32_t row) const
    {
        // The square is half open: an origin column of 5 with size 2 covers columns 5 and 6.
        return originCol <= col && col < originCol + tile.size && originRow <= row && row < originRow + tile.size;
    }
};

} // namespace

// ---- Pattern classification and texture coordinates ----

bool Map::ClassifyCell(const std::array<std::uint32_t, 4>& layers, CellPattern& pattern)
{
    // Marking the layers first and collecting them in rising order removes duplicates and makes
    // distinct[0] the lower layer of a pair. On a false return the pattern is left as it was.
    std::array<bool, 4> present{};
    for (const std::uint32_t layer : layers) {
        if (layer > 3) {
            REPORT_CHECK();  // a ground layer is 0 to 3
            return false;
        }
        present[layer] = true;
    }
    std::vector<std::uint32_t> distinct;
    for (std::uint32_t layer = 0; layer < 4; ++layer) {
        if (present[layer])
            distinct.push_back(layer);
    }
    // The tiles blend two layers at most, so richer cells are simplified. Corners 0, 1, 3, 3
    // become a full tile of layer 3, and a cell with all four layers is treated as the pair 2 and
    // 3.
    if (distinct.size() == 3)
        distinct = {distinct.back()};
    else if (distinct.size() == 4)
        distinct = {2, 3};
    if (distinct.size() == 1) {
        // Type 5 marks a tile filled by one layer; AtlasCoordinates tests for it.
        pattern = {distinct.front(), 5, 0};
        return true;
    }
    const std::uint32_t low = distinct[0];
    const std::uint32_t kind = PairKind(low, distinct[1]);
    std::array<std::uint8_t, 4> mask{};
    // Every corner that is not the lower layer counts as 1. In a cell with four layers this
    // includes layers 0 and 1: corners 0, 1, 2, 3 give the mask 1, 1, 0, 1.
    for (std::size_t corner = 0; corner < 4; ++corner)
        mask[corner] = layers[corner] != low ? 1 : 0;
    // The mask is turned until it equals a reference mask, and the number of turns becomes the
    // rotation. The mask 0, 1, 0, 0 turns into 1, 0, 0, 0 and then 0, 0, 0, 1, which is type 0
    // with rotation 2. The turned reference masks cover all 14 masks that contain both 0 and 1.
    for (std::uint32_t rotation = 0; rotation < 4; ++rotation) {
        for (std::uint32_t type = 0; type < 4; ++type) {
            if (mask == kTypeMasks[type]) {
                pattern = {kind, type, rotation};
                return true;
            }
        }
        std::rotate(mask.begin(), mask.begin() + 1, mask.end());
    }
    REPORT_CHECK();  // the corner mask matches a type
    return false;
}

std::array<Vector2, 4> Map::AtlasCoordinates(const CellPattern& pattern, std::uint32_t patternNumber)
{
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    if (pattern.kind <= 3 && pattern.type == 5) {
        // Full tiles take half a row for each layer: kind 3 with pattern number 2 gives column 6
        // and row 1, so the origin is (0.75, 0.125).
        column = patternNumber + (pattern.kind % 2 == 1 ? 4 : 0);
        row = pattern.kind / 2;
    } else if (pattern.kind >= 4 && pattern.kind <= 9 && pattern.type <= 3) {
        // Odd types use the right half of the row, and types 2 and 3 the row below: kind 5, type 3
        // and pattern number 1 give column 5 and row 5. Any other combination stays at column 0
        // and row 0.
        column = patternNumber + (pattern.type % 2 == 1 ? 4 : 0);
        row = PairRow(pattern.kind) + (pattern.type >= 2 ? 1 : 0);
    }
    const float originU = static_cast<float>(column) * kTileSide;
    const float originV = static_cast<float>(row) * kTileSide;
    std::array<Vector2, 4> coordinates{};
    // The corners are listed in the order in which BuildLeaf makes a cell's vertices. The mask
    // keeps the index within the table.
    const auto& corners = kRotatedCorners[pattern.rotation & 3];
    for (std::size_t corner = 0; corner < 4; ++corner) {
        coordinates[corner] = {originU + (corners[corner][0] != 0 ? kFarEdge : kNearEdge),
                               originV + (corners[corner][1] != 0 ? kFarEdge : kNearEdge)};
    }
    return coordinates;
}

std::array<Vector2, 4> Map::CustomTileCoordinates(std::uint32_t col, std::uint32_t row, std::uint32_t originCol,
                                                  std::uint32_t originRow, const CustomTile& tile)
{
    // The size must not be 0, since it divides below; BuildLeaf leaves such tiles out.
    const auto size = static_cast<float>(tile.size);
    const float angle = Math::QuarterTurnsToRadians(tile.rotation);
    const float cosine = Math::Cos(angle);
    const float sine = Math::Sin(angle);
    const std::array<std::array<std::uint32_t, 2>, 4> corners = {{{col, row}, {col, row + 1}, {col + 1, row + 1}, {col + 1, row}}};
    std::array<Vector2, 4> coordinates{};
    for (std::size_t i = 0; i < 4; ++i) {
        // The coordinates are taken about the tile's centre so that they can be mirrored and
        // turned there, and v falls as the rows rise. For size 2 at origin (4, 6), cell (5, 6)
        // without flag or turn has its first corner at u = 0, v = 0.5, which ends as (0.5, 1.0).
        // The 64-bit difference avoids unsigned wrap-round.
        float u = static_cast<float>(static_cast<std::int64_t>(corners[i][0]) - originCol) / size - 0.5f;
        float v = 1.0f - static_cast<float>(static_cast<std::int64_t>(corners[i][1]) - originRow) / size - 0.5f;
        // Mirroring comes before the turn; the other order would give a different picture for odd
        // quarter turns.
        if ((tile.flags & 1) != 0)
            u = -u;
        coordinates[i] = {u * cosine - v * sine + 0.5f, u * sine + v * cosine + 0.5f};
    }
    return coordinates;
}

// ---- Life ----

Map::Map(std::string name) : IResource(std::move(name)) {}

Map::~Map()
{
    // The releases must run here, while the texture cache and the nodes still exist. The flag
    // tells whether Unload has already done them.
    if (GetStock().bReleased == 0)
        Map::Unload();
}

// The cast holds because Load stores only data that passed the type check. The result is null when
// the unit holds no data.
Data::Map* Map::GetMapData() { return static_cast<Data::Map*>(GetStock().pData.get()); }

const Data::Map* Map::GetMapData() const { return static_cast<const Data::Map*>(GetStock().pData.get()); }

Map::SceneNode* Map::GetNode(std::uint32_t index)
{
    if (index >= m_MapStock.vecNodes.size()) {
        REPORT_CHECK();  // rMapRes.GetMapStock().vecNodes.size() > dwIndex
        return nullptr;
    }
    // The nodes are held by unique_ptr, so this pointer stays valid while vecNodes grows, until
    // ClearModel runs.
    return m_MapStock.vecNodes[index].get();
}

const Map::SceneNode* Map::GetNode(std::uint32_t index) const { return const_cast<Map*>(this)->GetNode(index); }

const Map::SceneNode* Map::GetRoot() const
{
    // The test for empty lets a map without a model return null without the report that GetNode
    // would make.
    return m_MapStock.vecNodes.empty() ? nullptr : GetNode(m_MapStock.dwRoot);
}

bool Map::Load(std::unique_ptr<IData>& data)
{
    // Both checks come before anything is changed, so a refused load leaves the present model
    // alone and the data with the caller.
    if (!IsDataOf(data, DataTypeId::Map))
        return false;
    if (!IsZoneMap(static_cast<const Data::Map&>(*data).GetStock())) {
        REPORT_CHECK();  // a map of 16 x 2^n by 16 x 2^m cells with grids of that size
        return false;
    }
    if (GetStock().pData != nullptr || !m_MapStock.vecNodes.empty()) {
        // Unload walks the nodes to release their water units, so it has to run before ClearModel
        // drops them.
        Unload();  // a unit loaded before gives its model back first
        ClearModel();
    }
    // Unload may just have set this flag. Left at 1, it would make the destructor skip the release
    // of what Build is about to take.
    GetStock().bReleased = 0;
    // The data must be in the stock before Build runs, because BuildWaterSurfaces fetches it
    // through GetMapData.
    GetStock().pData = std::move(data);
    Data::Map& mapData = *GetMapData();
    Build(mapData);
    MarkLoaded(mapData);
    return true;
}

std::uint32_t Map::LoadDeferred(std::unique_ptr<IData>& data)
{
    // The flag is set only for the length of this Load; it makes BuildNode queue the leaves
    // instead of filling them. The count returned is the number of BuildNextDeferredLeaf calls
    // still needed, or 0 for a refused load.
    m_MapStock.bDeferred = true;
    const bool loaded = Load(data);
    m_MapStock.bDeferred = false;
    return loaded ? static_cast<std::uint32_t>(m_MapStock.vecDeferred.size()) : 0;
}

bool Map::BuildNextDeferredLeaf()
{
    if (m_MapStock.vecDeferred.empty())
        return true;
    // Leaves are taken from the back, so they are filled in the reverse of the order in which the
    // tree queued them. The entry points to the map data in the stock, which has to stay there
    // until the queue is empty.
    const DeferredLeaf leaf = m_MapStock.vecDeferred.back();
    if (leaf.dwNode < m_MapStock.vecNodes.size() && leaf.pMapData != nullptr)
        BuildLeaf(leaf.dwNode, leaf.x0, leaf.y0, leaf.x1, leaf.y1, *leaf.pMapData);
    m_MapStock.vecDeferred.pop_back();
    return m_MapStock.vecDeferred.empty();
}

bool Map::CreateBlank(std::uint32_t width, std::uint32_t height, std::uint32_t third)
{
    std::unique_ptr<IData> data = Data::Helper::CreateBlankMap(width, height, third);
    if (data == nullptr)
        return false;
    return Load(data);  // a refused blank is deleted with data
}

void Map::Unload()
{
    // The cache holds one reference for each texture, however many batches use it. Batches keep
    // the bare pointers, which is why Load and Rebuild follow Unload with ClearModel.
    for (auto& [name, texture] : m_MapStock.mapTexture)
        ReleaseUnit(texture);
    m_MapStock.mapTexture.clear();
    ClearWaterSurfaces();
    GetStock().bReleased = 1;
}

void Map::ClearModel()
{
    // This only drops memory and releases no reference, so Unload has to come first. The map data
    // in the stock is kept, and Rebuild relies on that.
    m_MapStock.dwRoot = 0;
    m_MapStock.vecNodes.clear();
    m_MapStock.mapZone.clear();
    m_MapStock.vecWaterHeight.clear();
    m_MapStock.vecWater.clear();
    m_MapStock.vecGroundProperty.clear();
    m_MapStock.vecDeferred.clear();
}

void Map::Rebuild()
{
    Unload();
    // Build takes new references, so the unit must count as unreleased again for the destructor to
    // give them back.
    GetStock().bReleased = 0;
    ClearModel();
    Data::Map* mapData = GetMapData();
    if (mapData == nullptr)
        return;
    if (!IsZoneMap(mapData->GetStock())) {
        REPORT_CHECK();  // the kept map can still be split into zones
        return;
    }
    // Every normal is recomputed from the heights before the leaves copy them, which leaves the
    // same model as recomputing them after the load.
    const MAPDATA& stock = mapData->GetStock();
    // The normals lie on the vertex grid, which has one column more than the cell grid. On a map
    // 16 cells wide, column 2 of row 3 is element 3 * 17 + 2 = 53.
    for (std::uint32_t row = 0; row < stock.dwHeight; ++row) {
        for (std::uint32_t col = 0; col < stock.dwWidth; ++col)
            mapData->GetStock().vecNormal[std::size_t{row} * (stock.dwWidth + 1) + col] = ComputeNormal(col, row);
    }
    Build(*mapData);
}

// ---- The tree ----

void Map::Build(Data::Map& mapData)
{
    const MAPDATA& stock = mapData.GetStock();
    m_MapStock.dwWidth = stock.dwWidth;
    m_MapStock.nHeight = static_cast<std::int32_t>(stock.dwHeight);
    // The root's index is the present size of the list, which is 0 after ClearModel. The node is
    // added first because BuildNode finds it by index.
    m_MapStock.dwRoot = static_cast<std::uint32_t>(m_MapStock.vecNodes.size());
    m_MapStock.vecNodes.push_back(std::make_unique<SceneNode>());
    // Node rectangles include their last cell, hence the - 1: a map 64 cells wide spans 0 to 63.
    BuildNode(m_MapStock.dwRoot, 0, 0, static_cast<std::int32_t>(stock.dwWidth) - 1,
              static_cast<std::int32_t>(stock.dwHeight) - 1, mapData);
    // A deferred load leaves the water surfaces out, while the two grids below are made in both
    // modes.
    if (!m_MapStock.bDeferred)
        BuildWaterSurfaces();
    BuildWaterGrid(stock);
    BuildGroundPropertyGrid(stock);
}

void Map::SetUpLeaf(SceneNode& node, std::uint32_t index, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                    std::int32_t y1)
{
    node.bIsLeafNode = true;
    node.x0 = x0;
    node.y0 = y0;
    node.x1 = x1;
    node.y1 = y1;
    node.nSelf = static_cast<std::int32_t>(index);
    node.vecChildren.clear();
    // The zone number is the first cell divided by the zone side, so with 16 cells x0 = 32 lies in
    // zone 2.
    node.nZoneX = x0 / kZoneCells;
    node.nZoneY = y0 / kZoneCells;
    // Plain assignment lets a leaf be set up again, as happens when a queued leaf is filled or a
    // leaf is rebuilt.
    m_MapStock.mapZone[ZoneKey{static_cast<std::uint32_t>(node.nZoneX), static_cast<std::uint32_t>(node.nZoneY)}] = index;
}

void Map::BuildNode(std::uint32_t index, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                    Data::Map& mapData)
{
    // The last cell is included, so the first zone runs from 0 to 15.
    if (x1 == x0 + kZoneCells - 1 && y1 == y0 + kZoneCells - 1) {
        if (m_MapStock.bDeferred) {
            // A queued leaf gets its rectangle and zone entry at once, so it can already be found
            // by zone; its vertices, batches and boxes come later from BuildNextDeferredLeaf.
            SetUpLeaf(*m_MapStock.vecNodes[index], index, x0, y0, x1, y1);
            m_MapStock.vecDeferred.push_back({index, x0, y0, x1, y1, &mapData});
        } else {
            BuildLeaf(index, x0, y0, x1, y1, mapData);
        }
        return;
    }
    // The reference stays valid through the recursion below: when vecNodes grows, its unique_ptr
    // entries move but the nodes do not.
    SceneNode& node = *m_MapStock.vecNodes[index];
    node.bIsLeafNode = false;
    node.nSelf = static_cast<std::int32_t>(index);
    node.x0 = x0;
    node.y0 = y0;
    node.x1 = x1;
    node.y1 = y1;
    node.vecVertex.clear();
    node.mapBatch.clear();

    struct Rect {
        std::int32_t x0, y0, x1, y1;
    };
    std::vector<Rect> rows;
    // A side is halved only while each half still holds a whole zone. A node of 64 x 16 cells has
    // h = 8 and stays one row, but w = 32, so it gets two children, 0 to 31 and 32 to 63.
    // Splitting both ways gives four, those with the higher rows first.
    const std::int32_t h = (y1 - y0 + 1) / 2;
    if (h >= kZoneCells)
        rows = {{x0, y0 + h, x1, y1}, {x0, y0, x1, y0 + h - 1}};
    else
        rows = {{x0, y0, x1, y1}};
    std::vector<Rect> parts;
    for (const Rect& part : rows) {
        const std::int32_t w = (part.x1 - part.x0 + 1) / 2;
        if (w >= kZoneCells) {
            parts.push_back({part.x0, part.y0, part.x0 + w - 1, part.y1});
            parts.push_back({part.x0 + w, part.y0, part.x1, part.y1});
        } else {
            parts.push_back(part);
        }
    }
    // Stopping here prevents endless recursion, since the single part would be the node's own
    // rectangle again.
    if (parts.size() == 1) {
        REPORT_CHECK();  // a node that cannot be split into 16 x 16 zones
        return;
    }
    for (const Rect& part : parts) {
        // The index has to be read before the push_back, which puts the child at exactly this
        // place.
        const auto child = static_cast<std::uint32_t>(m_MapStock.vecNodes.size());
        auto made = std::make_unique<SceneNode>();
        made->nParent = static_cast<std::int32_t>(index);
        m_MapStock.vecNodes.push_back(std::move(made));
        // The child is listed before its subtree is built, so that every leaf build refreshes its
        // ancestors' boxes with all the children made so far and the last one leaves them complete.
        node.vecChildren.push_back(child);
        BuildNode(child, part.x0, part.y0, part.x1, part.y1, mapData);
    }
}

void Map::BuildLeaf(std::uint32_t index, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                    Data::Map& mapData)
{
    SceneNode& node = *m_MapStock.vecNodes[index];
    SetUpLeaf(node, index, x0, y0, x1, y1);
    // The first load, the deferred build and RebuildLeaf all end up here, so earlier geometry is
    // emptied before new cells are appended.
    node.vecVertex.clear();
    node.mapBatch.clear();
    const MAPDATA& stock = mapData.GetStock();
    // On this way out the leaf stays without vertices, and its boxes keep their earlier values.
    if (x0 < 0 || y0 < 0 || static_cast<std::uint32_t>(x1) >= stock.dwWidth ||
        static_cast<std::uint32_t>(y1) >= stock.dwHeight || !stock.HasGridsOfItsSize()) {
        REPORT_CHECK();  // the leaf lies inside the map data (changed in size since the load)
        return;
    }
    const std::uint32_t width = stock.dwWidth;
    // Heights, layers, normals and colours are stored per vertex with width + 1 entries in a row,
    // whereas the pattern numbers are stored per cell with width entries.
    const std::size_t vertexRow = std::size_t{width} + 1;

    // The custom tiles touching the zone, in name order and then in order, with their textures.
    std::vector<std::unique_ptr<LazyTexture>> tileTextures;
    std::vector<ZoneTile> zoneTiles;
    const Math::RectU zone{static_cast<std::uint32_t>(x0), static_cast<std::uint32_t>(y0), static_cast<std::uint32_t>(x1),
                           static_cast<std::uint32_t>(y1)};
    for (const auto& [name, set] : stock.mapCustomTile) {
        LazyTexture* texture = nullptr;
        for (const CustomTile& tile : set.vecTile) {
            // A size of 0 would make the inclusive end below wrap round and would later divide by
            // zero.
            if (tile.size == 0)
                continue;
            // An origin is a cell number counted row by row: on a width of 64, 130 is column 2 of
            // row 2.
            const std::uint32_t originCol = tile.origin % width;
            const std::uint32_t originRow = tile.origin / width;
            const Math::RectU square{originCol, originRow, originCol + tile.size - 1u, originRow + tile.size - 1u};
            if (!Math::RectOverlap(square, zone))
                continue;
            if (texture == nullptr) {
                // All tiles of one name share this object. It is held by unique_ptr so that the
                // address stored in zoneTiles survives the growth of tileTextures.
                tileTextures.push_back(std::make_unique<LazyTexture>(*this, stock.strTileFolder + name));
                texture = tileTextures.back().get();
            }
            zoneTiles.push_back({tile, originCol, originRow, texture});
        }
    }
    // The map's own atlas names count only when both are there; a list with one name falls back to
    // both defaults.
    const bool namesAtlases = stock.vecTexturenames.size() >= 2;
    LazyTexture firstAtlas(*this, stock.strTileFolder + (namesAtlases ? stock.vecTexturenames[0] : Data::Map::kFirstAtlas));
    LazyTexture secondAtlas(*this, stock.strTileFolder + (namesAtlases ? stock.vecTexturenames[1] : Data::Map::kSecondAtlas));

    node.vecVertex.reserve(std::size_t(x1 - x0 + 1) * std::size_t(y1 - y0 + 1) * kVerticesPerCell);
    for (std::int32_t row = y0; row <= y1; ++row) {
        for (std::int32_t col = x0; col <= x1; ++col) {
            const auto c = static_cast<std::uint32_t>(col);
            const auto r = static_cast<std::uint32_t>(row);
            // The index pattern in AddToBatch, the corner tables and CustomTileCoordinates all
            // follow this corner order, so it can only be changed together with them.
            const std::array<std::array<std::uint32_t, 2>, 4> corners = {{{c, r}, {c, r + 1}, {c + 1, r + 1}, {c + 1, r}}};
            std::array<std::size_t, 4> vertexIndex{};
            for (std::size_t i = 0; i < 4; ++i)
                vertexIndex[i] = corners[i][1] * vertexRow + corners[i][0];

            std::array<Vector2, 4> coordinates{};
            Texture* texture = nullptr;
            bool drawn = false;
            // The first tile found wins where tiles overlap, and a custom tile hides the ground
            // pattern beneath it.
            const auto tile = std::find_if(zoneTiles.begin(), zoneTiles.end(),
                                           [&](const ZoneTile& t) { return t.Covers(c, r); });
            if (tile != zoneTiles.end()) {
                coordinates = CustomTileCoordinates(c, r, tile->originCol, tile->originRow, tile->tile);
                texture = tile->texture->Get();
                drawn = true;
            } else {
                const std::uint16_t patternNumber = stock.vecTexPattern[std::size_t{r} * width + c];
                CellPattern pattern;
                // A cell with a bad pattern number or layer is reported and not drawn, but the
                // rest of the leaf is still built.
                if (patternNumber >= MAPDATA::_dwNumPattern) {
                    REPORT_CHECK();  // curTexPattern < MAPDATA::_dwNumPattern
                } else if (ClassifyCell({stock.vecLayer[vertexIndex[0]], stock.vecLayer[vertexIndex[1]],
                                         stock.vecLayer[vertexIndex[2]], stock.vecLayer[vertexIndex[3]]},
                                        pattern)) {
                    coordinates = AtlasCoordinates(pattern, patternNumber);
                    texture = UsesSecondAtlas(pattern.kind) ? secondAtlas.Get() : firstAtlas.Get();
                    drawn = true;
                }
            }
            // The four vertices are added even for a cell that is not drawn. A cell's vertices
            // therefore sit at four times its number within the zone, and the boxes include its
            // heights.
            const auto base = static_cast<std::uint32_t>(node.vecVertex.size());
            for (std::size_t i = 0; i < 4; ++i) {
                const std::size_t v = vertexIndex[i];
                const Vector3& normal = stock.vecNormal[v];
                node.vecVertex.push_back({static_cast<float>(corners[i][0]), stock.vecHeight[v],
                                          static_cast<float>(corners[i][1]), normal.x, normal.y, normal.z,
                                          coordinates[i].x, coordinates[i].y, stock.vecColor[v]});
            }
            if (drawn)
                AddToBatch(node, texture, base);
        }
    }
    // Must come last, since the boxes are computed from the finished vertex list.
    RefreshLeafBoxes(node);
}

void Map::RefreshLeafBoxes(SceneNode& leaf)
{
    // Starting over from the empty box lets the result shrink when heights were lowered; growing
    // the old box could not do that.
    Math::Box box = kEmptyMapBox;
    for (const TerrainVertex& vertex : leaf.vecVertex) {
        const Vector3 position{vertex.x, vertex.y, vertex.z};
        box.low = Platform::Vec3Minimize(box.low, position);
        box.high = Platform::Vec3Maximize(box.high, position);
    }
    leaf.exactBox = box;
    leaf.cullingBox = box;
    // Only the culling box is raised, after exactBox has taken its copy: heights from 3 to 7 give
    // an upper culling edge of 57.
    leaf.cullingBox.high.y += kCullingRise;
    SetDiagonals(leaf);
    RefreshAncestorBoxes(leaf);
}

void Map::RefreshAncestorBoxes(const SceneNode& node)
{
    std::int32_t parent = node.nParent;
    // The walk goes up to the root, whose parent index is negative, and each level relies on the
    // boxes just finished below it.
    while (parent >= 0 && static_cast<std::size_t>(parent) < m_MapStock.vecNodes.size()) {
        SceneNode& inner = *m_MapStock.vecNodes[static_cast<std::size_t>(parent)];
        Math::Box culling = kEmptyMapBox;
        Math::Box exact = kEmptyMapBox;
        // The union is taken anew over the listed children, so that a leaf that has shrunk can
        // also shrink its ancestors.
        for (const std::uint32_t child : inner.vecChildren) {
            if (child >= m_MapStock.vecNodes.size())
                continue;
            const SceneNode& below = *m_MapStock.vecNodes[child];
            culling = Math::BoxUnion(culling, below.cullingBox);
            exact = Math::BoxUnion(exact, below.exactBox);
        }
        inner.cullingBox = culling;
        inner.exactBox = exact;
        SetDiagonals(inner);
        parent = inner.nParent;
    }
}

void Map::RebuildLeaf(SceneNode& leaf)
{
    Data::Map* mapData = GetMapData();
    // A negative nSelf marks a node that has not been set up. The rebuild reads the present map
    // data and leaves the leaf's water surfaces as they are.
    if (mapData == nullptr || leaf.nSelf < 0)
        return;
    BuildLeaf(static_cast<std::uint32_t>(leaf.nSelf), leaf.x0, leaf.y0, leaf.x1, leaf.y1, *mapData);
}

// ---- Water and ground properties ----

void Map::ClearWaterSurfaces()
{
    for (const auto& node : m_MapStock.vecNodes) {
        // Each surface holds one reference to its water unit, so an area that reaches over three
        // leaves is released three times. Clearing the list then prevents a second release.
        for (auto& [name, surface] : node->mapWater)
            ReleaseUnit(surface.pWater);
        node->mapWater.clear();
    }
}

void Map::BuildWaterSurfaces()
{
    // Without this a repeated call would append the same quads to the surfaces again.
    ClearWaterSurfaces();
    const Data::Map* mapData = GetMapData();
    if (mapData == nullptr)
        return;
    const MAPDATA& stock = mapData->GetStock();
    const std::size_t cells = stock.CellCount();
    for (const auto& [name, waterCells] : stock.mapWaterArea) {
        for (const Data::WaterCell& cell : waterCells) {
            // The check protects the lookup from cells beyond the map; the area's other cells are
            // still used.
            if (cell.index >= cells)
                continue;
            const std::uint32_t c = cell.index % stock.dwWidth;
            const std::uint32_t r = cell.index / stock.dwWidth;
            SceneNode* leaf = FindLeaf(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r));
            if (leaf == nullptr)
                continue;
            // The water unit is loaded with the first cell of an area in a leaf, and later cells
            // only add vertices. A null unit is kept, and the surface is still built.
            auto [it, added] = leaf->mapWater.try_emplace(name);
            WaterSurface& surface = it->second;
            if (added)
                surface.pWater = LoadWater(name);
            // The texture spans 4 x 4 cells, and v falls as the rows rise. Column 6 gives 6 % 4 =
            // 2, so u runs from 0.5 to 0.75; row 1 gives v from 0.75 to 0.5.
            const float u0 = static_cast<float>(c % 4) * 0.25f;
            const float u1 = u0 + 0.25f;
            const float v0 = 1.0f - static_cast<float>(r % 4) * 0.25f;
            const float v1 = v0 - 0.25f;
            const auto x0 = static_cast<float>(c);
            const auto x1 = static_cast<float>(c + 1);
            const auto z0 = static_cast<float>(r);
            const auto z1 = static_cast<float>(r + 1);
            const float y = cell.height;
            const WaterVertex v00{x0, y, z0, u0, v0};
            const WaterVertex v01{x0, y, z1, u0, v1};
            const WaterVertex v11{x1, y, z1, u1, v1};
            const WaterVertex v10{x1, y, z0, u1, v0};
            // Surfaces have no index list, so the two corners on the diagonal are written twice.
            // The triangles run through the corners in the same order as those of the ground.
            surface.vecVertex.insert(surface.vecVertex.end(), {v00, v01, v11, v00, v11, v10});
        }
    }
}

void Map::BuildWaterGrid(const MAPDATA& stock)
{
    const std::size_t cells = stock.CellCount();
    // Cells outside the water areas keep kNoWater and a null unit. A cell listed in several areas
    // keeps the values of the one visited last.
    m_MapStock.vecWaterHeight.assign(cells, kNoWater);
    m_MapStock.vecWater.assign(cells, nullptr);
    for (const auto& [name, waterCells] : stock.mapWaterArea) {
        // One load for each area yields the pointer that all its cells share; it may be null, and
        // the heights are written even then.
        Water* water = LoadWater(name);
        for (const Data::WaterCell& cell : waterCells) {
            if (cell.index >= cells)
                continue;
            m_MapStock.vecWaterHeight[cell.index] = cell.height;
            m_MapStock.vecWater[cell.index] = water;
        }
        ReleaseUnit(water);  // the grid's pointers are not counted
    }
}

void Map::BuildGroundPropertyGrid(const MAPDATA& stock)
{
    const std::uint32_t width = stock.dwWidth;
    const std::uint32_t height = stock.dwHeight;
    // Cells that no custom tile covers keep kNoProperty.
    m_MapStock.vecGroundProperty.assign(stock.CellCount(), kNoProperty);
    for (const auto& [name, set] : stock.mapCustomTile) {
        const auto property = static_cast<std::uint8_t>(set.property);
        for (const CustomTile& tile : set.vecTile) {
            const std::uint32_t originCol = tile.origin % width;
            const std::uint32_t originRow = tile.origin / width;
            // Only the cells inside the map are written.
            const std::uint64_t lastCol = std::min<std::uint64_t>(std::uint64_t{originCol} + tile.size, width);
            const std::uint64_t lastRow = std::min<std::uint64_t>(std::uint64_t{originRow} + tile.size, height);
            // The 64-bit sums cannot wrap, and the limit on the columns stops a tile at the right
            // edge from running on into the next row. On a width of 64, origin column 62 with size
            // 4 writes columns 62 and 63. A later tile overwrites the property of an earlier one.
            for (std::uint64_t row = originRow; row < lastRow; ++row) {
                for (std::uint64_t col = originCol; col < lastCol; ++col)
                    m_MapStock.vecGroundProperty[row * width + col] = property;
            }
        }
    }
}

Texture* Map::GetTileTexture(const std::string& name)
{
    if (name.empty())
        return nullptr;
    const auto cached = m_MapStock.mapTexture.find(name);
    // A null result is cached too, so a texture that failed to load is not tried again until
    // Unload empties the cache.
    if (cached != m_MapStock.mapTexture.end())
        return cached->second;
    std::string file = name;
    // The file that is loaded has "dds" where the name has "jpg", so "grass.jpg" loads
    // "grass.dds". The cache key stays the original name, because callers ask with that.
    Util::ReplaceAll(file, "jpg", "dds");
    auto* texture = static_cast<Texture*>(LoadTexture(file));
    // The cache keeps the reference from this load, and callers get a bare pointer that they must
    // not release; Unload gives it back.
    m_MapStock.mapTexture.emplace(name, texture);
    return texture;
}

} // namespace Framework::ResManager::Resource::Units
