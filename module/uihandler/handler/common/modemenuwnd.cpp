/*
 * A menu whose button clicks become mode messages, and which owns one console word for as long as
 * it lives. The constructor registers the word and the destructor takes it back, so both must use
 * kOptionWord.
 */
#include "module/uihandler/handler/common/modemenuwnd.h"

#include <string_view>
#include <utility>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/scene/scenemsg.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

// Null when there is no driver kernel, so construction and destruction also work without one.
ICommandFilter* MenuCommands()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

// Maps button names to the mode numbers that CModeMenuMsg carries. A new button needs only a row
// here.
constexpr std::pair<std::string_view, std::int32_t> kMenuModes[] = {
    {"btn_game", 0}, {"btn_demo", 1}, {"btn_maptool", 2}, {"btn_ceviewer", 4}, {"btn_actionscr", 8}, {"btn_exit", 14},
};

} // namespace

ModeMenuWnd::ModeMenuWnd() : Base(kId, "UI/Com/ui_initScene.txt")
{
    if (ICommandFilter* commands = MenuCommands())
        commands->Register(kOptionWord, 0, "");
}

ModeMenuWnd::~ModeMenuWnd()
{
    if (ICommandFilter* commands = MenuCommands())
        commands->Unregister(kOptionWord);
}

bool ModeMenuWnd::OnMessage(Framework::System::IMessage* message)
{
    // The type is checked before the cast, because only a console command message has a word to
    // compare.
    if (message == nullptr || message->GetType() != CConsoleCommandMsg::kType ||
        static_cast<const CConsoleCommandMsg*>(message)->word != kOptionWord)
        return false;
    PostMessageToKernel(new Framework::GameHandler::Message::Option::ShowUI());
    return true;
}

bool ModeMenuWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type != Framework::UI::IControl::kButton || subtype != 1)
        return false;
    for (const auto& [button, mode] : kMenuModes) {
        if (name == button) {
            PostMessageToKernel(new CModeMenuMsg(mode));
            return true;
        }
    }
    // A click on a button outside the table is left for others.
    return false;
}

} // namespace Framework::UIHandler::Handler::Common
