#pragma once
// The weather effect unit (type 8): snow or rain around the camera. Particles spawn in a square
// around the camera's look-at point, fall, and wrap around the square's edges so the weather stays
// with the viewer; only those inside the view are handed to its particle elements (snow: one
// sprite element; rain: a sprite and a flat element).

#include <cstdint>
#include <memory>
#include <vector>

#include "module/dollstage/effect/unit/base.h"
#include "module/dollstage/effect/unit/particles.h"
#include "module/resmanager/resource/units/effectdata.h"

namespace Framework::DollStage::Effect::Unit {

class Weather final : public Base {
public:
    // Makes the elements of `activestate` ("snow" or "rain"; another word makes none and the unit
    // emits nothing), lets them read the description, takes the parameters and allocates the
    // pool of `maxelementcount` records.
    void Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner) override;
    // Takes the control and its offset; delay and end from its lifetime (no random start); the
    // clock at start.
    void Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
               std::uint32_t start) override;
    // Placed at the camera; emits at `emitrate` while before the end (the delay is not waited
    // for), at most 10 a step; every live particle is stepped, the dead freed and those inside the
    // view planes kept for drawing. Finished once no particle lives and none can come.
    bool Update(std::uint32_t dt) override;
    bool IsInside(const Sketch::Frustum&) override { return true; }
    // The zones of the whole map.
    void GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes) override;
    // The visible particles to every element.
    void Collect(SFrameDescription& frame) override;
    void Rewind() override;
    // The offset on the camera's look-at point; the camera's view planes.
    void UpdateTransform() override;

    const ParticlePool& GetPool() const { return m_Pool; }
    const ParticleList& GetVisible() const { return m_Visible; }
    std::size_t GetElementCount() const { return m_Elements.size(); }

private:
    void Spawn(ParticleRecord& particle, std::uint32_t frameCount);
    bool Step(ParticleRecord& particle, std::uint32_t dt, std::uint32_t frameCount);
    // Whether particles can come: elements to draw them, a positive rate and room in the pool.
    bool CanEmit() const;
    std::uint32_t FrameCount() const;

    std::vector<std::unique_ptr<IParticleElement>> m_Elements;
    ParticlePool m_Pool;
    ParticleList m_Visible;
    Platform::Vector3 m_Eye;
    Platform::Vector3 m_LookAt;
    Sketch::Frustum m_Planes{};
    std::uint32_t m_dwAccumulated = 0;
    Platform::Matrix m_Emitter = Platform::MatrixIdentity();
    // The description's parameters.
    Framework::ResManager::Resource::Units::EffectUnitRecord m_Record;
};

} // namespace Framework::DollStage::Effect::Unit
