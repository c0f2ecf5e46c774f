#pragma once
// The guild feature as the game model and the dispatch chain reach it: each member is a process-
// wide singleton made with the other game handlers; until the feature is built its members are
// absent, the chain passes them by and its window stays closed.

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/windowtoggle.h"

namespace Framework::GameHandler {

class IGuild {
public:
    class IUIHandler;
    class INetHandler;
};

// The guild packets.
class IGuild::INetHandler : public Common::MessageEntry<IGuild::INetHandler> {};

class IGuild::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IGuild::IUIHandler> {
public:
    // The local player's level changed: the guild window shows what the new level allows.
    // Default: nothing.
    virtual void OnLevelChanged() {}
};

} // namespace Framework::GameHandler
