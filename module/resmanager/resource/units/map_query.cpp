// The map unit's queries (heights, water, ground properties, zones, rays) and the map editor's
// operations, which change the kept map data and bring the zones up to date.

#include <algorithm>
#include <cmath>

#include "framework/common/check.h"
#include "module/driverkernel/data/map.h"
#include "module/renderer/renderer.h"
#include "module/resmanager/resource/units/map.h"
#include "module/system/util/util.h"

namespace Framework::ResManager::Resource::Units {

namespace {

namespace Data = Framework::DriverKernel::Data;
using Data::MAPDATA;
using Platform::Vector2;
using Platform::Vector3;

// Answers questions about the terrain and applies the editor's changes to it. World x runs along
// columns and z along rows, one unit per cell, so truncating a position gives its cell. GetMapData
// supplies the per-vertex and per-cell source data, while m_MapStock holds the unit's own water,
// ground properties and a tree of nodes whose leaves are the zones. Spatial queries walk the tree
// from dwRoot and drop nodes by box or rectangle. Edits of the ground write the map data first,
// then patch or rebuild the leaves they touch, because leaves hold their own copies of the
// vertices.
constexpr float kNoVertexHeight = -10000.0f;
constexpr float kCellEdgeSlack = 0.01f;        // added before truncating a leaf box to cells
constexpr float kFlatRay = 0.000001f;          // a ray shorter than this across the ground is vertical
constexpr float kLeafMiss = 10000.0f;          // a leaf's smallest distance before any hit
// Must stay below kLeafMiss, so that a leaf whose smallest distance was never lowered fails the
// test in IntersectRay.
constexpr float kLeafHitBelow = 9999.0f;       // a leaf counts as hit below this distance
constexpr float kNoHit = 1000000.0f;           // the smallest distance over the leaves before any hit
constexpr std::uint32_t kMinTilePixels = 64;   // a custom tile's side in pixels per cell

// The four heights of cell (c, r): h00 (c, r), h01 (c, r + 1), h11 (c + 1, r + 1), h10 (c + 1, r).
struct CellHeights {
    // fx and fz are the position's fractions within the cell, from 0 up to but not including 1,
    // along x and z.
    float h00, h01, h11, h10, fx, fz;
};

// The heights around (x, z) when it lies on the map (0 <= x < W, 0 <= z < H; NaN does not).
bool HeightsAt(const Data::Map* mapData, float x, float z, CellHeights& heights)
{
    if (mapData == nullptr)
        return false;
    const MAPDATA& stock = mapData->GetStock();
    // Written as a negated conjunction because a comparison with NaN is false, so NaN is turned
    // away here before the casts below, which would be undefined for it.
    if (!(x >= 0.0f && z >= 0.0f && x < static_cast<float>(stock.dwWidth) && z < static_cast<float>(stock.dwHeight)))
        return false;
    const auto c = static_cast<std::uint32_t>(x);
    const auto r = static_cast<std::uint32_t>(z);
    if (c >= stock.dwWidth || r >= stock.dwHeight)
        return false;  // a float just below W rounds up to it
    // Heights belong to vertices, and a map W cells wide has W + 1 of them per row. With W = 4,
    // cell (2, 1) starts at 1 * 5 + 2 = 7, so h00 is entry 7, h10 is 8, h01 is 12 and h11 is 13.
    // The last cell of a row still has a vertex to its right.
    const std::size_t row = std::size_t{stock.dwWidth} + 1;
    const std::size_t at = r * row + c;
    heights = {stock.vecHeight[at], stock.vecHeight[at + row], stock.vecHeight[at + row + 1], stock.vecHeight[at + 1],
               x - static_cast<float>(c), z - static_cast<float>(r)};
    return true;
}

Vector3 PositionOf(const Map::TerrainVertex& vertex) { return {vertex.x, vertex.y, vertex.z}; }

// The cells (inclusive) of the rectangle from (col, row) of side size, clipped to 32 bits.
Math::RectU SquareOf(std::uint32_t col, std::uint32_t row, std::uint32_t size)
{
    // The sum is made in 64 bits so that a large first column cannot wrap to a small last one.
    // size must be at least 1: for first 0 and size 0 the subtraction wraps and the result is
    // clipped to 0xFFFFFFFF, a square over everything.
    const auto last = [size](std::uint32_t first) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{first} + size - 1, 0xFFFFFFFFu));
    };
    return {col, row, last(col), last(row)};
}

// Whether node's rectangle meets rect.
bool Meets(const Map::SceneNode& node, const Math::RectU& rect)
{
    return Math::RectOverlap({static_cast<std::uint32_t>(node.x0), static_cast<std::uint32_t>(node.y0),
                              static_cast<std::uint32_t>(node.x1), static_cast<std::uint32_t>(node.y1)},
                             rect);
}

