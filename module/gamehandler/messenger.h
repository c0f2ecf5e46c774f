#pragma once
// The messenger and community features. The community's UI handler opens and closes the party
// window for a community button; the messenger is a placeholder whose window messages nothing
// reads and whose net handler, the chain's last position, takes no message. Each member is a
// process-wide singleton made with the other game handlers.

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/windowtoggle.h"

namespace Framework::GameHandler {

class IMessenger {
public:
    class IReference;
    class IUIHandler;
    class INetHandler;
};

// The messenger's data: none.
class IMessenger::IReference : public Framework::Common::Singleton<IMessenger::IReference> {
public:
    virtual ~IReference() = default;
};

class IMessenger::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IMessenger::IUIHandler> {
public:
    // Posts the messenger's RefreshAll.
    virtual void RefreshAll() = 0;
};

// Offered every message; takes none.
class IMessenger::INetHandler : public Common::MessageEntry<IMessenger::INetHandler> {};

class ICommunity {
public:
    class IUIHandler;
};

// Show and Hide post the party window's show and hide while the page is the party's.
class ICommunity::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<ICommunity::IUIHandler> {};

} // namespace Framework::GameHandler
