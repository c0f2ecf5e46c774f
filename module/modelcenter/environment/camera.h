#pragma once
// The model-side camera: a facade over the stage camera (which keeps the real view) that posts the
// target, slide, owner and fog to the stage, and turns the view on by a drag's inertia.

#include <cstdint>
#include <string>

#include "module/modelcenter/environment/environment.h"
#include "platform/math/math3d.h"

namespace Environment3D {

class Camera final : public C3DCamera {
public:
    // The rotation inertia of a drag turn.
    struct CameraInertia {
        Platform::Vector2 velocity;  // horizontal, vertical
        std::uint32_t accumulated = 0;  // ms not yet turned
        float maxSpeed = 3.5f;
        float accel = 0.015f;
        float decel = 0.8f;
        float verticalSpeed = 0.03f;
        float horizontalSpeed = 0.05f;
    };
    // The inertia turns once per this many ms and stops at or below this speed.
    static constexpr std::uint32_t kInertiaStep = 20;
    static constexpr float kRestSpeed = 0.05f;
    // The owner after ReleaseOwner.
    static constexpr std::uint32_t kNoOwner = 0xFFFFFFFF;

    // Publishes "camera Info".
    Camera();

    void RotateHorizontal(float radians) override;
    void RotateVertical(float radians) override;
    void Zoom(float steps) override;
    void Slide(float ax, float ay, float bx, float by) override;
    void BeginSlide(const float a[2], const float b[2]) override;
    void UpdateSlide(const float a[2], const float b[2]) override;
    void SetNearLimit(float distance, float minimumAngle, float maximumAngle) override;
    void SetFarLimit(float distance, float minimumAngle, float maximumAngle) override;
    void SetNearHeight(float height) override;
    void SetFarHeight(float height) override;
    void SetDistance(float distance) override;
    float GetDistance() const override;
    void SetHorizontalAngle(float radians) override;
    float GetHorizontalAngle() const override;
    void SetVerticalAngle(float radians) override;
    float GetVerticalAngle() const override;
    CameraLimit GetNearLimit() const override;
    CameraLimit GetFarLimit() const override;
    void SetOption(float option) override;
    float GetOption() const override;
    void SetOwner(std::uint32_t actorId) override;
    void ReleaseOwner() override;
    void SetTargetPos(float x, float y, float z) override;
    void SetFogColor(float red, float green, float blue) override;
    void SetFog(float start, float end) override;
    void PostFog() override;
    void SetAccel(float accel) override { m_Inertia.accel = accel; }
    void SetDecel(float decel) override { m_Inertia.decel = decel; }
    void SetMaxSpeed(float speed) override { m_Inertia.maxSpeed = speed; }
    void SetMoveSpeed(float vertical, float horizontal) override;

    // The inertia's turn for the elapsed ms: one turn by the velocity per whole 20 ms, the velocity
    // slowed by decel per 20 ms, and stopped at or below the rest speed.
    void Tick(std::uint32_t elapsed);

    const CameraInertia& GetInertia() const { return m_Inertia; }
    const Platform::Vector3& GetTarget() const { return m_Target; }
    std::uint32_t GetOwner() const { return m_dwOwner; }

private:
    // Turns the view by a drag of (a, b) scaled by the inertia's speeds; the vertical turn is 3.5
    // times as strong while the eye is not above the look-at point.
    void Rotate(const Platform::Vector2& delta);
    // The system-information entry "camera Info", set when its text changed.
    void PublishInfo();

    Platform::Vector3 m_Target;
    float m_fFogEnd = 99.0f;
    float m_fFogStart = 100.0f;
    float m_fFogFactor = 1.0f;
    Platform::Vector3 m_FogColor{1.0f, 1.0f, 1.0f};
    std::uint32_t m_dwOwner = 0;
    CameraInertia m_Inertia;
    // The entry's text as last set.
    std::string m_strInfo;
};

} // namespace Environment3D
