/*
 * Holds the base light, shade, fog and bloom set by messages and blends an effect override over
 * them into the environment unit's settings. A message changes m_Base and writes its part at once,
 * while Step ages the effect lights, works out one factor from their age and their distance to the
 * camera's look-at point, and writes the blend. The factor and the three overrides are shared by
 * all effect lights, so the lights do not blend their own colours with each other.
 */
#include "module/dollstage/environment/light.h"

#include <algorithm>
#include <cmath>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/dollstage/stagesetting.h"

namespace Framework::DollStage::Environment::Element {

namespace {

namespace LightMsg = Framework::DollStage::Message::Environment::Light;

Platform::Vector3 CameraLookAt()
{
    // Without a camera, distances are measured from the origin.
    const IStageSetting::ICamera* camera = IStageSetting::ICamera::ms_pInstance;
    return camera != nullptr ? camera->GetLookAt() : Platform::Vector3{};
}

float LightDistance(const Platform::Vector3& a, const Platform::Vector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::uint32_t LessButNotBelowZero(std::uint32_t value, std::uint32_t less)
{
    // Keeps the unsigned difference from wrapping: 5 less 8 gives 0.
    return value > less ? value - less : 0;
}

// A part of a fade: 0 when the fade takes no time.
float FadeShare(std::uint32_t part, std::uint32_t whole)
{
    return whole != 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0.0f;
}

} // namespace

Light::Light(Sketch::Unit::CEnvironment& unit) : m_Unit(unit)
{
    // Starting from the unit's settings lets a first message replace one part while the other
    // parts write back what was there.
    m_Base.ambient = unit.Settings().ambient;
    m_Base.directional = unit.Settings().directional;
    m_Base.shade = unit.Settings().shade;
    m_Base.fog.start = 999.0f;
    m_Base.fog.end = 1000.0f;
    m_Base.bloom.fourth = 1.0f;
}

Platform::Vector3 Light::Blend(const Platform::Vector3& base, const Platform::Vector3& over) const
{
    return {Blend(base.x, over.x), Blend(base.y, over.y), Blend(base.z, over.z)};
}

bool Light::OnMessage(Framework::System::IMessage* message)
{
    Sketch::Unit::EnvironmentSettings& out = m_Unit.Settings();
    switch (message->GetType()) {
    case LightMsg::Ambient::kType: {
        const auto* ambient = static_cast<const LightMsg::Ambient*>(message);
        m_Base.ambient = {ambient->m_Colour, ambient->m_fIntensity};
        WriteLight(false);
        return true;
    }
    case LightMsg::Direction::kType: {
        const auto* direction = static_cast<const LightMsg::Direction*>(message);
        m_Base.directional = {direction->m_Colour, direction->m_Direction, direction->m_fIntensity};
        // Written straight to the settings because WriteLight sets only the colour and intensity
        // of the directional light.
        out.directional.direction = direction->m_Direction;
        WriteLight(false);
        return true;
    }
    case LightMsg::Shade::kType: {
        const auto* shade = static_cast<const LightMsg::Shade*>(message);
        m_Base.shade = {shade->m_Position, shade->m_fDistance};
        // The position goes out directly for the same reason: WriteLight(false) leaves it alone.
        out.shade.position = shade->m_Position;
        WriteLight(false);
        return true;
    }
    case LightMsg::Bloom::kType: {
        const auto* bloom = static_cast<const LightMsg::Bloom*>(message);
        m_Base.bloom = {bloom->m_byOn, bloom->m_fValue[0], bloom->m_fValue[1], bloom->m_fValue[2],
                        bloom->m_fValue[3]};
        WriteBloom(false);
        return true;
    }
    case CMapFogMsg::kType: {
        const auto* fog = static_cast<const CMapFogMsg*>(message);
        m_Base.fog = {{fog->m_fColour[0], fog->m_fColour[1], fog->m_fColour[2]}, fog->m_fValue, fog->m_fStart,
                      fog->m_fEnd};
        WriteFog();
        // Read back after WriteFog, so the remembered range is the blended one while an override
        // is carried.
        m_fFogStart = out.fog.start;
        m_fFogEnd = out.fog.end;
        return true;
    }
    case LightMsg::LightStart::kType:
        OnLightStart(*static_cast<const LightMsg::LightStart*>(message));
        return true;
    case LightMsg::LightStop::kType: {
        auto found = m_EffectLights.find(static_cast<const LightMsg::LightStop*>(message)->m_dwID);
        // The light is only marked; Step fades it over its stop time and then erases it. An
        // unknown id changes nothing.
        if (found != m_EffectLights.end())
            found->second.stopping = true;
        return true;
    }
    case LightMsg::SkyType::kType: {
        const auto* sky = static_cast<const LightMsg::SkyType*>(message);
        out.skyFlag = sky->m_byFlag;
        out.skyType = sky->m_dwType;
        return true;
    }
    default:
        return false;
    }
}

void Light::OnLightStart(const LightMsg::LightStart& start)
{
    // A start out of range is dropped, not kept for later: coming closer afterwards does not bring
    // the light on without another start.
    if (LightDistance(CameraLookAt(), start.m_Position) > start.m_fRange)
        return;
    // Only a light that arrives while none is held sets the overrides; later ones just add to the
    // factor. The factor of 0 makes the fade begin at the base values.
    if (m_EffectLights.empty()) {
        m_bActive = true;
        m_LightOverride = start.m_Light;
        m_FogOverride = start.m_Fog;
        m_BloomOverride = start.m_Bloom;
        m_fFactor = 0.0f;
    }
    auto [entry, added] = m_EffectLights.try_emplace(start.m_dwID);
    EffectLight& light = entry->second;
    // A repeated start of a held id keeps the old radius and fade values but renews the position
    // and times, so the light fades in again from its new duration.
    if (added) {
        light.radius = start.m_fRange;
        light.fadeWidth = start.m_fFadeRange;
        light.fadeDuration = start.m_dwFadeTime;
    }
    light.stopping = false;
    light.position = start.m_Position;
    light.duration = start.m_dwDuration;
    light.remaining = start.m_dwDuration;
    light.stopRemaining = start.m_dwFadeTime;
}

// Returns false when the light is to be erased, otherwise gives its weight. With a duration of
// 5000 and a fade of 1000, the weight is 0.25 after 250 and 1 from 1000 on. Once less than 1000
// remains, the light turns to stopping, and a next step of 100 gives 900 / 1000 = 0.9.
bool Light::Age(EffectLight& light, std::uint32_t elapsed, float& weight, bool& full)
{
    full = false;
    // Anything less than the elapsed time is gone here, so the subtraction below cannot wrap. An
    // exact match is kept for one more step at weight 0.
    if (light.stopping && light.stopRemaining < elapsed)
        return false;
    light.remaining = LessButNotBelowZero(light.remaining, elapsed);
    const std::uint32_t shone = LessButNotBelowZero(light.duration, light.remaining);
    if (light.stopping) {
        light.stopRemaining -= elapsed;
        weight = FadeShare(light.stopRemaining, light.fadeDuration);
    } else if (shone < light.fadeDuration) {
        weight = FadeShare(shone, light.fadeDuration);
    } else {
        weight = 1.0f;
        // A light that has no fade time would never begin to stop by its remaining time alone.
        if (light.remaining < light.fadeDuration || light.remaining == 0) {
            light.stopping = true;
            full = true;
        }
    }
    return true;
}

void Light::Step(std::uint32_t elapsed)
{
    // The step that erased the last light has already done its writes with a factor of 0, so only
    // the active mark is left to clear.
    if (m_EffectLights.empty()) {
        m_bActive = false;
        return;
    }
    const Platform::Vector3 lookAt = CameraLookAt();
    m_ShadeAtLookAt = lookAt;
    float factor = 0.0f;
    for (auto entry = m_EffectLights.begin(); entry != m_EffectLights.end();) {
        EffectLight& light = entry->second;
        float weight = 0.0f;
        bool full = false;
        if (!Age(light, elapsed, weight, full)) {
            // erase returns the following entry, so the increment at the loop's end must be
            // skipped.
            entry = m_EffectLights.erase(entry);
            continue;
        }
        if (full)
            factor = 1.0f;
        const float distance = LightDistance(lookAt, light.position);
        if (distance <= light.radius) {
            // With radius 100 and fade width 20, the place is 1 up to a distance of 80, 0.5 at 90
            // and 0 at 100. A fade width of 0 counts as inner, which avoids dividing by it.
            const bool inner = light.fadeWidth == 0.0f || distance < light.radius - light.fadeWidth;
            const float place = inner ? 1.0f : (light.radius - distance) / light.fadeWidth;
            // The stronger of this weight and the factor so far is capped by this light's place:
            // weight 1 at place 0.5 gives 0.5. The cap also reaches what earlier lights gave, so
            // their order in the map counts.
            factor = std::min(place, std::max(weight, factor));
        }
        ++entry;
    }
    // Must be stored before the writes below, which depend on it.
    m_fFactor = factor;
    if (m_LightOverride.m_byEnable != 0)
        WriteLight(true);
    if (m_FogOverride.m_byEnable != 0)
        WriteFog();
    WriteBloom(true);
}

void Light::WriteLight(bool shadeAtLookAt)
{
    Sketch::Unit::EnvironmentSettings& out = m_Unit.Settings();
    if (!Carries(m_LightOverride)) {
        // The light's direction and the shade position are left out here; their own messages write
        // them.
        out.ambient = m_Base.ambient;
        out.directional.color = m_Base.directional.color;
        out.directional.intensity = m_Base.directional.intensity;
        out.shade.distance = m_Base.shade.distance;
        return;
    }
    const Override& over = m_LightOverride;
    // One override colour and one intensity serve both the ambient and the directional light.
    out.ambient.color = Blend(m_Base.ambient.color, over.m_Colour);
    out.ambient.intensity = Blend(m_Base.ambient.intensity, over.m_fValue1);
    out.directional.color = Blend(m_Base.directional.color, over.m_Colour);
    out.directional.intensity = Blend(m_Base.directional.intensity, over.m_fValue1);
    out.shade.distance = Blend(m_Base.shade.distance, over.m_fValue2);
    if (shadeAtLookAt)
        out.shade.position = m_ShadeAtLookAt;
}

void Light::WriteFog()
{
    SFog& fog = m_Unit.Settings().fog;
    if (!Carries(m_FogOverride)) {
        fog = m_Base.fog;
        return;
    }
    fog.start = Blend(m_Base.fog.start, m_FogOverride.m_fValue1);
    fog.end = Blend(m_Base.fog.end, m_FogOverride.m_fValue2);
    fog.color = Blend(m_Base.fog.color, m_FogOverride.m_Colour);
    // The override has no counterpart for this value, so the base one stays in force during a
    // blend.
    fog.value = m_Base.fog.value;
}

void Light::WriteBloom(bool afterTick)
{
    SBloomBlock& bloom = m_Unit.Settings().bloom;
    const SBloomBlock& base = m_Base.bloom;
    const bool overrideOn = m_bActive && m_BloomOverride.m_byEnable != 0;
    // After a tick the factor decides: above 0 the override's switch replaces the base one, even
    // to turn bloom off. On a message an enabled override can only turn it on.
    if (afterTick)
        bloom.enabled = m_fFactor > 0.0f ? m_BloomOverride.m_byEnable : base.enabled;
    else
        bloom.enabled = overrideOn ? 1 : base.enabled;
    // After a tick, base bloom that is on also goes through Blend, with a factor of 0 when no
    // light reaches the look-at point.
    const bool blended = afterTick ? bloom.enabled != 0 : overrideOn;
    if (blended) {
        bloom.power = Blend(base.power, m_BloomOverride.m_fValue1);
        bloom.weight = Blend(base.weight, m_BloomOverride.m_fValue2);
    } else {
        // Bloom that is off after a tick gets zeros, while a message without an active override
        // writes the base values even when bloom is off.
        bloom.power = afterTick ? 0.0f : base.power;
        bloom.weight = afterTick ? 0.0f : base.weight;
    }
    bloom.third = base.third;
    bloom.fourth = base.fourth;
}

} // namespace Framework::DollStage::Environment::Element
