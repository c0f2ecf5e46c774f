#include "module/uihandler/handler/common/statuswnd.h"

#include <string>

#include "module/gamehandler/message.h"
#include "module/gamehandler/status.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/panel.h"
#include "module/uihandler/handler/wndtools.h"
#include "platform/debug.h"

namespace Framework::UIHandler::Handler::Common {

bool StatusWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message->GetType() != Framework::GameHandler::Message::Status::RefreshAll::kType)
        return false;
    Refresh();
    return true;
}

void StatusWnd::Refresh()
{
    if (GetWindow() == nullptr)
        return;
    Framework::UI::IControl::IComposite* composites[kPanels] = {};
    Framework::UI::Control::Panel* panels[kPanels] = {};
    for (std::uint32_t i = 0; i < kPanels; ++i) {
        const std::string name = Util::Format("pan_status_%u", i);
        composites[i] = FindComposite(*this, name);
        panels[i] = composites[i] != nullptr ? dynamic_cast<Framework::UI::Control::Panel*>(composites[i]->GetControl()) : nullptr;
        if (panels[i] == nullptr) {
            if ((m_qwReported & (std::uint64_t{1} << i)) == 0)
                Platform::DebugTrap(name.c_str());
            m_qwReported |= std::uint64_t{1} << i;
            continue;
        }
        composites[i]->SetVisible(false);
    }
    Framework::GameHandler::IStatus::IUIHandler* statuses = Framework::GameHandler::IStatus::IUIHandler::ms_pInstance;
    if (statuses == nullptr)
        return;
    std::string name;
    std::uint8_t number = statuses->GetFirstMyStatus(name);
    for (std::uint32_t i = 0; number != 0 && i < kPanels; ++i) {
        if (panels[i] != nullptr) {
            Framework::UI::ImageInfo image = panels[i]->GetImage();
            image.index = number;
            panels[i]->SetImage(image);
            panels[i]->SetTooltip(name);
            composites[i]->SetVisible(true);
        }
        number = statuses->GetNextMyStatus(name);
    }
}

} // namespace Framework::UIHandler::Handler::Common
