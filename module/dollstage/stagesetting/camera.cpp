/*
 * Keeps an orbiting viewpoint as a target, a horizontal direction, a distance and a pitch, from
 * which eye and look-at point are worked out afresh on demand. Setters and messages that move the
 * view call Recompute, which lifts the eye off the ground and holds distance and pitch within the
 * limits. The tick renews the quake shake first and then eases a pushed-in distance back out.
 * Update follows the owner creature and hands the result to the render unit, which exists only
 * after Init.
 */
#include "module/dollstage/stagesetting/camera.h"

#include <algorithm>
#include <cmath>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/cameramsg.h"
#include "module/dollstage/sketch/unit/camera.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "share/collision/creature.h"
#include "share/collision/facade.h"

namespace Framework::DollStage::StageSetting {

namespace {

// The object-id kind of the stage's own objects.
constexpr std::uint32_t kObjectIdKind = 2;

// The console words, each with one argument.
constexpr const char* kFieldOfViewWord = "ds_fov";
constexpr const char* kNearPlaneWord = "ds_znear";
constexpr const char* kFarPlaneWord = "ds_zfar";
constexpr const char* kFrustumWord = "ds_frustum";
constexpr const char* kCullDistanceWord = "3dcamera_culldistance";
constexpr const char* kConsoleWords[] = {kFieldOfViewWord, kNearPlaneWord, kFarPlaneWord, kFrustumWord,
                                         kCullDistanceWord};

// The probe in front of the eye that must stay this many near planes above the ground.
constexpr float kProbeNearPlanes = 0.6f;
// How far the eye may sink below the target.
constexpr float kFloorDepth = 2.0f;
// The zoom restorer waits this long after a push-in, eases out at most this fast (distance per
// second, and three times the distance still missing) and stops this close to the wanted distance.
constexpr std::uint32_t kRestoreDelayMs = 500;
constexpr float kRestoreSpeed = 10.0f;
constexpr float kRestoreGain = 3.0f;
constexpr float kRestoreTolerance = 0.1f;
// The strongest shake of all quakes together.
constexpr float kMaxShake = 1.5f;

constexpr Camera::CameraLimit kDefaultNearLimit{1.0f, 0.01f, 0.99f * Math::kHalfPi, 0.0f};
constexpr Camera::CameraLimit kDefaultFarLimit{3000.0f, 0.01f, 0.99f * Math::kHalfPi, 0.0f};

// The current display size in pixels.
void DisplaySize(float& width, float& height)
{
    // Without an option table the record keeps its initial size, so callers check for zero before
    // they divide.
    Framework::DriverKernel::Table::OptionRecord record;
    if (const auto* options = Framework::DriverKernel::Table::IOptionTable::ms_pInstance)
        record = options->GetCurrent();
    width = static_cast<float>(record.width);
    height = static_cast<float>(record.height);
}

// The position of the creature followed; false when no creature of the id is registered.
bool OwnerPosition(std::uint32_t owner, Platform::Vector3& position)
{
    auto* creatures = Framework::Collision::Creature::IReference::ms_pInstance;
    Framework::Collision::ICreature* creature = creatures != nullptr ? creatures->Find(owner) : nullptr;
    if (creature == nullptr)
        return false;
    position = creature->GetPosition3D();
    return true;
}

float GroundHeight(float x, float z)
{
    // Without a collision facade the ground is taken to lie flat at height 0.
    auto* facade = Framework::Collision::IFacade::ms_pInstance;
    return facade != nullptr ? facade->GetHeight({x, z}) : 0.0f;
}

} // namespace

Camera::Camera() : m_NearLimit(kDefaultNearLimit), m_FarLimit(kDefaultFarLimit) { Register(this); }

Camera::~Camera()
{
    // The unit goes before the object id is released, because its destructor still uses the id to
    // leave the sketch book. An id of 0xFFFFFFFF means none was generated, so nothing is given
    // back.
    Unregister();
    m_pUnit.reset();
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance) {
        if (m_dwObjectId != 0xFFFFFFFF)
            kernel->GetIDFactory()->Release(__FILE__, __LINE__, kObjectIdKind, m_dwObjectId);
        for (const char* word : kConsoleWords)
            kernel->GetCommandFilter()->Unregister(word);
    }
    m_Quakes.clear();
}

