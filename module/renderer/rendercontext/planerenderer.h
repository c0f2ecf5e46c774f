#pragma once
// The flat quads of the interface and overlay layers and the item meshes on them.

#include <vector>

#include "module/renderer/rendercore/baserenderer.h"

struct SFrameDescription;
struct SPlaneInstance;

class CPlaneRenderer : public IBaseRenderer {
public:
    // The interface planes of the frame (while the UI switch is on).
    virtual void UpdatePlanes(const std::vector<SPlaneInstance>&) {}
    // The whole frame (its overlay planes are drawn whatever the UI switch says).
    virtual void UpdateFrame(const SFrameDescription&) {}
    // The shadow texture shown on a plane, on or off.
    virtual void SetShadowTexture(bool) {}
};
