#pragma once
// Virtual keys of SDL scancodes (internal to the SDL back end).

#include <SDL.h>

namespace Platform {

// The virtual key at the scancode's place on a US keyboard; 0 for keys without one.
int VirtualKeyOf(SDL_Scancode scancode);

} // namespace Platform