// The leaves of the tree below (and including) index whose path of nodes all meet the ray's exact
// boxes, depth first in child order.
void CollectRayLeaves(const Map& map, std::uint32_t index, const Math::Ray& ray, std::vector<const Map::SceneNode*>& leaves)
{
    const Map::SceneNode* node = map.GetNode(index);
    if (node == nullptr) {
        REPORT_CHECK();  // pSceneNode
        return;
    }
    // The distance to the box is required by the call but not used, so leaves are gathered in tree
    // order, not nearest first. Callers have to compare the hits of different leaves themselves.
    float t = 0.0f;
    if (!Math::RayBox(ray, node->exactBox.low, node->exactBox.high, t))
        return;
    if (node->bIsLeafNode) {
        leaves.push_back(node);
        return;
    }
    for (const std::uint32_t child : node->vecChildren)
        CollectRayLeaves(map, child, ray, leaves);
}

// Tests the ray against the triangles of the leaf's cells that do not lie wholly behind the ray's
// origin. With firstHit the first hit answers true; otherwise smallest keeps the smallest distance.
bool RayLeaf(const Map::SceneNode& leaf, const Math::Ray& ray, bool firstHit, float& smallest)
{
    // The cell range is the leaf's exact box cut to the leaf's own rectangle, with an exclusive
    // end. The slack absorbs rounding in the box: an edge stored as 31.995 becomes 32.005 and
    // truncates to 32, where without it the range would start or end one cell early.
    const auto firstCol = std::max<std::int64_t>(static_cast<std::int64_t>(leaf.exactBox.low.x + kCellEdgeSlack), leaf.x0);
    const auto endCol = std::min<std::int64_t>(static_cast<std::int64_t>(leaf.exactBox.high.x + kCellEdgeSlack), leaf.x1 + 1);
    const auto firstRow = std::max<std::int64_t>(static_cast<std::int64_t>(leaf.exactBox.low.z + kCellEdgeSlack), leaf.y0);
    const auto endRow = std::min<std::int64_t>(static_cast<std::int64_t>(leaf.exactBox.high.z + kCellEdgeSlack), leaf.y1 + 1);
    const float dx = ray.direction.x;
    const float dz = ray.direction.z;
    // (l, m) is the ray's direction across the ground, scaled to length 1, and k places the origin
    // at zero, so l * x + m * z + k tells how far a point lies ahead of the origin. A ray that is
    // vertical has no such direction; dividing by its length would be meaningless, so culling is
    // switched off for it.
    const float length = std::sqrt(dx * dx + dz * dz);
    const bool cull = length > kFlatRay;
    const float l = cull ? dx / length : 0.0f;
    const float m = cull ? dz / length : 0.0f;
    const float k = -(ray.origin.z * m + ray.origin.x * l);
    bool hit = false;
    for (std::int64_t row = firstRow; row < endRow; ++row) {
        for (std::int64_t col = firstCol; col < endCol; ++col) {
            // A leaf stores four vertices per cell, row by row, with a stride of kZoneCells cells
            // even where the leaf's rectangle is narrower. ForEachLeafVertex uses the same layout,
            // so the two must change together.
            const std::size_t base = static_cast<std::size_t>((col - leaf.x0) + (row - leaf.y0) * Map::kZoneCells) * 4;
            if (base + 3 >= leaf.vecVertex.size())
                continue;
            const std::array<Vector3, 4> p = {PositionOf(leaf.vecVertex[base]), PositionOf(leaf.vecVertex[base + 1]),
                                              PositionOf(leaf.vecVertex[base + 2]), PositionOf(leaf.vecVertex[base + 3])};
            // One corner ahead of the origin is enough to keep the cell. For an origin at x = 10
            // and a ray along +x, the cell from 8 to 9 gives -2 and -1 and is skipped, while the
            // cell from 9 to 10.5 would still be tested.
            if (cull && std::all_of(p.begin(), p.end(), [&](const Vector3& q) { return l * q.x + m * q.z + k <= 0.0f; }))
                continue;  // the whole cell lies behind the ray's origin
            // The cell splits into triangles 0-1-2 and 0-2-3, which share the edge from corner 0
            // to corner 2. This is the same diagonal that GetHeight interpolates over, so ray hits
            // and heights describe one surface.
            for (const auto& [b, c] : {std::pair{1, 2}, std::pair{2, 3}}) {
                float u = 0.0f;
                float v = 0.0f;
                float t = 0.0f;
                if (!Math::RayTriangle(ray, p[0], p[static_cast<std::size_t>(b)], p[static_cast<std::size_t>(c)], u, v, t))
                    continue;
                // Leaves smallest untouched, so in this mode only the return value carries the
                // answer.
                if (firstHit)
                    return true;
                smallest = std::min(smallest, t);
                hit = true;
            }
        }
    }
    return hit;
}

} // namespace

// ---- Queries ----

