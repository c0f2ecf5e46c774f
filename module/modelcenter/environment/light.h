#pragma once
// The model-side light: the sun, the ambient light and the shade light, posted to the stage.

#include <cstdint>
#include <string>

#include "module/modelcenter/environment/environment.h"
#include "platform/math/math3d.h"

namespace Environment3D {

class Light final : public C3DLight {
public:
    // Owner none; posts the sun ((0, 1, 0), colour 0, intensity 1), the ambient light (colour 0,
    // intensity 1) and one shade light at (0, 1, 0), distance 0.
    Light();
    // Posts the ambient light with colour 0 and intensity 0.
    ~Light() override;
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    void SetAmbientColor(float red, float green, float blue) override;
    void SetAmbientIntensity(float intensity) override;
    void SetDirection(float x, float y, float z) override;
    void SetDirectionColor(float red, float green, float blue) override;
    void SetDirectionIntensity(float intensity) override;
    void SetShadePos(float x, float y, float z) override;
    void SetShadeDistance(float distance) override;
    void SetOwner(std::uint32_t actorId) override;
    void ReleaseOwner() override;
    bool HasOwner() const override { return m_dwOwner != kNoOwner; }
    void PostShade() override;
    void SetNight(bool night) override { m_bNight = night; }
    bool IsNight() const override { return m_bNight; }

    const Platform::Vector3& GetDirection() const { return m_Direction; }

    static constexpr std::uint32_t kNoOwner = 0xFFFFFFFF;

private:
    void PostAmbient();
    void PostDirection();
    // The light's system-information entries, each set when its text changed (a change of one light
    // leaves the other's text as it is): "( Ambient Color )" with the shade distance and the
    // ambient colour, "(Direction Light )" with the sun's direction and colour.
    void PublishAmbientInfo();
    void PublishDirectionInfo();

    std::uint32_t m_dwOwner = kNoOwner;
    Platform::Vector3 m_Direction{0.0f, 1.0f, 0.0f};
    Platform::Vector3 m_DirectionColor;
    float m_fDirectionIntensity = 1.0f;
    Platform::Vector3 m_AmbientColor;
    float m_fAmbientIntensity = 1.0f;
    Platform::Vector3 m_ShadePos{0.0f, 1.0f, 0.0f};
    float m_fShadeDistance = 0.0f;
    bool m_bNight = false;
    // The entries' texts as last set.
    std::string m_strAmbientInfo;
    std::string m_strDirectionInfo;
};

} // namespace Environment3D
