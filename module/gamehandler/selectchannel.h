#pragma once
// The channel selection logic as the dispatch chain reaches it: each member is a process-wide
// singleton made with the other game handlers; until the feature is built its members are absent
// and the chain passes them by.

#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class ISelectChannel {
public:
    class INetHandler;
    class IUIHandler;
};

// Offered every message; takes none.
class ISelectChannel::INetHandler : public Common::MessageEntry<ISelectChannel::INetHandler> {};
// Offered every message; takes none.
class ISelectChannel::IUIHandler : public Common::MessageEntry<ISelectChannel::IUIHandler> {};

} // namespace Framework::GameHandler
