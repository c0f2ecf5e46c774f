/*
 * Places, animates and draws a mesh along a timed run, with an optional tail of older copies. Each
 * update past the delay first computes the world position and base matrix from the owner, then
 * applies the control's keys to colour, scale, rotation and position, and last feeds the result to
 * the tail. The translation stays apart from the matrices throughout: m_WorldPos holds it and
 * m_UnitMatrix holds only scale and turn. Collect reads this state and needs both a paint and the
 * loaded resources.
 */
#include "module/dollstage/effect/unit/mesh.h"

#include <algorithm>

#include "module/dollstage/effect/provider.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/resmanager/resource/units/helper/subresource.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/resmanager/resource/units/texturepack.h"
#include "module/system/math/math_util.h"

namespace Framework::DollStage::Effect::Unit {

namespace {

using Framework::ResManager::ResourceType;
using Framework::ResManager::Resource::Units::Helper::GiveBack;
using Framework::ResManager::Resource::Units::Helper::TakeSubResource;

// How far a following mesh moves before it turns along its movement.
constexpr float kFollowMove = 0.001f;

Framework::ResManager::IResource* RequestMeshPart(const std::string& name, ResourceType type)
{
    // An empty name gives null, which IsLoadedPart counts as not loaded, so a unit lacking either
    // a mesh or a texture pack name is not drawn.
    return name.empty() ? nullptr : TakeSubResource({name, type}, false);
}

bool IsLoadedPart(const Framework::ResManager::IResource* unit) { return unit != nullptr && unit->GetStock().bLoaded != 0; }

Platform::Matrix ScalingOf(const Platform::Vector3& scale) { return Platform::MatrixScaling(scale.x, scale.y, scale.z); }

Platform::Matrix TurnedTo(const Platform::Vector3& direction)
{
    return Platform::MatrixRotationQuaternion(Math::RotationFromDirection(direction));
}

} // namespace

Mesh::~Mesh()
{
    m_pPaint.reset();
    GiveBack(m_pMesh);
    GiveBack(m_pPack);
}

void Mesh::Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner)
{
    const auto& record = desc.record;
    TakeDesc(desc, owner);
    m_bPlayOnce = record.loopCount != 0;
    m_dwAnimLength = record.animLength > 0 ? static_cast<std::uint32_t>(record.animLength) : 0u;
    m_TailSettings = TailOf(record);
    m_dwColour = 0xFFFFFFFFu;
    m_fRotation = 0.0f;
    m_Scale = {1.0f, 1.0f, 1.0f};
    m_fAnimPosition = 0.0f;
    m_pPaint = std::make_unique<TMesh::Paint>();
    if (!m_pPaint->Init({1, record.mesh, record.texturePack, record.skeleton, record.animation}))
        m_pPaint.reset();
    // The paint is built from the names alone; these two pointers are the unit's own, used for the
    // loaded test and for the tail's trace.
    m_pMesh = RequestMeshPart(record.mesh, ResourceType::Mesh);
    m_pPack = RequestMeshPart(record.texturePack, ResourceType::TexturePack);
}

void Mesh::Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime, std::uint32_t start)
{
    StartClock(control, lifetime, start);
    m_dwTotal = GetDuration();
    m_dwRemaining = RemainingAt(m_dwTotal, m_dwDelay, start);
    m_FollowPosition = m_WorldPos;
    m_Ride.Take(control);
    // With 3000 left and an `animtime` of 3 one animation lasts 1000. The division is whole, so 2
    // left over 3 gives a length of 0, and Step then does not advance a looping animation.
    if (control.animTime > 0)
        m_dwAnimLength = m_dwRemaining / static_cast<std::uint32_t>(control.animTime);
    else if (control.animTime == 0)
        m_dwTotal = m_dwRemaining = m_dwAnimLength;
    // A negative `animtime` leaves the run and the animation length as they are.
    m_Tail.Clear();
    // Placing comes after the totals and the ride are set, because the ride is applied with
    // m_dwTotal, and before Step, which adds the key position to the placed point.
    UpdateTransform();
    Step(0);
}

void Mesh::UpdateTransform()
{
    if (m_pOwner == nullptr)
        return;
    Platform::Matrix transform;
    m_pOwner->GetTransform(transform, m_nBone);
    m_Ride.Apply(transform, m_dwTime, m_dwDelay, m_dwTotal);
    m_WorldPos = Platform::Vec3TransformCoord(m_Offset, transform);
    m_BaseMatrix = transform;
    // Clearing the translation row leaves only the turn and scale, so the position in m_WorldPos
    // is not applied a second time.
    m_BaseMatrix.m[3][0] = m_BaseMatrix.m[3][1] = m_BaseMatrix.m[3][2] = 0.0f;
}

