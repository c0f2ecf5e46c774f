#pragma once
// The messenger and community feature as the dispatch chain reaches it: each member is a process-
// wide singleton made with the other game handlers; until the feature is built its members are
// absent and the chain passes them by.

#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class IMessenger {
public:
    class INetHandler;
};

// Offered every message; takes none.
class IMessenger::INetHandler : public Common::MessageEntry<IMessenger::INetHandler> {};

} // namespace Framework::GameHandler
