/*
 * Runs a textured unit along its control's keys: Start sets the countdown, and each update past
 * the delay places the unit, applies the keyed look and steps the frames. Derived classes hook in
 * through ApplyLook and AfterStep.
 */
#include "module/dollstage/effect/unit/textured.h"

#include "module/dollstage/effect/provider.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"

namespace Framework::DollStage::Effect::Unit {

Textured::~Textured() = default;

void Textured::Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner)
{
    const auto& record = desc.record;
    TakeDesc(desc, owner);
    m_dwBlend = static_cast<std::uint32_t>(record.blendType);
    m_dwColour = 0xFF000000u;
    m_fRotation = 0.0f;
    m_dwTotal = m_dwRemaining = 0;
    m_dwFrame = 0;
    m_Texture.Request(record);
}

void Textured::Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
                     std::uint32_t start)
{
    m_dwFrame = 0;
    StartClock(control, lifetime, start);
    m_dwTotal = GetDuration();
    m_dwRemaining = RemainingAt(m_dwTotal, m_dwDelay, start);
    // Taken before the placing, because AdjustTransform applies the ride to the transform.
    m_Ride.Take(control);
    UpdateTransform();
    Step(0);
}

bool Textured::Update(std::uint32_t dt)
{
    return UpdateRun(m_dwRemaining, m_dwTime, m_dwDelay, m_byFinished, dt, [&] {
        // The placing must come before Step, which adds the keys' position to m_WorldPos; without
        // a fresh position that offset would pile up from step to step.
        UpdateTransform();
        Step(dt);
        AfterStep(dt);
    });
}

void Textured::Rewind()
{
    m_byFinished = 0;
    m_dwTime = 0;
    // Gives back the whole run, even when Start had shortened it for a late start time.
    m_dwRemaining = m_dwTotal;
}

void Textured::AdjustTransform(Platform::Matrix& transform) { m_Ride.Apply(transform, m_dwTime, m_dwDelay, m_dwTotal); }

void Textured::Step(std::uint32_t dt)
{
    if (m_pControl == nullptr)
        return;
    const KeyedLook look = LookAt(*m_pControl, StepRun(m_dwRemaining, m_dwTotal, dt));
    m_dwColour = look.colour;
    ApplyLook(look);
    if (look.hasPosition)
        m_WorldPos += look.position;
    if (RunsFrames())
        m_dwFrame = m_Texture.StepFrame(dt);
}

bool Textured::IsShowing() { return !IsWaiting() && m_Texture.IsReady(); }

} // namespace Framework::DollStage::Effect::Unit
