#include "module/uihandler/handler/common/tooltipwnd.h"

#include "module/ui/control/textbox.h"
#include "module/ui/window.h"

namespace Framework::UIHandler::Handler::Common {

void ToolTipWnd::SetText(const std::string& text)
{
    m_strText = text;
    Framework::UI::IWindow* window = GetWindow();
    Framework::UI::IControl::IComposite* composite = window != nullptr ? window->FindByName("textbox") : nullptr;
    if (auto* box = composite != nullptr ? dynamic_cast<Framework::UI::Control::TextBox*>(composite->GetControl()) : nullptr)
        box->SetText(text, false);
}

} // namespace Framework::UIHandler::Handler::Common
