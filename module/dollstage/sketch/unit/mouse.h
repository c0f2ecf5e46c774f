#pragma once
// The mouse's render unit: always drawn, it writes the cursor position and the cursor shape into
// every frame.

#include <cstdint>
#include <string>

#include "module/dollstage/framedescription.h"
#include "module/dollstage/sketch.h"

namespace Framework::DollStage::Sketch::Unit {

class CMouse final : public IRenderUnit {
public:
    // The shapes by index; SetShape takes any other index as kNormal.
    enum Shape : std::uint32_t {
        kNormal = 0,
        kAttack = 1,
        kGrip = 2,
        kRestrict = 3,
        kTalk = 4,
        kTarget = 5,
        kInput = 6,
        kServantNormal = 7,
        kServantRestrict = 8,
        kServantAttack = 9,
        kForceAttack = 10,
    };

    // Registers the unit with the registry, always drawn, under the mouse's object id.
    explicit CMouse(std::uint32_t owner);
    // Unregisters the unit.
    ~CMouse() override;
    CMouse(const CMouse&) = delete;
    CMouse& operator=(const CMouse&) = delete;

    // The cursor position in client pixels.
    void SetCursor(std::int32_t x, std::int32_t y);
    // The shape of the index: "normal", "attack", "grip", "restrict", "talk", "target", "input",
    // "servantnormal", "servantrestrict", "servantattack", "forceattack"; "normal" for any other.
    void SetShape(std::uint32_t shape);
    // The name of the shape shown; "normal" at first.
    const std::string& GetShape() const { return m_Cursor.name; }

    bool IsInside(const Frustum&, const CornerRays&) override { return true; }
    void GetNodes(const Framework::ResManager::Resource::Units::Map*, NodeList&) override {}
    void Collect(std::uint32_t ownerId, SFrameDescription& frame) override;
    void SetCulled(bool culled) override { m_bCulled = culled; }
    bool IsCulled() const override { return m_bCulled; }

private:
    std::uint32_t m_dwOwner;
    bool m_bCulled = false;
    SCursorBlock m_Cursor{0, 0, "normal"};
};

} // namespace Framework::DollStage::Sketch::Unit
