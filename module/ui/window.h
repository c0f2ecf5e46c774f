#pragma once
// The windows of the game's user interface as the rest of the program reaches them: a window with
// its depth and game-side handler, the registry of windows, and the window handler that routes the
// keys to the keyboard shortcuts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/common/singleton.h"
#include "module/ui/control.h"
#include "module/ui/records.h"

class IDriverKernel;

namespace Framework::System {
class IMessage;
}

namespace Framework::UI {

class IUIHandler;

// A window: a root composite with a title area, a layer, an optional modal flag, a game-side
// handler and an optional key receiver.
class IWindow {
public:
    class IBuilder;
    class IFactory;
    class IFocusReceiver;
    class IReference;
    class IHandler;

    // The first window id; the ids count up by one and are never reused.
    static constexpr std::int32_t kFirstWindowId = 0x800000;

    // Closes the window when it is created.
    virtual ~IWindow() = default;
    virtual std::int32_t GetId() const = 0;
    // Stores the desc, makes the root composite, registers the window, applies its state and
    // brings it to the front. Refused when created or when the root cannot be made.
    virtual bool Create(const WindowDesc& desc) = 0;
    // Unregisters the window and destroys its whole control tree. Refused when not created or not
    // registered.
    virtual bool Close() = 0;
    virtual const WindowDesc& GetDesc() const = 0;
    // The state, with visible, enabled and the rectangle as the root composite has them now.
    virtual WindowState GetState() = 0;
    // Stores the state and gives the root its desc (layer: layer type plus layer); refused when
    // not created; false without a root.
    virtual bool SetState(const WindowState& state) = 0;
    // A left press on the window brings it to the front and may start a title drag; a left drop
    // moves a dragged window; the message then goes to the root composite. A modal window takes
    // every mouse event and drop message. True when taken.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // Attaches the composite under the root (owned from now on); false without a root.
    virtual bool AttachComposite(IControl::IComposite* composite) = 0;
    // Takes a direct child of the root off and destroys it; nothing for any other composite.
    virtual void DetachComposite(IControl::IComposite* composite) = 0;
    // The root composite; null while not created.
    virtual IControl::IComposite* GetComposite() const = 0;
    // A composite below the root (never the root itself) of the id or of exactly the name; null
    // when none.
    virtual IControl::IComposite* FindById(std::int32_t compositeId) const = 0;
    virtual IControl::IComposite* FindByName(const std::string& name) const = 0;
    // An object event that no control of the window took: offered to the handler. True when
    // taken; false without a handler.
    virtual bool OnControlEvent(IControl::IEvent* event);
    // A control event that no composite of the window took before its root: offered to the
    // handler. True when taken; false without a handler.
    virtual bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter);
    // The window's game-side handler, not owned; null while none is bound.
    virtual void SetHandler(IUIHandler* handler) = 0;
    virtual IUIHandler* GetHandler() const = 0;
    // The receiver of the keys while a composite of the window has the focus; not owned.
    virtual void SetFocusReceiver(IFocusReceiver* receiver) = 0;
    virtual IFocusReceiver* GetFocusReceiver() const = 0;
    virtual bool IsModal() const = 0;
    // Moves the rectangle's left and top to the point, keeping its size.
    virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
    // Moves the rectangle's centre to the point (the halves round toward zero).
    virtual void CenterAt(std::int32_t x, std::int32_t y) = 0;
    // The rectangle's left and top.
    virtual void GetPosition(std::int32_t& x, std::int32_t& y) = 0;
    // The window's depth: its root composite's layer (layer type plus layer); the window with the
    // largest is in front. 0 while not created.
    virtual std::uint32_t GetDepth() const = 0;
};

// Makes windows with their ids.
class IWindow::IFactory : public Framework::Common::Singleton<IWindow::IFactory> {
public:
    virtual ~IFactory() = default;
    // A new window, not created, with the next window id; the caller's until DestroyWindow.
    virtual IWindow* CreateWindow() = 0;
    // Deletes the window (a created one closes first); nothing for null; true.
    virtual bool DestroyWindow(IWindow* window) = 0;
};

// Builds windows from the lines of layout files.
class IWindow::IBuilder : public Framework::Common::Singleton<IWindow::IBuilder> {
public:
    virtual ~IBuilder() = default;
    // The window of the first "<window>" block of the lines, created, with one composite (and
    // one control, for the types that have a control class) per control block; null, and nothing
    // made, when the lines hold no "<window>". The caller owns the window and gives it back to
    // the window factory.
    virtual IWindow* Build(const std::vector<std::string>& lines) = 0;
};

// The keys of a window whose composite has the focus, before the focused composite sees them.
class IWindow::IFocusReceiver {
public:
    virtual ~IFocusReceiver() = default;
    // True when taken.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

// The registry of the windows that exist, in registration order.
class IWindow::IReference : public Framework::Common::Singleton<IWindow::IReference> {
public:
    static constexpr std::int32_t kMaxLayer = 0x1f000000;
    static constexpr std::int32_t kBaseLayer = 0x10010000;
    static constexpr std::int32_t kLayerStep = 0x10000;

