#pragma once
// The sound effect unit (type 6): plays a sound where the unit stands for its loops of its play
// length (or without end), by the sound messages of its instance id, and moves the sound with the
// unit. The local player's own effect sounds are not placed in the world. It draws nothing.

#include <cstdint>
#include <string>

#include "module/dollstage/effect/unit/base.h"

namespace Framework::DollStage::Effect::Unit {

class Sound final : public Base {
public:
    // Stops the sound (SoundStop) while it plays.
    ~Sound() override;

    // Takes the offset and the `sound` line: the name, loops, volume, range (also the bounding
    // radius) and play length; the total is loops x play length (0: without end).
    void Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner) override;
    // The shared start with an end at the delay plus the total; the sound counts as not playing,
    // so it starts again without a stop; the position before placing counts as the one sent.
    // Then one update of no time, not finished.
    void Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
               std::uint32_t start) override;
    // Nothing once finished; waits for the delay; inside its time (or for ever with a total of
    // 0) placed, started once and moved when it has moved more than 0.1; after it, stopped and
    // finished.
    bool Update(std::uint32_t dt) override;
    // Always inside: a sound is heard off screen.
    bool IsInside(const Sketch::Frustum&) override { return true; }
    void Collect(SFrameDescription&) override {}
    void Rewind() override;
    // Finishes; a sound past its time or without end is stopped, one with time left plays out.
    void Stop() override;
    // The shared placing, or (0, 0, 0) for an effect of the local player's own actor.
    void UpdateTransform() override;

    bool IsPlaying() const { return m_byPlaying != 0; }
    std::uint32_t GetTotal() const { return m_dwTotal; }

private:
    void PostStop();
    std::uint32_t OwnerId() const;

    std::string m_strName;
    std::int32_t m_nLoops = 0;
    std::int32_t m_nVolume = 0;
    float m_fRange = 0.0f;
    std::uint32_t m_dwTotal = 0;
    std::uint8_t m_byPlaying = 0;
    Platform::Vector3 m_SentPosition;
};

} // namespace Framework::DollStage::Effect::Unit
