#pragma once
// The three-dimensional environment model: the model-side camera through which the game's keys,
// the mouse, the producers and the maps turn, tilt, slide and zoom the view, and the light (sun,
// ambient and the shade light that follows the local player). The environment is a process-wide
// system model made by the model center; until it is built its instance is absent and nothing
// moves the view.
//
// SystemModel::IEnvironment is the system model's day: the light key frames of one map, the length
// of its day, and the blend between the key frames around the time of day that every tick sends
// to the stage and to the light.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "module/modelcenter/systemmodel/systemmodel.h"

class C3DCamera {
public:
    // One end of the zoom range: distance, lowest and highest vertical angle (radians), height.
    struct CameraLimit {
        float distance = 0.0f;
        float lowest = 0.0f;
        float highest = 0.0f;
        float height = 0.0f;
    };

    virtual ~C3DCamera() = default;
    // Adds the radians to the horizontal angle, kept in [0, 2π).
    virtual void RotateHorizontal(float radians) = 0;
    // Adds the radians to the vertical angle.
    virtual void RotateVertical(float radians) = 0;
    // Scales the distance by 2 to the power of the steps, kept within the camera's limits; the
    // vertical angle keeps its place between the lowest and highest angle.
    virtual void Zoom(float steps) = 0;
    // Slides the target over the ground as the drag from the client point (ax, ay) to (bx, by).
    virtual void Slide(float ax, float ay, float bx, float by) = 0;
    // Starts a drag turn: the inertia stops and the view turns by the drag from a to b (x, y each).
    virtual void BeginSlide(const float a[2], const float b[2]) = 0;
    // Moves a drag turn on: the drag from a to b speeds the inertia up (at most its max speed).
    virtual void UpdateSlide(const float a[2], const float b[2]) = 0;
    // The limits at the near end: distance and the lowest and highest vertical angle (radians);
    // when lowest >= highest they become 0.5 and 1.5.
    virtual void SetNearLimit(float distance, float minimumAngle, float maximumAngle) = 0;
    // The limits at the far end, as SetNearLimit.
    virtual void SetFarLimit(float distance, float minimumAngle, float maximumAngle) = 0;
    // The camera's height above its target at the near and at the far distance.
    virtual void SetNearHeight(float height) = 0;
    virtual void SetFarHeight(float height) = 0;
    virtual void SetDistance(float distance) = 0;
    virtual float GetDistance() const = 0;
    virtual void SetHorizontalAngle(float radians) = 0;
    virtual float GetHorizontalAngle() const = 0;
    virtual void SetVerticalAngle(float radians) = 0;
    // The stage camera's vertical angle (radians); 0 without one.
    virtual float GetVerticalAngle() const = 0;
    // The two ends of the zoom range as the stage camera holds them (all 0 without one).
    virtual CameraLimit GetNearLimit() const = 0;
    virtual CameraLimit GetFarLimit() const = 0;
    // The map's camera option value (the stage camera's cull distance).
    virtual void SetOption(float option) = 0;
    // The stage camera's cull distance, the option's value; 0 without one.
    virtual float GetOption() const = 0;
    // Follows the actor of the id; ReleaseOwner stops following.
    virtual void SetOwner(std::uint32_t actorId) = 0;
    virtual void ReleaseOwner() = 0;
    // The point the camera looks at; posted to the stage.
    virtual void SetTargetPos(float x, float y, float z) = 0;
    // The fog colour, then the fog posted; PostFog posts the camera's fog as it stands.
    virtual void SetFogColor(float red, float green, float blue) = 0;
    virtual void SetFog(float start, float end) = 0;
    virtual void PostFog() = 0;
    // The drag-turn inertia: its speed-up, its slow-down per 20 ms, its max speed and the turn per
    // unit of drag (vertical, horizontal).
    virtual void SetAccel(float accel) = 0;
    virtual void SetDecel(float decel) = 0;
    virtual void SetMaxSpeed(float speed) = 0;
    virtual void SetMoveSpeed(float vertical, float horizontal) = 0;
};

// The sun, the ambient light and the shade light, which may follow one actor. Every setter that
// changes a posted value posts the light's message and publishes the light's system information.
class C3DLight {
public:
    virtual ~C3DLight() = default;
    virtual void SetAmbientColor(float red, float green, float blue) = 0;
    virtual void SetAmbientIntensity(float intensity) = 0;
    // A vector longer than 0.000001 is normalised and kept; a shorter one keeps the direction as it
    // was. The sun is posted either way.
    virtual void SetDirection(float x, float y, float z) = 0;
    virtual void SetDirectionColor(float red, float green, float blue) = 0;
    virtual void SetDirectionIntensity(float intensity) = 0;
    // The shade light's position (an offset from the owner's ground position); nothing is posted.
    virtual void SetShadePos(float x, float y, float z) = 0;
    // The shade light's distance, then the shade light posted.
    virtual void SetShadeDistance(float distance) = 0;
    // Follows the actor of the id / nobody; the shade light is posted.
    virtual void SetOwner(std::uint32_t actorId) = 0;
    virtual void ReleaseOwner() = 0;
    // Whether an owner is set.
    virtual bool HasOwner() const = 0;
    // Posts the shade light: its position, moved by the owner's ground position while the owner is
    // found, and its distance.
    virtual void PostShade() = 0;
    // The night flag; nothing is posted.
    virtual void SetNight(bool night) = 0;
    virtual bool IsNight() const = 0;
};

