#include "module/modelcenter/event/handler/game.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"

namespace Framework::Model::Event::Handler::Game {

namespace {

constexpr const char* kRespawnWord = "respawn";
constexpr std::uint32_t kRespawnRequest = 0x05060007;

ICommandFilter* Commands()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

} // namespace

bool Input::OnMessage(Framework::System::IMessage*) { return false; }

Console::Console()
{
    if (ICommandFilter* commands = Commands())
        commands->Register(kRespawnWord, 0);
}

Console::~Console()
{
    if (ICommandFilter* commands = Commands())
        commands->Unregister(kRespawnWord);
}

bool Console::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || message->GetType() != CConsoleCommandMsg::kType ||
        static_cast<const CConsoleCommandMsg*>(message)->word != kRespawnWord)
        return false;
    ::Network::PacketBuffer* request = ::Network::PacketHeader::Make(kRespawnRequest, ::Network::kHeaderSize);
    if (CSenderSelector::ms_pInstance != nullptr)
        CSenderSelector::ms_pInstance->Send(request);
    else
        delete request;
    return true;
}

} // namespace Framework::Model::Event::Handler::Game
