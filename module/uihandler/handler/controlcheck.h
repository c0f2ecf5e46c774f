#pragma once
// The controls a window needs from its layout: found by name at the moment of use, and a control
// that the layout lacks or holds as another kind is reported once (with its name as the check
// text) and then only skipped, never cast.

#include <string>
#include <unordered_set>

#include "module/ui/uihandler.h"
#include "module/uihandler/handler/wndtools.h"
#include "platform/debug.h"

namespace Framework::UIHandler::Handler {

class ControlCheck {
public:
    // The named control of the handler's window when it is of the class Control; null otherwise,
    // the first time for a name with a debug report of the name. A handler without a window (its
    // layout could not be built) reports nothing.
    template <typename Control>
    Control* Need(const Framework::UI::IUIHandler& handler, const std::string& name)
    {
        Control* control = FindControl<Control>(handler, name);
        if (control == nullptr && handler.GetWindow() != nullptr && m_Reported.insert(name).second)
            Platform::DebugTrap(name.c_str());
        return control;
    }

private:
    std::unordered_set<std::string> m_Reported;
};

} // namespace Framework::UIHandler::Handler
