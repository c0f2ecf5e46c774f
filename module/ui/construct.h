#pragma once
// The interface's construct: while it lives, the singletons of the windows and controls exist.

#include <memory>

#include "framework/common/singleton.h"
#include "module/ui/control.h"
#include "module/ui/window.h"

namespace Framework::UI {

class IConstruct : public Framework::Common::Singleton<IConstruct> {
public:
    virtual ~IConstruct() = default;
};

namespace Construct {

class Provider final : public IConstruct {
public:
    // Makes, each only when its instance is absent and in this order, the window factory, the
    // window builder, the window registry, the window handler, the control factory and the control registry; then
    // registers its instance.
    Provider();
    // Clears its instance, then deletes what it made: the control registry (with every control
    // still registered), the control factory, the window factory, the window builder, the window
    // registry and the window handler. The
    // windows are their owners' to destroy before.
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

private:
    std::unique_ptr<IWindow::IFactory> m_pWindowFactory;
    std::unique_ptr<IWindow::IBuilder> m_pWindowBuilder;
    std::unique_ptr<IWindow::IReference> m_pWindows;
    std::unique_ptr<IWindow::IHandler> m_pWindowHandler;
    std::unique_ptr<IControl::IFactory> m_pControlFactory;
    std::unique_ptr<IControl::IReference> m_pControls;
};

} // namespace Construct

} // namespace Framework::UI
