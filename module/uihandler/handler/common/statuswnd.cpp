/*
 * Redraws a row of icon panels from the status handler's list. A RefreshAll message runs Refresh,
 * which blanks the row and then walks the list with one GetFirstMyStatus call followed by repeated
 * GetNextMyStatus calls.
 */
#include "module/uihandler/handler/common/statuswnd.h"

#include <string>

#include "module/gamehandler/message.h"
#include "module/gamehandler/status.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/panel.h"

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
    Framework::UI::Control::Panel* panels[kPanels] = {};
    for (std::uint32_t i = 0; i < kPanels; ++i) {
        panels[i] = m_Check.Need<Framework::UI::Control::Panel>(*this, Util::Format("pan_status_%u", i));
        // Hiding comes before the handler is looked up, so without a handler the row ends up empty
        // instead of keeping old icons.
        if (panels[i] != nullptr)
            panels[i]->GetComposite()->SetVisible(false);
    }
    Framework::GameHandler::IStatus::IUIHandler* statuses = Framework::GameHandler::IStatus::IUIHandler::ms_pInstance;
    if (statuses == nullptr)
        return;
    std::string name;
    std::uint8_t number = statuses->GetFirstMyStatus(name);
    for (std::uint32_t i = 0; number != 0 && i < kPanels; ++i) {
        if (panels[i] != nullptr) {
            // The panel's image record is copied and only its index replaced, so the other picture
            // settings stay as they were.
            Framework::UI::ImageInfo image = panels[i]->GetImage();
            image.index = number;
            panels[i]->SetImage(image);
            panels[i]->SetTooltip(name);
            panels[i]->GetComposite()->SetVisible(true);
        }
        // Fetched even when the panel is missing, so the walk through the list still advances.
        number = statuses->GetNextMyStatus(name);
    }
}

} // namespace Framework::UIHandler::Handler::Common
