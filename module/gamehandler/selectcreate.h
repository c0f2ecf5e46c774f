#pragma once
// The character creation logic as the dispatch chain reaches it: each member is a process-wide
// singleton made with the other game handlers; until the feature is built its members are absent
// and the chain passes them by.

#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class ISelectCreate {
public:
    class INetHandler;
    class IUIHandler;
};

// Offered every message; takes none.
class ISelectCreate::INetHandler : public Common::MessageEntry<ISelectCreate::INetHandler> {};
// Offered every message; takes none.
class ISelectCreate::IUIHandler : public Common::MessageEntry<ISelectCreate::IUIHandler> {};

} // namespace Framework::GameHandler
