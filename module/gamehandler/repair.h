#pragma once
// The repair feature as the dispatch chain reaches it: each member is a process-wide singleton made
// with the other game handlers; until the feature is built its members are absent and the chain
// passes them by.

#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class IRepair {
public:
    class INetHandler;
};

// The repair packets.
class IRepair::INetHandler : public Common::MessageEntry<IRepair::INetHandler> {};

} // namespace Framework::GameHandler
