#pragma once
// The oriented boxes drawn while the box switch is on.

#include <vector>

#include "module/renderer/rendercore/baserenderer.h"

struct SBoxInstance;

class COBBRenderer : public IBaseRenderer {
public:
    virtual void Update(const std::vector<SBoxInstance>&) {}
};
