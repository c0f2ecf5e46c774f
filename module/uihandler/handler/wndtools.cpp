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

std::string SkillCostLines(std::uint16_t hp, std::uint16_t mp, std::uint32_t coolTick)
{
    const auto line = [](std::uint16_t code, const std::string& value) {
        std::string text = GameText(2, 0, code);
        Util::ReplaceAll(text, "<VALUE>", value + "\\");
        return text;
    };
    std::string text;
    if (hp != 0)
        text += line(112, Util::Format("%u", static_cast<unsigned>(hp)));
    if (mp != 0)
        text += line(113, Util::Format("%u", static_cast<unsigned>(mp)));
    // Seconds with their tenth: a whole-second division would always show a zero tenth.
    if (coolTick != 0)
        text += line(114, Util::Format("%4.1f", coolTick / 1000.0));
    return text;
}

std::string PropertyValue(const std::string& key)
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    IPropertyManager* properties = kernel != nullptr ? kernel->GetPropertyManager() : nullptr;
    return properties != nullptr ? properties->GetValue(key) : std::string();
}

} // namespace Framework::UIHandler::Handler
