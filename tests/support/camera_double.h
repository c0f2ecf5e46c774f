#pragma once
// A stage camera that does nothing: it registers as the camera instance while it lives, takes no
// message, looks along +z through the origin, answers the defaults of a camera that was never moved
// and ignores every change. Tests derive from it and override what they watch.

#include "module/dollstage/stagesetting.h"

class CameraDouble : public Framework::DollStage::IStageSetting::ICamera {
public:
    CameraDouble() { ICamera::Register(this); }
    ~CameraDouble() override { ICamera::Unregister(); }

    void Init() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void Update() override {}
    void GetFrustum(Framework::DollStage::Sketch::Frustum& planes) override { planes = {}; }
    Math::Ray GetRay(float x, float y) const override { return {{x, y, 0}, {0, 0, 1}}; }
    Math::Ray ScreenToRay(std::int32_t, std::int32_t) const override { return {{}, {0, 0, 1}}; }
    std::uint32_t GetOwner() const override { return 0xFFFFFFFF; }
    bool IsZoomSaved() const override { return false; }
    void SaveZoom() override {}
    void ClearSavedZoom() override {}
    float GetSavedDistance() const override { return 0.0f; }
    float GetSavedPitch() const override { return 0.0f; }
    Platform::Vector3 GetEye() const override { return {}; }
    Platform::Vector3 GetLookAt() const override { return {0, 0, 1}; }
    Platform::Vector3 GetUp() const override { return {0, 1, 0}; }
    Platform::Vector3 GetViewDirection() const override { return {0, 0, 1}; }
    float GetDistance() const override { return 1.0f; }
    void SetDistance(float) override {}
    float GetPitch() const override { return 0.0f; }
    void SetPitch(float) override {}
    float GetYaw() const override { return 0.0f; }
    void SetYaw(float) override {}
    float GetHeightAt(float) const override { return 0.0f; }
    float GetHeight() const override { return 0.0f; }
    float GetMinPitchAt(float) const override { return 0.0f; }
    float GetMaxPitchAt(float) const override { return 0.0f; }
    CameraLimit& GetNearLimit() override { return m_Limit; }
    CameraLimit& GetFarLimit() override { return m_Limit; }
    float GetCullDistance() const override { return 0.0f; }
    void SetCullDistance(float) override {}
    bool IsBeyondCullDistance(float, const Platform::Vector3&) const override { return false; }

private:
    CameraLimit m_Limit;
};
