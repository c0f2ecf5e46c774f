#pragma once
// The trade feature as the dispatch chain and the inventory reach it: each member is a process-wide
// singleton made with the other game handlers; until the feature is built its members are absent,
// the chain passes them by and the inventory's calls are skipped.

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class ITrade {
public:
    class INetHandler;
    class IUIHandler;
    class IReference;
};

// The trade packets.
class ITrade::INetHandler : public Common::MessageEntry<ITrade::INetHandler> {
public:
    // Clears both sides' OK flags. Default: nothing.
    virtual void ResetOk() {}
};
// The trade's console words.
class ITrade::IUIHandler : public Common::MessageEntry<ITrade::IUIHandler> {
public:
    // Whether the trade window is open. Default: false.
    virtual bool InTrade() const { return false; }
};
// The trade's data as the inventory reaches it.
class ITrade::IReference : public Framework::Common::Singleton<ITrade::IReference> {
public:
    virtual ~IReference() = default;
    // Rereads both sides from the trade articles and tells the observers.
    virtual void Refresh() = 0;
};

} // namespace Framework::GameHandler
