#pragma once
// The emotions feature as the game's keys reach it: its UI handler is a process-wide singleton made
// with the other game handlers; until the feature is built it is absent and its window stays
// closed.

#include "framework/common/singleton.h"
#include "module/gamehandler/windowtoggle.h"

namespace Framework::GameHandler {

class IEmotiMotion {
public:
    class IUIHandler;
};

class IEmotiMotion::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IEmotiMotion::IUIHandler> {};

} // namespace Framework::GameHandler
