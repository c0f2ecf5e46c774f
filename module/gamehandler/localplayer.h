#pragma once
// The game handlers' services that the local player calls: the chat window's lines, the party
// position notice, the status window's tick, the interaction state and the inventory's cursor
// item. Each is a process-wide singleton made with the other game handlers; until a feature is
// built its instance is absent and the player goes without it.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"

namespace Framework::GameHandler {

class IChat {
public:
    class IUIHandler;
    // The kind of a system line.
    static constexpr std::uint32_t kSystemLine = 6;
};

class IChat::IUIHandler : public Framework::Common::Singleton<IChat::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // Adds a line of the kind to the chat window.
    virtual void AddLine(std::uint32_t kind, const std::string& text) = 0;
};

class IPartyNotify : public Framework::Common::Singleton<IPartyNotify> {
public:
    virtual ~IPartyNotify() = default;
    // Sends the party position packet while the local player is in a party.
    virtual void Run() = 0;
};

class IStatus {
public:
    class IUIHandler;
};

class IStatus::IUIHandler : public Framework::Common::Singleton<IStatus::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // One tick of the status window at the server time.
    virtual void Tick(std::uint32_t serverTime) = 0;
};

class IGameState : public Framework::Common::Singleton<IGameState> {
public:
    // The interaction states.
    static constexpr std::int32_t kPlay = 0;

    virtual ~IGameState() = default;
    virtual std::int32_t GetState() const = 0;
};

class IInven {
public:
    class IUIHandler;
};

class IInven::IUIHandler : public Framework::Common::Singleton<IInven::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // Drops the item carried on the cursor at the ground point (x, z).
    virtual void DropCursorItem(float x, float z) = 0;
    // Picks up the money lying on the ground as the actor. Default: nothing.
    virtual void PickUpMoney(std::uint32_t actor) { (void)actor; }
    // How the inventory window picks up items now. Default: 0.
    virtual std::uint8_t GetPickUpMode() const { return 0; }
    // Picks up the item lying on the ground as the actor; `otherMode` is whether the pick-up mode
    // is other than 1. Default: nothing.
    virtual void PickUpItem(bool otherMode, std::uint32_t actor) { (void)otherMode, (void)actor; }
};

} // namespace Framework::GameHandler
