// The client as the start benchmark runs it: the program's own start on the SDL back end, with a
// main loop that presses Escape once while the start-up logo stands (as a player skips it) and ends
// the process at once after the first frame that shows the login window. It is built into the
// bench build's installation root (bin/, beside bin/talmire), so that it reads that installation as
// the client does. Exit status 0 after that frame; 2 when the loop ended without it; 1 when the
// start failed.

#include <cstdio>
#include <cstdlib>

#include "module/controller/message/inputmsg.h"
#include "module/controller/process.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/quorinapp.h"
#include "module/modelcenter/connect/command/local.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/connect/provider.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/ui/control.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/login/loginwnd.h"

namespace {

constexpr std::uint32_t kEscape = 27;
constexpr int kNoLoginFrame = 2;

// The connection model's memento; null before the model center has made it.
Model::Connect::Memento* Connection()
{
    auto* connect = static_cast<Model::Connect::Provider*>(Model::IConnect::ms_pInstance);
    return connect != nullptr ? &connect->GetMemento() : nullptr;
}

bool LogoStands()
{
    const Model::Connect::Memento* connection = Connection();
    return connection != nullptr &&
           dynamic_cast<Model::Connect::State::Command::Logo*>(connection->GetCommand()) != nullptr;
}

bool LoginWindowShown()
{
    const Model::Connect::Memento* connection = Connection();
    if (connection == nullptr)
        return false;
    const auto* scene = dynamic_cast<const CLoginScene*>(connection->GetScene());
    const Framework::UI::IWindow* window =
        scene != nullptr && scene->GetLoginWnd() != nullptr ? scene->GetLoginWnd()->GetWindow() : nullptr;
    return window != nullptr && window->GetComposite() != nullptr && window->GetComposite()->GetDesc().visible;
}

// The program's main loop, run pass by pass: a pass draws its frame last, so the login window seen
// after a pass was on that pass's frame.
class ProbeLoop final : public Framework::Controller::Process::Provider {
public:
    void Run() override
    {
        bool skipped = false;
        while (!HasQuit()) {
            if (!skipped && LogoStands()) {
                PostMessageToKernel(new CKeyDownMsg(kEscape));
                skipped = true;
            }
            RunOnce();
            if (LoginWindowShown())
                std::_Exit(0);  // the tear-down is no part of the start
        }
        std::fputs("The main loop ended before the login window showed.\n", stderr);
        std::_Exit(kNoLoginFrame);
    }
};

Framework::Controller::IProcess* MakeProbeLoop() { return new ProbeLoop(); }

} // namespace

int main() { return RunProgram(MakeProbeLoop); }