// The 3-D environment system model (id 7): owns the camera and the light, turns the view on by its
// inertia every tick, moves the shade light with its owner, and answers its console words.
class C3DEnvironment : public ISystemModel, public ISingleton<C3DEnvironment> {
public:
    static constexpr std::int32_t kId = 7;
    // The camera, owned by the environment.
    virtual C3DCamera* GetCamera() = 0;
    // The light, owned by the environment.
    virtual C3DLight* GetLight() = 0;
};

// The environment's camera, or null without an environment.
inline C3DCamera* EnvironmentCamera()
{
    return C3DEnvironment::ms_pInstance != nullptr ? C3DEnvironment::ms_pInstance->GetCamera() : nullptr;
}

// The environment's light, or null without an environment.
inline C3DLight* EnvironmentLight()
{
    return C3DEnvironment::ms_pInstance != nullptr ? C3DEnvironment::ms_pInstance->GetLight() : nullptr;
}

namespace SystemModel {

namespace Environment {

// The state of the environment at one time of day.
struct LightValue {
    std::uint32_t time = 0;  // time units (a day is 240000)
    float sunDirection[3] = {0.0f, 1.0f, 0.0f};
    float sunColor[3] = {0.0f, 0.0f, 0.0f};
    float sunIntensity = 1.0f;  // carried, never sent
    float ambientColor[3] = {0.0f, 0.0f, 0.0f};
    float ambientIntensity = 1.0f;  // carried, never sent
    float fogColor[3] = {0.0f, 0.0f, 0.0f};
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    float shadeDistance = 0.0f;
    std::uint8_t weatherOn = 0;
    std::uint16_t weatherEffect = 0;
    std::uint16_t weatherParameter = 0;
    std::uint32_t weatherValue = 0;
    std::uint8_t bloomOn = 0;
    float bloom[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // the fourth is always 0 here
    std::uint8_t skyFlag = 0;
    std::uint32_t skyType = 0;
    std::uint8_t night = 0;
};

} // namespace Environment

// The day cycle (GetId -1). Key frames are kept by spans of time [begin, end] that never overlap;
// the span that holds a time is the one that begins at it, or that begins before it and ends
// after it.
class IEnvironment : public ISystemModel, public ISingleton<IEnvironment> {
public:
    // Time units in one day, and in one hour.
    static constexpr std::uint32_t kDayUnits = 240000;
    static constexpr std::uint32_t kHourUnits = 10000;

    // Loads the named map light description: its records replace the key frames and the first is
    // applied whole. A description that cannot be read, or holds no record, changes nothing.
    virtual void Load(const std::string& name) = 0;
    // The earliest key frame; null without one.
    virtual const Environment::LightValue* GetFirstKeyFrame() const = 0;
    // The key frame after the one whose span holds the time; null when no span holds it or it is
    // the last.
    virtual const Environment::LightValue* GetNextKeyFrame(std::uint32_t time) const = 0;
    // The key frame whose span holds the time, only when it begins exactly at the time.
    virtual const Environment::LightValue* GetKeyFrame(std::uint32_t time) const = 0;
    // The length of a day: minutes x 60000 ms. A length of 0 (or one beyond 32 bits) is refused
    // with a console report and the day keeps its length.
    virtual void SetDayLength(std::int32_t minutes) = 0;
    // The length of a day in ms.
    virtual std::uint32_t GetDayLength() const = 0;
    // False for a time above 239999. Otherwise the value goes in at its time: the first key frame
    // spans to the day's end; at the beginning of a span it replaces that span's value; inside a
    // span it splits the span; outside every span it spans only its own time. True.
    virtual bool AddKeyFrame(const Environment::LightValue& value) = 0;
    // Removes the key frame whose span holds the time (the neighbour is not widened); false when
    // none does.
    virtual bool RemoveKeyFrame(std::uint32_t time) = 0;
    // Forgets every key frame.
    virtual void Clear() = 0;
    // The day cycle at the server time (ms): the time of day, the blend of the key frames around
    // it, applied. Nothing without key frames.
    virtual void Update(std::uint32_t serverTime) = 0;
    // The state last applied.
    virtual const Environment::LightValue& GetCurrent() const = 0;
    // The current time of day in hours (0 to 24).
    virtual float GetHour() const = 0;
    // Sends what differs from the state last applied, and keeps it.
    virtual void Apply(const Environment::LightValue& value) = 0;
    // While disabled the tick is ignored.
    virtual void SetEnable(bool enable) = 0;
    virtual bool IsEnabled() const = 0;
};

} // namespace SystemModel
