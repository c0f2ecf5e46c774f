/*
 * Keeps dolls that stand at one place on the map and gives them a matrix, a box, picking,
 * animation and frame records. Placement runs in one direction: PlaceOnGround turns the
 * description into a world matrix and its inverse, and PlaceBoxes derives the bounds used by
 * culling, cells and zones. The object resource may load later than the doll is made, so
 * TakeValues is asked again until it succeeds and then redoes the boxes with the mesh. Attach and
 * Detach tie the doll to the sketch book and the collision reference, which both know it by its
 * id.
 */
#include "module/dollstage/doll/placed.h"

#include <array>
#include <cmath>
#include <limits>

#include "module/dollstage/doll/animate.h"
#include "module/dollstage/doll/linked/mesh.h"
#include "module/dollstage/environment.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/stagesetting.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/resmanager/resource/units/simpleobject.h"
#include "module/resmanager/resource/units/map.h"
#include "module/resmanager/resource/units/texturepack.h"
#include "share/collision/map.h"
#include "share/packet/truncate.h"

namespace Framework::DollStage::Doll::Placed {

namespace {

using Framework::ResManager::Resource::Units::SimpleObject;

// Animation lengths below this sample time 0 (time / length would divide by nothing).
constexpr float kShortestAnimation = 0.000001f;
// The box every placed object's box starts from.
constexpr Math::Box kUnitBox{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};

// The factors apply from left to right: scale, then turn, then move. With the translation earlier,
// the doll would swing around the world origin instead of turning in place.
Platform::Matrix WorldMatrixOf(float scale, const Platform::Quaternion& rotation, const Platform::Vector3& position)
{
    return Platform::MatrixScaling(scale, scale, scale) * Platform::MatrixRotationQuaternion(rotation) *
           Platform::MatrixTranslation(position.x, position.y, position.z);
}

// The map's ground height at the position; 0 without a map or off it.
float MapGroundHeight(float x, float z)
{
    float height = 0.0f;
    Framework::Collision::IMap* map = Framework::Collision::IMap::ms_pInstance;
    // The literal 0 is returned rather than height, so whatever a failed lookup left in it cannot
    // reach the caller.
    if (map == nullptr || !map->GetHeight({x, z}, height))
        return 0.0f;
    return height;
}

// The cell just past the coordinate's cell (the cut of the coordinate plus 1, at most the largest).
std::int32_t CellPast(float value)
{
    const std::int32_t cell = Packet::TruncateToInt32(value);
    // Adding 1 to the largest int32 would be signed overflow, which is undefined, so that cell is
    // returned unchanged.
    return cell < std::numeric_limits<std::int32_t>::max() ? cell + 1 : cell;
}

} // namespace

std::uint32_t BoxColorOf(std::int32_t shadow)
{
    switch (shadow) {
    case 1:
        return 0x9090FF90;
    case 2:
        return 0x90FF9090;
    default:
        return kPlainBoxColor;
    }
}

// ---- CPlacedDoll ----

CPlacedDoll::~CPlacedDoll() { Detach(); }

// Each registration has its own flag, so a repeated call adds nothing twice and can still complete
// a registration whose singleton was absent before. The result of Add is kept, so Detach removes
// only an entry that was accepted.
void CPlacedDoll::Attach()
{
    if (Sketch::CSketchBook* book = Sketch::CSketchBook::ms_pInstance; book != nullptr && !m_bUnitRegistered) {
        book->Register(m_dwId, this, Sketch::kGroupStatics);
        m_bUnitRegistered = true;
    }
    if (auto* objects = Framework::Collision::Object::IReference::ms_pInstance; objects != nullptr && !m_bObjectRegistered)
        m_bObjectRegistered = objects->Add(this);
}

// Undoes Attach in reverse order. It may run twice, since CObjectDoll's destructor calls it before
// the base destructor does; the cleared flags make the second call do nothing. The flags drop even
// when a singleton is already gone.
void CPlacedDoll::Detach()
{
    if (auto* objects = Framework::Collision::Object::IReference::ms_pInstance; objects != nullptr && m_bObjectRegistered)
        objects->Remove(m_dwId);
    m_bObjectRegistered = false;
    if (Sketch::CSketchBook* book = Sketch::CSketchBook::ms_pInstance; book != nullptr && m_bUnitRegistered)
        book->Unregister(m_dwId, Sketch::kGroupStatics);
    m_bUnitRegistered = false;
}

void CPlacedDoll::GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes)
{
    if (map != nullptr)
        map->VisitZones({m_Box.low.x, m_Box.low.z}, {m_Box.high.x, m_Box.high.z}, nodes);
}

