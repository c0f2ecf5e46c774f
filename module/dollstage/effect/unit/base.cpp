#include "module/dollstage/effect/unit/base.h"

#include "module/dollstage/effect/provider.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/system/math/math_util.h"

namespace Framework::DollStage::Effect::Unit {

namespace {

// Milliseconds of the fraction (in thousandths) of a pass of lifetime seconds, truncated.
std::uint32_t PassMilliseconds(float lifetime, std::int32_t thousandths)
{
    const float ms = lifetime * static_cast<float>(thousandths);
    return ms > 0.0f ? static_cast<std::uint32_t>(ms) : 0u;
}

} // namespace

bool Base::IsInside(const Sketch::Frustum& planes)
{
    const Math::Sphere sphere{m_WorldPos, m_fSize};
    return Math::FrustumTest(sphere, planes) != Math::kOutside;
}

void Base::GetBounds(Platform::Vector3& center, float& radius) const
{
    center = m_WorldPos;
    radius = m_fSize;
}

void Base::UpdateTransform()
{
    if (m_pOwner == nullptr)
        return;
    Platform::Matrix transform;
    m_pOwner->GetTransform(transform, m_nBone);
    m_WorldPos = Platform::Vec3TransformCoord(m_Offset, transform);
}

std::uint32_t Base::GetRemaining() const
{
    if (m_dwTime < m_dwDelay)
        return m_dwDuration;
    const std::uint32_t ran = m_dwTime - m_dwDelay;
    return ran < m_dwDuration ? m_dwDuration - ran : 0u;
}

float Base::GetProgress() const
{
    if (m_dwDuration == 0)
        return 1.0f;
    return static_cast<float>(m_dwDuration - GetRemaining()) / static_cast<float>(m_dwDuration);
}

void Base::StartClock(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime, std::uint32_t start)
{
    m_pControl = &control;
    m_nBone = control.boneId;
    m_Offset = {control.startPosition[0], control.startPosition[1], control.startPosition[2]};
    m_byFinished = 0;
    m_dwDelay = PassMilliseconds(lifetime, control.lifetime1);
    const std::uint32_t end = PassMilliseconds(lifetime, control.lifetime2);
    m_dwDuration = end > m_dwDelay ? end - m_dwDelay : 0u;
    if (control.randomStart)
        m_dwDelay = static_cast<std::uint32_t>(Math::RandomRange(0.0f, static_cast<float>(m_dwDelay) * 0.001f) * 1000.0f);
    m_dwEnd = end;
    m_dwTime = start;
}

bool Base::AdvanceClock(std::uint32_t dt)
{
    m_dwTime += dt;
    if (IsWaiting())
        return true;
    if (m_dwTime - m_dwDelay > m_dwDuration) {
        m_byFinished = 1;
        return false;
    }
    return true;
}

} // namespace Framework::DollStage::Effect::Unit
