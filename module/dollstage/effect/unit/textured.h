#pragma once
// What the decal and the sprite share: a run inside the pass with its own countdown, the colour,
// rotation, scale and position that the control's keys give along the run, a texture or texture
// pack with its frames, and an optional skeleton animation whose bone the unit rides.

#include <cstdint>
#include <string>

#include "module/dollstage/effect/unit/base.h"
#include "module/dollstage/effect/unit/parts.h"

namespace Framework::DollStage::Effect::Unit {

class Textured : public Base {
public:
    // Gives the texture back and frees the animate system.
    ~Textured() override;

    // Takes the size, offset, blend type and texture of the description; the owner is not owned.
    void Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner) override;
    // The shared start with a run of the control's length, shortened by what the start time has
    // passed of it; the control's skeleton animation; placed, and one step of no time.
    void Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
               std::uint32_t start) override;
    // Finished once nothing remains of the run; waits for the delay; else placed and stepped.
    bool Update(std::uint32_t dt) override;
    void Rewind() override;

    std::uint32_t GetTotal() const { return m_dwTotal; }
    std::uint32_t GetRemainingRun() const { return m_dwRemaining; }
    std::uint32_t GetColour() const { return m_dwColour; }
    float GetRotation() const { return m_fRotation; }
    std::uint32_t GetFrame() const { return m_dwFrame; }
    const UnitTexture& GetTexture() const { return m_Texture; }

protected:
    // What the class does with the keys' look at a step.
    virtual void ApplyLook(const KeyedLook& look) = 0;
    // Whether the frames run (the pack has two or more).
    virtual bool RunsFrames() const { return m_Texture.GetFrameCount() >= 2; }
    // After a step of dt (the sprite's tail).
    virtual void AfterStep(std::uint32_t /*dt*/) {}
    // The owner's transform goes through the bone of the skeleton animation when the control
    // names one.
    void AdjustTransform(Platform::Matrix& transform) override;
    // Whether the unit draws now: past its delay with its texture loaded.
    bool IsShowing();
    // The texture of the current frame.
    TextureKey CurrentTexture() const { return m_Texture.Get(m_dwFrame); }

    std::uint32_t m_dwBlend = 0;
    std::uint32_t m_dwColour = 0xFF000000u;
    float m_fRotation = 0.0f;

private:
    // One step of the run by dt: the keys' look, then the frames.
    void Step(std::uint32_t dt);

    std::uint32_t m_dwTotal = 0;
    std::uint32_t m_dwRemaining = 0;
    std::uint32_t m_dwFrame = 0;
    UnitTexture m_Texture;
    BoneRide m_Ride;
};

} // namespace Framework::DollStage::Effect::Unit