// Turns the box into a cell range whose end lies one past the last cell; the y of the bounds is
// world z. A box from x 3.2 to 5.7 gives x0 = 3 and x1 = 6, covering cells 3, 4 and 5.
void CPlacedDoll::GetCellRect(Bounds& bounds)
{
    bounds.x0 = Packet::TruncateToInt32(m_Box.low.x);
    bounds.y0 = Packet::TruncateToInt32(m_Box.low.z);
    bounds.x1 = CellPast(m_Box.high.x);
    bounds.y1 = CellPast(m_Box.high.z);
}

// Moves the ray into the doll's space with the inverse matrix, tests it there, and brings the hit
// point back with the world matrix, so the shape itself is never transformed. On a miss the
// caller's hit stays as it was.
bool CPlacedDoll::PickInOwnSpace(Linked::IIntersect& strategy, const Platform::Matrix& world, const Platform::Matrix& inverse,
                                 const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit) const
{
    Framework::Collision::Hit local;
    if (!strategy.Intersect(Linked::TransformQuery(ray, inverse), local))
        return false;
    hit.kind = local.kind;
    hit.point = Platform::Vec3TransformCoord(local.point, world);
    hit.id = m_dwId;
    return true;
}

void CPlacedDoll::PlaceBox(const Math::Box& local, const Platform::Matrix& world, std::uint32_t color)
{
    // The bounds are taken after the transform and the axes below are the world's, so the drawn
    // box encloses a turned doll without turning with it. From x 2 to 6 the center is 4 and the
    // half extent 2.
    m_Box = Math::TransformedBounds(local, world);
    m_OrientedBox.center = (m_Box.low + m_Box.high) * 0.5f;
    m_OrientedBox.axes[0] = {1.0f, 0.0f, 0.0f};
    m_OrientedBox.axes[1] = {0.0f, 1.0f, 0.0f};
    m_OrientedBox.axes[2] = {0.0f, 0.0f, 1.0f};
    m_OrientedBox.halfExtents = (m_Box.high - m_Box.low) * 0.5f;
    m_OrientedBox.color = color;
}

// ---- CObjectDoll ----

CObjectDoll::CObjectDoll(const CCreateEditorDollMsg& message, std::unique_ptr<Linked::IIntersect> intersect,
                         SimpleObject* object)
    : CPlacedDoll(message.GetDollId()), m_pObject(object), m_pIntersect(std::move(intersect))
{
    m_Desc.id = message.GetDollId();
    m_Desc.name = message.m_strObjectName;
    m_Desc.x = message.m_fPosition[0];
    // The message position has two components, and the second is world z. World y comes from the
    // ground height plus m_fHeight.
    m_Desc.z = message.m_fPosition[1];
    m_Desc.rotation = message.m_Rotation;
    m_Desc.height = message.m_fHeight;
    m_Desc.scale = message.m_fScale;
    PlaceOnGround();
}

CObjectDoll::~CObjectDoll()
{
    // The registries hold a pointer to this doll, so it leaves them before any of its parts go.
    Detach();
    // The intersect strategy was given the object's mesh, so it goes before the object is
    // released.
    m_pAnimate.reset();
    m_pIntersect.reset();
    if (m_pObject != nullptr && Framework::ResManager::IResource::IRepository::ms_pInstance != nullptr)
        Framework::ResManager::IResource::IRepository::ms_pInstance->Release(m_pObject);
}

