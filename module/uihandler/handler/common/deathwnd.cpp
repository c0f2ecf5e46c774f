/*
 * Turns a click on the rebirth button into one respawn request to the server and a posted message
 * that hides the window; it takes no other event.
 */
#include "module/uihandler/handler/common/deathwnd.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/ui/control.h"
#include "share/packet/catalogue.h"

namespace Framework::UIHandler::Handler::Common {

DeathWnd::DeathWnd() : Base(kId, "UI/Game2/ui_deathwnd.txt") {}

bool DeathWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type != Framework::UI::IControl::kButton || subtype != 1 || name != "btn_rebirth")
        return false;
    constexpr std::uint16_t kHeaderOnly = 16;
    CSenderSelector::SendThroughInstance(Network::PacketHeader::Make(CHARACTERPACKETS::CQ_Respawn, kHeaderOnly, 0));
    // The window does not hide itself here: it posts the request and leaves the message object to
    // the kernel.
    PostMessageToKernel(new Framework::GameHandler::Message::DeathWnd::HideUI());
    return true;
}

} // namespace Framework::UIHandler::Handler::Common
