#pragma once
// The decals laid on the map.

#include "module/renderer/rendercore/baserenderer.h"

struct SFrameDescription;

class CGeoEffectRenderer : public IBaseRenderer {
public:
    // The frame's decals (read from the whole frame).
    virtual void Update(const SFrameDescription&) {}
};
