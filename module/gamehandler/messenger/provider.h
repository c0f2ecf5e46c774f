#pragma once
// The messenger family and the community's UI handler.

#include <cstdint>

#include "module/gamehandler/messenger.h"

namespace Framework::GameHandler::Messenger {

class Reference final : public IMessenger::IReference {
public:
    Reference() { Register(this); }
    ~Reference() override { Unregister(); }
};

class UIHandler final : public IMessenger::IUIHandler {
public:
    UIHandler() { Register(this); }
    ~UIHandler() override { Unregister(); }

    void RefreshAll() override;
    bool IsShown() const override { return m_bShown; }
    void Show() override;
    void Hide() override;

private:
    bool m_bShown = false;
};

class NetHandler final : public IMessenger::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }

    // False for every message.
    bool OnMessage(Framework::System::IMessage*) override { return false; }
};

} // namespace Framework::GameHandler::Messenger

namespace Framework::GameHandler::Community {

// The page is the party's (2) at first and whenever the party window is shown.
class UIHandler final : public ICommunity::IUIHandler {
public:
    static constexpr std::int32_t kPartyPage = 2;

    UIHandler() { Register(this); }
    ~UIHandler() override { Unregister(); }

    bool IsShown() const override { return m_bShown; }
    void Show() override;
    void Hide() override;

private:
    // Pages 2 and 3 show the party window.
    bool OnPartyPage() const { return m_nPage == 2 || m_nPage == 3; }

    bool m_bShown = false;
    std::int32_t m_nPage = kPartyPage;
};

} // namespace Framework::GameHandler::Community
