#pragma once
// The drawing device of the harnesses that make textures or fonts: a device of the recording back
// end, made at the first call and kept for the process.

#include "platform/render.h"

namespace Fuzz {

// The device, with its log of calls and its list of drawn texts emptied.
Platform::IRenderDevice& RecordingDevice();

} // namespace Fuzz
