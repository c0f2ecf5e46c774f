#pragma once
// The environment's light element: keeps the light, fog and bloom settings the scene's messages
// give, and blends over them the settings of the effect lights near the camera's look-at point,
// writing the result into the environment's render unit.

#include <cstdint>
#include <map>

#include "module/dollstage/message/lightmsg.h"
#include "module/dollstage/sketch/unit/environment.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::DollStage::Environment::Element {

class Light {
public:
    // Writes into the unit (not owned, outlives the element).
    explicit Light(Sketch::Unit::CEnvironment& unit);

    // Takes the light, bloom, shade, sky and effect-light messages and the map fog, storing their
    // values and writing them into the unit; false for any other message.
    bool OnMessage(Framework::System::IMessage* message);
    // The blend step of a tick of `elapsed` ms: ages the effect lights, drops those that faded out
    // and writes the settings blended by the strongest one seen. Without effect lights the element
    // turns inactive and writes nothing.
    void Step(std::uint32_t elapsed);

    // The fog range of the last fog message as written (90 and 100 before the first).
    float GetFogStart() const { return m_fFogStart; }
    float GetFogEnd() const { return m_fFogEnd; }
    // True from the first effect light seen until the tick after the last one went.
    bool IsActive() const { return m_bActive; }
    // How far the effect lights' settings are blended in, 0 to 1.
    float GetFactor() const { return m_fFactor; }

private:
    using Override = Framework::DollStage::Message::Environment::Light::Override;

    struct EffectLight {
        bool stopping = false;
        float radius = 0.0f;
        float fadeWidth = 0.0f;
        std::uint32_t fadeDuration = 0;
        std::uint32_t remaining = 0;
        std::uint32_t stopRemaining = 0;
        std::uint32_t duration = 0;
        Platform::Vector3 position;
    };

    void OnLightStart(const Framework::DollStage::Message::Environment::Light::LightStart& start);
    // Ages one effect light by `elapsed` ms; false when it faded out and goes. `weight` is its
    // time weight, and `full` is set when it begins to fade out at full strength.
    static bool Age(EffectLight& light, std::uint32_t elapsed, float& weight, bool& full);
    // The groups written from the base values, blended by the factor where the overrides in force
    // carry the group.
    void WriteLight(bool shadeAtLookAt);
    void WriteFog();
    // After a tick the override's bloom switch holds while the factor is above 0, and the first two
    // values are blended while bloom is on (else 0); after a bloom message an override that turns
    // bloom on holds with the first two values blended, else the base values are written.
    void WriteBloom(bool afterTick);
    float Blend(float base, float over) const { return base + (over - base) * m_fFactor; }
    Platform::Vector3 Blend(const Platform::Vector3& base, const Platform::Vector3& over) const;
    bool Carries(const Override& block) const { return m_bActive && block.m_byEnable != 0; }

    Sketch::Unit::CEnvironment& m_Unit;
    float m_fFogStart = 90.0f;
    float m_fFogEnd = 100.0f;
    bool m_bActive = false;
    // The overrides in force: those of the first effect light of a run.
    Override m_LightOverride;
    Override m_FogOverride;
    Override m_BloomOverride;
    // The values last given by the messages; the fog is far away until the first fog message.
    Sketch::Unit::EnvironmentSettings m_Base;
    Platform::Vector3 m_ShadeAtLookAt;  // the look-at point of the last blend step
    float m_fFactor = 0.0f;
    std::map<std::uint32_t, EffectLight> m_EffectLights;
};

} // namespace Framework::DollStage::Environment::Element
