/*
 * Keeps one bit per request kind and clears them all when the server reports a failure. Block and
 * Release check the kind first, then change the bit only if it differs, logging the other case.
 * NetHandler reaches the bits through the registered IWait instance rather than a Provider, so a
 * notice that comes while none is registered is still logged and taken.
 */
#include "module/gamehandler/wait/provider.h"

#include <string>

#include "module/controller/message/packetmsg.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/system/util/util.h"
#include "platform/debug.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Wait {

namespace {

// False, after the debug trap, for a kind outside the enumeration.
bool IsKind(std::uint32_t type)
{
    // The kind is unsigned, so one comparison covers the range: 5 passes and 6 traps. Without it
    // std::bitset would throw std::out_of_range.
    if (type < E_TYPE::__MAX__)
        return true;
    Platform::DebugTrap("type < E_TYPE::TYPE::__MAX__");
    return false;
}

} // namespace

void Provider::Block(std::uint32_t type)
{
    if (!IsKind(type))
        return;
    if (m_Blocked.test(type))
        Util::NullLog("IWait::Block 시에 잘못된 타입");
    else
        m_Blocked.set(type);
}

void Provider::Release(std::uint32_t type)
{
    if (!IsKind(type))
        return;
    if (m_Blocked.test(type))
        m_Blocked.reset(type);
    else
        Util::NullLog("IWait::Release 시에 잘못된 타입");
}

// The kind check must stand first: its short circuit keeps a bad kind away from test().
bool Provider::IsBlocked(std::uint32_t type) const { return !IsKind(type) || m_Blocked.test(type); }

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || message->GetType() != CReceivePacketMsg::kType)
        return false;
    const auto& packet = *static_cast<const CReceivePacketMsg*>(message);
    if (packet.m_dwOpcode != CHARACTERPACKETS::SN_FailNotify)
        return false;
    // The notice carries no payload: only its header is checked.
    if (!Framework::ModelCenter::Model2::Event::PacketView(packet, Framework::ModelCenter::Model2::Event::PacketView::kMinLength))
        return true;
    const std::string dashes(69, '-');
    Util::NullLog(dashes);
    Util::NullLog(">>>  SN_FailNotify Received!! All Block Released.");
    Util::NullLog(dashes);
    if (IWait::ms_pInstance != nullptr)
        IWait::ms_pInstance->ReleaseAll();
    return true;
}

} // namespace Framework::GameHandler::Wait
