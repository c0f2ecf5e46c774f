/*
 * Null-tolerant helpers that reach from a handler to the composites of its window, and from the
 * kernel instance to the property set. The by-name calls meet in FindComposite, so a handler
 * without a window and a window without the name look the same to the caller. Nothing is kept
 * between calls; each one looks its target up again.
 */
#include "module/uihandler/handler/wndtools.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/system/util/util.h"
#include "module/ui/control/child.h"
#include "module/ui/control/panel.h"
#include "module/ui/uihandler.h"
#include "module/ui/window.h"

namespace Framework::UIHandler::Handler {

Framework::UI::IControl::IComposite* FindComposite(const Framework::UI::IUIHandler& handler, const std::string& name)
{
    Framework::UI::IWindow* window = handler.GetWindow();
    return window != nullptr ? window->FindByName(name) : nullptr;
}

bool ShowComposite(const Framework::UI::IUIHandler& handler, const std::string& name, bool show)
{
    Framework::UI::IControl::IComposite* composite = FindComposite(handler, name);
    if (composite == nullptr)
        return false;
    composite->SetVisible(show);
    return true;
}

void ShowPicture(Framework::UI::Control::Panel& panel, const char* image, std::int32_t index)
{
    // Starts from the panel's present image info and replaces just the id and the index, so its
    // other fields go back as they were.
    Framework::UI::ImageInfo picture = panel.GetImage();
    picture.imageId = Framework::UI::Control::ImageIdOf(image);
    picture.index = index;
    panel.SetImage(picture);
}

void ShowPicture(const Framework::UI::IUIHandler& handler, const std::string& panel, const char* image, std::int32_t index)
{
    if (auto* control = FindControl<Framework::UI::Control::Panel>(handler, panel))
        ShowPicture(*control, image, index);
}

std::string GameText(std::int32_t type, std::uint16_t category, std::uint16_t code)
{
    return Framework::DriverKernel::Table::FindText(type, category, code);
}

std::string PropertyValue(const std::string& key)
{
    // Kernel and property manager are tested in turn, since either may be null.
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    IPropertyManager* properties = kernel != nullptr ? kernel->GetPropertyManager() : nullptr;
    return properties != nullptr ? properties->GetValue(key) : std::string();
}

} // namespace Framework::UIHandler::Handler
