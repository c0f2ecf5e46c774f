#pragma once
// The renderer: draws the frame description that the doll stage fills each frame, on its device.

#include "framework/common/singleton.h"

// The drawing device of the renderer.
class IRenderDevice {
public:
    virtual ~IRenderDevice() = default;
    // Shows or hides the device's own cursor; returns whether it was shown before.
    virtual bool ShowCursor(bool show) = 0;
};

class IRenderer : public ISingleton<IRenderer> {
public:
    // The device; null while none exists. The renderer keeps it.
    virtual IRenderDevice* GetDevice() = 0;
    // Told the cursor position, in client coordinates, on every mouse move; does nothing.
    virtual void SetCursorPosition(int x, int y) = 0;
};
