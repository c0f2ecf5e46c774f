#pragma once
// The pop-up menu on another player: trade, party invitation, whisper, follow and guild invitation
// for the player the target window opened it for. The menu and its reference, and the window logic
// that the target window, the target feature and the menu window call. Each member is a process-
// wide singleton made with the other game handlers; until the feature is made its members are
// absent and the chain passes them by. It takes no message.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/observer.h"

namespace Framework::GameHandler {

// The menu.
class IPCDialog {
public:
    class IUIHandler;
    class IReference;
    class ISend;

    // The commands; 3 is not used.
    static constexpr std::uint32_t kTrade = 0;
    static constexpr std::uint32_t kParty = 1;
    static constexpr std::uint32_t kWhisper = 2;
    static constexpr std::uint32_t kFollow = 4;
    static constexpr std::uint32_t kGuild = 5;

    // One line the menu window shows: a value, the text-table key of its text and its command.
    struct Item {
        std::uint32_t dwValue = 0;
        std::uint32_t dwText = 0;
        std::uint32_t dwCommand = 0;
    };
    // The player the menu is open for.
    struct Target {
        std::uint32_t dwId = 0;
        std::string strName;
    };

    virtual ~IPCDialog() = default;
    // Deletes every action.
    virtual void ClearActions() = 0;
    // Stores the action (owned) of the command; a command that has one keeps it.
    virtual void SetAction(std::uint32_t command, std::unique_ptr<ISend> action) = 0;
    virtual void AddItem(const Item& item) = 0;
    virtual std::uint32_t GetItemCount() const = 0;
    // The item at the index, which must be below GetItemCount.
    virtual const Item& GetItem(std::uint32_t index) const = 0;
    // Runs the command's action; nothing for a command without one.
    virtual void Execute(std::uint32_t command) = 0;
    virtual std::uint8_t GetTag() const = 0;
    virtual void SetTag(std::uint8_t tag) = 0;
    virtual const Target& GetTarget() const = 0;
    virtual void SetTarget(const Target& target) = 0;
};

// What one command does for the current target.
class IPCDialog::ISend {
public:
    virtual ~ISend() = default;
    virtual void Execute() = 0;
};

// The menu (owned).
class IPCDialog::IReference : public Framework::Common::Singleton<IPCDialog::IReference> {
public:
    virtual ~IReference() = default;
    virtual IPCDialog* GetMenu() const = 0;
    virtual std::uint8_t GetTag() const = 0;
    virtual void SetTag(std::uint8_t tag) = 0;
    virtual void NotifyAll() = 0;
    virtual void Attach(Common::IObserver* observer) = 0;
    virtual void Detach(Common::IObserver* observer) = 0;
};

// The menu window logic. The defaults do nothing until the feature is made.
class IPCDialog::IUIHandler : public Common::MessageEntry<IPCDialog::IUIHandler> {
public:
    // The menu's Execute of the command.
    virtual void Execute(std::uint32_t /*command*/) {}
    // Fills the menu for another player's actor and opens it; nothing for the own character, a
    // non-player, an unknown id or while the menu is open.
    virtual void Open(std::uint32_t /*actor*/) {}
    virtual IPCDialog* GetMenu() const { return nullptr; }
    virtual void Show() {}
    virtual void Hide() {}
    // Hide.
    virtual void Close() {}
    virtual bool IsShown() const { return false; }
};

} // namespace Framework::GameHandler
