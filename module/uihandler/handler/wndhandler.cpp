/*
 * Ties a window's lifetime to its handler and keeps the shown flag and position beside it.
 */
#include "module/uihandler/handler/wndhandler.h"

#include "module/ui/window.h"
#include "module/uihandler/handler.h"

namespace Framework::UIHandler::Handler {

Base::Base(std::uint32_t id, const std::string& layout)
    : m_dwId(id), m_strLayout(layout), m_pWindow(Framework::UI::Window::Factory::Build(layout))
{
    if (m_pWindow != nullptr)
        m_pWindow->SetHandler(this);
}

Base::~Base() { Framework::UI::Window::Factory::Destroy(m_pWindow); }

void Base::MoveTo(std::int32_t x, std::int32_t y)
{
    m_nX = x;
    m_nY = y;
    // The qualifier selects the free function; a plain MoveTo would find this member instead.
    Handler::MoveTo(this, x, y);
}

void Base::Show(bool show)
{
    // Set even without a window, so IsShown reports the last request.
    m_bShown = show;
    if (m_pWindow != nullptr && m_pWindow->GetComposite() != nullptr)
        m_pWindow->GetComposite()->SetVisible(show);
}

} // namespace Framework::UIHandler::Handler
