#pragma once
// The item upgrade feature as the dispatch chain reaches it: each member is a process-wide
// singleton made with the other game handlers; until the feature is built its members are absent
// and the chain passes them by.

#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class IUpgrade {
public:
    class INetHandler;
    class IUIHandler;
};

// The upgrade packets.
class IUpgrade::INetHandler : public Common::MessageEntry<IUpgrade::INetHandler> {};
// The upgrade's console words.
class IUpgrade::IUIHandler : public Common::MessageEntry<IUpgrade::IUIHandler> {};

} // namespace Framework::GameHandler
