#pragma once
// The camera of the frame, from which the renderers take their matrices.

#include "module/dollstage/framedescription.h"

class CameraState {
public:
    void SetCamera(const SCameraBlock& camera)
    {
        m_Camera = camera;
        m_bDirty = true;
    }
    void SetBounds(const SMapBounds& bounds) { m_Bounds = bounds; }

    const SCameraBlock& GetCamera() const { return m_Camera; }
    const SMapBounds& GetBounds() const { return m_Bounds; }

private:
    bool m_bDirty = true;
    SCameraBlock m_Camera{{0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, 0.65f, 1.0f, 1000.0f};
    SMapBounds m_Bounds;
};
