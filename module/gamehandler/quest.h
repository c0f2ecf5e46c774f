#pragma once
// The quests feature as the game's keys and the dispatch chain reach it: each member is a process-
// wide singleton made with the other game handlers; until the feature is built its members are
// absent, the chain passes them by and its window stays closed.

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/windowtoggle.h"

namespace Framework::GameHandler {

class IQuest {
public:
    class IUIHandler;
    class INetHandler;
};

// The quest packets.
class IQuest::INetHandler : public Common::MessageEntry<IQuest::INetHandler> {};

class IQuest::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IQuest::IUIHandler> {};

} // namespace Framework::GameHandler
