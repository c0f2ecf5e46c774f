#pragma once
// The sprite effect unit (type 1): a textured quad facing the camera or laid out by its billboard
// type, sized by the scale keys, optionally trailing a tail of fading copies.

#include <cstdint>

#include "module/dollstage/effect/unit/textured.h"

namespace Framework::DollStage::Effect::Unit {

class Sprite final : public Textured {
public:
    // The shared parameters, the billboard type, backprint and the tail; width and height 1.
    void Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner) override;
    // The shared start with an empty tail.
    void Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
               std::uint32_t start) override;
    // The zones under the square of side 2 around the unit.
    void GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes) override;
    // One sprite record, then one per tail copy from the newest; nothing before the delay or
    // while the texture has not loaded.
    void Collect(SFrameDescription& frame) override;

    float GetWidth() const { return m_Look.width; }
    float GetHeight() const { return m_Look.height; }
    const UnitTail& GetTail() const { return m_Tail; }

private:
    void ApplyLook(const KeyedLook& look) override;
    void AfterStep(std::uint32_t dt) override;

    SpriteLook m_Look;
    UnitTail m_Tail;
};

} // namespace Framework::DollStage::Effect::Unit
