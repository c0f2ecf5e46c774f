#pragma once
// The particle emitter unit (type 7), whose live particles a particle element draws, and the
// shockwave unit (type 9), which keeps its description, timing and texture but draws nothing and
// never finishes.

#include <cstdint>
#include <memory>

#include "module/dollstage/effect/unit/base.h"
#include "module/dollstage/effect/unit/particles.h"

namespace Framework::DollStage::Effect::Unit {

class Particle final : public Base {
public:
    // Makes the element of `leaftype` (none for another value: the unit draws nothing), lets it
    // read the description, copies the parameters and allocates the particle records.
    void Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner) override;
    // Frees every particle; the shared start with the run up to the control's lifetime end; the
    // accumulator full; the control's skeleton animation; placed.
    void Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
               std::uint32_t start) override;
    // Advances the clock and places the emitter; emits inside the run; steps every particle.
    // Finished once past the delay with no particle live.
    bool Update(std::uint32_t dt) override;
    // The live particles through the element, from the delay on.
    void Collect(SFrameDescription& frame) override;
    void Rewind() override;
    // Ends emission; the living particles play out.
    void Stop() override { m_dwEnd = 0; }
    // The zones under the square of side 2 around the emitter.
    void GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes) override;
    // The emitter's position with radius 1.
    void GetBounds(Platform::Vector3& center, float& radius) const override;
    bool IsInside(const Sketch::Frustum& planes) override;

    const ParticleEmitter& GetEmitter() const { return m_Emitter; }
    const IParticleElement* GetElement() const { return m_pElement.get(); }
    const EmitterPlace& GetPlace() const { return m_Place; }

    // Places the emitter through the owner's transform of its bone (and the ridden bone): its
    // matrix, rotation, world position and, gathering, the gather centre and translation.
    void UpdateTransform() override;

private:

    std::unique_ptr<IParticleElement> m_pElement;
    ParticleEmitter m_Emitter;
    EmitterPlace m_Place;
    BoneRide m_Ride;
    std::uint32_t m_dwRunTotal = 0;
    std::uint32_t m_dwLastDt = 0;
};

class Shockwave final : public Base {
public:
    // Gives the texture back.
    ~Shockwave() override;
    // The offset, the blend type, colour 0xFF000000 and the texture of `texturefile`.
    void Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner) override;
    // The shared start without the random start; a run as the decal's.
    void Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
               std::uint32_t start) override;
    // Always still running.
    bool Update(std::uint32_t) override { return true; }
    void Collect(SFrameDescription&) override {}
    void UpdateTransform() override {}
    void Rewind() override;

    std::uint32_t GetRemainingRun() const { return m_dwRemaining; }
    std::uint32_t GetBlend() const { return m_dwBlend; }
    std::uint32_t GetColour() const { return m_dwColour; }

private:
    Framework::ResManager::IResource* m_pTexture = nullptr;
    std::uint32_t m_dwBlend = 0;
    std::uint32_t m_dwColour = 0xFF000000u;
    std::uint32_t m_dwTotal = 0;
    std::uint32_t m_dwRemaining = 0;
};

} // namespace Framework::DollStage::Effect::Unit
