#pragma once
// The panels of the user interface.

#include <vector>

#include "module/renderer/rendercore/baserenderer.h"

struct SPanelInstance;

class PanelRenderer : public IBaseRenderer {
public:
    virtual void Update(const std::vector<SPanelInstance>&) {}
};
