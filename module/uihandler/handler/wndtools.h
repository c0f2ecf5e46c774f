#pragma once
// What the window handlers read of their windows and of the kernel: a composite or control by
// name, a composite's visibility, the text table and the property set. Each answers null or the
// empty text when what it reads is missing.

#include <cstdint>
#include <string>

#include "module/ui/control.h"

namespace Framework::UI {
class IUIHandler;
}

namespace Framework::UI::Control {
class Panel;
}

namespace Framework::UIHandler::Handler {

// The composite of the name below the handler's window's root; null without one.
Framework::UI::IControl::IComposite* FindComposite(const Framework::UI::IUIHandler& handler, const std::string& name);

// The control of the named composite when it is of the class Control; null otherwise.
template <typename Control>
Control* FindControl(const Framework::UI::IUIHandler& handler, const std::string& name)
{
    Framework::UI::IControl::IComposite* composite = FindComposite(handler, name);
    return composite != nullptr ? dynamic_cast<Control*>(composite->GetControl()) : nullptr;
}

// Shows or hides the named composite; false when the window has none of the name.
bool ShowComposite(const Framework::UI::IUIHandler& handler, const std::string& name, bool show);

// Shows picture `index` of the image of the name on the panel; the panel keeps its colour.
void ShowPicture(Framework::UI::Control::Panel& panel, const char* image, std::int32_t index);
// The same on the named panel; nothing without the panel.
void ShowPicture(const Framework::UI::IUIHandler& handler, const std::string& panel, const char* image, std::int32_t index);

// The text-table text of the type and (category, code); "" without a text table.
std::string GameText(std::int32_t type, std::uint16_t category, std::uint16_t code);


// The property's value; "" without a kernel or when the key is missing.
std::string PropertyValue(const std::string& key);

} // namespace Framework::UIHandler::Handler
