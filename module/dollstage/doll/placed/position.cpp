/*
 * Flies a doll along a straight line, driven by the game time in time messages. Each step works
 * out the position afresh from the start time, so uneven ticks add no error, then places the box
 * and posts the new position to the kernel. Once the distance is covered, further ticks do
 * nothing.
 */
#include <cstdint>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll/placed.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/system/time/time.h"

namespace Framework::DollStage::Doll {

Position::Position(const CCreateFlyObjectDollMsg& message)
    : Placed::CPlacedDoll(message.GetDollId()),
      m_Start{message.m_fFrom[0], message.m_fFrom[1], message.m_fFrom[2]},
      m_Direction{message.m_fDirection[0], message.m_fDirection[1], message.m_fDirection[2]},
      m_fSpeed(message.m_fSpeed)
{
    const Platform::Vector3 end{message.m_fTo[0], message.m_fTo[1], message.m_fTo[2]};
    m_fDistance = Platform::Vec3Length(end - m_Start);
    const Framework::System::ITime* clock = Framework::System::ITime::ms_pInstance;
    // Without a clock the flight counts from game time 0.
    m_dwStartTime = clock != nullptr ? clock->GetGameTime() : 0;
    m_Position = m_Start;
    m_Rotation = Math::RotationFromDirection(m_Direction);
    PlaceBoxes();
}

bool Position::OnMessage(Framework::System::IMessage* message)
{
    if (message->GetType() == CTimeMsg::kType)
        Fly(static_cast<const CTimeMsg*>(message)->m_dwGameTime);
    // The tick is never claimed, because the registry's walk ends at the first taker and later
    // dolls need it too.
    return false;
}

void Position::Fly(std::uint32_t gameTime)
{
    if (m_bArrived)
        return;
    // Milliseconds become seconds here: speed 10 after 500 ms gives 5 units.
    float travelled = m_fSpeed * static_cast<float>(gameTime - m_dwStartTime) * 0.001f;
    // The last step is cut to the full distance and still posts its position. It ends on the
    // target point only if m_Direction is a unit vector pointing there.
    if (m_fDistance <= travelled) {
        m_bArrived = true;
        travelled = m_fDistance;
    }
    m_Position = m_Start + m_Direction * travelled;
    m_Rotation = Math::RotationFromDirection(m_Direction);
    PlaceBoxes();

    auto* info = new CNotifyDollInfoMsg();
    info->m_dwID = GetId();
    info->m_Position = {m_Position.x, m_Position.z};
    info->m_Direction = {1.0f, 0.0f};
    info->m_Velocity = {0.0f, 0.0f};
    info->m_fPlacement = 0.0f;
    info->m_fHeight = m_Position.y;
    info->m_fLabelHeight = 0.0f;
    info->m_fReserved = 1.0f;
    PostMessageToKernel(info);
}

void Position::PlaceBoxes()
{
    Platform::Matrix world;
    GetWorldMatrix(world);
    PlaceBox({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, world, Placed::kPlainBoxColor);
}

void Position::GetWorldMatrix(Platform::Matrix& world) const
{
    world = Platform::MatrixRotationQuaternion(m_Rotation) * Platform::MatrixTranslation(m_Position.x, m_Position.y, m_Position.z);
}

bool Position::IsInside(const Sketch::Frustum& frustum, const Sketch::CornerRays& /*corners*/)
{
    return Math::BoxFrustumTestAt(GetBox().low, GetBox().high, frustum) != Math::kOutside;
}

void Position::Collect(std::uint32_t /*ownerId*/, SFrameDescription& frame) { frame.boxes.push_back(GetOrientedBox()); }

} // namespace Framework::DollStage::Doll