void Camera::Init()
{
    // The id has to be generated before the unit is made, since the unit registers itself under it
    // in its constructor.
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance) {
        m_dwObjectId = kernel->GetIDFactory()->Generate(kObjectIdKind, __FILE__, __LINE__);
        for (const char* word : kConsoleWords)
            kernel->GetCommandFilter()->Register(word, 1);
    }
    m_pUnit = std::make_unique<Sketch::Unit::CCamera>(m_dwObjectId);
    m_Quakes.clear();
}

bool Camera::OnMessage(Framework::System::IMessage* message)
{
    namespace CameraMsg = Framework::DollStage::Message::Environment::Camera;
    switch (message->GetType()) {
    case CTimeMsg::kType: {
        const std::uint32_t elapsed = static_cast<const CTimeMsg*>(message)->m_dwElapsed;
        // Quakes come first, so the restorer's look at the eye, and any Recompute it triggers,
        // already use this tick's shake. Returning false leaves the tick for other receivers.
        StepQuakes(elapsed);
        StepZoomRestorer(elapsed);
        return false;
    }
    case CConsoleCommandMsg::kType:
        return OnConsoleCommand(*static_cast<const CConsoleCommandMsg*>(message));
    case CameraMsg::Owner::kType:
        // Nothing is recomputed here; the target moves at the next Update, once the creature is
        // found.
        m_dwOwner = static_cast<const CameraMsg::Owner*>(message)->m_dwOwner;
        return true;
    case CameraMsg::TargetPos::kType:
        m_Target = static_cast<const CameraMsg::TargetPos*>(message)->m_Position;
        Recompute();
        return true;
    case CameraMsg::Slide::kType: {
        const auto* slide = static_cast<const CameraMsg::Slide*>(message);
        m_Target.x += slide->m_fDeltaX;
        m_Target.z += slide->m_fDeltaZ;
        // A slide moves the target over the ground plane only, so its height is taken anew from
        // the ground at the new place.
        m_Target.y = GroundHeight(m_Target.x, m_Target.z);
        Recompute();
        return true;
    }
    case CameraMsg::QuakeStart::kType: {
        const auto* start = static_cast<const CameraMsg::QuakeStart*>(message);
        // A quake whose id is already running keeps its first amplitude and radius; a repeated
        // start only moves it and restarts its time.
        const auto [quake, added] = m_Quakes.try_emplace(start->m_dwId);
        if (added) {
            quake->second.amplitude = start->m_fAmplitude;
            quake->second.radius = start->m_fRadius;
        }
        quake->second.position = start->m_Position;
        quake->second.duration = start->m_dwDuration;
        quake->second.remaining = start->m_dwDuration;
        return true;
    }
    case CameraMsg::QuakeStop::kType:
        m_Quakes.erase(static_cast<const CameraMsg::QuakeStop*>(message)->m_dwId);
        return true;
    default:
        return false;
    }
}

bool Camera::OnConsoleCommand(const CConsoleCommandMsg& command)
{
    const std::string argument = command.GetArg(0);
    if (command.word == kFieldOfViewWord) {
        m_fFieldOfView = Util::ToFloat(argument);
        Recompute();
    } else if (command.word == kNearPlaneWord) {
        m_fNearPlane = Util::ToFloat(argument);
        Recompute();
    } else if (command.word == kFarPlaneWord) {
        // Needs no Recompute: the ground probe depends on the near plane, not the far one.
        m_fFarPlane = Util::ToFloat(argument);
    } else if (command.word == kFrustumWord) {
        m_bUpdateFrustum = Util::ToInt(argument) != 0;
    } else if (command.word == kCullDistanceWord) {
        m_fCullDistance = Util::ToFloat(argument);
    } else {
        return false;
    }
    return true;
}

void Camera::Update()
{
    if (m_dwOwner != 0xFFFFFFFF) {
        Platform::Vector3 position;
        // While the creature can't be found, the target stays at its last position.
        if (OwnerPosition(m_dwOwner, position)) {
            m_Target = position;
            Recompute();
        }
    }
    RefreshUnit();
}

