/*
 * Posts a doll's state and its finished events to the kernel under the owner's doll id. Report
 * remembers the last state it posted and stays silent while nothing in it differs.
 */
#include "module/dollstage/doll/human/proxy.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/dollstage/message/notifymsg.h"

namespace Framework::DollStage::Doll::Human::Proxy {

CHumanProxy::CHumanProxy() { m_Last.direction = {0.0f, -1.0f}; }

void CHumanProxy::Report(const DollState& state, float bodyHeight)
{
    // Without an owner m_Last stays untouched, so the difference is still posted once one is set.
    // A change of bodyHeight alone posts nothing.
    if (m_pOwner == nullptr || state == m_Last)
        return;
    auto* info = new CNotifyDollInfoMsg();
    info->m_dwID = m_pOwner->GetDollId();
    info->m_Position = state.position;
    info->m_Direction = state.direction;
    info->m_Velocity = state.velocity;
    info->m_fPlacement = state.heightOffset;
    info->m_fHeight = state.height;
    info->m_fLabelHeight = bodyHeight;
    info->m_fReserved = state.scale;
    PostMessageToKernel(info);
    m_Last = state;
}

void CHumanProxy::NotifyEvent(std::uint32_t serial, std::uint32_t kind)
{
    if (m_pOwner == nullptr || kind > CNotifyDollEventMsg::kReserved)
        return;
    PostMessageToKernel(new CNotifyDollEventMsg(m_pOwner->GetDollId(), serial, kind));
}

} // namespace Framework::DollStage::Doll::Human::Proxy
