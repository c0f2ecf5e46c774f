#pragma once
// The status feature: the player's timed statuses and the status icons over the creatures in view,
// as the server tells them; their event effects, the local expiry of the player's statuses, the
// poll of the statuses of the creatures this client controls, and the status window's data. Each
// member is a process-wide singleton made with the other game handlers.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class IStatus {
public:
    class IUIHandler;
    class INetHandler;
    class IReference;
};

class IStatus::IUIHandler : public Framework::Common::Singleton<IStatus::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // One tick at the server time: the poll of the controlled creatures' statuses (at most once a
    // second) and the expiry of the player's statuses.
    virtual void OnTick(std::uint32_t serverTime) = 0;
    // The chain's entry: the status console words; a tick is looked at and passed on. Default:
    // takes nothing.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/) { return false; }
    // Shows the status window and asks it to redraw. Default: nothing.
    virtual void ShowAndRefresh() {}
    // Opens or closes the status window once. Default: nothing.
    virtual void Show() {}
    virtual void Hide() {}
    // Whether the player carries a status. Default: false.
    virtual bool HasMyStatus() { return false; }
    // The status number (the icon) of the first, then the next status of the player, with its
    // name copied out; 0 when there is none (left). Default: 0.
    virtual std::uint8_t GetFirstMyStatus(std::string& name) { (void)name; return 0; }
    virtual std::uint8_t GetNextMyStatus(std::string& name) { (void)name; return 0; }
    // The player's statuses end, with their effects (the player died). Default: nothing.
    virtual void ClearMyStatus() {}
    // The status icons of the actor end, with their effects (it died). Default: nothing.
    virtual void ClearCreatureStatus(std::uint32_t actor) { (void)actor; }
};

// The status packets.
class IStatus::INetHandler : public Common::MessageEntry<IStatus::INetHandler> {};

// The family's reference: it holds nothing.
class IStatus::IReference : public Framework::Common::Singleton<IStatus::IReference> {
public:
    virtual ~IReference() = default;
};

} // namespace Framework::GameHandler
