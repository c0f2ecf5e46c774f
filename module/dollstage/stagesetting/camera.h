#pragma once
// The stage's camera: the orbit model with its zoom limits, the terrain push-in and the zoom
// restorer that eases the camera back out, the quakes, the owner it follows, and the console words
// "ds_fov", "ds_znear", "ds_zfar", "ds_frustum" and "3dcamera_culldistance". The stage construct
// makes it and calls Init; it writes its view into every frame through its render unit, always
// drawn.

#include <cstdint>
#include <map>
#include <memory>

#include "module/dollstage/stagesetting.h"

class CConsoleCommandMsg;

namespace Framework::DollStage::Sketch::Unit {
class CCamera;
}

namespace Framework::DollStage::StageSetting {

class Camera final : public IStageSetting::ICamera {
public:
    // The default limits: the near one at distance 1, the far one at 3000, both with pitches from
    // 0.01 to 0.99 x π/2 and no height.
    Camera();
    // Unregisters and deletes the render unit, gives the object id back and unregisters the
    // console words.
    ~Camera() override;

    void Init() override;
    bool OnMessage(Framework::System::IMessage* message) override;
    void Update() override;

    void GetFrustum(Sketch::Frustum& planes) override;
    std::uint32_t GetOwner() const override { return m_dwOwner; }

    bool IsZoomSaved() const override { return m_bZoomSaved; }
    void SaveZoom() override;
    void ClearSavedZoom() override { m_bZoomSaved = false; }
    float GetSavedDistance() const override { return m_fSavedDistance; }
    float GetSavedPitch() const override { return m_fSavedPitch; }

    Platform::Vector3 GetEye() const override;
    Platform::Vector3 GetLookAt() const override;
    Platform::Vector3 GetUp() const override;
    Platform::Vector3 GetViewDirection() const override;

    Math::Ray GetRay(float x, float y) const override;
    Math::Ray ScreenToRay(std::int32_t x, std::int32_t y) const override;

    float GetDistance() const override { return m_fDistance; }
    void SetDistance(float distance) override;
    float GetPitch() const override { return m_fPitch; }
    void SetPitch(float pitch) override;
    float GetYaw() const override;
    void SetYaw(float yaw) override;

    float GetHeightAt(float distance) const override;
    float GetHeight() const override { return GetHeightAt(m_fDistance); }
    float GetMinPitchAt(float distance) const override;
    float GetMaxPitchAt(float distance) const override;
    CameraLimit& GetNearLimit() override { return m_NearLimit; }
    CameraLimit& GetFarLimit() override { return m_FarLimit; }

    float GetCullDistance() const override { return m_fCullDistance; }
    void SetCullDistance(float distance) override { m_fCullDistance = distance; }
    bool IsBeyondCullDistance(float radius, const Platform::Vector3& position) const override;

    // What the camera holds that the interface does not show.
    const Platform::Vector3& GetTarget() const { return m_Target; }
    const Platform::Vector3& GetShake() const { return m_Shake; }
    float GetFieldOfView() const { return m_fFieldOfView; }
    float GetNearPlane() const { return m_fNearPlane; }
    float GetFarPlane() const { return m_fFarPlane; }
    // The render unit; null before Init.
    const Sketch::Unit::CCamera* GetUnit() const { return m_pUnit.get(); }

private:
    struct Quake {
        Platform::Vector3 position;
        float amplitude = 0.0f;
        float radius = 0.0f;
        std::uint32_t duration = 0;   // milliseconds
        std::uint32_t remaining = 0;  // milliseconds
    };
    // Pulls the camera back out after the ground pushed it in.
    struct ZoomRestorer {
        bool skip = false;
        bool pending = false;
        std::uint32_t pushedAt = 0;  // game time, milliseconds
        float wanted = 0.0f;
    };

    // A distance-dependent value between the limits' values.
    float AtDistance(float distance, float nearValue, float farValue) const;
    // Eye and look-at point of the orbit, the shake added to the target.
    Platform::Vector3 ComputeLookAt() const;
    Platform::Vector3 ComputeEye() const;
    // View times projection for the current display size.
    Platform::Matrix ViewProjection() const;
    // Keeps the eye above the ground and within the limits (the pitch at least the least pitch at
    // the new distance).
    void Recompute();
    // The ground pushed the camera in from the distance.
    void PushedIn(float distance);
    void StepQuakes(std::uint32_t elapsed);
    void StepZoomRestorer(std::uint32_t elapsed);
    bool OnConsoleCommand(const CConsoleCommandMsg& command);
    void RefreshUnit();

    std::uint32_t m_dwObjectId = 0xFFFFFFFF;
    std::uint32_t m_dwOwner = 0xFFFFFFFF;
    std::unique_ptr<Sketch::Unit::CCamera> m_pUnit;

    float m_fDistance = 10.0f;
    Platform::Vector3 m_Target;
    Platform::Vector2 m_Direction{0.0f, 1.0f};  // x and z
    float m_fPitch = -0.8f;
    float m_fFieldOfView = 0.65f;
    float m_fNearPlane = 1.2f;
    float m_fFarPlane = 50.0f;
    float m_fCullDistance = 1000.0f;
    Platform::Vector3 m_Shake;
    CameraLimit m_NearLimit;
    CameraLimit m_FarLimit;
    ZoomRestorer m_Restorer;

    bool m_bUpdateFrustum = true;
    Sketch::Frustum m_Frustum{};

    float m_fSavedDistance = 0.0f;
    float m_fSavedPitch = 0.0f;
    bool m_bZoomSaved = false;

    std::map<std::uint32_t, Quake> m_Quakes;
};

} // namespace Framework::DollStage::StageSetting
