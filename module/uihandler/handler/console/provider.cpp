/*
 * Passes the window interface's calls on to a console window that it owns for its whole life.
 */
#include "module/uihandler/handler/console/provider.h"

#include "module/controller/message/timemsg.h"
#include "module/modelcenter/systemmodel/console.h"

namespace Framework::UIHandler::Handler::Console {

Provider::Provider() : m_pConsole(std::make_unique<Framework::Model::System::ConsoleWindow>()) {}

// Defined here because the header only declares ConsoleWindow, and the unique_ptr needs the
// complete type to delete it.
Provider::~Provider() = default;

Framework::UI::IWindow* Provider::GetWindow() const { return m_pConsole->GetWindow(); }

bool Provider::OnMessage(Framework::System::IMessage* message)
{
    if (message != nullptr && message->GetType() == CTimeMsg::kType)
        m_pConsole->Refresh();
    return false;
}

bool Provider::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    return m_pConsole->OnEvent(type, name, subtype, parameter);
}

} // namespace Framework::UIHandler::Handler::Console
