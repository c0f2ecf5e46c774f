#pragma once
// The NPC shop feature as the dispatch chain reaches it: each member is a process-wide singleton
// made with the other game handlers; until the feature is built its members are absent and the
// chain passes them by.

#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class IShop {
public:
    class INetHandler;
};

// The shop packets and the shop's console words.
class IShop::INetHandler : public Common::MessageEntry<IShop::INetHandler> {};

} // namespace Framework::GameHandler
