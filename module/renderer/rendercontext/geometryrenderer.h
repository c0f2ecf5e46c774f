#pragma once
// The map terrain.

#include "module/renderer/rendercore/baserenderer.h"

struct SMapGeometry;

class CGeometryRenderer : public IBaseRenderer {
public:
    // The visible part of the map of this frame.
    virtual void Update(const SMapGeometry&) {}
    // The terrain's level of detail by distance, on or off.
    virtual void SetLevelOfDetail(bool, float) {}
    // Static geometry buffers for the terrain, on or off.
    virtual void SetStaticGeometry(bool) {}
};