float Map::GetHeight(float x, float z) const
{
    CellHeights h{};
    if (!HeightsAt(GetMapData(), x, z, h))
        return 0.0f;
    // The cell is split along the diagonal from h00 to h11, and fx > fz picks the triangle that
    // holds h10. With h00 = 0, h10 = 4, h11 = 8, fx = 0.75 and fz = 0.25 the result is 4 - 1 + 1 =
    // 4. On the diagonal itself both formulas give the same height, so there is no step between
    // the triangles.
    if (h.fx > h.fz)
        return h.h10 + (1.0f - h.fx) * (h.h00 - h.h10) + h.fz * (h.h11 - h.h10);
    return h.h01 + h.fx * (h.h11 - h.h01) + (1.0f - h.fz) * (h.h00 - h.h01);
}

// Interpolates like GetHeight but splits the cell along the other diagonal, from h01 to h10. The
// two agree at the corners and along the edges but can differ inside: with h00 = 0, h10 = 4, h11 =
// 8 and h01 = 2, the middle of the cell is 4 in GetHeight and 3 here.
float Map::GetHeightAlt(float x, float z) const
{
    CellHeights h{};
    if (!HeightsAt(GetMapData(), x, z, h))
        return 0.0f;
    if (h.fx + h.fz < 1.0f)
        return h.h00 + h.fz * (h.h01 - h.h00) + h.fx * (h.h10 - h.h00);
    return h.h11 + (1.0f - h.fx) * (h.h01 - h.h11) + (1.0f - h.fz) * (h.h10 - h.h11);
}

// Takes a cell, not a vertex, so a column equal to the width is already outside. A cell outside
// the map, or beyond the end of the water array, reads as kNoWater.
float Map::GetWaterHeight(std::uint32_t col, std::uint32_t row) const
{
    if (col >= m_MapStock.dwWidth || row >= GetMapHeight())
        return kNoWater;
    const std::size_t at = std::size_t{row} * m_MapStock.dwWidth + col;
    return at < m_MapStock.vecWaterHeight.size() ? m_MapStock.vecWaterHeight[at] : kNoWater;
}

Water* Map::GetWaterUnit(std::uint32_t col, std::uint32_t row) const
{
    if (col >= m_MapStock.dwWidth || row >= GetMapHeight())
        return nullptr;
    const std::size_t at = std::size_t{row} * m_MapStock.dwWidth + col;
    return at < m_MapStock.vecWater.size() ? m_MapStock.vecWater[at] : nullptr;
}

// A property set for the cell itself wins. Where the cell holds kNoProperty, the answer comes from
// the layer painted at the nearest vertex, and 0 stands for a position off the map or no usable
// layer.
std::uint32_t Map::GetCellProperty(float x, float z) const
{
    const Data::Map* mapData = GetMapData();
    const std::uint32_t width = m_MapStock.dwWidth;
    const std::uint32_t height = GetMapHeight();
    if (mapData == nullptr || !(x >= 0.0f && z >= 0.0f && x < static_cast<float>(width) && z < static_cast<float>(height)))
        return 0;
    const auto c = static_cast<std::uint32_t>(x);
    const auto r = static_cast<std::uint32_t>(z);
    const std::size_t cell = std::size_t{r} * width + c;
    if (cell >= m_MapStock.vecGroundProperty.size())
        return 0;
    if (m_MapStock.vecGroundProperty[cell] != kNoProperty)
        return m_MapStock.vecGroundProperty[cell];
    // Adding a half before truncating picks the nearest vertex: x = 3.6 and z = 2.2 lie in cell
    // (3, 2) but take vertex (4, 2). The result can equal the width or height, which is a valid
    // vertex, hence the > in the check below.
    const auto nearCol = static_cast<std::uint32_t>(x + 0.5f);
    const auto nearRow = static_cast<std::uint32_t>(z + 0.5f);
    const MAPDATA& stock = mapData->GetStock();
    if (nearCol > stock.dwWidth || nearRow > stock.dwHeight)
        return 0;
    const std::uint32_t layer = stock.vecLayer[std::size_t{nearRow} * (stock.dwWidth + 1) + nearCol];
    return layer < Data::Map::kLayerCount ? stock.dwLayerProperty[layer] : 0;
}

// Guards the vertex accessors and setters that index with a stride of width + 1. A column equal to
// the width and a row equal to the height pass, since they name the last line of vertices. A
// failure is reported, not just returned.
bool Map::CheckVertex(std::uint32_t col, std::uint32_t row) const
{
    const Data::Map* mapData = GetMapData();
    if (mapData == nullptr) {
        REPORT_CHECK();  // pMapData != NULL
        return false;
    }
    if (col > mapData->GetStock().dwWidth || row > mapData->GetStock().dwHeight) {
        REPORT_CHECK();  // dwX <= pMapData->GetStock().dwWidth && dwY <= pMapData->GetStock().dwHeight
        return false;
    }
    return true;
}

// Unlike the colour and layer getters, this one accepts an outside vertex without a report and
// answers with kNoVertexHeight, which a caller can tell from the 0 that GetHeight gives off the
// map.
float Map::GetVertexHeight(std::uint32_t col, std::uint32_t row) const
{
    const Data::Map* mapData = GetMapData();
    if (mapData == nullptr || col > mapData->GetStock().dwWidth || row > mapData->GetStock().dwHeight)
        return kNoVertexHeight;
    const MAPDATA& stock = mapData->GetStock();
    return stock.vecHeight[std::size_t{row} * (stock.dwWidth + 1) + col];
}

