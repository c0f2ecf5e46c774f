#pragma once
// The trade feature as the dispatch chain reaches it: each member is a process-wide singleton made
// with the other game handlers; until the feature is built its members are absent and the chain
// passes them by.

#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class ITrade {
public:
    class INetHandler;
    class IUIHandler;
};

// The trade packets.
class ITrade::INetHandler : public Common::MessageEntry<ITrade::INetHandler> {};
// The trade's console words.
class ITrade::IUIHandler : public Common::MessageEntry<ITrade::IUIHandler> {};

} // namespace Framework::GameHandler
