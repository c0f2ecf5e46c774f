#pragma once
// The environment's render unit: always drawn, it writes the light, fog, bloom, sky and
// object-grid settings into every frame.

#include <cstdint>

#include "module/dollstage/framedescription.h"
#include "module/dollstage/sketch.h"

namespace Framework::DollStage::Sketch::Unit {

// The settings the environment unit writes, with the values a frame has before any light message.
struct EnvironmentSettings {
    std::uint8_t objectGridVisible = 0;
    SAmbientLight ambient{{1.0f, 1.0f, 1.0f}, 0.4f};
    SDirectionalLight directional{{1.0f, 1.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, 1.0f};
    SShadeLight shade{{0.0f, 0.0f, 0.0f}, 100000.0f};
    SBloomBlock bloom;
    std::uint8_t skyFlag = 0;
    std::uint32_t skyType = 0;
    SFog fog{{1.0f, 1.0f, 1.0f}, 1.0f, 99.0f, 100.0f};
};

class CEnvironment final : public IRenderUnit {
public:
    // Registers the unit with the registry, always drawn, under the environment's object id.
    explicit CEnvironment(std::uint32_t owner);
    // Unregisters the unit.
    ~CEnvironment() override;
    CEnvironment(const CEnvironment&) = delete;
    CEnvironment& operator=(const CEnvironment&) = delete;

    // What the unit writes; the environment's light element keeps it up to date.
    EnvironmentSettings& Settings() { return m_Settings; }
    const EnvironmentSettings& Settings() const { return m_Settings; }

    bool IsInside(const Frustum&, const CornerRays&) override { return true; }
    void GetNodes(const Framework::ResManager::Resource::Units::Map*, NodeList&) override {}
    // Raises a fog end that lies below the fog start to the start + 1 (and keeps it raised), then
    // copies the settings into the frame; the sky flag is the frame's lens-flare switch.
    void Collect(std::uint32_t ownerId, SFrameDescription& frame) override;
    void SetCulled(bool) override {}
    bool IsCulled() const override { return false; }

private:
    std::uint32_t m_dwOwner;
    EnvironmentSettings m_Settings;
};

} // namespace Framework::DollStage::Sketch::Unit
