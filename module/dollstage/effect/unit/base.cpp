/*
 * Keeps the clock and the world position that effect units have in common. TakeDesc sets the owner
 * and size, StartClock loads the timing of a control, and after that AdvanceClock moves the time
 * while UpdateTransform places the offset. The sphere for culling and bounds sits at the position
 * last placed, so it follows the owner only as often as UpdateTransform runs.
 */
#include "module/dollstage/effect/unit/base.h"

#include "module/dollstage/effect/provider.h"
#include "module/dollstage/effect/unit/parts.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/system/math/math_util.h"

namespace Framework::DollStage::Effect::Unit {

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
    AdjustTransform(transform);
    m_WorldPos = Platform::Vec3TransformCoord(m_Offset, transform);
    AfterPlace();
}

std::uint32_t Base::GetRemaining() const { return RemainingAt(m_dwDuration, m_dwDelay, m_dwTime); }

float Base::GetProgress() const
{
    if (m_dwDuration == 0)
        return 1.0f;
    // With a duration of 400 and 100 left this gives 300 / 400 = 0.75.
    return static_cast<float>(m_dwDuration - GetRemaining()) / static_cast<float>(m_dwDuration);
}

void Base::StartClock(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime, std::uint32_t start,
                      bool random)
{
    m_pControl = &control;
    m_nBone = control.boneId;
    // Replaces the offset that TakeDesc took from the description.
    m_Offset = {control.startPosition[0], control.startPosition[1], control.startPosition[2]};
    m_byFinished = 0;
    const RunTimes run = random ? RunOf(control, lifetime) : FixedRunOf(control, lifetime);
    m_dwDelay = run.delay;
    m_dwDuration = run.duration;
    m_dwEnd = run.end;
    // A start past the delay joins the run partway: delay 200 and start 300 begin 100 ms in.
    m_dwTime = start;
}

void Base::TakeDesc(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner)
{
    m_pOwner = owner;
    m_fSize = desc.record.size;
    m_Offset = {desc.record.offset[0], desc.record.offset[1], desc.record.offset[2]};
}

bool Base::AdvanceClock(std::uint32_t dt)
{
    m_dwTime += dt;
    // Tested first, because before the delay the unsigned difference below would wrap to a huge
    // value and finish the unit early.
    if (IsWaiting())
        return true;
    // With delay 200 and duration 500 the unit still runs at 700 and finishes at 701.
    if (m_dwTime - m_dwDelay > m_dwDuration) {
        m_byFinished = 1;
        return false;
    }
    return true;
}

} // namespace Framework::DollStage::Effect::Unit
