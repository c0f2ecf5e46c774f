#include "module/ui/window.h"

#include <algorithm>

#include "module/ui/uihandler.h"

namespace Framework::UI {

bool IWindow::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    IUIHandler* handler = GetHandler();
    return handler != nullptr && handler->OnEvent(type, name, subtype, parameter);
}

bool IWindow::OnControlEvent(IControl::IEvent* event)
{
    IUIHandler* handler = GetHandler();
    return handler != nullptr && handler->OnControlEvent(event);
}

} // namespace Framework::UI

namespace Framework::UI::Window {

bool Reference::Register(IWindow* window)
{
    m_Windows.push_back(window);
    m_nCursor = m_Windows.size();
    return true;
}

bool Reference::Unregister(IWindow* window)
{
    const auto it = std::find(m_Windows.begin(), m_Windows.end(), window);
    const bool found = it != m_Windows.end();
    if (found)
        m_Windows.erase(it);
    m_nCursor = m_Windows.size();
    return found;
}

IWindow* Reference::First()
{
    m_nCursor = 0;
    return m_Windows.empty() ? nullptr : m_Windows.front();
}

IWindow* Reference::Next()
{
    if (m_nCursor >= m_Windows.size() || ++m_nCursor >= m_Windows.size())
        return nullptr;
    return m_Windows[m_nCursor];
}

void Handler::AddShortcut(IShortcut* shortcut) { m_Shortcuts.push_back(shortcut); }

void Handler::RemoveShortcut(IShortcut* shortcut)
{
    const auto it = std::find(m_Shortcuts.begin(), m_Shortcuts.end(), shortcut);
    if (it != m_Shortcuts.end())
        m_Shortcuts.erase(it);
}

bool Handler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    for (IShortcut* shortcut : m_Shortcuts) {
        if (shortcut->OnMessage(message))
            return true;
    }
    return false;
}

} // namespace Framework::UI::Window
