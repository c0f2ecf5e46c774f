#pragma once
// The inventory feature as the local player and the dispatch chain reach it: the cursor item and
// the pick-ups. Each member is a process-wide singleton made with the other game handlers; until
// the feature is built its members are absent and the player goes without it.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class IInven {
public:
    class IUIHandler;
    class INetHandler;
};

class IInven::IUIHandler : public Framework::Common::Singleton<IInven::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // Drops the item carried on the cursor at the ground point (x, z).
    virtual void DropCursorItem(float x, float z) = 0;
    // The chain's entry: the inventory's console words. Default: takes nothing.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/) { return false; }
    // Picks up the money lying on the ground as the actor. Default: nothing.
    virtual void PickUpMoney(std::uint32_t actor) { (void)actor; }
    // How the inventory window picks up items now. Default: 0.
    virtual std::uint8_t GetPickUpMode() const { return 0; }
    // Picks up the item lying on the ground as the actor; `otherMode` is whether the pick-up mode
    // is other than 1. Default: nothing.
    virtual void PickUpItem(bool otherMode, std::uint32_t actor) { (void)otherMode, (void)actor; }

    // Redraws the inventory window (the guild's fee spending calls it). Default: nothing.
    virtual void Refresh() {}
};

// The item packets.
class IInven::INetHandler : public Common::MessageEntry<IInven::INetHandler> {};

} // namespace Framework::GameHandler
