#pragma once
// The lights of the frame, copied from the frame description every update, and the filling of the
// light parameters of the effects that take them, with the choice of up to three point lights
// near a piece of geometry.

#include <cstdint>
#include <vector>

#include "platform/math/math3d.h"

class EffectManager;

// One point light.
struct CPointLight {
    Platform::Vector3 position;
    Platform::Vector3 color;  // 0 to 1 each
    float intensity = 0.0f;
    float maxDistance = 0.0f;
};

class LightSet {
public:
    // The most point lights one piece of geometry is lit by.
    static constexpr std::uint32_t kMostPointLights = 3;

    // Colours and intensities: colour times intensity is kept with them.
    void SetAmbient(const Platform::Vector3& color, float intensity);
    void SetDirectional(const Platform::Vector3& color, const Platform::Vector3& direction, float intensity);
    void SetShade(const Platform::Vector3& position, float distance);
    void ClearPointLights() { m_vecPointLights.clear(); }
    void AddPointLight(const Platform::Vector3& position, const Platform::Vector3& color, float intensity,
                       float maxDistance);

    // "BoneAnimation.fx": Aci, the given light direction, the directional colour, the given shade
    // position and distance.
    void ApplyToBoneEffect(EffectManager& effects, const Platform::Vector3& direction, const Platform::Vector3& shade,
                           float shadeDistance) const;
    // "GeoEnvWater.fx": the outgoing light (0, 1, 0) and the ambient light.
    void ApplyToWaterEffect(EffectManager& effects) const;
    // "traceMesh.fx": Aci, the directional light's direction turned by the matrix (as a normal) and
    // the directional colour.
    void ApplyToTraceMeshEffect(EffectManager& effects, const Platform::Matrix& matrix) const;
    // "Geometry.fx": Aci, the directional light, the shade, and the first three point lights (in
    // frame order) whose square of half side maximum distance around them meets the box's x and z
    // rectangle (touching counts). Returns how many were set (0 to 3).
    std::uint32_t ApplyToGeometryEffect(EffectManager& effects, const Platform::Vector3& boxMin,
                                        const Platform::Vector3& boxMax);

    const Platform::Vector3& GetAmbientColor() const { return m_AmbientColor; }
    float GetAmbientIntensity() const { return m_fAmbientIntensity; }
    const Platform::Vector3& GetAmbient() const { return m_Ambient; }
    const Platform::Vector3& GetDirection() const { return m_Direction; }
    const Platform::Vector3& GetDirectionalColor() const { return m_DirectionalColor; }
    float GetDirectionalIntensity() const { return m_fDirectionalIntensity; }
    const Platform::Vector3& GetDirectional() const { return m_Directional; }
    const Platform::Vector3& GetShadePosition() const { return m_ShadePosition; }
    float GetShadeDistance() const { return m_fShadeDistance; }
    const std::vector<CPointLight>& GetPointLights() const { return m_vecPointLights; }

private:
    Platform::Vector3 m_AmbientColor{1.0f, 1.0f, 1.0f};
    float m_fAmbientIntensity = 0.05f;
    Platform::Vector3 m_Ambient{0.05f, 0.05f, 0.05f};
    Platform::Vector3 m_Direction{0.0f, 1.0f, 0.0f};
    Platform::Vector3 m_DirectionalColor{1.0f, 1.0f, 1.0f};
    float m_fDirectionalIntensity = 1.0f;
    Platform::Vector3 m_Directional{1.0f, 1.0f, 1.0f};
    Platform::Vector3 m_ShadePosition{63.0f, 0.0f, 70.0f};
    float m_fShadeDistance = 10.0f;
    std::vector<CPointLight> m_vecPointLights;
    std::vector<const CPointLight*> m_vecChosen;  // scratch of ApplyToGeometryEffect
};
