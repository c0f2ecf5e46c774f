#pragma once
// The channel selection logic: whether the channel selection window (19) is shown. The character
// select scene opens and closes the window through the UI handler; the window itself posts the
// player's choice. The members are links of the dispatch chain that take no message.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/observer.h"

namespace Framework::GameHandler {

class ISelectChannel {
public:
    class INetHandler;
    class IUIHandler;
    class IReference;
};

// Offered every message; takes none.
class ISelectChannel::INetHandler : public Common::MessageEntry<ISelectChannel::INetHandler> {};

// Offered every message; takes none.
class ISelectChannel::IUIHandler : public Common::MessageEntry<ISelectChannel::IUIHandler> {
public:
    // Posts the window's show message and marks it shown; nothing while shown.
    virtual void Show() = 0;
    // Posts the window's hide message (always) and marks it hidden.
    virtual void Hide() = 0;
    virtual std::uint8_t IsShown() const = 0;
};

// The feature's state, which holds nothing.
class ISelectChannel::IReference : public Framework::Common::Singleton<ISelectChannel::IReference> {
public:
    virtual ~IReference() = default;
};

} // namespace Framework::GameHandler

namespace Framework::GameHandler::SelectChannel {

// Each registers its instance while it lives.
class UIHandler final : public ISelectChannel::IUIHandler, public Common::IObserver {
public:
    UIHandler() { Register(this); }
    ~UIHandler() override { Unregister(); }
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void Show() override;
    void Hide() override;
    std::uint8_t IsShown() const override { return m_byShown; }
    void Notify() override {}

private:
    std::uint8_t m_byShown = 0;
};

class NetHandler final : public ISelectChannel::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }
    NetHandler(const NetHandler&) = delete;
    NetHandler& operator=(const NetHandler&) = delete;

    bool OnMessage(Framework::System::IMessage*) override { return false; }
};

class Reference final : public ISelectChannel::IReference {
public:
    Reference() { Register(this); }
    ~Reference() override { Unregister(); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
};

} // namespace Framework::GameHandler::SelectChannel