    virtual ~IReference() = default;
    // Appends the window (not owned); true. Ends an iteration in progress.
    virtual bool Register(IWindow* window) = 0;
    // Removes the window's first entry; false when absent. Ends an iteration in progress.
    virtual bool Unregister(IWindow* window) = 0;
    // Publishes the window and composite under the cursor of a mouse event, then offers the
    // message to the modal window alone when one is registered, else to each window in
    // registration order until one takes it. True when taken.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // Puts the window of the id in front of the others of its layer type: its layer becomes the
    // layer counter, which advances; past kMaxLayer every window is re-layered. While a modal
    // window is registered, it is then put in front again (and is the front window). Nothing for
    // an id of no registered window.
    virtual void BringToFront(std::int32_t windowId) = 0;
    // Restarts the counter at kBaseLayer and gives every other window the next layer in
    // registration order, the window of the id last.
    virtual void ReLayer(std::int32_t windowId) = 0;
    // Advances the layer counter by kLayerStep and answers the new value.
    virtual std::int32_t NextLayer() = 0;
    virtual std::int32_t GetLayer() const = 0;
    // The id of the window last brought to the front; 0 before any.
    virtual std::int32_t GetFrontId() const = 0;
    // The registered window of the id; null when none.
    virtual IWindow* FindById(std::int32_t windowId) const = 0;
    // The first registered modal window; null when none.
    virtual IWindow* GetModal() const = 0;
    // The first composite of the id below a registered window's root, in registration order.
    virtual IControl::IComposite* FindComposite(std::int32_t compositeId) const = 0;
    // The first registered window, or null; Next answers the following one, or null at the end.
    // One cursor is shared: walks must not nest.
    virtual IWindow* First() = 0;
    virtual IWindow* Next() = 0;
};

// The entry of the messages into the interface. A press of any button on a composite moves the
// keyboard focus there; a focus message goes to the focused window's key receiver, then the focused
// composite, then the shortcuts; any other message goes to the registry, then the shortcuts, in
// the order they were added. The first taker ends the walk.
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
    // True when taken.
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
    bool OnMessage(Framework::System::IMessage* message) override;
    void BringToFront(std::int32_t windowId) override;
    void ReLayer(std::int32_t windowId) override;
    std::int32_t NextLayer() override;
    std::int32_t GetLayer() const override { return m_nLayer; }
    std::int32_t GetFrontId() const override { return m_nFrontId; }
    IWindow* FindById(std::int32_t windowId) const override;
    IWindow* GetModal() const override;
    IControl::IComposite* FindComposite(std::int32_t compositeId) const override;
    IWindow* First() override;
    IWindow* Next() override;

private:
    // Gives the window the counter's value as its layer and advances the counter.
    void TakeLayer(IWindow* window);
    // Puts the registered window in front (TakeLayer, or ReLayer past kMaxLayer) and makes it the
    // front window.
    void Raise(IWindow* window);
    // Sets "window_under_cursor" and "control_under_cursor" to the names of the registered window
    // and the composite of the id below its root; nothing when no such window holds it.
    void PublishUnderCursor(IDriverKernel& kernel, std::int32_t compositeId) const;

    std::size_t m_nCursor = 0;
    std::vector<IWindow*> m_Windows;
    std::int32_t m_nLayer = kBaseLayer;
    std::int32_t m_nFrontId = 0;
};

// The window handler: registers its instance while it lives; the shortcuts are not owned.
class Handler final : public IWindow::IHandler {
public:
    Handler() { Register(this); }
    ~Handler() override { Unregister(); }
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    void AddShortcut(IShortcut* shortcut) override;
    void RemoveShortcut(IShortcut* shortcut) override;
    bool OnMessage(Framework::System::IMessage* message) override;
    // The focused composite's id; -1 for none.
    std::int32_t GetFocusId() const { return m_nFocusId; }

private:
    // Kills the focus of the composite focused now (when it still exists) and focuses the id.
    void MoveFocus(std::int32_t compositeId, IControl::IComposite* target);
    bool OfferShortcuts(Framework::System::IMessage* message);

    std::int32_t m_nFocusId = -1;
    std::vector<IShortcut*> m_Shortcuts;
};

// The window factory: registers its instance while it lives.
class Factory final : public IWindow::IFactory {
public:
    Factory() { Register(this); }
    ~Factory() override { Unregister(); }
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    IWindow* CreateWindow() override;
    bool DestroyWindow(IWindow* window) override;

    // Builds the window of the layout file of the name through the builder; null when the file
    // cannot be loaded, holds no window or no builder exists. The window belongs to the caller
    // until it is given back to Destroy.
    static IWindow* Build(const std::string& layout);
    // Destroys a window through the factory's instance (deletes it when none exists); nothing for
    // null.
    static void Destroy(IWindow* window);

private:
    std::int32_t m_nNextId = IWindow::kFirstWindowId;
};

} // namespace Window

} // namespace Framework::UI
