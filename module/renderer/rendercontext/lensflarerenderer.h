#pragma once
// The lens flare of the sun, drawn before the scene (the elements the scene may cover) and after
// it (the others).

#include <cstdint>

#include "module/renderer/rendercore/baserenderer.h"

class CLensFlareRenderer : public IBaseRenderer {
public:
    // The frame's sky type, which chooses the flare.
    virtual void SetSkyType(std::uint32_t) {}
    // Draws the elements whose obscured flag equals the argument.
    virtual void Draw(bool) {}
};
