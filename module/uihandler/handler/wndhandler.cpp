#include "module/uihandler/handler/wndhandler.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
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
    Handler::MoveTo(this, x, y);
}

void Base::Show(bool show)
{
    m_bShown = show;
    if (m_pWindow != nullptr && m_pWindow->GetComposite() != nullptr)
        m_pWindow->GetComposite()->SetVisible(show);
}

} // namespace Framework::UIHandler::Handler

namespace Framework::UIHandler::Handler::Loading {

void LoadingWnd::Show(bool show)
{
    Base::Show(show);
    if (!show && m_bMapImage)
        m_bTitleOpen = true;
}

void LoadingWnd::SetProgress(std::uint32_t done)
{
    if (m_dwTotal == 0)
        return;
    m_dwPercent = static_cast<std::uint32_t>(static_cast<std::uint64_t>(done) * 100 / m_dwTotal);
    m_bBarEnd = done == m_dwTotal;
}

void LoadingWnd::SetMapImage(std::uint16_t mapIndex)
{
    m_bMapImage = true;
    m_wTitleMap = mapIndex;
}

} // namespace Framework::UIHandler::Handler::Loading

namespace Framework::UIHandler::Handler::Common {

void TestManageWnd::OnButton(const std::string& name)
{
    if (name == "btn_exit" || name == "btn_cancel")
        PostMessageToKernel(new Framework::GameHandler::Message::TestManage::HideUI());
}

} // namespace Framework::UIHandler::Handler::Common
