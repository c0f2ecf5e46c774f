#pragma once
// What every effect unit shares: its owner, the control it was started with, its base size, its
// bone, its clock against the delay and the run that the control's lifetime gives it inside a
// pass, and its offset placed through the owner's transform.

#include <cstdint>

#include "module/dollstage/effect.h"
#include "platform/math/math3d.h"

namespace Framework::DollStage::Effect::Unit {

class Base : public IUnit {
public:
    bool IsEnabled() const override { return m_byEnabled != 0; }
    void SetEnabled(bool enabled) override { m_byEnabled = enabled ? 1 : 0; }
    void SetType(std::uint32_t type) override { m_dwType = type; }
    void SetOffset(float x, float y, float z) override { m_Offset = {x, y, z}; }
    std::uint32_t GetType() const override { return m_dwType; }
    bool IsInside(const Sketch::Frustum& planes) override;
    void GetNodes(const Framework::ResManager::Resource::Units::Map*, Sketch::NodeList&) override {}
    void Stop() override {}
    const Platform::Vector3& GetPosition() const override { return m_WorldPos; }
    bool IsFinished() const override { return m_byFinished != 0; }
    void GetBounds(Platform::Vector3& center, float& radius) const override;
    void UpdateTransform() override;

    // The time into the pass at which the unit begins, and the length of its run, in ms.
    std::uint32_t GetDelay() const { return m_dwDelay; }
    std::uint32_t GetDuration() const { return m_dwDuration; }
    // The time into the pass at which the control's lifetime ends (not moved by randomstart).
    std::uint32_t GetEnd() const { return m_dwEnd; }
    // The unit's clock in ms.
    std::uint32_t GetTime() const { return m_dwTime; }
    // What is left of the run: the duration less the time since the delay; the whole run while
    // the clock is before the delay, 0 once it is over.
    std::uint32_t GetRemaining() const;
    // The run's progress from 0 to 1; 1 for a run of no length.
    float GetProgress() const;
    std::int32_t GetBone() const { return m_nBone; }
    float GetSize() const { return m_fSize; }
    const Framework::ResManager::Resource::Units::EffectControl* GetControl() const { return m_pControl; }
    Provider* GetOwner() const { return m_pOwner; }

protected:
    // The start every class shares: keeps the control, its bone and offset; clears finished;
    // sets the delay (drawn below it with randomstart), the run and the end from the control's
    // lifetime in thousandths of the pass of lifetime seconds; sets the clock to start. Without
    // random, randomstart is not applied.
    void StartClock(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime, std::uint32_t start,
                    bool random = true);
    // The owner, and the size and offset of the description, that every class takes at Init.
    void TakeDesc(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner);
    // The update every class shares: advances the clock by dt; true while the unit waits for its
    // delay or runs, false (and finished) once the run is over.
    bool AdvanceClock(std::uint32_t dt);
    // True while the clock is before the delay.
    bool IsWaiting() const { return m_dwTime < m_dwDelay; }
    // What UpdateTransform does with the owner's transform before placing the offset (nothing).
    virtual void AdjustTransform(Platform::Matrix& /*transform*/) {}
    // What UpdateTransform does after placing the offset (nothing).
    virtual void AfterPlace() {}

    Provider* m_pOwner = nullptr;
    const Framework::ResManager::Resource::Units::EffectControl* m_pControl = nullptr;
    float m_fSize = 0.0f;
    std::uint32_t m_dwType = kUnitNone;
    std::int32_t m_nBone = -1;
    std::uint32_t m_dwDelay = 0;
    std::uint32_t m_dwDuration = 0;
    std::uint32_t m_dwEnd = 0;
    std::uint32_t m_dwTime = 0;
    Platform::Vector3 m_Offset;
    Platform::Vector3 m_WorldPos;
    std::uint8_t m_byEnabled = 0;
    std::uint8_t m_byFinished = 0;
};

} // namespace Framework::DollStage::Effect::Unit
