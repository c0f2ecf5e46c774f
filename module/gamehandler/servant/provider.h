#pragma once
// The servant feature's singletons as the registry makes them: the window logic with the
// servant's commands, and the net handler that only looks at packets.

#include <cstdint>
#include <string>

#include "module/gamehandler/consolewords.h"
#include "module/gamehandler/servant.h"

namespace Framework::GameHandler::Servant {

class UIHandler final : public IServant::IUIHandler {
public:
    // Registers "callservant" (1 to 3 arguments), "destroyservant", "show_servant" and
    // "hide_servant"; the last three have no action.
    UIHandler();
    // Unregisters the four words.
    ~UIHandler() override;
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    // Takes "callservant": calls the servant of its first argument while the account may use
    // developer words.
    bool OnMessage(Framework::System::IMessage* message) override;
    void ShowAndRefresh() override;
    void Show() override;
    void Hide() override;
    void OrderAttack(std::uint32_t target) override;
    void CallServant(std::uint32_t type) override;
    void Dismiss() override;
    void SetCommand(std::uint32_t command) override;
    void SelectCommand(std::uint32_t command) override;
    void GetHitPoints(float& current, float& maximum) override;
    void GetName(std::string& name) override;
    std::uint16_t GetPortraitIndex() override;

private:
    Common::ConsoleWords m_Words;
    bool m_bShown = false;
};

class NetHandler final : public IServant::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }
    NetHandler(const NetHandler&) = delete;
    NetHandler& operator=(const NetHandler&) = delete;

    // Takes nothing.
    bool OnMessage(Framework::System::IMessage* /*message*/) override { return false; }
};

} // namespace Framework::GameHandler::Servant