std::uint32_t Map::GetVertexColor(std::uint32_t col, std::uint32_t row) const
{
    if (!CheckVertex(col, row))
        return 0;
    const MAPDATA& stock = GetMapData()->GetStock();
    return stock.vecColor[std::size_t{row} * (stock.dwWidth + 1) + col];
}

std::uint32_t Map::GetVertexLayer(std::uint32_t col, std::uint32_t row) const
{
    if (!CheckVertex(col, row))
        return 0;
    const MAPDATA& stock = GetMapData()->GetStock();
    return stock.vecLayer[std::size_t{row} * (stock.dwWidth + 1) + col];
}

std::uint32_t Map::GetLayerProperty(std::uint32_t index) const
{
    const Data::Map* mapData = GetMapData();
    return mapData != nullptr ? mapData->GetLayerProperty(index) : 0;
}

std::string Map::GetTileFolder() const
{
    const Data::Map* mapData = GetMapData();
    return mapData != nullptr ? mapData->GetStock().strTileFolder : std::string();
}

std::int32_t Map::GetCustomTileProperty(const std::string& name) const
{
    const Data::Map* mapData = GetMapData();
    return mapData != nullptr ? mapData->GetCustomTileProperty(name) : 0;
}

Map::SceneNode* Map::FindLeaf(SceneNode* node, std::int32_t col, std::int32_t row)
{
    // Node rectangles include their last column and row, so a cell equal to x1 or y1 still belongs
    // to the node.
    if (node == nullptr || col < node->x0 || col > node->x1 || row < node->y0 || row > node->y1)
        return nullptr;
    if (node->bIsLeafNode)
        return node;
    for (const std::uint32_t child : node->vecChildren) {
        if (SceneNode* leaf = FindLeaf(GetNode(child), col, row))
            return leaf;
    }
    return nullptr;
}

Map::SceneNode* Map::FindLeaf(std::int32_t col, std::int32_t row)
{
    if (m_MapStock.vecNodes.empty())
        return nullptr;
    return FindLeaf(GetNode(m_MapStock.dwRoot), col, row);
}

// Appends the index of each leaf whose culling box, seen from above, overlaps the given rectangle.
// The y of min and max is world z. zones is not cleared, so a caller that wants only this result
// must pass it empty.
void Map::VisitZones(const Vector2& min, const Vector2& max, std::vector<std::uint32_t>& zones) const
{
    if (m_MapStock.vecNodes.empty())
        return;
    std::vector<std::uint32_t> stack{m_MapStock.dwRoot};
    while (!stack.empty()) {
        const std::uint32_t index = stack.back();
        stack.pop_back();
        const SceneNode* node = GetNode(index);
        if (node == nullptr)
            continue;
        const Math::Box& box = node->cullingBox;
        if (!Math::RectOverlapF(min, max, {box.low.x, box.low.z}, {box.high.x, box.high.z}))
            continue;
        if (node->bIsLeafNode) {
            zones.push_back(index);
            continue;
        }
        for (auto child = node->vecChildren.rbegin(); child != node->vecChildren.rend(); ++child)
            stack.push_back(*child);  // reversed, so that they are visited in child order
    }
}

void Map::CollectVisibleZones(std::span<const Platform::Plane, 6> frustum, Math::Box& bounds,
                              std::vector<std::uint32_t>& zones, const Vector2& centre, float distance) const
{
    // bounds is reset here, while zones is only appended to. With no tree the caller gets
    // kEmptyMapBox back.
    bounds = kEmptyMapBox;
    if (m_MapStock.vecNodes.empty())
        return;
    // The square of half-side distance around centre, with centre.y as world z, is clamped to
    // start at 0 or more and end at 1 or more. A centre of 10 with a distance of 50 gives 0 to 60,
    // not -40 to 60.
    const Vector2 start{std::max(centre.x - distance, 0.0f), std::max(centre.y - distance, 0.0f)};
    const Vector2 end{std::max(centre.x + distance, 1.0f), std::max(centre.y + distance, 1.0f)};
    // Appends every leaf below index, depth first in child order.
    const auto appendLeaves = [&](std::uint32_t index, const auto& self) -> void {
        const SceneNode* node = GetNode(index);
        if (node == nullptr)
            return;
        if (node->bIsLeafNode) {
            zones.push_back(index);
            return;
        }
        for (const std::uint32_t child : node->vecChildren)
            self(child, self);
    };
    // The tree is walked one level at a time: work holds the nodes of this level and next gathers
    // those of the level below. Zones therefore come out grouped by the level at which they were
    // accepted, not in plain depth-first order.
    std::vector<std::uint32_t> work{m_MapStock.dwRoot};
    std::vector<std::uint32_t> next;
    while (!work.empty()) {
        next.clear();
        for (const std::uint32_t index : work) {
            const SceneNode* node = GetNode(index);
            if (node == nullptr)
                continue;
            const Math::Box& box = node->cullingBox;
            const Vector2 low{std::max(box.low.x, 1.0f), std::max(box.low.z, 1.0f)};
            const Vector2 high{std::max(box.high.x, 0.0f), std::max(box.high.z, 0.0f)};
            // This test on the ground plane comes before the frustum test, so a node it rejects
            // drops out with its whole subtree. The box's high corner is passed before its low
            // one.
            if (!Math::SegmentTest2D(start, end, high, low))
                continue;
            switch (Math::BoxFrustumTest(node->diagonals, box.low, box.high, frustum)) {
            case Math::kInside:
                // A node wholly inside needs no tests further down: its box goes into bounds once
                // on behalf of its leaves, and all of them are appended.
                bounds = Math::BoxUnion(bounds, box);
                appendLeaves(index, appendLeaves);
                break;
            case Math::kIntersecting:
                if (node->bIsLeafNode) {
                    bounds = Math::BoxUnion(bounds, box);
                    zones.push_back(index);
                } else {
                    // A partly visible inner node adds nothing to bounds itself; only those
                    // descendants that are accepted later do. This keeps bounds tighter than the
                    // node's own box.
                    next.insert(next.end(), node->vecChildren.begin(), node->vecChildren.end());
                }
                break;
            default:
                break;
            }
        }
        work.swap(next);
    }
}

