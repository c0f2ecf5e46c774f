#pragma once
// The game-side handler of a window, as the interface framework reaches it.

#include <cstdint>
#include <string>

#include "module/ui/control.h"

namespace Framework::UI {

class IUIHandler {
public:
    virtual ~IUIHandler() = default;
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
