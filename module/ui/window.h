#pragma once
// The windows of the game's user interface as the rest of the program reaches them: a window with
// its depth and game-side handler, the registry of windows, and the window handler that routes the
// keys to the keyboard shortcuts.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/common/singleton.h"
#include "module/ui/control.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::UI {

class IUIHandler;

class IWindow {
public:
    class IReference;
    class IHandler;

    virtual ~IWindow() = default;
    // The window's depth: its layer value; the window with the largest is in front.
    virtual std::uint32_t GetDepth() const = 0;
    // The window's game-side handler, not owned; null while none is bound.
    virtual IUIHandler* GetHandler() const = 0;
    // A control event that no composite of the window took before its root: offered to the
    // handler. True when taken; false without a handler.
    virtual bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter);
    // An object event that no control of the window took: offered to the handler. True when
    // taken; false without a handler.
    virtual bool OnControlEvent(IControl::IEvent* event);
};

// The registry of the windows that exist, in registration order.
class IWindow::IReference : public Framework::Common::Singleton<IWindow::IReference> {
public:
    virtual ~IReference() = default;
    // Appends the window (not owned); true. Ends an iteration in progress.
    virtual bool Register(IWindow* window) = 0;
    // Removes the window's first entry; false when absent. Ends an iteration in progress.
    virtual bool Unregister(IWindow* window) = 0;
    // The first registered window, or null; Next answers the following one, or null at the end.
    // One cursor is shared: walks must not nest.
    virtual IWindow* First() = 0;
    virtual IWindow* Next() = 0;
};

// The entry of the messages into the interface: what no window takes is offered to the keyboard
// shortcuts in the order they were added, and the first that takes it ends the walk.
class IWindow::IHandler : public Framework::Common::Singleton<IWindow::IHandler> {
public:
    // A keyboard shortcut: a scene's or a feature's keys, offered every key message.
    class IShortcut {
    public:
        virtual ~IShortcut() = default;
        // True when the shortcut took the message.
        virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    };

    virtual ~IHandler() = default;
    // Appends the shortcut (not owned).
    virtual void AddShortcut(IShortcut* shortcut) = 0;
    // Removes its first entry; nothing when absent.
    virtual void RemoveShortcut(IShortcut* shortcut) = 0;
    // True when a shortcut took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

namespace Window {

// The window registry: registers its instance while it lives; the windows are not owned.
class Reference final : public IWindow::IReference {
public:
    // The registry's own Register and Unregister hide those of the singleton base.
    Reference() { Framework::Common::Singleton<IWindow::IReference>::Register(this); }
    ~Reference() override { Framework::Common::Singleton<IWindow::IReference>::Unregister(); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    bool Register(IWindow* window) override;
    bool Unregister(IWindow* window) override;
    IWindow* First() override;
    IWindow* Next() override;

private:
    std::vector<IWindow*> m_Windows;
    std::size_t m_nCursor = 0;
};

// The window handler: registers its instance while it lives; the shortcuts are not owned. Neither
// the keyboard focus nor windows that take messages exist yet, so every message goes straight to
// the shortcuts.
class Handler final : public IWindow::IHandler {
public:
    Handler() { Register(this); }
    ~Handler() override { Unregister(); }
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    void AddShortcut(IShortcut* shortcut) override;
    void RemoveShortcut(IShortcut* shortcut) override;
    // Offers the message to each shortcut in order; false when none took it.
    bool OnMessage(Framework::System::IMessage* message) override;

private:
    std::vector<IShortcut*> m_Shortcuts;
};

// Makes and destroys windows.
class Factory {
public:
    // Builds a window from a layout file; null when it cannot be built (no layout reader exists
    // yet). The window belongs to the caller until it is given back to Destroy.
    static IWindow* Build(const std::string&) { return nullptr; }
    // Destroys a window that Build made; nothing for null.
    static void Destroy(IWindow* window) { delete window; }
};

} // namespace Window

} // namespace Framework::UI