// Finds the nearest hit over the leaves the ray reaches and turns it into a point. point is
// meaningful only when the answer is true: it is zeroed when no leaf is reached, but keeps the
// caller's value when leaves are reached and none is hit.
bool Map::IntersectRay(const Math::Ray& ray, Vector3& point) const
{
    std::vector<const SceneNode*> leaves;
    if (!m_MapStock.vecNodes.empty())
        CollectRayLeaves(*this, m_MapStock.dwRoot, ray, leaves);
    if (leaves.empty()) {
        point = {0.0f, 0.0f, 0.0f};
        return false;
    }
    float nearest = kNoHit;
    bool hit = false;
    for (const SceneNode* leaf : leaves) {
        float smallest = kLeafMiss;
        RayLeaf(*leaf, ray, false, smallest);
        // The leaf's smallest distance decides, not RayLeaf's return value, so hits at 9999 or
        // further do not count here. TestRay has no such limit.
        if (smallest < kLeafHitBelow) {
            nearest = std::min(nearest, smallest);
            hit = true;
        }
    }
    if (!hit)
        return false;
    // Distances are multiples of ray.direction, whatever its length, so the direction is used here
    // as given.
    point = ray.origin + ray.direction * nearest;
    return true;
}

bool Map::TestRay(const Math::Ray& ray) const
{
    std::vector<const SceneNode*> leaves;
    if (!m_MapStock.vecNodes.empty())
        CollectRayLeaves(*this, m_MapStock.dwRoot, ray, leaves);
    float unused = kLeafMiss;
    // Stops at the first leaf with a hit, and RayLeaf stops at the first triangle, so this costs
    // less than IntersectRay when the point is not needed.
    return std::any_of(leaves.begin(), leaves.end(), [&](const SceneNode* leaf) { return RayLeaf(*leaf, ray, true, unused); });
}

// ---- Editing ----

template <typename Set>
void Map::ForEachLeafVertex(SceneNode& leaf, std::int64_t col, std::int64_t row, Set set)
{
    // The cell and the corner of it that stand for the vertex: corner 2 of (col - 1, row - 1),
    // corner 3 of (col - 1, row), corner 0 of (col, row), corner 1 of (col, row - 1).
    static constexpr std::array<std::array<std::int64_t, 3>, 4> kCells = {{{-1, -1, 2}, {-1, 0, 3}, {0, 0, 0}, {0, -1, 1}}};
    // A vertex is stored once for each cell that shares it. Vertex (5, 5) is corner 2 of cell (4,
    // 4), corner 3 of (4, 5), corner 0 of (5, 5) and corner 1 of (5, 4). Cells outside this leaf
    // are passed over; their copies are in neighbouring leaves, so callers go through
    // CollectLeavesAtVertex to reach them all.
    for (const auto& [dc, dr, corner] : kCells) {
        const std::int64_t c = col + dc;
        const std::int64_t r = row + dr;
        if (c < leaf.x0 || c > leaf.x1 || r < leaf.y0 || r > leaf.y1)
            continue;
        const auto at = static_cast<std::size_t>(((c - leaf.x0) + (r - leaf.y0) * kZoneCells) * 4 + corner);
        if (at < leaf.vecVertex.size())
            set(leaf.vecVertex[at]);
    }
}

