/*
 * Turns show, hide and refresh calls into messages posted to the kernel; each show or hide also
 * sets the flag that IsShown reports.
 */
#include "module/gamehandler/messenger/provider.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"

namespace Framework::GameHandler::Messenger {

void UIHandler::RefreshAll() { PostMessageToKernel(new Message::Messenger::RefreshAll()); }

void UIHandler::Show()
{
    PostMessageToKernel(new Message::Messenger::ShowUI());
    m_bShown = true;
}

void UIHandler::Hide()
{
    PostMessageToKernel(new Message::Messenger::HideUI());
    m_bShown = false;
}

} // namespace Framework::GameHandler::Messenger

namespace Framework::GameHandler::Community {

void UIHandler::Show()
{
    // Page 3 passes too, so a show from there goes back to page 2; on other pages only the flag
    // changes.
    if (OnPartyPage()) {
        PostMessageToKernel(new Message::Party::ShowUI());
        m_nPage = kPartyPage;
    }
    m_bShown = true;
}

void UIHandler::Hide()
{
    if (OnPartyPage())
        PostMessageToKernel(new Message::Party::HideUI());
    m_bShown = false;
}

} // namespace Framework::GameHandler::Community
