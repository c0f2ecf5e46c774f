#pragma once
// The character creation logic: whether the creation window is shown and the character name that
// goes with it. The creation window works without it; the members are links of the dispatch chain
// that take no message.

#include <cstdint>
#include <string>

#include "module/gamehandler/entry.h"
#include "module/gamehandler/observer.h"

namespace Framework::GameHandler {

class ISelectCreate {
public:
    class INetHandler;
    class IUIHandler;
};

// Offered every message; takes none.
class ISelectCreate::INetHandler : public Common::MessageEntry<ISelectCreate::INetHandler> {};

// Offered every message; takes none.
class ISelectCreate::IUIHandler : public Common::MessageEntry<ISelectCreate::IUIHandler> {
public:
    // Posts the show message (its text empty), marks the window shown and keeps the name; nothing
    // while shown.
    virtual void Show(const std::string& name) = 0;
    // Posts the hide message (always) and marks the window hidden.
    virtual void Hide() = 0;
    virtual std::uint8_t IsShown() const = 0;
    // The name kept by Show; "" when none was kept.
    virtual std::string GetCharName() const = 0;
};

} // namespace Framework::GameHandler

namespace Framework::GameHandler::SelectCreate {

// Each registers its instance while it lives.
class UIHandler final : public ISelectCreate::IUIHandler, public Common::IObserver {
public:
    UIHandler() { Register(this); }
    ~UIHandler() override { Unregister(); }
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void Show(const std::string& name) override;
    void Hide() override;
    std::uint8_t IsShown() const override { return m_byShown; }
    std::string GetCharName() const override { return m_strCharName; }
    void Notify() override {}

private:
    std::uint8_t m_byShown = 0;
    std::string m_strCharName;
};

class NetHandler final : public ISelectCreate::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }
    NetHandler(const NetHandler&) = delete;
    NetHandler& operator=(const NetHandler&) = delete;

    bool OnMessage(Framework::System::IMessage*) override { return false; }
};

} // namespace Framework::GameHandler::SelectCreate
