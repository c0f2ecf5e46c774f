#pragma once
// The camera's render unit: always drawn, it writes the camera's eye, look-at point, up vector,
// field of view and clip planes into every frame. It also keeps the cursor position of the
// frame, which it does not write.

#include <cstdint>

#include "module/dollstage/framedescription.h"
#include "module/dollstage/sketch.h"

namespace Framework::DollStage::Sketch::Unit {

class CCamera final : public IRenderUnit {
public:
    // Registers the unit with the registry, always drawn, under the camera's object id.
    explicit CCamera(std::uint32_t owner);
    // Unregisters the unit.
    ~CCamera() override;
    CCamera(const CCamera&) = delete;
    CCamera& operator=(const CCamera&) = delete;

    // What the unit writes; the camera refreshes it every frame.
    SCameraBlock& View() { return m_View; }
    // The cursor position of the frame, in client pixels; (0, 0) until the first update.
    void SetCursor(std::int32_t x, std::int32_t y)
    {
        m_nCursorX = x;
        m_nCursorY = y;
    }
    void GetCursor(std::int32_t& x, std::int32_t& y) const
    {
        x = m_nCursorX;
        y = m_nCursorY;
    }

    bool IsInside(const Frustum&, const CornerRays&) override { return true; }
    void GetNodes(const Framework::ResManager::Resource::Units::Map*, NodeList&) override {}
    void Collect(std::uint32_t ownerId, SFrameDescription& frame) override;
    void SetCulled(bool) override {}
    bool IsCulled() const override { return false; }

private:
    std::uint32_t m_dwOwner;
    std::int32_t m_nCursorX = 0;
    std::int32_t m_nCursorY = 0;
    SCameraBlock m_View{{0.0f, 10.0f, 0.0f}, {1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, 0.0f, 0.0f, 0.0f};
};

} // namespace Framework::DollStage::Sketch::Unit
