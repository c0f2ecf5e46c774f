/*
 * Turns drags, zoom steps and direct settings into changes of the stage camera, which holds
 * distance, yaw and pitch, while this side keeps the target, fog, owner and drag velocity. View
 * changes are written straight to the stage camera and then published again as a line of text;
 * target, slide, owner and fog go out as kernel messages. A drag turn has three parts: BeginSlide
 * clears the velocity and turns at once, UpdateSlide builds up velocity, and Tick spends it until
 * the view rests. Without a stage camera the view setters do nothing and the view getters give
 * zero or a default limit.
 */
#include "module/modelcenter/environment/camera.h"

#include <cmath>

#include "module/dollstage/message/cameramsg.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/dollstage/stagesetting.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/environment/infotext.h"
#include "module/system/math/math_util.h"

namespace Environment3D {

namespace {

using StageCamera = Framework::DollStage::IStageSetting::ICamera;
namespace CameraMsg = Framework::DollStage::Message::Environment::Camera;

// Degrees per radian, as "camera Info" shows the angles.
constexpr double kDegreesPerRadian = 57.29578;
// The vertical turn is this much stronger while the eye is not above the look-at point.
constexpr float kLowEyeFactor = 3.5f;
// A slide moves the target by the drag in pixels times the distance times this.
constexpr float kSlidePerPixel = 0.001f;
// The lowest and highest vertical angle that replace limits whose lowest is not below the highest.
constexpr float kDefaultLowest = 0.5f;
constexpr float kDefaultHighest = 1.5f;

// May be null, so callers test the result before they use it.
StageCamera* Stage() { return StageCamera::ms_pInstance; }

// Sets the stage limit's distance and angles, replacing angles that leave no range.
void SetLimit(StageCamera::CameraLimit& limit, float distance, float lowest, float highest)
{
    // Equal angles count as no range too. Both are replaced together, not swapped: 1.2 and 1.0
    // become 0.5 and 1.5. The limit's height is left alone.
    if (lowest >= highest) {
        lowest = kDefaultLowest;
        highest = kDefaultHighest;
    }
    limit.distance = distance;
    limit.minPitch = lowest;
    limit.maxPitch = highest;
}

// The values go in by position, so their order must match that of C3DCamera::CameraLimit.
C3DCamera::CameraLimit ToLimit(const StageCamera::CameraLimit& limit)
{
    return {limit.distance, limit.minPitch, limit.maxPitch, limit.height};
}

} // namespace

Camera::Camera() { PublishInfo(); }

void Camera::RotateHorizontal(float radians)
{
    if (StageCamera* stage = Stage()) {
        stage->SetYaw(Math::WrapAngle(stage->GetYaw() + radians));
        PublishInfo();
    }
}

// The pitch is neither wrapped nor held to the limits here; the plain sum goes to the stage
// camera.
void Camera::RotateVertical(float radians)
{
    if (StageCamera* stage = Stage()) {
        stage->SetPitch(stage->GetPitch() + radians);
        PublishInfo();
    }
}

void Camera::Zoom(float steps)
{
    StageCamera* stage = Stage();
    if (stage == nullptr)
        return;
    const float old = stage->GetDistance();
    // Zooming is exponential, so equal steps change the distance by equal ratios: from 10, a step
    // of 1 gives 20 and a step of -1 gives 5. The result is then held between the near and far
    // limit distances.
    float distance = old * std::exp2(steps);
    if (distance < stage->GetNearLimit().distance)
        distance = stage->GetNearLimit().distance;
    else if (distance >= stage->GetFarLimit().distance)
        distance = stage->GetFarLimit().distance;
    // The allowed pitch range depends on the distance, so both ranges are read before the distance
    // changes. The pitch keeps its relative place: 1.0 in a range of 0.5 to 1.5 is halfway, and
    // becomes 0.6 in a range of 0.2 to 1.0.
    const float lowest = stage->GetMinPitchAt(old);
    const float highest = stage->GetMaxPitchAt(old);
    const float newLowest = stage->GetMinPitchAt(distance);
    const float newHighest = stage->GetMaxPitchAt(distance);
    // Where the angle stood between the limits; at the lowest when the limits leave no range.
    const float place = highest != lowest ? (stage->GetPitch() - lowest) / (highest - lowest) : 0.0f;
    stage->SetDistance(distance);
    stage->SetPitch(newLowest + (newHighest - newLowest) * place);
    PublishInfo();
}

void Camera::Slide(float ax, float ay, float bx, float by)
{
    StageCamera* stage = Stage();
    if (stage == nullptr)
        return;
    const float yaw = stage->GetYaw();
    // Scaling by the distance makes a drag cover more ground when the camera is far away. At
    // distance 10 a drag of 100 pixels moves the target by 100 * 10 * 0.001 = 1 unit.
    const float scale = stage->GetDistance() * kSlidePerPixel;
    const Platform::Vector2 forward = Math::DirectionFromYaw(yaw);
    const Platform::Vector2 side = Math::DirectionFromYaw(yaw + Math::kHalfPi);
    const float dx = bx - ax;
    const float dy = by - ay;
    // The drag's x runs along the side direction and its y against the forward one. The direction
    // vectors are two-dimensional, so their y stands for the world's z.
    const float moveX = side.x * dx * scale - forward.x * dy * scale;
    const float moveZ = side.y * dx * scale - forward.y * dy * scale;
    PostMessageToKernel(new CameraMsg::Slide(moveX, moveZ));
    // The stage gets only the offset, so the local target takes the same step to agree with it.
    m_Target.x += moveX;
    m_Target.z += moveZ;
}

void Camera::BeginSlide(const float a[2], const float b[2])
{
    // Velocity and leftover time of an earlier drag are dropped, so that it does not run on into
    // this one. The first movement then turns the view directly, not through the inertia.
    m_Inertia.velocity = {};
    m_Inertia.accumulated = 0;
    Rotate({b[0] - a[0], b[1] - a[1]});
}

void Camera::UpdateSlide(const float a[2], const float b[2])
{
    // This adds velocity and does not turn the view; the next Tick does. With the default accel a
    // movement of 100 pixels adds 1.5.
    m_Inertia.velocity += Platform::Vector2{b[0] - a[0], b[1] - a[1]} * m_Inertia.accel;
    const float speed = Platform::Vec2Length(m_Inertia.velocity);
    // Scaling the whole vector caps the speed but keeps the direction: 4.5 with a maximum of 3.5
    // is multiplied by 3.5 / 4.5. The test for a speed above zero prevents a division by zero when
    // the maximum is 0.
    if (speed >= m_Inertia.maxSpeed && speed > 0.0f)
        m_Inertia.velocity *= m_Inertia.maxSpeed / speed;
}

void Camera::Tick(std::uint32_t elapsed)
{
    m_Inertia.accumulated += elapsed;
    // Exactly one step's worth of time still waits; the turn comes once the total is above it.
    if (m_Inertia.accumulated <= kInertiaStep)
        return;
    // With 45 ms gathered there are 2 steps and 5 ms stay for the next call. Both steps turn by
    // the velocity as it stands now, which is then multiplied by decel twice, 0.64 at the default
    // 0.8.
    const std::uint32_t steps = m_Inertia.accumulated / kInertiaStep;
    m_Inertia.accumulated %= kInertiaStep;
    if (m_Inertia.velocity == Platform::Vector2{}) {
        m_Inertia.accumulated = 0;
        return;
    }
    Rotate(m_Inertia.velocity * static_cast<float>(steps));
    m_Inertia.velocity *= std::pow(m_Inertia.decel, static_cast<float>(steps));
    // Multiplying by decel alone would approach zero without a clear end, so a small speed is cut
    // to nothing. From 3.5 at the default decel this takes 20 steps, about 400 ms.
    if (Platform::Vec2Length(m_Inertia.velocity) <= kRestSpeed) {
        m_Inertia.velocity = {};
        m_Inertia.accumulated = 0;
    }
}

void Camera::Rotate(const Platform::Vector2& delta)
{
    StageCamera* stage = Stage();
    if (stage == nullptr)
        return;
    const float factor = stage->GetLookAt().y >= stage->GetEye().y ? kLowEyeFactor : 1.0f;
    stage->SetYaw(Math::WrapAngle(stage->GetYaw() + m_Inertia.horizontalSpeed * delta.x));
    stage->SetPitch(stage->GetPitch() + m_Inertia.verticalSpeed * delta.y * factor);
    PublishInfo();
}

void Camera::SetNearLimit(float distance, float minimumAngle, float maximumAngle)
{
    if (StageCamera* stage = Stage())
        SetLimit(stage->GetNearLimit(), distance, minimumAngle, maximumAngle);
}

void Camera::SetFarLimit(float distance, float minimumAngle, float maximumAngle)
{
    // The limit is changed in place inside the stage camera; the current distance and pitch are
    // not adjusted here.
    if (StageCamera* stage = Stage())
        SetLimit(stage->GetFarLimit(), distance, minimumAngle, maximumAngle);
}

void Camera::SetNearHeight(float height)
{
    if (StageCamera* stage = Stage())
        stage->GetNearLimit().height = height;
}

void Camera::SetFarHeight(float height)
{
    if (StageCamera* stage = Stage())
        stage->GetFarLimit().height = height;
}

void Camera::SetDistance(float distance)
{
    // Unlike Zoom, this neither holds the distance to the limits nor moves the pitch along with
    // it.
    if (StageCamera* stage = Stage()) {
        stage->SetDistance(distance);
        PublishInfo();
    }
}

float Camera::GetDistance() const { return Stage() != nullptr ? Stage()->GetDistance() : 0.0f; }

void Camera::SetHorizontalAngle(float radians)
{
    if (StageCamera* stage = Stage()) {
        stage->SetYaw(Math::WrapAngle(radians));
        PublishInfo();
    }
}

float Camera::GetHorizontalAngle() const { return Stage() != nullptr ? Stage()->GetYaw() : 0.0f; }

void Camera::SetVerticalAngle(float radians)
{
    if (StageCamera* stage = Stage()) {
        stage->SetPitch(radians);
        PublishInfo();
    }
}

float Camera::GetVerticalAngle() const { return Stage() != nullptr ? Stage()->GetPitch() : 0.0f; }

C3DCamera::CameraLimit Camera::GetNearLimit() const
{
    return Stage() != nullptr ? ToLimit(Stage()->GetNearLimit()) : CameraLimit{};
}

C3DCamera::CameraLimit Camera::GetFarLimit() const
{
    return Stage() != nullptr ? ToLimit(Stage()->GetFarLimit()) : CameraLimit{};
}

void Camera::SetOption(float option)
{
    if (StageCamera* stage = Stage())
        stage->SetCullDistance(option);
}

float Camera::GetOption() const { return Stage() != nullptr ? Stage()->GetCullDistance() : 0.0f; }

void Camera::SetOwner(std::uint32_t actorId)
{
    m_dwOwner = actorId;
    PostMessageToKernel(new CameraMsg::Owner(actorId));
}

// Goes through SetOwner, so the stage is told of the release by the same message.
void Camera::ReleaseOwner() { SetOwner(kNoOwner); }

void Camera::SetTargetPos(float x, float y, float z)
{
    m_Target = {x, y, z};
    PostMessageToKernel(new CameraMsg::TargetPos(m_Target));
}

void Camera::SetFogColor(float red, float green, float blue)
{
    m_FogColor = {red, green, blue};
    PostFog();
}

void Camera::SetFog(float start, float end)
{
    m_fFogStart = start;
    m_fFogEnd = end;
    PostFog();
}

void Camera::PostFog()
{
    // The message carries the whole fog state, so a change of colour or range alone sends the
    // other stored values again.
    PostMessageToKernel(new CMapFogMsg(m_fFogFactor, m_fFogStart, m_fFogEnd, m_FogColor.x, m_FogColor.y, m_FogColor.z));
}

// The vertical speed comes first here, before the horizontal one.
void Camera::SetMoveSpeed(float vertical, float horizontal)
{
    m_Inertia.verticalSpeed = vertical;
    m_Inertia.horizontalSpeed = horizontal;
}

void Camera::PublishInfo()
{
    const StageCamera* stage = Stage();
    if (stage == nullptr)
        return;
    using EnvironmentInfo::AppendFixed;
    std::string info = "Dist(";
    AppendFixed(info, stage->GetDistance(), 2);
    info += ") Horizon(";
    // The stage keeps radians and the text shows degrees: a yaw of 1.5 appears as 85.94.
    AppendFixed(info, static_cast<double>(stage->GetYaw()) * kDegreesPerRadian, 2);
    info += ") Vert(";
    AppendFixed(info, static_cast<double>(stage->GetPitch()) * kDegreesPerRadian, 2);
    info += ") Height(";
    AppendFixed(info, stage->GetHeight(), 2);
    info += ')';
    // m_strInfo goes along as the text last set, against which a change is recognised.
    EnvironmentInfo::Publish("camera Info", std::move(info), m_strInfo);
}

} // namespace Environment3D
