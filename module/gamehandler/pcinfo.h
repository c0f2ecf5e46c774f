#pragma once
// The character information feature as the game model and the dispatch chain reach it: each member
// is a process-wide singleton made with the other game handlers; until the feature is built its
// members are absent, the chain passes them by and its window stays closed.

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/windowtoggle.h"

namespace Framework::GameHandler {

class IPCInfo {
public:
    class IUIHandler;
    class INetHandler;
};

// The stat packets.
class IPCInfo::INetHandler : public Common::MessageEntry<IPCInfo::INetHandler> {};

class IPCInfo::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IPCInfo::IUIHandler> {};

} // namespace Framework::GameHandler
