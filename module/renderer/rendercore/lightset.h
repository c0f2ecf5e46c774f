#pragma once
// The lights of the frame, which the renderers hand to their effects.

#include <vector>

#include "platform/math/math3d.h"

class LightSet {
public:
    struct PointLight {
        Platform::Vector3 position;
        Platform::Vector3 color;
        float intensity = 0.0f;
        float maxDistance = 0.0f;
    };

    void SetAmbient(const Platform::Vector3& color, float intensity)
    {
        m_AmbientColor = color;
        m_fAmbientIntensity = intensity;
    }
    void SetShade(const Platform::Vector3& position, float distance)
    {
        m_ShadePosition = position;
        m_fShadeDistance = distance;
    }
    void SetDirectional(const Platform::Vector3& color, const Platform::Vector3& direction, float intensity)
    {
        m_DirectionalColor = color;
        m_Direction = direction;
        m_fDirectionalIntensity = intensity;
    }
    void ClearPointLights() { m_vecPointLights.clear(); }
    void AddPointLight(const Platform::Vector3& position, const Platform::Vector3& color, float intensity,
                       float maxDistance)
    {
        m_vecPointLights.push_back(PointLight{position, color, intensity, maxDistance});
    }

    const std::vector<PointLight>& GetPointLights() const { return m_vecPointLights; }

private:
    Platform::Vector3 m_AmbientColor{1.0f, 1.0f, 1.0f};
    float m_fAmbientIntensity = 0.05f;
    Platform::Vector3 m_Direction{0.0f, 1.0f, 0.0f};
    Platform::Vector3 m_DirectionalColor{1.0f, 1.0f, 1.0f};
    float m_fDirectionalIntensity = 1.0f;
    Platform::Vector3 m_ShadePosition{63.0f, 0.0f, 70.0f};
    float m_fShadeDistance = 10.0f;
    std::vector<PointLight> m_vecPointLights;
};
