#pragma once
// The mini-help tips as the dispatch chain reaches it: each member is a process-wide singleton made
// with the other game handlers; until the feature is built its members are absent and the chain
// passes them by.

#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class IMiniHelp {
public:
    class IUIHandler;
};

// The mini help's console words.
class IMiniHelp::IUIHandler : public Common::MessageEntry<IMiniHelp::IUIHandler> {};

} // namespace Framework::GameHandler
