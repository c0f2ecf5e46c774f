#include "module/uihandler/handler/guild/memberinfownd.h"

#include "module/ui/control/label.h"
#include "module/ui/window.h"

namespace Framework::UIHandler::Handler::Guild {

void MemberInfoWnd::SetTexts(const std::string (&texts)[5])
{
    Framework::UI::IWindow* window = GetWindow();
    if (window == nullptr)
        return;
    for (std::size_t i = 0; i < 5; ++i) {
        Framework::UI::IControl::IComposite* composite = window->FindByName(kLabels[i]);
        if (auto* label = composite != nullptr ? dynamic_cast<Framework::UI::Control::Label*>(composite->GetControl()) : nullptr)
            label->SetText(texts[i]);
    }
}

} // namespace Framework::UIHandler::Handler::Guild
