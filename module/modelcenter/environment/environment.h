#pragma once
// The three-dimensional environment model: the model-side camera through which the game's keys,
// the mouse, the producers and the maps turn, tilt, slide and zoom the view, and the shade light
// that follows the local player. The environment is a process-wide singleton made by the model
// center; until it is built its instance is absent and nothing moves the view.
//
// SystemModel::IEnvironment is the system model's day: its flag, its light key frames and the
// length of its day, which the maps set when they open.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "platform/math/math3d.h"

class C3DCamera {
public:
    virtual ~C3DCamera() = default;
    // Adds the radians to the horizontal angle, kept in [0, 2π).
    virtual void RotateHorizontal(float radians) = 0;
    // Adds the radians to the vertical angle.
    virtual void RotateVertical(float radians) = 0;
    // Scales the distance by 2 to the power of the steps, kept within the camera's limits.
    virtual void Zoom(float steps) = 0;
    // Starts a slide of the view from the client point (ax, ay) toward (bx, by).
    virtual void Slide(float ax, float ay, float bx, float by) = 0;
    // Moves a running slide on with its two points (x, y each).
    virtual void UpdateSlide(const float a[2], const float b[2]) = 0;
    // The limits at the near end: distance and the lowest and highest vertical angle (radians).
    virtual void SetNearLimit(float distance, float minimumAngle, float maximumAngle) = 0;
    // The limits at the far end, as SetNearLimit.
    virtual void SetFarLimit(float distance, float minimumAngle, float maximumAngle) = 0;
    // The camera's height above its target at the near and at the far distance.
    virtual void SetNearHeight(float height) = 0;
    virtual void SetFarHeight(float height) = 0;
    virtual void SetDistance(float distance) = 0;
    virtual void SetHorizontalAngle(float radians) = 0;
    virtual float GetHorizontalAngle() const = 0;
    virtual void SetVerticalAngle(float radians) = 0;
    // The point the camera looks at.
    virtual void SetTargetPos(const Platform::Vector3& position) = 0;
    // The map's camera option value.
    virtual void SetOption(float option) = 0;
    // Follows the actor of the id; ReleaseOwner stops following.
    virtual void SetOwner(std::uint32_t actorId) = 0;
    virtual void ReleaseOwner() = 0;
};

// The scene's lights: the ambient light, the directional light and the shade light, which
// follows one actor.
class C3DLight {
public:
    virtual ~C3DLight() = default;
    virtual void SetAmbientIntensity(float intensity) = 0;
    virtual void SetAmbientColor(const Platform::Vector3& color) = 0;
    virtual void SetDirection(const Platform::Vector3& direction) = 0;
    virtual void SetDirectionColor(const Platform::Vector3& color) = 0;
    virtual void SetDirectionIntensity(float intensity) = 0;
    // The shade light's place and distance.
    virtual void SetShadePos(const Platform::Vector3& position) = 0;
    virtual void SetShadeDistance(float distance) = 0;
    virtual void SetOwner(std::uint32_t actorId) = 0;
    virtual void ReleaseOwner() = 0;
};

class C3DEnvironment : public ISingleton<C3DEnvironment> {
public:
    // The camera, owned by the environment.
    virtual C3DCamera* GetCamera() = 0;
    // The shade light, owned by the environment.
    virtual C3DLight* GetLight() = 0;
};

// The environment's camera, or null without an environment.
inline C3DCamera* EnvironmentCamera()
{
    return C3DEnvironment::ms_pInstance != nullptr ? C3DEnvironment::ms_pInstance->GetCamera() : nullptr;
}

// The environment's shade light, or null without an environment.
inline C3DLight* EnvironmentLight()
{
    return C3DEnvironment::ms_pInstance != nullptr ? C3DEnvironment::ms_pInstance->GetLight() : nullptr;
}

namespace SystemModel {

class IEnvironment : public ISingleton<IEnvironment> {
public:
    virtual void SetFlag(std::uint32_t flag) = 0;
    // Forgets every light key frame.
    virtual void ClearLightKeyFrames() = 0;
    // Loads the light key frames of the named file.
    virtual void LoadLightKeyFrames(const std::string& file) = 0;
    // The length of a day in minutes.
    virtual void SetDayLength(std::int32_t minutes) = 0;
};

} // namespace SystemModel
