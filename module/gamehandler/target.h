#pragma once
// The current target as the dispatch chain reaches it: each member is a process-wide singleton made
// with the other game handlers; until the feature is built its members are absent and the chain
// passes them by.

#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class ITarget {
public:
    class INetHandler;
    class IUIHandler;
};

// The target refresh; looks at the tick.
class ITarget::INetHandler : public Common::MessageEntry<ITarget::INetHandler> {};
// Offered every message; takes none.
class ITarget::IUIHandler : public Common::MessageEntry<ITarget::IUIHandler> {};

} // namespace Framework::GameHandler
