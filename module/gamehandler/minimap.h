#pragma once
// The minimap feature's big map as the game's keys and the dispatch chain reach it: each member is
// a process-wide singleton made with the other game handlers; until the feature is built its
// members are absent, the chain passes them by and the big map stays closed.

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class IMinimap {
public:
    class IUIHandler;
    class INetHandler;
};

// The minimap packets.
class IMinimap::INetHandler : public Common::MessageEntry<IMinimap::INetHandler> {};

class IMinimap::IUIHandler : public Framework::Common::Singleton<IMinimap::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // Posts the big map's show message and marks it open.
    virtual void ShowBigmap() = 0;
    // Posts the big map's hide message and marks it closed.
    virtual void HideBigmap() = 0;
    virtual bool IsBigmapOpen() const = 0;
    // The chain's entry: the minimap's console words. Default: takes nothing.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/) { return false; }
};

} // namespace Framework::GameHandler
