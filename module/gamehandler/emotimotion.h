#pragma once
// The emotions feature: plays the player's emote motions (from the emotion window and from the
// emote macros typed in chat) and opens and closes the emotion window. Its UI handler is a
// process-wide singleton made with the other game handlers.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/gamehandler/windowtoggle.h"

namespace Framework::GameHandler {

class IEmotiMotion {
public:
    class IUIHandler;
};

class IEmotiMotion::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IEmotiMotion::IUIHandler> {
public:
    // Asks the local player to play the emote motion; the motions 12, 13 and 14 are ignored.
    // Default: nothing.
    virtual void Play(std::int32_t /*motion*/) {}
};

} // namespace Framework::GameHandler
