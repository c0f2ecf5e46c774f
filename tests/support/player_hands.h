#pragma once
// The player's hands on the program's windows, as the whole-program drivers act: the open window
// handler of an id, a click of a named button, text put into a named edit and a key pressed and
// released, each as the windows' own events raise them; and the connection flow's state and scene
// that they read.

#include <cstdint>
#include <string>

#include "module/controller/message/inputmsg.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/connect/provider.h"
#include "module/modelcenter/scene/iscenemodel.h"
#include "module/ui/control.h"
#include "module/ui/control/edit.h"
#include "module/ui/uihandler.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/wndtools.h"
#include "module/uihandler/handlers.h"

namespace PlayerHands {

// The open window handler of the id; null when none.
inline Framework::UI::IUIHandler* OpenWindow(std::int32_t windowId)
{
    Framework::UI::IUIHandler::IReference* registry = Framework::UI::IUIHandler::IReference::ms_pInstance;
    return registry != nullptr ? registry->Find(windowId) : nullptr;
}

// A click of the named button of the handler's window: its control event, as the button raises it
// (subtype 1); whether the handler took it. False without a handler.
inline bool Click(Framework::UI::IUIHandler* handler, const std::string& button)
{
    return handler != nullptr && handler->OnEvent(Framework::UI::IControl::kButton, button, 1, 0);
}

// Puts the text into the named edit of the handler's window; false when there is no such edit.
inline bool Type(Framework::UI::IUIHandler* handler, const std::string& edit, const std::string& text)
{
    if (handler == nullptr)
        return false;
    auto* control = Framework::UIHandler::Handler::FindControl<Framework::UI::Control::Edit>(*handler, edit);
    if (control == nullptr)
        return false;
    control->SetText(text);
    return true;
}

// A press and release of the key, as the window key handler gets them; nothing without one.
inline void PressKey(std::uint32_t key)
{
    Framework::UI::IWindow::IHandler* keys = Framework::UI::IWindow::IHandler::ms_pInstance;
    if (keys == nullptr)
        return;
    CKeyDownMsg down(key);
    keys->OnMessage(&down);
    CKeyUpMsg up(key);
    keys->OnMessage(&up);
}

// The connection model's state; the connection model must exist.
inline Model::Connect::Memento& Connection()
{
    return static_cast<Model::Connect::Provider*>(Model::IConnect::ms_pInstance)->GetMemento();
}

// The name of the scene the connection flow is in; empty without a connection model or a scene.
inline std::string SceneName()
{
    if (Model::IConnect::ms_pInstance == nullptr)
        return "";
    const ISceneModel* scene = Connection().GetScene();
    return scene != nullptr ? scene->GetName() : "";
}

} // namespace PlayerHands
