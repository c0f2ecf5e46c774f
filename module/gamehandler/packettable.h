#pragma once
// How a feature's packet handler finds the handling of a received packet: a table of entries, each
// with the opcode it takes (`opcode`) and the byte after the last field it reads (`end`). The
// packet is read through the bounded packet view, so a packet too short for its entry reaches the
// handling as an empty view (already reported).

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "module/controller/message/packetmsg.h"
#include "module/modelcenter/model2/event/packetview.h"

namespace Framework::GameHandler::Common {

// For a received packet whose opcode an entry of the table names: calls run (entry, view) and
// answers true. False, calling nothing, for any other message.
template <typename Entry, std::size_t N, typename Run>
bool TakePacket(const Entry (&table)[N], const Framework::System::IMessage* message, Run&& run)
{
    if (message == nullptr || message->GetType() != CReceivePacketMsg::kType)
        return false;
    const auto& packet = *static_cast<const CReceivePacketMsg*>(message);
    const Entry* found = std::find_if(std::begin(table), std::end(table), [&](const Entry& entry) { return entry.opcode == packet.m_dwOpcode; });
    if (found == std::end(table))
        return false;
    run(*found, Framework::ModelCenter::Model2::Event::PacketView(packet, found->end));
    return true;
}

} // namespace Framework::GameHandler::Common
