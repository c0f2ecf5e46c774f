/*
 * Builds the request buffers for the game handlers, stamped with the server time where one is
 * wanted and available, and passes them to the selected sender.
 */
#include "module/gamehandler/request.h"

#include <algorithm>

#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/time/time.h"

namespace Framework::GameHandler::Request {

Network::PacketBuffer* Begin(std::uint32_t opcode, std::uint32_t payload, Stamp stamp)
{
    std::uint32_t time = 0;
    if (stamp == Stamp::ServerTime && Framework::System::ITime::ms_pInstance != nullptr)
        time = Framework::System::ITime::ms_pInstance->GetServerTime();
    // Cutting the payload first keeps the length within the buffer: 8 gives 24, while 2000 is cut
    // to 1008 and gives 1024.
    const auto length = static_cast<std::uint16_t>(kPayloadAt + std::min(payload, kMaxPayload));
    return Network::PacketHeader::Make(opcode, length, time);
}

void Send(Network::PacketBuffer* request) { CSenderSelector::SendThroughInstance(request); }

} // namespace Framework::GameHandler::Request
