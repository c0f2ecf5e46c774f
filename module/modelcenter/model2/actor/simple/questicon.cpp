/*
 * Decides on each tick whether an NPC's quest icon is to be requested: OnNotify arms a wait, and
 * OnTick runs it down and sends.
 */
#include "module/modelcenter/model2/actor/simple/questicon.h"

#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"

namespace Framework::ModelCenter::Model2::Actor {

bool QuestIconRequest::OnTick(std::uint32_t now, bool playerPresent, std::uint32_t npcId)
{
    if (m_bRequested)
        return false;
    if (m_dwDelay > 0) {
        // The first tick of a wait starts its timer; the wait ends a delay later.
        if (!m_bTiming) {
            m_bTiming = true;
            m_dwTimerStart = now;
            return false;
        }
        // With the timer started at 5000, the tick at 6999 still waits and the one at 7000 goes
        // on.
        if (now - m_dwTimerStart < m_dwDelay)
            return false;
    }
    // Returns before the timer is reset, so an elapsed wait is not begun again while the player
    // has no actor.
    if (!playerPresent)
        return false;
    Network::PacketBuffer* packet = Network::PacketHeader::Make(kRequestOpcode, 20);
    Network::PutU32(*packet, 16, npcId);
    CSenderSelector::SendThroughInstance(packet);
    m_dwDelay = 0;
    m_dwTimerStart = 0;
    m_bTiming = false;
    m_bRequested = true;
    return true;
}

void QuestIconRequest::OnNotify()
{
    m_dwDelay = kRenewDelay;
    m_bRequested = false;
}

} // namespace Framework::ModelCenter::Model2::Actor
