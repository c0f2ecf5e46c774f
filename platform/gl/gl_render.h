#pragma once
// The OpenGL back end of the drawing device layer (internal to the platform layer).

#include <memory>

#include "platform/render.h"

namespace Platform {

class SdlWindow;

// An OpenGL 3.3 core render system over a window made for OpenGL, for the program's window handle;
// null when no such context can be made on it. It has one adapter, named by the OpenGL renderer.
// The context shares the window: once the program closes it, the devices on it are lost.
std::unique_ptr<IRenderSystem> CreateGlRenderSystem(std::shared_ptr<SdlWindow> window, WindowHandle handle);

} // namespace Platform