void Camera::RefreshUnit()
{
    // Before Init there is no unit to fill.
    if (m_pUnit == nullptr)
        return;
    SCameraBlock& view = m_pUnit->View();
    view.eye = ComputeEye();
    view.lookAt = ComputeLookAt();
    view.up = GetUp();
    if (const IStageSetting::IMouse* mouse = IStageSetting::IMouse::ms_pInstance) {
        std::int32_t x = 0, y = 0;
        mouse->GetCursor(x, y);
        m_pUnit->SetCursor(x, y);
    }
    view.fieldOfView = m_fFieldOfView;
    view.nearPlane = m_fNearPlane;
    view.farPlane = m_fFarPlane;
}

void Camera::GetFrustum(Sketch::Frustum& planes)
{
    // With the switch off, the stored planes stay frozen while the camera moves on, so culling can
    // be watched from another viewpoint.
    if (m_bUpdateFrustum)
        Math::FrustumPlanes(ViewProjection(), m_Frustum);
    planes = m_Frustum;
}

void Camera::SaveZoom()
{
    m_fSavedDistance = m_fDistance;
    m_fSavedPitch = m_fPitch;
    m_bZoomSaved = true;
}

float Camera::AtDistance(float distance, float nearValue, float farValue) const
{
    // Linear and not clamped: with ends at 10 and 30 and values 1 and 5, distance 20 gives 3 and
    // distance 40 gives 7. Ends at the same distance would divide by zero, so the near value
    // stands for both.
    const float range = m_FarLimit.distance - m_NearLimit.distance;
    if (range == 0.0f)
        return nearValue;
    return nearValue + (farValue - nearValue) / range * (distance - m_NearLimit.distance);
}

float Camera::GetHeightAt(float distance) const { return AtDistance(distance, m_NearLimit.height, m_FarLimit.height); }

float Camera::GetMinPitchAt(float distance) const
{
    return AtDistance(distance, m_NearLimit.minPitch, m_FarLimit.minPitch);
}

float Camera::GetMaxPitchAt(float distance) const
{
    return AtDistance(distance, m_NearLimit.maxPitch, m_FarLimit.maxPitch);
}

Platform::Vector3 Camera::ComputeLookAt() const
{
    // The shake shifts look-at point and eye by the same offset, so it moves the view without
    // turning it.
    const Platform::Vector3 offset = m_Target + m_Shake;
    return {offset.x, offset.y + GetHeight(), offset.z};
}

Platform::Vector3 Camera::ComputeEye() const
{
    const Platform::Vector3 offset = m_Target + m_Shake;
    // The distance splits into a ground part and a lift: 10 at a pitch of 30 degrees gives about
    // 8.66 across and 5 up. The direction is two-dimensional, so its y runs along the world's z.
    const float across = m_fDistance * std::cos(m_fPitch);
    return {offset.x + m_Direction.x * across, offset.y + GetHeight() + m_fDistance * std::sin(m_fPitch),
            offset.z + m_Direction.y * across};
}

Platform::Vector3 Camera::GetEye() const { return ComputeEye(); }

Platform::Vector3 Camera::GetLookAt() const { return ComputeLookAt(); }

Platform::Vector3 Camera::GetUp() const
{
    // (0, 1, 0) turned by the pitch about the horizontal axis (-direction.z, 0, direction.x).
    const float s = std::sin(m_fPitch);
    // For direction (1, 0) and pitch p the eye lies along (cos p, sin p, 0) and this is (-sin p,
    // cos p, 0), at right angles to it, so even a steep view has a usable up vector.
    return {-m_Direction.x * s, std::cos(m_fPitch), -m_Direction.y * s};
}

Platform::Vector3 Camera::GetViewDirection() const { return Platform::Vec3Normalize(ComputeLookAt() - ComputeEye()); }

Platform::Matrix Camera::ViewProjection() const
{
    float width = 0.0f, height = 0.0f;
    DisplaySize(width, height);
    // The check keeps a display of zero height from dividing by zero; the view is then square.
    const float aspect = height != 0.0f ? width / height : 1.0f;
    return Platform::MatrixLookAtLH(ComputeEye(), ComputeLookAt(), GetUp()) *
           Platform::MatrixPerspectiveFovLH(m_fFieldOfView, aspect, m_fNearPlane, m_fFarPlane);
}

