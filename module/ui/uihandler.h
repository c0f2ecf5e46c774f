#pragma once
// The game-side handler of a window, as the interface framework reaches it.

#include <cstdint>
#include <string>

#include "module/ui/control.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::UI {

class IWindow;

// The window handlers of the game override the first group; the defaults serve handlers that
// only hear their window's events.
class IUIHandler {
public:
    // The factory that makes a window's handler by window id, and the registry of the open ones
    // (module/uihandler/handlers.h).
    class IFactory;
    class IReference;

    virtual ~IUIHandler() = default;
    // Builds the handler's window from its layout and binds itself as the window's handler.
    // Default: nothing.
    virtual void Create() {}
    // A message offered while the handler is registered, or by its owner: true when taken.
    // Default false.
    virtual bool OnMessage(Framework::System::IMessage*) { return false; }
    // Shows or hides the window. Default: nothing.
    virtual void Show(bool) {}
    // The fixed window id of the handler kind; -1 for a handler of no window id.
    virtual std::int32_t GetID() const { return -1; }
    // A message box opened for the owner id has closed with the result: the box code's low byte,
    // the result and the text of its edit field. False at once when the owner is not this
    // handler's id. Default false.
    virtual bool OnModalResult(std::int32_t, std::uint8_t, std::int32_t, const std::string&) { return false; }
    // The window the handler built, not given away; null before Create or when no layout could
    // be built. Default null.
    virtual IWindow* GetWindow() const { return nullptr; }
    // Asked to close the window by the Escape key: true when the handler took the key (it closed
    // its window or otherwise handled it).
    virtual bool OnClose() { return false; }
    // An object event raised in the handler's window that no control took; valid only during the
    // call. True when taken. Default false. A handler that destroys its window here (or in OnEvent)
    // must answer true: the event then goes no further, while an untaken one is offered on to the
    // window's controls.
    virtual bool OnControlEvent(IControl::IEvent*) { return false; }
    // A control event raised in the handler's window: the raising control's type id, its
    // composite's name, and the subtype and parameter of its type. Offered before any control;
    // true when taken. Default false.
    virtual bool OnEvent(std::int32_t, const std::string&, std::int32_t, std::int32_t) { return false; }
};

} // namespace Framework::UI