void Mesh::Step(std::uint32_t dt)
{
    if (m_pControl == nullptr)
        return;
    const Framework::ResManager::Resource::Units::EffectControl& control = *m_pControl;
    const KeyedLook look = LookAt(control, StepRun(m_dwRemaining, m_dwTotal, dt));
    m_dwColour = look.colour;
    // A look without rotation or scale keeps the values of the step before, while the colour is
    // replaced each time.
    if (look.hasRotation)
        m_fRotation = look.rotation;
    if (look.hasScale)
        m_Scale = look.scale;
    const Platform::Matrix scaling = ScalingOf(m_Scale);
    m_UnitMatrix = scaling;
    if (look.hasPosition) {
        // With an owner, UpdateTransform sets m_WorldPos afresh before each step, so the key
        // position is an offset from the placed point and does not pile up.
        m_WorldPos += look.position;
        const Platform::Vector3 moved = m_WorldPos - m_FollowPosition;
        // The follow position changes only when the threshold is passed, so moves of 0.0004 add up
        // until the third, at 0.0012, turns the mesh. Until then the matrix is plain scaling.
        if (control.follow && Platform::Vec3Length(moved) > kFollowMove) {
            m_UnitMatrix = scaling * TurnedTo(Platform::Vec3Normalize(moved));
            m_FollowPosition = m_WorldPos;
        }
    } else {
        const Platform::Vector3 flight = m_pOwner != nullptr ? m_pOwner->GetFlightDirection() : Platform::Vector3{};
        const bool flying = flight.x != 0.0f || flight.y != 0.0f || flight.z != 0.0f;
        // Without a position key the flight direction wins over the owner's own turn; a zero
        // vector, also used when there is no owner, means no flight.
        m_UnitMatrix = scaling * (flying ? TurnedTo(flight) : m_BaseMatrix);
    }
    // Played once the animation runs over the run and holds; else it loops over its length.
    if (m_bPlayOnce) {
        // For a run of 1000 a step of 50 adds 0.05, capped at 1; a run of 0 goes straight to the
        // end and avoids the division.
        m_fAnimPosition = m_dwTotal != 0 ? std::min(m_fAnimPosition + static_cast<float>(dt) / static_cast<float>(m_dwTotal), 1.0f)
                                         : 1.0f;
    } else if (m_dwAnimLength != 0) {
        m_fAnimPosition += static_cast<float>(dt) / static_cast<float>(m_dwAnimLength);
        // The excess is dropped: at 0.9 with a step of 0.25 the animation restarts at 0, not 0.15.
        // Exactly 1 is still shown for a step.
        if (m_fAnimPosition > 1.0f)
            m_fAnimPosition = 0.0f;
    }
    if (m_pPaint != nullptr) {
        m_pPaint->SetColor(m_dwColour, m_Scale.x);
        m_pPaint->Animate(m_fAnimPosition);
    }
}

bool Mesh::Update(std::uint32_t dt)
{
    return UpdateRun(m_dwRemaining, m_dwTime, m_dwDelay, m_byFinished, dt, [&] {
        UpdateTransform();
        Step(dt);
        if (m_TailSettings.count > 0) {
            UnitTail::Entry head;
            head.colour = m_dwColour;
            // The rotation is baked into the copy's matrix because a trace copy has no rotation of
            // its own, whereas the main mesh gets it through its instance.
            head.matrix = m_UnitMatrix * Platform::MatrixRotationY(m_fRotation);
            head.position = m_WorldPos;
            m_Tail.Step(m_TailSettings, dt, head);
        }
    });
}

void Mesh::Rewind()
{
    m_byFinished = 0;
    m_dwTime = 0;
    // The full run comes back, even if Start had shortened it by its start time.
    m_dwRemaining = m_dwTotal;
}

void Mesh::GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes)
{
    VisitSquare(map, m_WorldPos, 1.0f, nodes);
}

bool Mesh::IsLoaded()
{
    if (!m_bLoaded)
        m_bLoaded = IsLoadedPart(m_pMesh) && IsLoadedPart(m_pPack);
    return m_bLoaded;
}

void Mesh::Collect(SFrameDescription& frame)
{
    if (IsWaiting() || m_pPaint == nullptr || !IsLoaded())
        return;
    // The reference points into frame.meshes, so that list should not grow until the paint has
    // filled the instance.
    SMeshInstance& instance = frame.meshes.emplace_back();
    instance.position = m_WorldPos;
    instance.rotation = Math::RotationFromDirection2D(Math::DirectionFromYaw(m_fRotation));
    instance.scale = m_fSize;
    m_pPaint->Collect(m_UnitMatrix, frame, instance);
    if (m_Tail.GetEntries().empty())
        return;
    STraceMeshRecord trace;
    trace.mesh = dynamic_cast<Framework::ResManager::Resource::Units::Mesh*>(m_pMesh);
    if (const auto* pack = dynamic_cast<const Framework::ResManager::Resource::Units::TexturePack*>(m_pPack)) {
        for (std::uint32_t i = 0; i < pack->GetTextureCount(); ++i)
            trace.textures.push_back(pack->GetTexture(i));
    }
    trace.twoSided = 1;
    trace.color = m_dwColour;
    trace.scale = m_fSize;
    m_Tail.Walk(m_TailSettings, m_WorldPos, [&](const UnitTail::Entry& entry, float f) {
        STraceMeshInstance& copy = trace.copies.emplace_back();
        copy.scale = m_TailSettings.shrink ? f : 1.0f;
        // The copy's colour has its stored alpha already faded by f.
        copy.alpha = static_cast<float>(entry.colour >> 24) / 255.0f;
        copy.world = entry.matrix * Platform::MatrixTranslation(entry.position.x, entry.position.y, entry.position.z);
    });
    frame.traceMeshes.push_back(std::move(trace));
}

} // namespace Framework::DollStage::Effect::Unit
