/*
 * Turns the clicks of the system menu into messages and questions. Opening the options and closing
 * the menu are posted directly, whereas leaving the game takes two steps: OnEvent fills in the
 * pending modal question and has its box shown, and OnModalResult later receives the answer and
 * posts the state change.
 */
#include "module/uihandler/handler/systemwnd/systemwnd.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/modal.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/ui/control.h"

namespace Framework::UIHandler::Handler::SystemWnd {

SystemWnd::SystemWnd() : Base(kId, "UI/Game2/SystemWnd/ui_systemwnd.txt") {}

void SystemWnd::Close() { PostMessageToKernel(new Framework::GameHandler::Message::SystemWnd::HideUI()); }

bool SystemWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    using Framework::GameHandler::IModal;
    if (type != Framework::UI::IControl::kButton || subtype != 1)
        return false;
    if (name == "btn_option") {
        PostMessageToKernel(new Framework::GameHandler::Message::Option::ShowUI());
        Close();
        return true;
    }
    if (name == "btn_cancel") {
        Close();
        return true;
    }
    // Picks the question for the three ways out; another button name leaves without being taken.
    std::int32_t kind = IModal::kNone;
    if (name == "btn_exit")
        kind = IModal::kExitGame;
    else if (name == "btn_charselect")
        kind = IModal::kExitToSelect;
    else if (name == "btn_logout")
        kind = IModal::kLogOut;
    else
        return false;
    IModal::IReference* modals = IModal::IReference::ms_pInstance;
    IModal::IUIHandler* boxes = IModal::IUIHandler::ms_pInstance;
    IModal* pending = modals != nullptr ? modals->GetModal() : nullptr;
    // With no place for a question, or a box open already, the click is taken but has no effect,
    // so a question being asked is not overwritten.
    if (pending == nullptr || boxes == nullptr || modals->IsBoxOpen())
        return true;
    // The question must be complete before the box is shown, because its kind selects the layout
    // and the code of the box.
    pending->Set(kind, std::string());
    // No send object is needed: the answer to these kinds comes back through OnModalResult.
    pending->SetSend(nullptr);
    boxes->Show();
    return true;
}

bool SystemWnd::OnModalResult(std::int32_t owner, std::uint8_t code, std::int32_t result, const std::string&)
{
    if (owner != kId)
        return false;
    if (result != 1)
        return true;
    // The code is the low byte of the box code in the window manager's table: 0x1100 arrives as 0,
    // 0x1101 as 1 and 0x1102 as 2.
    switch (code) {
    case 0: PostMessageToKernel(new ::Model::Message::State::ExitProgram()); break;
    case 1: PostMessageToKernel(new ::Model::Message::State::CharSelect()); break;
    case 2: PostMessageToKernel(new ::Model::Message::State::Logout()); break;
    default: break;
    }
    return true;
}

} // namespace Framework::UIHandler::Handler::SystemWnd
