#pragma once
// The decal effect unit (type 2): a square texture laid flat on the ground, turned with the
// owner's facing (or along its flight) and sized by the scale keys.

#include <cstdint>

#include "module/dollstage/effect/unit/textured.h"

namespace Framework::DollStage::Effect::Unit {

class Decal final : public Textured {
public:
    // The shared parameters; the current size starts at the description's size.
    void Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner) override;
    // The zones under the square of the current size around the unit.
    void GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes) override;
    // One decal record; nothing before the delay or while the texture has not loaded.
    void Collect(SFrameDescription& frame) override;

    // Half the side of the square now.
    float GetCurrentSize() const { return m_fCurrentSize; }

private:
    void ApplyLook(const KeyedLook& look) override;
    bool RunsFrames() const override;
    void AfterPlace() override;

    float m_fCurrentSize = 0.0f;
    float m_fBaseRotation = 0.0f;
    std::int32_t m_nAnimTime = 0;
};

} // namespace Framework::DollStage::Effect::Unit