void CObjectDoll::PlaceOnGround()
{
    // The height is an offset from the ground: ground 12 and height 0.5 put the doll at y 12.5.
    m_fWorldY = MapGroundHeight(m_Desc.x, m_Desc.z) + m_Desc.height;
    m_World = WorldMatrixOf(m_Desc.scale, m_Desc.rotation, {m_Desc.x, m_fWorldY, m_Desc.z});
    // A scale of 0 has no inverse; the identity then keeps m_Inverse defined for picking.
    if (!Platform::MatrixInverse(m_World, m_Inverse))
        m_Inverse = Platform::MatrixIdentity();
    PlaceBoxes();
}

void CObjectDoll::PlaceBoxes()
{
    // The mesh bounds only ever widen the unit box, so a tiny or unloaded mesh still leaves a box
    // of one unit per side before scaling.
    Math::Box local = kUnitBox;
    if (Framework::ResManager::Resource::Units::Mesh* mesh = GetMesh(); mesh != nullptr && mesh->GetStock().bLoaded != 0)
        local = Math::BoxUnion(local, Linked::Mesh::SubsetBounds(*mesh));
    // m_pObject is read only once m_bValues is set, which TakeValues does after checking the
    // pointer and its loaded flag.
    PlaceBox(local, m_World, m_bValues ? BoxColorOf(m_pObject->GetShadow()) : kPlainBoxColor);
}

// Does its work once, on the first call that finds the object loaded; until then it returns false
// and changes nothing, so it can be called at each visibility test.
bool CObjectDoll::TakeValues()
{
    if (m_bValues)
        return true;
    if (m_pObject == nullptr || m_pObject->GetStock().bLoaded == 0)
        return false;
    // Set before PlaceBoxes runs below, because the box takes the object's own color only when
    // this flag is true.
    m_bValues = true;
    // The cast gives null when the resource is missing or of another type, hence the check before
    // AddMesh.
    m_pMesh = dynamic_cast<Framework::ResManager::Resource::Units::Mesh*>(m_pObject->GetMesh());
    m_pTexturePack = dynamic_cast<Framework::ResManager::Resource::Units::TexturePack*>(m_pObject->GetTexturePack());
    if (Framework::ResManager::Resource::Units::Mesh* mesh = GetMesh())
        m_pIntersect->AddMesh(mesh);
    if (const IEnvironment* environment = IEnvironment::ms_pInstance)
        m_fCullRadius = environment->GetMapListValue(m_pObject->GetMeshKind());
    PlaceBoxes();
    if (!m_pObject->GetSkeletonName().empty() && !m_pObject->GetAnimationName().empty()) {
        m_pAnimate = std::make_unique<CAnimateSystem>();
        m_pAnimate->SetSkeleton(m_pObject->GetSkeletonName());
        m_pAnimate->SetAnimation(m_pObject->GetAnimationName());
        const float length = m_pObject->GetAnimationSpeed();
        // StartTime is given only a finite length of at least the shortest; not-a-number fails the
        // comparison and starts at 0.
        m_fAnimationTime = length >= kShortestAnimation && std::isfinite(length) ? StartTime(length) : 0.0f;
    }
    return true;
}

// Advances the time by elapsed milliseconds and passes the animation a fraction of its length,
// which GetAnimationSpeed gives in seconds. With length 2 and time 1.9, a step of 300 ms reaches
// 2.2, wraps to 0.2 and samples 0.1. At two lengths or more, one subtraction would not bring the
// time back into range, so it restarts from StartTime.
void CObjectDoll::StepAnimation(std::uint32_t elapsed)
{
    if (m_pAnimate == nullptr)
        return;
    const float length = m_pObject->GetAnimationSpeed();
    // Written as a negation because comparisons with not-a-number are false, so that case enters
    // this branch too.
    if (!(length >= kShortestAnimation)) {
        // Too short (or not a number, as a file may give): the first pose holds.
        m_fAnimationTime = 0.0f;
        m_pAnimate->Update(0.0f, 1.0f);
        return;
    }
    m_fAnimationTime += static_cast<float>(elapsed) * 0.001f;
    if (m_fAnimationTime >= length * 2.0f)
        m_fAnimationTime = StartTime(length);
    else if (m_fAnimationTime >= length)
        m_fAnimationTime -= length;
    m_pAnimate->Update(m_fAnimationTime / length, 1.0f);
}

