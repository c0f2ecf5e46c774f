#pragma once
// The character information feature: the window of the player's statistics and the spending of
// free stat points on the four basic stats. Each member is a process-wide singleton made with the
// other game handlers.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/windowtoggle.h"

namespace Framework::GameHandler {

class IPCInfo {
public:
    class IUIHandler;
    class INetHandler;
    class IReference;
};

// The stat packets.
class IPCInfo::INetHandler : public Common::MessageEntry<IPCInfo::INetHandler> {};

class IPCInfo::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IPCInfo::IUIHandler> {
public:
    // Asks the server to raise the basic stat 0 to 3 by one free point: nothing without free
    // points or while a stat request waits; the stat is remembered for the answer. Default:
    // nothing.
    virtual void RaiseStat(std::uint32_t index) { (void)index; }
};

// The stat whose raise was asked last.
class IPCInfo::IReference : public Framework::Common::Singleton<IPCInfo::IReference> {
public:
    virtual ~IReference() = default;
    virtual void SetPendingStat(std::uint32_t index) = 0;
    // The remembered stat rises by one and a free point is spent, with the chat line; without free
    // points only a debug text.
    virtual void ApplyStatRaise() = 0;
};

} // namespace Framework::GameHandler