Math::Ray Camera::GetRay(float x, float y) const
{
    Platform::Matrix inverse;
    if (!Platform::MatrixInverse(ViewProjection(), inverse))
        return {ComputeEye(), GetViewDirection()};  // no view volume: straight ahead from the eye
    // Depth 0 is the near plane and depth 1 the far plane, so the two unprojected points span the
    // ray through the view volume.
    const Platform::Vector3 origin = Platform::Vec3TransformCoord({x, y, 0.0f}, inverse);
    const Platform::Vector3 end = Platform::Vec3TransformCoord({x, y, 1.0f}, inverse);
    return {origin, Platform::Vec3Normalize(end - origin)};
}

Math::Ray Camera::ScreenToRay(std::int32_t x, std::int32_t y) const
{
    float width = 0.0f, height = 0.0f;
    DisplaySize(width, height);
    if (width == 0.0f || height == 0.0f)
        return GetRay(0.0f, 0.0f);
    // Client y grows downwards and device y upwards, hence the flip: on an 800 by 600 display,
    // pixel (200, 150) becomes (-0.5, 0.5). A display without size got the centre ray above.
    return GetRay(static_cast<float>(x) / width * 2.0f - 1.0f, 1.0f - static_cast<float>(y) / height * 2.0f);
}

void Camera::SetDistance(float distance)
{
    // The reset drops the distance waiting to be restored, so the restorer won't pull against the
    // new zoom. It must come before Recompute, which may record a new push-in at once. Only the
    // far limit is applied here; Recompute applies the near one.
    m_Restorer = {true, false, 0, 0.0f};
    m_fDistance = std::min(distance, m_FarLimit.distance);
    Recompute();
}

void Camera::SetPitch(float pitch)
{
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // requires; if the limits cross, the least pitch wins.
    m_fPitch = std::clamp(pitch, GetMinPitchAt(m_fDistance), std::max(GetMinPitchAt(m_fDistance), GetMaxPitchAt(m_fDistance)));
    Recompute();
}

float Camera::GetYaw() const { return Math::YawFromDirection(m_Direction); }

void Camera::SetYaw(float yaw)
{
    m_Direction = Math::DirectionFromYaw(yaw);
    Recompute();
}

bool Camera::IsBeyondCullDistance(float radius, const Platform::Vector3& position) const
{
    const Platform::Vector3 lookAt = ComputeLookAt();
    const float dx = position.x - lookAt.x, dz = position.z - lookAt.z;
    // With a cull distance of 100, a radius of 5 counts as beyond from 95 on. The look-at point
    // includes the shake.
    return std::sqrt(dx * dx + dz * dz) >= m_fCullDistance - radius;
}

void Camera::Recompute()
{
    // Eye, look-at point and floor all depend on the current distance through the height, so they
    // are taken before it changes below.
    const Platform::Vector3 eye = ComputeEye();
    const Platform::Vector3 lookAt = ComputeLookAt();
    const float probeLift = kProbeNearPlanes * m_fNearPlane;
    // The probe sits a little way from the eye towards the look-at point; with a near plane of 1
    // it is 0.6 ahead and must stay 0.6 above the ground.
    const Platform::Vector3 probe = eye + probeLift * Platform::Vec3Normalize(lookAt - eye);
    const float ground = GroundHeight(probe.x, probe.z);
    // Taking the height off again leaves the shaken target's own level, so the floor doesn't
    // depend on the zoom.
    const float floor = lookAt.y - GetHeight() - kFloorDepth;

    float y = eye.y;
    if (ground > probe.y - probeLift) {
        // Lifts the eye by as much as the probe is short. With a lift of 0.6, ground at 10, probe
        // at 10.2 and eye at 10.4, the eye goes to 10.8 and the probe would sit at 10.6. PushedIn
        // gets the distance from before the change.
        y = std::max(ground + probeLift + (eye.y - probe.y), floor);
        PushedIn(m_fDistance);
    } else if (y < floor) {
        y = floor;
        PushedIn(m_fDistance);
    }

    // Only the eye's height was changed, so distance and pitch are derived again from the new
    // offset. An eye 8 across and 6 up is at distance 10; raised to 15 up it is at 17, with the
    // sine of the pitch 15/17.
    const float dy = y - lookAt.y;
    const float dx = eye.x - lookAt.x, dz = eye.z - lookAt.z;
    m_fDistance = std::sqrt(dx * dx + dz * dz + dy * dy);
    if (m_fDistance > 0.0f)
        m_fPitch = std::asin(std::clamp(dy / m_fDistance, -1.0f, 1.0f));  // an eye on the look-at point keeps its pitch

    // The distance is clamped first because the pitch limits depend on it. Here too the inner
    // maximum keeps the bounds in order.
    m_fDistance = std::clamp(m_fDistance, m_NearLimit.distance, std::max(m_NearLimit.distance, m_FarLimit.distance));
    const float least = GetMinPitchAt(m_fDistance);
    m_fPitch = std::clamp(m_fPitch, least, std::max(least, GetMaxPitchAt(m_fDistance)));
}

