#pragma once
// Names and texts over the meshes of the scene.

#include <vector>

#include "module/renderer/rendercore/baserenderer.h"

struct SMeshInstance;

class CTextOnGameRenderer : public IBaseRenderer {
public:
    virtual void Update(const std::vector<SMeshInstance>&) {}
};
