#pragma once
// The frame cycle every renderer follows: the render core hands it its part of the frame during
// CRenderCore::Update, then calls begin-frame, its passes and end-frame during CRenderCore::Render.
// Nothing of a frame is kept past end-frame but caches. A renderer with nothing to do in a slot
// leaves it empty.

class IBaseRenderer {
public:
    virtual void BeginFrame() {}
    virtual void Pass1() {}
    virtual void Pass2() {}
    virtual void EndFrame() {}
    virtual ~IBaseRenderer() = default;
};
