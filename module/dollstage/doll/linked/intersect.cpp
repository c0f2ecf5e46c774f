/*
 * Tests rays against the meshes of a linked body in three ways: by boxes alone, by the editor's
 * full triangles, and by named skin parts for picking and ground. The box and skin strategies hold
 * a reference to a mesh that is not yet loaded, take it over during a later Intersect, and report
 * no hit while one is still pending. The editor strategy copies its triangles at once and holds no
 * reference. Triangle tests go through TriangleSoup, which checks its box before its triangles.
 */
#include "module/dollstage/doll/linked/intersect.h"

#include <algorithm>
#include <bit>

#include "module/dollstage/stagesetting.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/mesh.h"

namespace Framework::DollStage::Doll::Linked::Intersect {

namespace {

using Framework::ResManager::IResource;
using Framework::ResManager::Resource::Units::MeshVertex;
using Framework::ResManager::Resource::Units::SkinPart;

// The position of a 40-byte vertex: its first three values as floats.
Math::Vector3 VertexPosition(const MeshVertex& vertex)
{
    // The vertex holds the raw bits of the floats, so they are reinterpreted; a numeric conversion
    // would give a different value.
    return {std::bit_cast<float>(vertex[0]), std::bit_cast<float>(vertex[1]), std::bit_cast<float>(vertex[2])};
}

bool IsLoaded(const IResource& unit) { return unit.GetStock().bLoaded != 0; }

// Gives a held reference back through the repository.
void GiveBack(IResource* unit)
{
    // Exactly one of the two releases runs, matching the one AddRef made in AddMesh.
    if (IResource::IRepository* repository = IResource::IRepository::ms_pInstance)
        repository->Release(unit);
    else
        unit->Release();
}

Math::Ray RayOf(const IntersectQuery& query) { return {query.origin, query.direction}; }

// Whether the box outer holds the box inner (touching sides included).
bool Holds(const Math::Box& outer, const Math::Box& inner)
{
    return outer.low.x <= inner.low.x && outer.low.y <= inner.low.y && outer.low.z <= inner.low.z &&
           outer.high.x >= inner.high.x && outer.high.y >= inner.high.y && outer.high.z >= inner.high.z;
}

Math::Box BoundsOf(const IIntersect::Mesh& mesh)
{
    const auto& stock = mesh.GetMeshStock();
    return {stock.vBoundsMin, stock.vBoundsMax};
}

// A soup of the points and indices, with the box of its points (zero without points).
std::unique_ptr<TriangleSoup> SoupOf(std::vector<Math::Vector3> points, std::vector<std::uint16_t> indices)
{
    auto soup = std::make_unique<TriangleSoup>();
    soup->points = std::move(points);
    soup->indices = std::move(indices);
    for (std::size_t i = 0; i < soup->points.size(); ++i) {
        const Math::Vector3& p = soup->points[i];
        // The first point seeds both corners. Growing from the zero box instead would pull it to
        // the origin: points at x 2 and 5 must give 2 to 5, not 0 to 5.
        soup->low = i == 0 ? p : Math::Vector3{std::min(soup->low.x, p.x), std::min(soup->low.y, p.y), std::min(soup->low.z, p.z)};
        soup->high = i == 0 ? p : Math::Vector3{std::max(soup->high.x, p.x), std::max(soup->high.y, p.y), std::max(soup->high.z, p.z)};
    }
    return soup;
}

std::vector<Math::Vector3> PositionsOf(const std::vector<MeshVertex>& vertices)
{
    std::vector<Math::Vector3> points;
    points.reserve(vertices.size());
    for (const MeshVertex& vertex : vertices)
        points.push_back(VertexPosition(vertex));
    return points;
}

// A soup of the skin part's triangles, within the part's own box.
std::unique_ptr<TriangleSoup> SoupOf(const SkinPart& part)
{
    auto soup = std::make_unique<TriangleSoup>();
    // The box is taken from the part and not recomputed. Hit rejects by this box first, so a
    // triangle is reached only when the ray meets it.
    soup->low = part.vBoxMin;
    soup->high = part.vBoxMax;
    soup->points = PositionsOf(part.vecVertex);
    soup->indices = part.vecIndex;
    return soup;
}

// The hit of the soups: the first soup that is hit, replaced by a later soup's hit only when that
// lies in front of the camera (along the view direction; the ray's own direction without a camera)
// and strictly nearer, yet not at the origin.
bool RayAgainstSoups(const Math::Ray& ray, const std::vector<std::unique_ptr<TriangleSoup>>& soups, Math::Vector3& point)
{
    const IStageSetting::ICamera* camera = IStageSetting::ICamera::ms_pInstance;
    const Math::Vector3 view = camera != nullptr ? camera->GetViewDirection() : ray.direction;
    bool found = false;
    float nearest = 0.0f;
    for (const auto& soup : soups) {
        Math::Vector3 at;
        if (!soup->Hit(ray, at))
            continue;
        const Math::Vector3 offset = at - ray.origin;
        const float distance = Platform::Vec3Length(offset);
        // These tests apply only once a hit is held. For hits in front of the camera at distances
        // 10, 4 and 6, the 4 replaces the 10 and the 6 is skipped.
        if (found && (Platform::Vec3Dot(offset, view) <= 0.0f || distance <= 0.0f || distance >= nearest))
            continue;
        found = true;
        nearest = distance;
        point = at;
    }
    return found;
}

} // namespace

// ---- CDefault ----

CDefault::CDefault(std::uint8_t picking, std::uint8_t ground) : m_bPicking(picking), m_bGround(ground) {}

CDefault::~CDefault() { Clear(); }

void CDefault::AddMesh(Mesh* mesh)
{
    if (mesh == nullptr)
        return;
    // This reference stays with the mesh as it moves from the pending to the ready list, and Clear
    // gives it back. A mesh added twice is held, and given back, twice.
    mesh->AddRef();
    if (IsLoaded(*mesh))
        MakeReady(mesh);
    else
        m_Pending.push_back(mesh);
}

void CDefault::MakeReady(Mesh* mesh)
{
    Ready ready;
    ready.mesh = mesh;
    // A missing part leaves its soup null. Without a picking soup PickingTest uses the mesh's box;
    // without a ground soup the mesh can give no ground hit.
    if (const SkinPart* part = mesh->FindSkinPart(m_strPickingPart))
        ready.picking = SoupOf(*part);
    if (const SkinPart* part = mesh->FindSkinPart(m_strGroundPart))
        ready.ground = SoupOf(*part);
    m_Ready.push_back(std::move(ready));
}

void CDefault::Clear()
{
    for (const Ready& ready : m_Ready)
        GiveBack(ready.mesh);
    for (Mesh* mesh : m_Pending)
        GiveBack(mesh);
    // Emptying both lists keeps a second Clear, such as the destructor's, from giving the same
    // references back again.
    m_Ready.clear();
    m_Pending.clear();
}

bool CDefault::Settle()
{
    std::erase_if(m_Pending, [this](Mesh* mesh) {
        if (!IsLoaded(*mesh))
            return false;
        // MakeReady takes over the reference the pending list held, so the entry is erased without
        // giving anything back.
        MakeReady(mesh);
        return true;
    });
    return m_Pending.empty();
}

bool CDefault::PickingTest(const Ready& ready, const Math::Ray& ray, PickResult& hit)
{
    if (ready.picking != nullptr) {
        if (!ready.picking->Hit(ray, hit.point))
            return false;
    } else {
        const Math::Box box = BoundsOf(*ready.mesh);
        float t = 0.0f;
        if (!Math::RayBox(ray, box.low, box.high, t))
            return false;
        hit.point = ray.origin + ray.direction * t;
    }
    hit.kind = kHitPicked;
    return true;
}

bool CDefault::GroundTest(const Ready& ready, const Math::Ray& ray, PickResult& hit)
{
    if (ready.ground == nullptr || !ready.ground->Hit(ray, hit.point))
        return false;
    hit.kind = kHitGround;
    return true;
}

bool CDefault::Intersect(const IntersectQuery& query, PickResult& hit)
{
    // One mesh still loading holds back hits on the ready ones as well.
    if (!Settle())
        return false;
    const Math::Ray ray = RayOf(query);
    // A forced query tests picking even when the strategy was built with picking off. Ground has
    // no such override and needs both the flag and the query bit.
    const bool picking = (query.kind & kTestForcePicking) != 0 || (m_bPicking != 0 && (query.kind & kTestPicking) != 0);
    const bool ground = m_bGround != 0 && (query.kind & kTestGround) != 0;
    bool found = false;
    float nearest = 0.0f;
    for (const Ready& ready : m_Ready) {
        // Each mesh is tried on a copy, so a hit that loses on distance leaves the best one
        // untouched. Picking goes first, and when it succeeds the ground of that mesh is not
        // tested.
        PickResult candidate = hit;
        if (!(picking && PickingTest(ready, ray, candidate)) && !(ground && GroundTest(ready, ray, candidate)))
            continue;
        // Squared lengths order the hits just as lengths do, without a square root. On a tie the
        // mesh added to the ready list earlier keeps the hit.
        const float distance = Platform::Vec3LengthSq(candidate.point - ray.origin);
        if (found && distance >= nearest)
            continue;
        found = true;
        nearest = distance;
        hit = candidate;
    }
    return found;
}

bool CDefault::HasGround()
{
    // Only ready meshes count. A pending mesh adds its ground after an Intersect call has found it
    // loaded.
    return std::any_of(m_Ready.begin(), m_Ready.end(), [](const Ready& ready) { return ready.ground != nullptr; });
}

// ---- CEditorMesh ----

bool TriangleSoup::Hit(const Math::Ray& ray, Math::Vector3& point) const
{
    float t = 0.0f;
    if (!Math::RayBox(ray, low, high, t))
        return false;
    bool found = false;
    float nearest = 0.0f;
    // Rounds down to whole triangles, so that i + 2 stays inside the list: 8 indices give a count
    // of 6, and the last two are ignored.
    const std::size_t count = indices.size() - indices.size() % 3;
    for (std::size_t i = 0; i < count; i += 3) {
        Math::Vector3 at;
        if (!Math::RayTrianglePoint(ray, points[indices[i]], points[indices[i + 1]], points[indices[i + 2]], at))
            continue;
        const float distance = Platform::Vec3LengthSq(at - ray.origin);
        if (!found || distance < nearest) {
            found = true;
            nearest = distance;
            point = at;
        }
    }
    return found;
}

void CEditorMesh::AddMesh(Mesh* mesh)
{
    if (mesh == nullptr)
        return;
    Framework::ResManager::Resource::Units::EditStock stock;
    mesh->CopyStock(stock);
    // The stock is a local copy, so its indices can be moved out. The skin part below still
    // belongs to the mesh, so its indices are copied.
    m_Picking.push_back(SoupOf(PositionsOf(stock.vecVertex), std::move(stock.vecIndex)));
    if (const SkinPart* part = mesh->FindSkinPart(m_strGroundPart))
        m_Ground.push_back(SoupOf(PositionsOf(part->vecVertex), part->vecIndex));
}

void CEditorMesh::Clear()
{
    m_Picking.clear();
    m_Ground.clear();
}

bool CEditorMesh::Intersect(const IntersectQuery& query, PickResult& hit)
{
    const Math::Ray ray = RayOf(query);
    Math::Vector3 picked, ground;
    const bool pickHit = (query.kind & kTestPicking) != 0 && RayAgainstSoups(ray, m_Picking, picked);
    const bool groundHit = (query.kind & kTestGround) != 0 && RayAgainstSoups(ray, m_Ground, ground);
    // Ground wins unless the picked point is strictly nearer. With squared distances of 9 for both
    // the answer is ground; with 16 for ground and 9 for picked it is picked.
    if (groundHit && !(pickHit && Platform::Vec3LengthSq(ground - ray.origin) > Platform::Vec3LengthSq(picked - ray.origin))) {
        hit.kind = kHitGround;
        hit.point = ground;
        return true;
    }
    if (!pickHit)
        return false;
    hit.kind = kHitPicked;
    hit.point = picked;
    return true;
}

bool CEditorMesh::HasGround() { return !m_Ground.empty(); }

// ---- CAABB ----

CAABB::~CAABB() { Clear(); }

void CAABB::AddMesh(Mesh* mesh)
{
    if (mesh == nullptr)
        return;
    // A loaded mesh gives up its box at once and needs no reference. One still loading is held
    // until Intersect can read its box.
    if (IsLoaded(*mesh)) {
        AddBox(BoundsOf(*mesh));
        return;
    }
    mesh->AddRef();
    m_Pending.push_back(mesh);
}

void CAABB::AddBox(const Math::Box& box)
{
    // A box inside a kept one adds nothing to the test, and the overall bounds already cover it.
    // An identical box counts as inside, so duplicates are dropped here.
    if (std::any_of(m_Boxes.begin(), m_Boxes.end(), [&box](const Math::Box& kept) { return Holds(kept, box); }))
        return;
    if (m_Boxes.empty()) {
        m_Bounds = box;
    } else {
        m_Bounds.low = {std::min(m_Bounds.low.x, box.low.x), std::min(m_Bounds.low.y, box.low.y), std::min(m_Bounds.low.z, box.low.z)};
        m_Bounds.high = {std::max(m_Bounds.high.x, box.high.x), std::max(m_Bounds.high.y, box.high.y),
                         std::max(m_Bounds.high.z, box.high.z)};
    }
    // Together with the test above this keeps the list free of boxes that lie within one another.
    // With 0 to 2 kept on each axis, adding 0 to 5 removes the smaller box; the bounds stay right
    // because the new box covers it.
    std::erase_if(m_Boxes, [&box](const Math::Box& kept) { return Holds(box, kept); });
    m_Boxes.push_back(box);
}

void CAABB::Clear()
{
    for (Mesh* mesh : m_Pending)
        GiveBack(mesh);
    m_Pending.clear();
    m_Boxes.clear();
    m_Bounds = {};
}

bool CAABB::Intersect(const IntersectQuery& query, PickResult& hit)
{
    std::erase_if(m_Pending, [this](Mesh* mesh) {
        if (!IsLoaded(*mesh))
            return false;
        AddBox(BoundsOf(*mesh));
        // The reference goes back only after the box has been copied, as the mesh may not outlive
        // it.
        GiveBack(mesh);
        return true;
    });
    if (!m_Pending.empty())
        return false;
    const Math::Ray ray = RayOf(query);
    float t = 0.0f;
    // A ray that misses the joint bounds cannot hit a box inside them, so the loop is skipped. The
    // t found here is overwritten by the box that is hit.
    if (!Math::RayBox(ray, m_Bounds.low, m_Bounds.high, t))
        return false;
    // The first box hit in list order answers; distances between boxes are not compared.
    for (const Math::Box& box : m_Boxes) {
        if (!Math::RayBox(ray, box.low, box.high, t))
            continue;
        hit.kind = kHitPicked;
        hit.point = ray.origin + ray.direction * t;
        return true;
    }
    return false;
}

} // namespace Framework::DollStage::Doll::Linked::Intersect