void Map::CollectLeavesAtVertex(std::uint32_t col, std::uint32_t row, std::vector<SceneNode*>& leaves)
{
    if (m_MapStock.vecNodes.empty())
        return;
    const auto c = std::int64_t{col};
    const auto r = std::int64_t{row};
    std::vector<std::uint32_t> stack{m_MapStock.dwRoot};
    while (!stack.empty()) {
        SceneNode* node = GetNode(stack.back());
        stack.pop_back();
        // Cells x0 to x1 touch vertices x0 to x1 + 1, hence the extra one. A leaf over cells 0 to
        // 31 and its neighbour starting at 32 both own copies of vertex 32, and missing either
        // would leave a seam between the zones. The sums are made in 64 bits so that they cannot
        // overflow.
        if (node == nullptr || c < node->x0 || c > std::int64_t{node->x1} + 1 || r < node->y0 || r > std::int64_t{node->y1} + 1)
            continue;
        if (node->bIsLeafNode)
            leaves.push_back(node);
        else
            stack.insert(stack.end(), node->vecChildren.rbegin(), node->vecChildren.rend());
    }
}

void Map::CollectLeavesInRect(const Math::RectU& rect, std::vector<SceneNode*>& leaves)
{
    if (m_MapStock.vecNodes.empty())
        return;
    std::vector<std::uint32_t> stack{m_MapStock.dwRoot};
    while (!stack.empty()) {
        SceneNode* node = GetNode(stack.back());
        stack.pop_back();
        if (node == nullptr || !Meets(*node, rect))
            continue;
        // A leaf already in the list is not added again, so several rectangles can be gathered
        // into one list and each leaf is still rebuilt once.
        if (!node->bIsLeafNode) {
            stack.insert(stack.end(), node->vecChildren.rbegin(), node->vecChildren.rend());
        } else if (std::find(leaves.begin(), leaves.end(), node) == leaves.end()) {
            leaves.push_back(node);
        }
    }
}

// Averages the normals of the six triangles that meet at the vertex. It needs map data to be
// present, which UpdateNormal checks first. Vertices on the map's border lack some neighbours and
// get a straight up normal.
Vector3 Map::ComputeNormal(std::uint32_t a, std::uint32_t b) const
{
    const MAPDATA& stock = GetMapData()->GetStock();
    if (a == 0 || a >= stock.dwWidth || b == 0 || b >= stock.dwHeight)
        return {0.0f, 1.0f, 0.0f};
    const std::size_t row = std::size_t{stock.dwWidth} + 1;
    const auto heightAt = [&](std::uint32_t c, std::uint32_t r) { return stock.vecHeight[r * row + c]; };
    const float h0 = heightAt(a, b);
    const auto dh = [&](std::uint32_t c, std::uint32_t r) { return heightAt(c, r) - h0; };
    using Platform::Vec3Cross;
    using Platform::Vec3Normalize;
    // The six edges run around the vertex to the neighbours it is joined to, given the diagonal
    // from (c, r) to (c + 1, r + 1). The neighbours at (a + 1, b - 1) and (a - 1, b + 1) share no
    // edge with it and are left out.
    const Vector3 e1 = Vec3Normalize({0.0f, dh(a, b + 1), 1.0f});
    const Vector3 e2 = Vec3Normalize({1.0f, dh(a + 1, b + 1), 1.0f});
    const Vector3 e3 = Vec3Normalize({1.0f, dh(a + 1, b), 0.0f});
    const Vector3 e4 = Vec3Normalize({0.0f, dh(a, b - 1), -1.0f});
    const Vector3 e5 = Vec3Normalize({-1.0f, dh(a - 1, b - 1), -1.0f});
    const Vector3 e6 = Vec3Normalize({-1.0f, dh(a - 1, b), 0.0f});
    // The weights follow each triangle's angle at the vertex, seen from above: e3-e4 and e6-e1
    // span 90 degrees and count twice, the other four span 45. The order of each cross product
    // makes the normals point up; swapping the operands would flip them.
    const Vector3 sum = Vec3Normalize(Vec3Cross(e1, e2)) + Vec3Normalize(Vec3Cross(e2, e3)) +
                        2.0f * Vec3Normalize(Vec3Cross(e3, e4)) + Vec3Normalize(Vec3Cross(e4, e5)) +
                        Vec3Normalize(Vec3Cross(e5, e6)) + 2.0f * Vec3Normalize(Vec3Cross(e6, e1));
    return Vec3Normalize(sum);
}

// Takes signed 64-bit coordinates so that SetVertexHeight can pass neighbours such as row - 1
// without checking: from row 0 that is -1, which is dropped here instead of wrapping to a huge
// index. The normal goes to the map data and to each leaf's copies of the vertex.
void Map::UpdateNormal(std::int64_t col, std::int64_t row)
{
    Data::Map* mapData = GetMapData();
    if (mapData == nullptr || col < 0 || row < 0 || col > mapData->GetStock().dwWidth || row > mapData->GetStock().dwHeight)
        return;
    const auto c = static_cast<std::uint32_t>(col);
    const auto r = static_cast<std::uint32_t>(row);
    const Vector3 normal = ComputeNormal(c, r);
    MAPDATA& stock = mapData->GetStock();
    stock.vecNormal[std::size_t{r} * (stock.dwWidth + 1) + c] = normal;
    std::vector<SceneNode*> leaves;
    CollectLeavesAtVertex(c, r, leaves);
    for (SceneNode* leaf : leaves) {
        ForEachLeafVertex(*leaf, col, row, [&](TerrainVertex& vertex) {
            vertex.nx = normal.x;
            vertex.ny = normal.y;
            vertex.nz = normal.z;
        });
    }
}

