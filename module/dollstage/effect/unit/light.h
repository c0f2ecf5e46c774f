#pragma once
// The light effect unit (type 4): switches an effect light, bloom and fog of the environment on
// for its run and off again, by the light messages of its instance id. It draws nothing.

#include <cstdint>

#include "module/dollstage/effect/unit/base.h"
#include "module/dollstage/message/lightmsg.h"

namespace Framework::DollStage::Effect::Unit {

class Light final : public Base {
public:
    // Switches the light off (LightStop) when the unit has an owner.
    ~Light() override;

    // Takes the offset, the range (also the bounding radius), fade range and fade time, and the
    // light, bloom and fog blocks; the owner is not owned.
    void Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner) override;
    // The shared start with an end at the control's lifetime end; the light counts as not sent,
    // so the next update past the delay switches it on again without switching it off first.
    void Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
               std::uint32_t start) override;
    // Waits for the delay; switches the light off and finishes at the end (never by time for an
    // end at 1,000,000 ms or later); else switches it on once, where the unit stands then.
    bool Update(std::uint32_t dt) override;
    void Collect(SFrameDescription&) override {}
    void Rewind() override;
    // Switches the light off and finishes.
    void Stop() override;

    bool IsSent() const { return m_bySent != 0; }

private:
    void PostStop() const;

    // What every LightStart of the unit carries besides the id, duration and position.
    std::uint32_t m_dwFadeTime = 0;
    float m_fRange = 0.0f;
    float m_fFadeRange = 0.0f;
    Framework::DollStage::Message::Environment::Light::Override m_Bloom;
    Framework::DollStage::Message::Environment::Light::Override m_Fog;
    Framework::DollStage::Message::Environment::Light::Override m_Light;
    std::uint8_t m_bySent = 0;
};

} // namespace Framework::DollStage::Effect::Unit
