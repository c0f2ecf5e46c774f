#pragma once
// The servant feature: calling and dismissing the local player's servant through the server, the
// commands its AI takes (follow, attack a target, stop), and what the servant window shows of it
// (name, hit points, portrait). Each member is a process-wide singleton made with the other game
// handlers; until the feature is made its members are absent and the chain passes them by. The
// defaults below are what an absent feature answers.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class IServant {
public:
    class IUIHandler;
    class INetHandler;

    // The servant window's commands (SetCommand, SelectCommand).
    enum ServantCommand : std::uint32_t {
        kAttack = 0, // the next click picks the target
        kFree = 1,   // the servant's own pattern
        kCall = 2,   // back to the player
        kStop = 3,
        kDismiss = 4,
    };
    // The portrait shown without a servant or its row.
    static constexpr std::uint16_t kNoPortrait = 80;
};

// Looks at received packets; takes none.
class IServant::INetHandler : public Common::MessageEntry<IServant::INetHandler> {};

class IServant::IUIHandler : public Framework::Common::Singleton<IServant::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // The chain's entry: the console word "callservant". Default: takes nothing.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/) { return false; }
    // Show, then posts the window's refresh (the local player's servant came into view).
    virtual void ShowAndRefresh() {}
    // Posts the window's show message unless shown.
    virtual void Show() {}
    // Posts the hide message when shown (the servant left, or the game scene is left).
    virtual void Hide() {}
    // Makes the servant attack the actor the player picked for it.
    virtual void OrderAttack(std::uint32_t target) { (void)target; }
    // Asks the server for a servant of the type; nothing for a type without a servant row.
    virtual void CallServant(std::uint32_t type) { (void)type; }
    // Asks the server to dismiss the servant.
    virtual void Dismiss() {}
    // Gives the servant's AI the command (kAttack to kDismiss; others change nothing).
    virtual void SetCommand(std::uint32_t command) { (void)command; }
    // Posts the command to the servant window, which shows it and calls SetCommand.
    virtual void SelectCommand(std::uint32_t command) { (void)command; }
    // The servant's current and maximum hit points; nothing is written without a servant actor.
    virtual void GetHitPoints(float& current, float& maximum) { (void)current, (void)maximum; }
    // The servant row's name; "NoName" without a servant.
    virtual void GetName(std::string& name) { name = "NoName"; }
    // The servant row's portrait in the image set "servant"; kNoPortrait without a servant or row.
    virtual std::uint16_t GetPortraitIndex() { return kNoPortrait; }
};

} // namespace Framework::GameHandler
