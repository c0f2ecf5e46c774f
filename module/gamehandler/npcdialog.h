#pragma once
// The NPC dialog feature: the one dialog (a text, its answers and the action that sends the chosen
// answer or the end of the talk) that an NPC menu, a quest talk or a teleport list fills, the packet
// handlers of the three, and the window logic. While a dialog is open the game is in the Talk
// state. Each member is a process-wide singleton made with the other game handlers; until the
// feature is made its members are absent and the chain passes them by.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/observer.h"

namespace Framework::GameHandler {

// The dialog.
class INPCDialog {
public:
    class ITeleportHandler;
    class IQuestHandler;
    class INPCHandler;
    class IUIHandler;
    class IReference;
    class ISend;

    struct Answer {
        std::string strText;
        std::uint32_t dwValue = 0;  // what the action sends when the answer is chosen
    };

    virtual ~INPCDialog() = default;
    // A new text and action (owned); the answers are removed and the old action deleted.
    virtual void SetDialog(const std::string& text, std::unique_ptr<ISend> action) = 0;
    virtual void AddAnswer(const std::string& text, std::uint32_t value) = 0;
    virtual const std::string& GetText() const = 0;
    virtual std::uint32_t GetAnswerCount() const = 0;
    // The answer at the index, which must be below GetAnswerCount.
    virtual const Answer& GetAnswer(std::uint32_t index) const = 0;
    // The action's choice; nothing without an action.
    virtual void Select(std::uint32_t value) = 0;
    // The action's end of talk; without an action the window closes and the game plays on.
    virtual void Close() = 0;
    virtual std::uint8_t GetTag() const = 0;
    virtual void SetTag(std::uint8_t tag) = 0;
};

// How a dialog sends its choice (once per dialog) and the end of the talk (once until answered).
class INPCDialog::ISend {
public:
    virtual ~ISend() = default;
    virtual void Select(std::uint32_t value) = 0;
    virtual void Close() = 0;
};

// The dialog (owned) and the window's shown flag.
class INPCDialog::IReference : public Framework::Common::Singleton<INPCDialog::IReference> {
public:
    virtual ~IReference() = default;
    virtual INPCDialog* GetDialog() const = 0;
    virtual void NotifyAll() = 0;
    // Opens the window; an open personal store closes.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
    virtual void Attach(Common::IObserver* observer) = 0;
    virtual void Detach(Common::IObserver* observer) = 0;
};

// The teleport packets.
class INPCDialog::ITeleportHandler : public Common::MessageEntry<INPCDialog::ITeleportHandler> {};
// The quest-talk packets.
class INPCDialog::IQuestHandler : public Common::MessageEntry<INPCDialog::IQuestHandler> {};
// The NPC-talk packets.
class INPCDialog::INPCHandler : public Common::MessageEntry<INPCDialog::INPCHandler> {};
// The dialog window logic and its console words.
class INPCDialog::IUIHandler : public Common::MessageEntry<INPCDialog::IUIHandler> {
public:
    // Closes the dialog with an NPC, when one is open: the dialog's Close.
    virtual void CloseDialog() = 0;
    // Sends the answer of the value, closes the window and returns to play at once. Default:
    // nothing.
    virtual void Choose(std::uint32_t /*value*/) {}
    virtual bool IsShown() const { return false; }
    // The dialog, or null. Default: null.
    virtual INPCDialog* GetDialog() const { return nullptr; }
};

} // namespace Framework::GameHandler
