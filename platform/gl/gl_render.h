#pragma once
// The OpenGL back end of the drawing device layer (internal to the platform layer).

#include <memory>

#include "platform/render.h"

struct SDL_Window;

namespace Platform {

// An OpenGL 3.3 core render system over a window made for OpenGL, for the program's window handle;
// null when no such context can be made on it. It has one adapter, named by the OpenGL renderer.
std::unique_ptr<IRenderSystem> CreateGlRenderSystem(SDL_Window* window, WindowHandle handle);

} // namespace Platform
