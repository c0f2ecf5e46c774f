/*
 * Watches for the local player crossing into a warp zone and sends one request for each entry. A
 * zone gets its rectangle and its first inside flag in Init, then compares the flag with the
 * player's position on each time message. The registry owns the zones and passes messages on to
 * them; since a zone answers false, one tick reaches them all.
 */
#include "module/modelcenter/model2/gamefield/warp.h"

#include "module/controller/message/timemsg.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/message/message.h"
#include "share/logicobject/arrange/warp/iflyweight.h"
#include "share/logicobject/support/location/iflyweight.h"

namespace Framework::Model::Arrange {

namespace Warp {

bool Provider::Init(std::uint16_t index)
{
    using WarpRows = Framework::Arrange::Warp::IFlyweight::IContainer;
    using LocationRows = Framework::Support::Location::IFlyweight::IContainer;
    const auto* warp = WarpRows::ms_pInstance != nullptr ? WarpRows::ms_pInstance->Find(index) : nullptr;
    if (warp == nullptr)
        return false;
    const auto* location =
        LocationRows::ms_pInstance != nullptr ? LocationRows::ms_pInstance->Find(warp->Get()->wLocation) : nullptr;
    if (location == nullptr)
        return false;
    // The members are written only after both rows are found, so a failed Init leaves the zone
    // unchanged.
    m_wIndex = index;
    m_nX0 = location->Get()->wX;
    m_nY0 = location->Get()->wY;
    // The far edges are exclusive: x 100 with width 5 covers the whole units 100 to 104.
    m_nX1 = m_nX0 + warp->Get()->wWidth;
    m_nY1 = m_nY0 + warp->Get()->wHeight;
    // A player who already stands in the zone sends nothing until he has left it and come back.
    m_bInside = IsPlayerInside();
    return true;
}

bool Provider::IsPlayerInside() const
{
    using Framework::ModelCenter::Model2::IGameUser;
    Framework::ModelCenter::Model2::IActor* actor =
        IGameUser::ms_pInstance != nullptr ? IGameUser::ms_pInstance->GetActor() : nullptr;
    if (actor == nullptr)
        return false;
    const Platform::Vector2 position = actor->GetPosition();
    // Whole units, as the zone is laid out; a position beyond every int is outside.
    if (!(position.x > -2147483648.0f && position.x < 2147483648.0f && position.y > -2147483648.0f &&
          position.y < 2147483648.0f))
        return false;
    // The range test above also turns away NaN, as its comparisons are false; converting such a
    // value would be undefined. The cast drops the fraction, so 104.9 counts as 104.
    const auto x = static_cast<std::int32_t>(position.x);
    const auto y = static_cast<std::int32_t>(position.y);
    return x >= m_nX0 && y >= m_nY0 && x < m_nX1 && y < m_nY1;
}

bool Provider::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || message->GetType() != CTimeMsg::kType)
        return false;
    const bool inside = IsPlayerInside();
    // Only a change matters, so standing in the zone does not repeat the request.
    if (inside == m_bInside)
        return false;
    m_bInside = inside;
    if (inside) {
        Network::PacketBuffer* packet = Network::PacketHeader::Make(kRequestOpcode, 20);
        Network::PutU16(*packet, 16, m_wIndex);
        CSenderSelector::SendThroughInstance(packet);
    }
    return false;
}

namespace Reference {

bool Provider::Add(IWarp* warp)
{
    if (warp == nullptr || m_Warps.count(warp->GetIndex()) != 0)
        return false;
    m_Warps.emplace(warp->GetIndex(), warp);
    return true;
}

bool Provider::Remove(IWarp* warp)
{
    if (warp == nullptr)
        return false;
    const auto found = m_Warps.find(warp->GetIndex());
    if (found == m_Warps.end() || found->second.get() != warp)
        return false;
    // This deletes the zone, so the caller's pointer is dead afterwards.
    m_Warps.erase(found);
    return true;
}

IWarp* Provider::Find(std::uint16_t index)
{
    const auto found = m_Warps.find(index);
    return found != m_Warps.end() ? found->second.get() : nullptr;
}

bool Provider::OnMessage(Framework::System::IMessage* message)
{
    // A zone must not remove itself from its own OnMessage, as that would break this loop.
    for (auto& [index, warp] : m_Warps) {
        if (warp->OnMessage(message))
            return true;
    }
    return false;
}

} // namespace Reference

} // namespace Warp

} // namespace Framework::Model::Arrange
