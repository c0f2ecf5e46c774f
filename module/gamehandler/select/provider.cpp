/*
 * Shows and hides the channel selection and character creation windows by posting messages to the
 * kernel, with a flag in each handler that stops a second show until Hide has run.
 */
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/selectchannel.h"
#include "module/gamehandler/selectcreate.h"

namespace Framework::GameHandler::SelectChannel {

void UIHandler::Show()
{
    if (m_byShown != 0)
        return;
    PostMessageToKernel(new Message::SelectChannel::ShowUI());
    m_byShown = 1;
}

void UIHandler::Hide()
{
    PostMessageToKernel(new Message::SelectChannel::HideUI());
    m_byShown = 0;
}

} // namespace Framework::GameHandler::SelectChannel

namespace Framework::GameHandler::SelectCreate {

void UIHandler::Show(const std::string& name)
{
    if (m_byShown != 0)
        return;
    PostMessageToKernel(new Message::SelectCreate::ShowUI());
    m_byShown = 1;
    // Reached only when the window was hidden, so a repeated Show keeps the first name; Hide
    // leaves it in place.
    m_strCharName = name;
}

void UIHandler::Hide()
{
    PostMessageToKernel(new Message::SelectCreate::HideUI());
    m_byShown = 0;
}

} // namespace Framework::GameHandler::SelectCreate
