#pragma once
// Camera-facing and ground-laid sprites.

#include <vector>

#include "module/renderer/rendercore/baserenderer.h"

struct SSpriteInstance;

class CSpriteRenderer : public IBaseRenderer {
public:
    virtual void Update(const std::vector<SSpriteInstance>&) {}
};
