#pragma once
// Weapon, blood and mesh trails.

#include <vector>

#include "module/renderer/rendercore/baserenderer.h"

struct SMapGeometry;
struct STraceMeshInstance;
struct STraceQuadInstance;
struct STraceRibbonInstance;

class CBloodTraceRenderer : public IBaseRenderer {
public:
    virtual void Update(const std::vector<STraceQuadInstance>&, const std::vector<STraceRibbonInstance>&,
                        const std::vector<STraceMeshInstance>&, const SMapGeometry&)
    {
    }
};
