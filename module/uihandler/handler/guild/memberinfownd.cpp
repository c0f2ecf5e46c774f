/*
 * Fills the five labels of a guild member's details and turns both ways of closing, OnClose and
 * the exit button, into the same RequestCloseChild call, so closing is left to the guild window.
 */
#include "module/uihandler/handler/guild/memberinfownd.h"

#include "module/ui/control.h"
#include "module/uihandler/handler/guild/guildtools.h"

namespace Framework::UIHandler::Handler::Guild {

void MemberInfoWnd::SetTexts(const std::string (&texts)[5])
{
    for (std::size_t i = 0; i < 5; ++i)
        SetLabel(*this, kLabels[i], texts[i], i == 0 || i == 2);
}

bool MemberInfoWnd::OnClose()
{
    RequestCloseChild();
    return true;
}

bool MemberInfoWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type != Framework::UI::IControl::kButton || subtype != 1 || name != "btn_exit")
        return false;
    RequestCloseChild();
    return true;
}

} // namespace Framework::UIHandler::Handler::Guild
