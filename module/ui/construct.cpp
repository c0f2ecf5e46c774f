/*
 * Ties the window and control singletons to one object's lifetime: the constructor makes those
 * that are absent, and the destructor deletes only what this object made.
 */
#include "module/ui/construct.h"

#include "module/ui/control/factory.h"
#include "module/ui/control/reference.h"
#include "module/ui/window/builder.h"

namespace Framework::UI::Construct {

Provider::Provider()
    : m_pWindowFactory(Framework::Common::MakeIfAbsent<IWindow::IFactory, Window::Factory>()),
      m_pWindowBuilder(Framework::Common::MakeIfAbsent<IWindow::IBuilder, Window::Builder>()),
      m_pWindows(Framework::Common::MakeIfAbsent<IWindow::IReference, Window::Reference>()),
      m_pWindowHandler(Framework::Common::MakeIfAbsent<IWindow::IHandler, Window::Handler>()),
      m_pControlFactory(Framework::Common::MakeIfAbsent<IControl::IFactory, Control::Factory>()),
      m_pControls(Framework::Common::MakeIfAbsent<IControl::IReference, Control::Reference>())
{
    Register(this);
}

Provider::~Provider()
{
    Unregister();
    // Explicit resets set the order. Left to reverse declaration order, the window handler and
    // registry would go before the window builder and factory.
    m_pControls.reset();
    m_pControlFactory.reset();
    m_pWindowFactory.reset();
    m_pWindowBuilder.reset();
    m_pWindows.reset();
    m_pWindowHandler.reset();
}

} // namespace Framework::UI::Construct
