#pragma once
// The object grid of the map editor.

#include "module/renderer/rendercore/baserenderer.h"

struct SObjectGrid;

class CObjectGridRenderer : public IBaseRenderer {
public:
    virtual void Update(const SObjectGrid&) {}
};