void Camera::PushedIn(float distance)
{
    // Repeated pushes keep the greatest distance as the goal, while the waiting time runs from the
    // first push, so steady contact with the ground doesn't put it off.
    m_Restorer.wanted = std::max(m_Restorer.wanted, distance);
    if (!m_Restorer.pending) {
        m_Restorer.pending = true;
        m_Restorer.pushedAt = Clock::GameTime();
    }
}

void Camera::StepZoomRestorer(std::uint32_t elapsed)
{
    // A reset sets skip, which holds the restorer back for one tick and is cleared here. It also
    // waits while the eye is not above the look-at point.
    if (m_Restorer.skip || !m_Restorer.pending || Clock::GameTime() - m_Restorer.pushedAt < kRestoreDelayMs ||
        !(ComputeEye().y > ComputeLookAt().y)) {
        m_Restorer.skip = false;
        return;
    }
    if (m_fDistance > m_Restorer.wanted)
        return;
    const float missing = m_Restorer.wanted - m_fDistance;
    if (missing <= kRestoreTolerance) {
        // Close enough counts as done; clearing the goal lets the next push-in set its own.
        m_Restorer = {true, false, 0, 0.0f};
        return;
    }
    // The elapsed time is in milliseconds, hence the factor 0.001. In 16 ms, 2 missing moves out
    // by 0.096 (speed 6), while 5 missing is held to speed 10 and moves 0.16, so the motion slows
    // near its end.
    const float step = static_cast<float>(elapsed) * std::min(kRestoreGain * missing, kRestoreSpeed) * 0.001f;
    m_fDistance = std::min(m_fDistance + step, m_FarLimit.distance);
    // Recompute checks the ground again, so easing out into a slope can be pushed in once more.
    Recompute();
}

void Camera::StepQuakes(std::uint32_t elapsed)
{
    // Without quakes the camera stands still again (also after the last one was stopped). The
    // distances are taken from the look-at point as seen now, with the shake of the last tick.
    const Platform::Vector3 lookAt = ComputeLookAt();
    float sum = 0.0f;
    for (auto quake = m_Quakes.begin(); quake != m_Quakes.end();) {
        Quake& q = quake->second;
        // A quake is dropped once its remaining time is less than the tick; this test also keeps
        // the unsigned subtraction from wrapping. Erasing yields the next entry, so the loop goes
        // on without a step.
        if (q.remaining < elapsed) {
            quake = m_Quakes.erase(quake);
            continue;
        }
        q.remaining -= elapsed;
        const float distance = Platform::Vec3Length(lookAt - q.position);
        // The strength falls linearly with distance and with time: amplitude 2, radius 10,
        // distance 5 and half the duration left add 0.5. A distance below the radius implies a
        // radius above zero, and the duration is tested, so neither division meets a zero.
        if (distance < q.radius && q.duration != 0)
            sum += (q.radius - distance) / q.radius * q.amplitude * static_cast<float>(q.remaining) /
                   static_cast<float>(q.duration);
        ++quake;
    }
    // One random direction serves all quakes together; each tick replaces the shake instead of
    // adding to it, so the camera doesn't drift.
    m_Shake = sum > 0.0f ? Math::RandomDirection() * std::min(sum, kMaxShake) : Platform::Vector3{};
}

} // namespace Framework::DollStage::StageSetting
