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
    // the first time for a name with a debug report of the check text (the name when none is
    // given). A handler without a window (its layout could not be built) reports nothing.
    template <typename Control>
    Control* Need(const Framework::UI::IUIHandler& handler, const std::string& name, const char* check = nullptr)
    {
        Control* control = FindControl<Control>(handler, name);
        if (control == nullptr)
            Report(handler, name, check);
        return control;
    }

    // The named composite of the handler's window, reported as Need reports a missing control.
    Framework::UI::IControl::IComposite* NeedComposite(const Framework::UI::IUIHandler& handler, const std::string& name,
                                                       const char* check = nullptr)
    {
        Framework::UI::IControl::IComposite* composite = FindComposite(handler, name);
        if (composite == nullptr)
            Report(handler, name, check);
        return composite;
    }

private:
    void Report(const Framework::UI::IUIHandler& handler, const std::string& name, const char* check)
    {
        if (handler.GetWindow() != nullptr && m_Reported.insert(name).second)
            Platform::DebugTrap(check != nullptr ? check : name.c_str());
    }

    std::unordered_set<std::string> m_Reported;
};

} // namespace Framework::UIHandler::Handler
