/*
 * Shows an item that drops onto the ground in an arc and then rests there. Init must run first: it
 * requests the mesh and texture pack, finds the ground height and places the boxes. Time messages
 * advance m_fTime, from which the height, the rotation and so the world matrix are worked out on
 * demand for Collect, Pick and the boxes. The resources load in the background, so the box starts
 * as a unit cube and is placed again once the mesh has arrived.
 */
#include <cmath>
#include <cstdint>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll/linked/intersect.h"
#include "module/dollstage/doll/linked/mesh.h"
#include "module/dollstage/doll/placed.h"
#include "module/dollstage/environment.h"
#include "module/dollstage/stagesetting.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/helper/subresource.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/resmanager/resource/units/texturepack.h"
#include "share/collision/facade.h"

namespace Framework::DollStage::Doll {

namespace {

// The drop: where in its arc the item starts, and the arc's height factor (the arc is
// 4 x factor x f x (1 - f)).
constexpr float kItemDropStart = 0.3f;
constexpr float kItemDropArc = 1.2f;

using ItemMeshUnit = Framework::ResManager::Resource::Units::Mesh;
using ItemPackUnit = Framework::ResManager::Resource::Units::TexturePack;

bool ItemUnitLoaded(const Framework::ResManager::IResource* unit) { return unit != nullptr && unit->GetStock().bLoaded != 0; }

} // namespace

Item::Item(const FieldItemDesc& desc) : Placed::CPlacedDoll(desc.id), m_Desc(desc) {}

// The intersect goes before the mesh is given back, because Init handed it that mesh.
Item::~Item()
{
    Detach();
    m_pIntersect.reset();
    Framework::ResManager::Resource::Units::Helper::GiveBack(m_pMesh);
    Framework::ResManager::Resource::Units::Helper::GiveBack(m_pTexturePack);
}

// On false the item may already hold its mesh; the destructor gives it back.
bool Item::Init()
{
    m_bReady = false;
    m_pMesh = Framework::ResManager::RequestMesh(m_Desc.mesh);
    if (m_pMesh == nullptr)
        return false;
    m_pTexturePack = Framework::ResManager::RequestTexturePack(m_Desc.texturePack);
    if (m_pTexturePack == nullptr)
        return false;
    auto* mesh = dynamic_cast<ItemMeshUnit*>(m_pMesh);
    m_pIntersect = std::make_unique<Linked::Intersect::CAABB>();
    // A resource that isn't a mesh leaves the intersect empty, yet Init still succeeds.
    if (mesh != nullptr)
        m_pIntersect->AddMesh(mesh);
    m_bMeshLoaded = ItemUnitLoaded(m_pMesh);
    Refresh();
    PlaceBoxes();
    return true;
}

float Item::GetCurrentHeight() const
{
    if (m_fTime > kDropTime)
        return m_fRestHeight;
    // f runs from 0.3 to 1 over the drop, and the height above rest is 4.8 x f x (1 - f). Time 0
    // gives 4.8 x 0.3 x 0.7 = 1.008, the peak at f = 0.5 is 1.2, and f = 1 gives 0, so the item
    // meets its rest height without a jump.
    const float f = kItemDropStart + (1.0f - kItemDropStart) * m_fTime / kDropTime;
    return m_fRestHeight - (f - 1.0f) * kItemDropArc * f * 4.0f;
}

Platform::Quaternion Item::GetCurrentRotation() const
{
    if (m_fTime > kDropTime)
        return m_Desc.rotation;
    // The weight runs from 0 to 1 with the drop, so the item turns from no rotation to its final
    // one just as it lands.
    return Platform::QuaternionSlerp(Platform::QuaternionIdentity(), m_Desc.rotation, m_fTime / kDropTime);
}

void Item::GetWorldMatrix(Platform::Matrix& world) const
{
    // Scales and turns the item about its own origin before moving it; translating earlier would
    // scale and turn the position too.
    world = Platform::MatrixScaling(m_Desc.scale, m_Desc.scale, m_Desc.scale) *
            Platform::MatrixRotationQuaternion(GetCurrentRotation()) *
            Platform::MatrixTranslation(m_Desc.x, GetCurrentHeight(), m_Desc.z);
}

bool Item::OnMessage(Framework::System::IMessage* message)
{
    // Time stands still while the item is culled, so an interrupted drop goes on where it stopped.
    if (IsCulled() || message->GetType() != CTimeMsg::kType)
        return false;
    // Elapsed milliseconds become seconds: 16 gives 0.016.
    m_fTime += static_cast<float>(static_cast<const CTimeMsg*>(message)->m_dwElapsed) * 0.001f;
    // Runs once, when the mesh arrives after Init, as the earlier box couldn't include its bounds.
    if (!m_bMeshLoaded && ItemUnitLoaded(m_pMesh)) {
        PlaceBoxes();
        m_bMeshLoaded = true;
    }
    return false;
}

void Item::PlaceBoxes()
{
    // The unit cube is the least size before scaling: mesh bounds of -0.2 to 0.2 leave it at -0.5
    // to 0.5, while bounds of 0 to 2 on one axis stretch that axis to -0.5 to 2.
    Math::Box local{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    if (const auto* mesh = dynamic_cast<const ItemMeshUnit*>(m_pMesh); mesh != nullptr && ItemUnitLoaded(mesh))
        local = Math::BoxUnion(local, Linked::Mesh::SubsetBounds(*mesh));
    Platform::Matrix world;
    GetWorldMatrix(world);
    PlaceBox(local, world, Placed::kPlainBoxColor);
}

void Item::Refresh()
{
    Framework::Collision::IFacade* facade = Framework::Collision::IFacade::ms_pInstance;
    // The rest height must be set before PlaceBoxes, whose world matrix uses it. Without a
    // collision facade the ground counts as 0.
    m_fRestHeight = facade != nullptr ? facade->GetHeight({m_Desc.x, m_Desc.z}) : 0.0f;
    PlaceBoxes();
}

bool Item::IsInside(const Sketch::Frustum& frustum, const Sketch::CornerRays& /*corners*/)
{
    const IStageSetting::ICamera* camera = IStageSetting::ICamera::ms_pInstance;
    const IEnvironment* environment = IEnvironment::ms_pInstance;
    if (camera != nullptr && environment != nullptr) {
        float fogStart = 0.0f, fogEnd = 0.0f;
        environment->GetFogRange(fogStart, fogEnd);
        const Platform::Vector3 lookAt = camera->GetLookAt();
        // Distance is measured on the ground plane from the look-at point, not from the camera.
        // Look-at (0, 0) and an item at (30, 40) give 50, which a fog end of 50 already hides.
        if (std::hypot(m_Desc.x - lookAt.x, m_Desc.z - lookAt.z) >= fogEnd)
            return false;
    }
    // An item that is only partly in the frustum still counts as inside.
    return Math::BoxFrustumTestAt(GetBox().low, GetBox().high, frustum) != Math::kOutside;
}

void Item::Collect(std::uint32_t /*ownerId*/, SFrameDescription& frame)
{
    if (IsCulled())
        return;
    // The instance and the box are added even before the resources have loaded; until then the
    // instance simply has no body.
    SMeshInstance& instance = frame.meshes.emplace_back();
    instance.position = {m_Desc.x, GetCurrentHeight(), m_Desc.z};
    instance.rotation = GetCurrentRotation();
    instance.kind = 1;
    instance.scale = m_Desc.scale;
    instance.fadeAlpha = 255;
    instance.late = 0;
    instance.isStatic = 1;
    if (!m_bReady)
        m_bReady = ItemUnitLoaded(m_pMesh) && ItemUnitLoaded(m_pTexturePack);
    if (m_bReady) {
        SMeshBody& body = instance.bodies.emplace_back();
        // Identity, because the instance already carries position, rotation and scale.
        body.matrix = Platform::MatrixIdentity();
        body.shadowMode = 3;
        Linked::LinkedMeshEntry entry;
        entry.mesh = dynamic_cast<ItemMeshUnit*>(m_pMesh);
        entry.texturePack = dynamic_cast<ItemPackUnit*>(m_pTexturePack);
        entry.twoSided = m_Desc.twoSided;
        entry.lightingDirection = 1;
        body.parts.push_back(Linked::Mesh::PartOf(entry));
    }
    frame.boxes.push_back(GetOrientedBox());
}

bool Item::Pick(const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit)
{
    Platform::Matrix world;
    GetWorldMatrix(world);
    Platform::Matrix inverse;
    // There is no intersect before Init, and a world matrix without an inverse, as with scale 0,
    // can't bring the ray into the item's own space. The matrix is worked out anew, so a falling
    // item is picked where it is now.
    if (m_pIntersect == nullptr || !Platform::MatrixInverse(world, inverse))
        return false;
    return PickInOwnSpace(*m_pIntersect, world, inverse, ray, hit);
}

} // namespace Framework::DollStage::Doll
