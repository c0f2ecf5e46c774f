/*
 * Keeps the lights of a frame and writes them into the parameters of four effects. The setters
 * store each colour with its intensity and also their product, which the Apply methods send. Each
 * Apply method does nothing when its effect is not available. Point lights pile up until
 * ClearPointLights, and ApplyToGeometryEffect picks from them for each box, so it has to be called
 * again for every piece of geometry with its own box.
 */
#include "module/renderer/rendercore/lightset.h"

#include <algorithm>

#include "module/renderer/effect/effectmanager.h"

namespace {

Platform::Vector3 Product(const Platform::Vector3& color, float intensity)
{
    return {color.x * intensity, color.y * intensity, color.z * intensity};
}

} // namespace

void LightSet::SetAmbient(const Platform::Vector3& color, float intensity)
{
    m_AmbientColor = color;
    m_fAmbientIntensity = intensity;
    // The product is kept beside its factors, so all three must change together here; the Apply
    // methods do not recompute it.
    m_Ambient = Product(color, intensity);
}

void LightSet::SetDirectional(const Platform::Vector3& color, const Platform::Vector3& direction, float intensity)
{
    m_DirectionalColor = color;
    m_Direction = direction;
    m_fDirectionalIntensity = intensity;
    m_Directional = Product(color, intensity);
}

void LightSet::SetShade(const Platform::Vector3& position, float distance)
{
    m_ShadePosition = position;
    m_fShadeDistance = distance;
}

void LightSet::AddPointLight(const Platform::Vector3& position, const Platform::Vector3& color, float intensity,
                             float maxDistance)
{
    // The number is not limited here. The limit of three applies later, to each piece of geometry.
    m_vecPointLights.push_back(CPointLight{position, color, intensity, maxDistance});
}

void LightSet::ApplyToBoneEffect(EffectManager& effects, const Platform::Vector3& direction,
                                 const Platform::Vector3& shade, float shadeDistance) const
{
    EffectWrapper* effect = effects.GetEffect(kEffectBoneAnimation);
    if (effect == nullptr)
        return;
    effect->SetFloat3(3, m_Ambient);
    // Direction and shade come from the caller and may differ from the stored ones, while both
    // light colours are the stored products.
    effect->SetFloat3(6, direction);
    effect->SetFloat3(7, m_Directional);
    effect->SetFloat3(8, shade);
    effect->SetFloat(9, shadeDistance);
}

void LightSet::ApplyToWaterEffect(EffectManager& effects) const
{
    EffectWrapper* effect = effects.GetEffect(kEffectGeoEnvWater);
    if (effect == nullptr)
        return;
    effect->SetFloat3(47, Platform::Vector3{0.0f, 1.0f, 0.0f});
    effect->SetFloat3(48, m_Ambient);
}

void LightSet::ApplyToTraceMeshEffect(EffectManager& effects, const Platform::Matrix& matrix) const
{
    EffectWrapper* effect = effects.GetEffect(kEffectTraceMesh);
    if (effect == nullptr)
        return;
    effect->SetFloat3(96, m_Ambient);
    // Transforming as a normal leaves out the matrix's translation, which has no meaning for a
    // direction. Any scale in the matrix does change the length, as nothing normalises the result
    // here.
    effect->SetFloat3(97, Platform::Vec3TransformNormal(m_Direction, matrix));
    effect->SetFloat3(98, m_Directional);
}

std::uint32_t LightSet::ApplyToGeometryEffect(EffectManager& effects, const Platform::Vector3& boxMin,
                                              const Platform::Vector3& boxMax)
{
    EffectWrapper* effect = effects.GetEffect(kEffectGeometry);
    if (effect == nullptr)
        return 0;
    effect->SetFloat3(60, m_Ambient);
    effect->SetFloat3(62, m_Directional);
    effect->SetFloat3(61, m_Direction);
    effect->SetFloat3(63, m_ShadePosition);
    effect->SetFloat(64, m_fShadeDistance);

    for (const CPointLight& light : m_vecPointLights) {
        const float half = light.maxDistance;
        // Height is ignored, so a light far above the box still counts. A light at x 10 with
        // maxDistance 5 spans 5 to 15: in x it meets a box that starts at 15, but not one that
        // starts at 16.
        if (light.position.x - half <= boxMax.x && light.position.x + half >= boxMin.x &&
            light.position.z - half <= boxMax.z && light.position.z + half >= boxMin.z)
            m_vecChosen.push_back(&light);
    }
    // The lights are taken in the order they were added, not by distance or brightness: if five
    // meet the box, the first three are set.
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(m_vecChosen.size(), kMostPointLights));
    for (std::uint32_t i = 0; i < count; ++i) {
        const CPointLight& light = *m_vecChosen[i];
        effect->SetElementVector(67, i,
                                 Platform::Vector4{light.color.x * light.intensity, light.color.y * light.intensity,
                                                   light.color.z * light.intensity, 1.0f});
        effect->SetElementFloat3(68, i, light.position);
        // The inverse square is worked out once here: a maxDistance of 10 gives 0.01. It must not
        // be 0.
        effect->SetElementFloat(69, i, 1.0f / (light.maxDistance * light.maxDistance));
        effect->SetElementFloat(70, i, light.maxDistance);
    }
    // The pointers lead into m_vecPointLights and would dangle once that vector grows or is
    // cleared, so none are kept after the call.
    m_vecChosen.clear();
    // Elements from count on keep what an earlier call wrote, so the caller has to light by this
    // number.
    return count;
}
