#pragma once
// The water of the map.

#include "module/renderer/rendercore/baserenderer.h"

struct SMapGeometry;

class CGeoWaterRenderer : public IBaseRenderer {
public:
    virtual void Update(const SMapGeometry&) {}
};