void Map::SetVertexHeight(std::uint32_t col, std::uint32_t row, float height)
{
    if (!CheckVertex(col, row))
        return;
    MAPDATA& stock = GetMapData()->GetStock();
    // The stored height must change before the normals are updated, because ComputeNormal reads it
    // from the map data, not from the leaves.
    stock.vecHeight[std::size_t{row} * (stock.dwWidth + 1) + col] = height;
    std::vector<SceneNode*> leaves;
    CollectLeavesAtVertex(col, row, leaves);
    for (SceneNode* leaf : leaves) {
        ForEachLeafVertex(*leaf, col, row, [height](TerrainVertex& vertex) { vertex.y = height; });
        // Runs after the leaf's vertices have their new height. The leaf is patched in place and
        // not rebuilt.
        RefreshLeafBoxes(*leaf);
    }
    const std::int64_t c = col;
    const std::int64_t r = row;
    // The vertex and the six neighbours whose normals read its height. The two corners (c + 1, r -
    // 1) and (c - 1, r + 1) do not use it in ComputeNormal and need no update.
    UpdateNormal(c, r);
    UpdateNormal(c, r + 1);
    UpdateNormal(c, r - 1);
    UpdateNormal(c - 1, r);
    UpdateNormal(c + 1, r);
    UpdateNormal(c + 1, r + 1);
    UpdateNormal(c - 1, r - 1);
}

void Map::SetVertexColor(std::uint32_t col, std::uint32_t row, std::uint32_t color)
{
    if (!CheckVertex(col, row))
        return;
    MAPDATA& stock = GetMapData()->GetStock();
    std::uint32_t& stored = stock.vecColor[std::size_t{row} * (stock.dwWidth + 1) + col];
    // An unchanged colour ends here, which spares rebuilding up to several leaves when the same
    // vertex is painted repeatedly.
    if (stored == color)
        return;
    stored = color;
    std::vector<SceneNode*> leaves;
    CollectLeavesAtVertex(col, row, leaves);
    for (SceneNode* leaf : leaves)
        RebuildLeaf(*leaf);
}

void Map::SetVertexLayer(std::uint32_t col, std::uint32_t row, std::uint32_t layer)
{
    if (!CheckVertex(col, row))
        return;
    MAPDATA& stock = GetMapData()->GetStock();
    std::uint32_t& stored = stock.vecLayer[std::size_t{row} * (stock.dwWidth + 1) + col];
    if (stored == layer)
        return;
    stored = layer;
    std::vector<SceneNode*> leaves;
    CollectLeavesAtVertex(col, row, leaves);
    for (SceneNode* leaf : leaves)
        RebuildLeaf(*leaf);
}

void Map::CyclePattern(std::uint32_t col, std::uint32_t row)
{
    Data::Map* mapData = GetMapData();
    // Patterns belong to cells, so unlike in CheckVertex a column equal to the width is refused,
    // and the index below uses a stride of width, not width + 1.
    if (mapData == nullptr || col >= mapData->GetStock().dwWidth || row >= mapData->GetStock().dwHeight) {
        REPORT_CHECK();  // a cell of the map
        return;
    }
    MAPDATA& stock = mapData->GetStock();
    std::uint16_t& pattern = stock.vecTexPattern[std::size_t{row} * stock.dwWidth + col];
    // Steps to the next pattern and wraps, so that the last one, _dwNumPattern - 1, is followed by
    // 0.
    pattern = static_cast<std::uint16_t>((pattern + 1u) % MAPDATA::_dwNumPattern);
    std::vector<SceneNode*> leaves;
    // The cell's first corner finds the leaf holding the cell. When that corner lies on a zone
    // border, the leaves across the border are rebuilt as well.
    CollectLeavesAtVertex(col, row, leaves);
    for (SceneNode* leaf : leaves)
        RebuildLeaf(*leaf);
}

void Map::PlaceCustomTile(std::uint32_t col, std::uint32_t row, std::int32_t property, const std::string& name)
{
    Data::Map* mapData = GetMapData();
    if (mapData == nullptr) {
        REPORT_CHECK();  // pMapData != NULL
        return;
    }
    IRenderer::TextureInfo info{};
    IRenderer* renderer = IRenderer::ms_pInstance;
    // The folder and name are joined as they are, so the folder must bring its own separator. All
    // checks come before the map data is touched, so a failed call lays nothing.
    if (renderer == nullptr || !renderer->GetTextureInfo(mapData->GetStock().strTileFolder + name, info) ||
        info.dwWidth < kMinTilePixels) {
        Util::FormatDebug("map: the custom tile texture \"%s\" is missing or narrower than %u pixels; nothing laid\n",
                          name.c_str(), kMinTilePixels);
        REPORT_CHECK();
        return;
    }
    // The side in cells comes from the texture's width alone, rounded down: 256 pixels give 4
    // cells and 100 give 1. The width check above keeps it from being 0, and the cap makes it fit
    // 16 bits.
    const auto size = static_cast<std::uint16_t>(std::min<std::uint32_t>(info.dwWidth / kMinTilePixels, 0xFFFF));
    if (mapData->AddCustomTile(col, row, property, name, size, 0, 0))
        RefreshArea(col, row, size);
}

