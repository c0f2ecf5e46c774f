/*
 * Shows a waiting text and reports a cancel click by posting a hide message, without closing the
 * window itself.
 */
#include "module/uihandler/handler/common/testmanagewnd.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/ui/control/label.h"
#include "module/uihandler/handler/wndtools.h"

namespace Framework::UIHandler::Handler::Common {

void TestManageWnd::SetText(const std::string& text)
{
    // Kept apart from the label, so GetText answers the last text even when the layout has no
    // "lbl_text".
    m_strText = text;
    if (auto* label = FindControl<Framework::UI::Control::Label>(*this, "lbl_text"))
        label->SetText(text);
}

bool TestManageWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    // Clicks on other buttons are left untaken.
    if (type != Framework::UI::IControl::kButton || subtype != 1 || (name != "btn_exit" && name != "btn_cancel"))
        return false;
    PostMessageToKernel(new Framework::GameHandler::Message::TestManage::HideUI());
    return true;
}

} // namespace Framework::UIHandler::Handler::Common
