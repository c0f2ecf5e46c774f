#pragma once
// The quake effect unit (type 5): shakes the camera for its run by the quake messages of its
// instance id, moving the quake along when the unit moves. It draws nothing.

#include <cstdint>

#include "module/dollstage/effect/unit/base.h"

namespace Framework::DollStage::Effect::Unit {

class Quake final : public Base {
public:
    // Ends the quake (QuakeStop) when the unit has an owner.
    ~Quake() override;

    // Takes the offset, the amplitude and the radius (also the bounding radius) of `camera`.
    void Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner) override;
    // The shared start with an end at the control's lifetime end; the quake counts as not sent,
    // so the next update past the delay starts it again without ending it first.
    void Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
               std::uint32_t start) override;
    // Waits for the delay; ends the quake and finishes at the end; else starts it once where the
    // unit stands and starts it again wherever the unit has moved more than 1.5 from there.
    bool Update(std::uint32_t dt) override;
    void Collect(SFrameDescription&) override {}
    void Rewind() override;
    // Ends the quake and finishes.
    void Stop() override;

    bool IsSent() const { return m_bySent != 0; }

private:
    void PostStart();
    void PostStop() const;

    float m_fAmplitude = 0.0f;
    float m_fRadius = 0.0f;
    std::uint8_t m_bySent = 0;
    Platform::Vector3 m_SentPosition;
};

} // namespace Framework::DollStage::Effect::Unit