void Map::RemoveCustomTile(std::uint32_t col, std::uint32_t row)
{
    Data::Map* mapData = GetMapData();
    if (mapData == nullptr) {
        REPORT_CHECK();  // pMapData != NULL
        return;
    }
    Data::CustomTile tile;
    std::string name;
    // Fills in the removed tile, whose size and origin are needed below to find the leaves it
    // covered; with no tile to take there is nothing to redraw.
    if (!mapData->TakeCustomTile(col, row, tile, name))
        return;
    // The area from the cell, and the tile's own square, so that every leaf it covered is redrawn.
    const std::uint32_t width = mapData->GetStock().dwWidth;
    std::vector<SceneNode*> leaves;
    CollectLeavesInRect(SquareOf(col, row, tile.size), leaves);
    // origin is a cell index, row * width + column. With a width of 128, origin 645 is column 5,
    // row 5, and a tile of size 4 covers columns and rows 5 to 8. The cell passed in may be any of
    // these, so its own square could miss part of the tile.
    CollectLeavesInRect(SquareOf(tile.origin % width, tile.origin / width, tile.size), leaves);
    for (SceneNode* leaf : leaves)
        RebuildLeaf(*leaf);
}

void Map::RotateCustomTile(std::uint32_t col, std::uint32_t row)
{
    Data::Map* mapData = GetMapData();
    if (mapData == nullptr) {
        REPORT_CHECK();  // pMapData != NULL
        return;
    }
    Data::CustomTile tile;
    // The tile is looked up first because the rotation below returns only its size, with 0 meaning
    // that nothing was turned, and the origin is needed to redraw the whole tile.
    if (!mapData->FindCustomTile(col, row, tile))
        return;
    const std::uint16_t size = mapData->RotateCustomTile(col, row);
    if (size == 0)
        return;
    const std::uint32_t width = mapData->GetStock().dwWidth;
    std::vector<SceneNode*> leaves;
    CollectLeavesInRect(SquareOf(col, row, size), leaves);
    CollectLeavesInRect(SquareOf(tile.origin % width, tile.origin / width, size), leaves);
    for (SceneNode* leaf : leaves)
        RebuildLeaf(*leaf);
}

void Map::RefreshWater() { BuildWaterSurfaces(); }

void Map::SetWaterCell(std::uint32_t col, std::uint32_t row, const std::string& name, float height)
{
    Data::Map* mapData = GetMapData();
    if (mapData == nullptr) {
        REPORT_CHECK();  // pMapData != NULL
        return;
    }
    // The cell's existing entry goes first, so the new water replaces it. The surfaces are then
    // rebuilt once, after both changes.
    mapData->RemoveWaterCell(col, row);
    mapData->AddWaterCell(col, row, height, name);
    RefreshWater();
}

void Map::RemoveWaterCell(std::uint32_t col, std::uint32_t row)
{
    Data::Map* mapData = GetMapData();
    if (mapData == nullptr) {
        REPORT_CHECK();  // pMapData != NULL
        return;
    }
    mapData->RemoveWaterCell(col, row);
    RefreshWater();
}

void Map::SetTileFolder(const std::string& folder)
{
    Data::Map* mapData = GetMapData();
    if (mapData == nullptr) {
        REPORT_CHECK();  // pMapData != NULL
        return;
    }
    mapData->GetStock().strTileFolder = folder;
    // The folder applies to the whole map, so everything is rebuilt instead of single leaves.
    Rebuild();
}

// Takes the value before the index, the reverse of the map data's own method. No leaf is rebuilt:
// GetCellProperty reads layer properties from the map data, so the next query sees the change.
void Map::SetLayerProperty(std::uint32_t value, std::uint32_t index)
{
    if (Data::Map* mapData = GetMapData())
        mapData->SetLayerProperty(index, value);
    else
        REPORT_CHECK();  // pMapData != NULL
}

void Map::SetCustomTileProperty(std::int32_t property, const std::string& name)
{
    if (Data::Map* mapData = GetMapData())
        mapData->SetCustomTileProperty(property, name);
    else
        REPORT_CHECK();  // pMapData != NULL
}

void Map::RefreshArea(std::uint32_t col, std::uint32_t row, std::uint32_t size)
{
    // An empty square has no last cell, and SquareOf needs a size of at least 1.
    if (size == 0)
        return;
    std::vector<SceneNode*> leaves;
    CollectLeavesInRect(SquareOf(col, row, size), leaves);
    for (SceneNode* leaf : leaves)
        RebuildLeaf(*leaf);
}

} // namespace Framework::ResManager::Resource::Units
