/*
 * Sits between the network and the current scene: a received packet either passes at once or is
 * parked here and comes back later as a new message. Accept decides that per packet and Update,
 * run by the tick, lets parked ones out. Both share the parked list and the counter of view
 * entries, which a tick sets back to zero.
 */
#include "module/modelcenter/connect/packetqueue.h"

#include <cstddef>

#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/network/packet.h"
#include "module/system/util/util.h"
#include "share/packet/catalogue.h"

namespace Framework::Model::Connect {

bool PacketQueue::IsViewEntry(std::uint32_t opcode)
{
    switch (opcode) {
    case MONSTERPACKETS::SN_Enter:
    case NPCPACKETS::SN_Enter:
    case PCPACKETS::SN_Enter:
    case SHAPEPACKETS::SN_Shape:
    case POINTPACKETS::SN_Status:
    case SERVANTPACKETS::SN_Enter:
        return true;
    default:
        return false;
    }
}

PacketQueue::~PacketQueue() { Clear(); }

void PacketQueue::Clear()
{
    for (const Held& held : m_Held)
        delete held.packet;
    m_Held.clear();
}

bool PacketQueue::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    switch (message->GetType()) {
    case CTimeMsg::kType:
        Update();
        return false;
    case CReceivePacketMsg::kType:
        return Accept(message);
    default:
        return false;
    }
}

bool PacketQueue::Accept(Framework::System::IMessage* message)
{
    auto* received = static_cast<CReceivePacketMsg*>(message);
    if (received->m_byFlag != 0)
        return false;  // released once, never held again
    if (IsViewEntry(received->m_dwOpcode))
        ++m_dwViewEntries;
    // Once one packet is parked, later ones must follow it, or they would overtake it. With an
    // empty queue, view entries 1 to 20 of a pass go through and the 21st is parked.
    if (m_bQueuing == 0 && m_Held.empty() && m_dwViewEntries <= kBudget)
        return false;
    Network::PacketBuffer* packet = received->TakePacket();
    if (packet == nullptr)
        return false;
    m_Held.push_back(Held{received->m_dwOpcode, packet});
    return true;
}

void PacketQueue::Update()
{
    if (IDriverKernel::ms_pInstance != nullptr) {
        IDriverKernel::ms_pInstance->SetSystemInfo(
            "Packet Queueing", Util::Format("%u/%u(%u)", m_dwLastBacklog, HeldCount(), m_dwBudget));
    }
    m_dwViewEntries = 0;
    if (m_bQueuing != 0) {
        m_dwLastBacklog = HeldCount();
        return;
    }
    if (m_Held.empty()) {
        m_dwLastBacklog = 0;
        m_dwBudget = kBudget;
        return;
    }
    // With 60 view entries parked, the first draining tick raises 20 to 25 and leaves 35; as 35 is
    // below 60, the next keeps 25 and leaves 10.
    if (HeldCount() >= m_dwLastBacklog)
        m_dwBudget += kBudgetStep;
    m_dwLastBacklog = HeldCount();

    std::uint32_t viewEntries = 0;
    std::size_t released = 0;
    for (; released < m_Held.size(); ++released) {
        const Held& held = m_Held[released];
        // Other packets cost no budget, but wait behind the view entry that exceeds it.
        if (IsViewEntry(held.opcode) && ++viewEntries > m_dwBudget)
            break;
        auto* message = new CReceivePacketMsg(held.opcode, held.packet);
        message->m_byFlag = 1;
        PostMessageToKernel(message);
    }
    // The new messages carry the packets now, so the entries go without a delete.
    m_Held.erase(m_Held.begin(), m_Held.begin() + static_cast<std::ptrdiff_t>(released));
}

} // namespace Framework::Model::Connect