bool CObjectDoll::IsBeyond(float radius) const
{
    const IStageSetting::ICamera* camera = IStageSetting::ICamera::ms_pInstance;
    // Without a camera nothing counts as too far away.
    return camera != nullptr && camera->IsBeyondCullDistance(radius, {m_Desc.x, m_fWorldY, m_Desc.z});
}

bool CObjectDoll::IsInside(const Sketch::Frustum& frustum, const Sketch::CornerRays& /*corners*/)
{
    // The result is ignored on purpose of order: a doll still loading is tested with its present
    // box and radius.
    TakeValues();
    if (IsBeyond(m_fCullRadius))
        return false;
    // A box that is partly in view counts as inside; only one wholly outside is dropped.
    return Math::BoxFrustumTestAt(GetBox().low, GetBox().high, frustum) != Math::kOutside;
}

// Reads m_pObject unchecked, so the object must be present and loaded before a doll is appended.
SMeshInstance& CObjectDoll::AppendInstance(SFrameDescription& frame, bool isStatic) const
{
    SMeshInstance& instance = frame.meshes.emplace_back();
    instance.position = {m_Desc.x, m_fWorldY, m_Desc.z};
    instance.rotation = m_Desc.rotation;
    instance.scale = m_Desc.scale;
    instance.kind = static_cast<std::uint32_t>(m_pObject->GetShadow());
    instance.meshType = m_pObject->GetMeshKind();
    instance.fogExempt = static_cast<std::uint32_t>(m_pObject->GetNoFog());
    const std::array<float, 3>& scroll = m_pObject->GetUVAnimation();
    instance.scrollDirection = {scroll[0], scroll[1]};
    instance.scrollSpeed = scroll[2];
    instance.isStatic = isStatic ? 1 : 0;
    SMeshBody& body = instance.bodies.emplace_back();
    if (m_pAnimate != nullptr)
        body.bonePose = m_pAnimate->GetBoneMatrices();
    // The instance already carries position, rotation and scale, so the body adds no transform of
    // its own.
    body.matrix = Platform::MatrixIdentity();
    body.shadowMode = 3;
    Linked::LinkedMeshEntry entry;
    entry.mesh = GetMesh();
    entry.texturePack = GetTexturePack();
    entry.twoSided = m_pObject->IsTwoSided() ? 1 : 0;
    entry.lightingDirection = m_pObject->HasDiffuseLimit() ? 1 : 0;
    body.parts.push_back(Linked::Mesh::PartOf(entry));
    return instance;
}

bool CObjectDoll::PickMesh(const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit)
{
    return PickInOwnSpace(*m_pIntersect, m_World, m_Inverse, ray, hit);
}

bool CObjectDoll::IsSolid() { return m_pIntersect->HasGround(); }

// Samples the map again, so the doll follows ground that has changed, and rebuilds matrices and
// boxes from it.
void CObjectDoll::Refresh() { PlaceOnGround(); }

bool CObjectDoll::GetGroundHeight(const Framework::Collision::GroundPosition& position, float& height)
{
    // The ray starts one unit above the box and points straight down, so a box top at 8 gives a
    // start at 9, clear of the mesh. The y of the ground position is world z.
    const Framework::Collision::Ray down{Linked::kTestGround, {position.x, GetBox().high.y + 1.0f, position.y}, {0.0f, -1.0f, 0.0f}};
    Framework::Collision::Hit hit;
    if (!Pick(down, hit))
        return false;
    height = hit.point.y;
    return true;
}

bool CObjectDoll::GetGroundMaterial(const Framework::Collision::GroundPosition& position, float& height,
                                    std::uint32_t& material)
{
    // Without ground below the position, neither output is written.
    if (!GetGroundHeight(position, height))
        return false;
    material = m_pObject->GetMaterial();
    return true;
}

// Reports 0 until the object's values have been taken.
std::int32_t CObjectDoll::GetTransparent() const { return m_bValues ? m_pObject->GetTransparent() : 0; }

} // namespace Framework::DollStage::Doll::Placed
