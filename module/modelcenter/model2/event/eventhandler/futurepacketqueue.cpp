/*
 * Holds packets sorted by header time and releases them one at a time. Push takes ownership, and
 * PopDue gives it back once the earliest packet is due, so a caller drains the queue by calling
 * until it gets null.
 */
#include "module/modelcenter/model2/event/eventhandler/futurepacketqueue.h"

#include "module/network/packet.h"

namespace Framework::ModelCenter::Model2::Event::EventHandler {

CFuturePacketQueue::CFuturePacketQueue() = default;

CFuturePacketQueue::~CFuturePacketQueue() = default;

void CFuturePacketQueue::Push(Network::PacketBuffer* packet)
{
    if (packet == nullptr)
        return;
    // A multimap inserts an equal key behind those already there: arrival order among equal times.
    m_Packets.emplace(Network::PacketHeader::GetTime(*packet), std::unique_ptr<Network::PacketBuffer>(packet));
}

bool CFuturePacketQueue::IsNotDue(std::uint32_t now, const Network::PacketBuffer& packet) const
{
    const std::uint32_t time = Network::PacketHeader::GetTime(packet);
    // Time 0 is due at once, and so is an equal time: at now 1000, a packet for 1000 is due and
    // one for 1001 is not.
    return time != 0 && now < time;
}

Network::PacketBuffer* CFuturePacketQueue::PopDue(std::uint32_t now)
{
    if (m_Packets.empty())
        return nullptr;
    const auto first = m_Packets.begin();
    if (first->second == nullptr || IsNotDue(now, *first->second))
        return nullptr;
    // Released before the erase, which would otherwise free the packet being returned.
    Network::PacketBuffer* packet = first->second.release();
    m_Packets.erase(first);
    return packet;
}

} // namespace Framework::ModelCenter::Model2::Event::EventHandler
