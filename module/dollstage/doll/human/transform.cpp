/*
 * Keeps a human doll's place, facing, height and velocity up to date while its animation plays.
 * Execute takes commands and selects the movement state; Advance runs the slide and then that
 * state on the shared place and direction, and derives height, velocity and the moving flag from
 * the outcome. States report events back through RaiseMovementEvent, which passes them to the
 * observer. The states and the slide are made on first use, so before any such command Advance
 * leaves the doll where it stands.
 */
#include "module/dollstage/doll/human/transform.h"

#include <cstring>

#include "module/dollstage/doll.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/stagesetting.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"
#include "share/collision/facade.h"
#include "share/collision/map.h"
#include "share/collision/object.h"
#include "share/packet/truncate.h"

namespace Framework::DollStage::Doll::Human::Transfrom {

namespace {

using Framework::Collision::Cell;

Cell CellUnder(float x, float z) { return {Packet::TruncateToInt32(x), Packet::TruncateToInt32(z)}; }

// Whether the collision map lets the cell be walked on (every cell while there is no map).
bool IsMovable(const Cell& cell)
{
    Framework::Collision::IMap* map = Framework::Collision::IMap::ms_pInstance;
    return map == nullptr || map->IsMovableCell(cell);
}

float GroundHeight(float x, float z)
{
    Framework::Collision::IFacade* facade = Framework::Collision::IFacade::ms_pInstance;
    return facade != nullptr ? facade->GetHeight({x, z}) : 0.0f;
}

} // namespace

// Takes over the description: the destructor gives it back to the factory, so the caller must not
// do so as well.
CAnimTransform::CAnimTransform(Linked::IAnimDesc* description) : m_pDescription(description) {}

CAnimTransform::~CAnimTransform()
{
    Linked::IAnimDesc::IFactory* descriptions = Linked::IAnimDesc::IFactory::ms_pInstance;
    // Both may be null: a doll can lack a description, and the factory may already be gone.
    if (m_pDescription != nullptr && descriptions != nullptr)
        descriptions->GiveBack(m_pDescription);
}

// Sets everything at once, height included, and resets the movement. Unlike SetPosition, it takes
// the cell under the position without asking whether it can be walked on.
void CAnimTransform::Place(const Math::Vector2& position, const Math::Vector2& direction, float heightOffset, float scale)
{
    m_Place.x = position.x;
    m_Place.y = position.y;
    m_Place.cell = CellUnder(position.x, position.y);
    m_Direction = direction;
    m_fHeightOffset = heightOffset;
    m_fScale = scale;
    m_fHeight = GroundHeight(position.x, position.y) + heightOffset;
    m_Movement.SetScale(scale);
    m_Movement.Reset();
}

void CAnimTransform::FillInstance(SMeshInstance& instance) const
{
    // m_Place.y is the second ground axis and becomes the world's z, with the height between the
    // two.
    instance.position = {m_Place.x, m_fHeight, m_Place.y};
    instance.rotation = Facing();
    instance.scale = m_fScale;
}

// Computes the rotation again just when the direction has changed. The cache is written although
// the method is const, and the returned reference shows the new value after a later call.
const Math::Quaternion& CAnimTransform::Facing() const
{
    // Compared bit for bit, so that a direction of -0 or NaN still gets its own rotation.
    if (std::memcmp(&m_FacingOf, &m_Direction, sizeof m_Direction) != 0) {
        m_FacingOf = m_Direction;
        m_Facing = Math::RotationFromDirection2D(m_Direction);
    }
    return m_Facing;
}

void CAnimTransform::GetWorldMatrix(Platform::Matrix& world) const
{
    // Scaling and turning come before the translation, so the position itself is neither scaled
    // nor rotated.
    world = Platform::MatrixScaling(m_fScale, m_fScale, m_fScale) * Platform::MatrixRotationY(Math::YawFromDirection(m_Direction)) *
            Platform::MatrixTranslation(m_Place.x, m_fHeight, m_Place.y);
}

void CAnimTransform::GetMoveExtents(MoveExtents& extents, const TDoll::AnimationKey& key)
{
    // Cleared first, so a key without an animation file gives default extents and not the caller's
    // old values.
    extents = {};
    const std::string file = AnimationFileOf(key);
    if (file.empty())
        return;
    Framework::ResManager::IResource* unit = Framework::ResManager::LoadBoneAnimation(file);
    // The cast gives null for a failed load or another kind of resource, and ExtentsOf is called
    // with that null too. The extents are taken before the resource is released.
    extents = CMovement::ExtentsOf(dynamic_cast<const CMovement::BoneAnimation*>(unit), m_fScale);
    if (unit != nullptr)
        Framework::ResManager::IResource::IRepository::ms_pInstance->Release(unit);
}

void CAnimTransform::GetPosition(float& x, float& z) const
{
    x = m_Place.x;
    z = m_Place.y;
}

void CAnimTransform::GetDirection(float& x, float& z) const
{
    x = m_Direction.x;
    z = m_Direction.y;
}

void CAnimTransform::GetVelocity(float& x, float& z) const
{
    x = m_Velocity.x;
    z = m_Velocity.y;
}

// The type value alone picks the static_cast, so it must match the command's class. False tells
// the caller that the command was not handled here.
bool CAnimTransform::Execute(const TDoll::ICommand& command)
{
    switch (command.GetType()) {
    case TDoll::kSetPosition:
        SetPosition(static_cast<const TDoll::CSetPositionCmd&>(command));
        return true;
    case TDoll::kPathFindMove:
        // The path plans from the doll's present cell, so it needs the place; the direction state
        // needs just the command.
        GetStates().path.Set(static_cast<const TDoll::CPathFindMoveCmd&>(command), m_Place);
        GetStates().current = 1;
        return true;
    case TDoll::kDirectionMove:
        GetStates().direction.Set(static_cast<const TDoll::CDirectionMoveCmd&>(command));
        GetStates().current = 0;
        return true;
    case TDoll::kSlide:
        if (m_pSlide == nullptr)
            m_pSlide = std::make_unique<State::CSlide>();
        // The current state stays selected, since the slide runs beside it. A new command restarts
        // a running slide.
        m_pSlide->Set(static_cast<const TDoll::CSlideCmd&>(command));
        return true;
    default:
        return false;
    }
}

// Keeps the commanded position exactly; just the cell may be replaced by a neighbour. The height
// is not touched here but follows in the next Advance.
void CAnimTransform::SetPosition(const TDoll::CSetPositionCmd& command)
{
    const float x = command.positionX, z = command.positionZ;
    m_Place.x = x;
    m_Place.y = z;
    m_Direction = {command.directionX, command.directionZ};
    m_fHeightOffset = command.value;
    m_fScale = command.factor;
    m_Movement.SetScale(m_fScale);
    m_Place.cell = CellUnder(x, z);
    if (IsMovable(m_Place.cell))
        return;
    // The last movable of the four cells around the position, else the position's own.
    const Cell around[4] = {CellUnder(x - 0.01f, z - 0.01f), CellUnder(x - 0.01f, z + 0.01f), CellUnder(x + 0.01f, z - 0.01f),
                            CellUnder(x + 0.01f, z + 0.01f)};
    // Helps a position on a cell's edge: at x 5.0, z 7.5 the probes fall in cells (4, 7) and (5,
    // 7), so a blocked (5, 7) can give way to (4, 7). Well inside a blocked cell, all four probes
    // find that same cell and it stays.
    for (const Cell& cell : around) {
        if (IsMovable(cell))
            m_Place.cell = cell;
    }
}

// Both states live side by side, so a path plan survives a direction move and a later path command
// can re-target from it.
CAnimTransform::States& CAnimTransform::GetStates()
{
    if (m_pStates == nullptr)
        m_pStates = std::make_unique<States>();
    return *m_pStates;
}

void CAnimTransform::SetAnimation(const TDoll::AnimationKey& key)
{
    const std::string file = AnimationFileOf(key);
    // An empty name means there is no description or no record for the key; the movement is reset
    // instead of being given a nameless file.
    if (file.empty())
        m_Movement.Reset();
    else
        m_Movement.SetAnimation(file);
}

void CAnimTransform::SetMoveAnimation(const TDoll::AnimationKey& key, float) { SetAnimation(key); }

// States call this in the middle of Advance: the place has already moved, but height and velocity
// are still those from before.
void CAnimTransform::RaiseMovementEvent(std::uint32_t kind)
{
    if (m_pObserver != nullptr)
        m_pObserver->OnMovementEvent(kind);
}

void CAnimTransform::Advance(float from, float to, float seconds)
{
    const Math::Vector2 before = {m_Place.x, m_Place.y};
    // The slide goes first, so the state plans and walks from the place the slide left.
    if (m_pSlide != nullptr)
        m_pSlide->Step(m_Place, seconds);
    if (m_pStates != nullptr) {
        State::ITransformState& state =
            m_pStates->current == 0 ? static_cast<State::ITransformState&>(m_pStates->direction) : m_pStates->path;
        state.Step(*this, from, to, seconds, m_Place, m_Direction);
    }
    m_fHeight = GroundHeight(m_Place.x, m_Place.y) + m_fHeightOffset;
    // For now this is the plain displacement of slide and state together. The moving flag is read
    // from it before the division, so it is right even when the seconds are zero.
    m_Velocity = Math::Vector2{m_Place.x, m_Place.y} - before;
    m_bMoving = m_Velocity.x != 0.0f || m_Velocity.y != 0.0f ? 1 : 0;

    // The camera's owner shows the objects between the camera and itself see-through.
    const IStageSetting::ICamera* camera = IStageSetting::ICamera::ms_pInstance;
    Framework::Collision::Object::IReference* objects = Framework::Collision::Object::IReference::ms_pInstance;
    if (camera != nullptr && objects != nullptr && m_pObserver != nullptr && camera->GetOwner() == m_pObserver->GetDollId()) {
        Framework::Collision::Ray ray;
        ray.origin = camera->GetEye();
        ray.direction = Platform::Vec3Normalize(camera->GetLookAt() - ray.origin);
        objects->UpdateOcclusion(ray, camera->GetDistance());
    }

    // Avoids dividing by almost nothing. Otherwise a move of 0.1 in 0.02 seconds becomes 5 per
    // second.
    if (seconds < 0.000001f)
        m_Velocity = {};
    else
        m_Velocity = m_Velocity * (1.0f / seconds);
}

std::string CAnimTransform::AnimationFileOf(const TDoll::AnimationKey& key)
{
    const Linked::AnimRecord* record = m_pDescription != nullptr ? m_pDescription->Find(key) : nullptr;
    return record != nullptr ? record->file : std::string();
}

} // namespace Framework::DollStage::Doll::Human::Transfrom
