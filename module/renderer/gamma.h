#pragma once
// The display gamma ramp that the program changes and must give back.

#include "framework/common/singleton.h"

namespace Framework::Renderer {

class IGamma : public Framework::Common::Singleton<IGamma> {
public:
    virtual ~IGamma() = default;
    // Puts back the ramp that was in force before the program changed it; nothing when no gamma
    // unit exists. Called from the crash handler, so it must not allocate.
    virtual void Restore() = 0;
};

} // namespace Framework::Renderer
