#pragma once
// The pop-up menu on another player as the dispatch chain reaches it: each member is a process-wide
// singleton made with the other game handlers; until the feature is built its members are absent
// and the chain passes them by.

#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class IPCDialog {
public:
    class IUIHandler;
};

// Offered every message; takes none.
class IPCDialog::IUIHandler : public Common::MessageEntry<IPCDialog::IUIHandler> {};

} // namespace Framework::GameHandler
