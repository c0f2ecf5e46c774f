/*
 * Keeps the server's picture of the local player close to the doll by predicting from the last
 * report and sending a new one when the doll strays. Messages about the doll, walks and actions
 * set the mode, speed and doll fields, and each time message then has Synchronise turn them into a
 * move, a stand or nothing. Send and OnAction both store the starting point of the next
 * prediction, but OnAction does so without sending.
 */
#include "module/modelcenter/model2/actor/networkdecorator.h"

#include <algorithm>
#include <cmath>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/maintoolbar.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/model2/actor/command/icommand.h"
#include "module/modelcenter/model2/actor/command/queue.h"
#include "module/modelcenter/model2/actor/decodedaction.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/iactorstate.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/message/actormsg.h"
#include "module/modelcenter/model2/remotedoll/remotecontroller.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "share/packet/actionpacket.h"
#include "share/packet/actionrecord.h"
#include "share/packet/position.h"

namespace Framework::ModelCenter::Model2::Actor {

namespace {

constexpr const char* kSyncWord = "sync";
// A doll velocity at or below this length stands.
constexpr float kStillVelocity = 0.000001f;

ICommandFilter* DecoratorCommands()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

// The speed a MOVE record carries, in world units per second.
float RecordSpeed(const Packet::ActionRecord& record)
{
    return Packet::DecodeCoordinate(record.U16<Packet::ActionRecord::kMoveSpeedAt>());
}

} // namespace

CNetworkDecorator::CNetworkDecorator(IActor* inner) : m_pInner(inner)
{
    // A tuning word for developer accounts only: in any player's hands five zeros would send a
    // movement packet on every tick, flooding the game server, and large values would stop the
    // reports of drift, so that the server and the other players see the character where it is not.
    const ::Model::IConnect* connect = ::Model::IConnect::ms_pInstance;
    ICommandFilter* commands = DecoratorCommands();
    if (commands != nullptr && connect != nullptr && connect->HasDeveloperWords()) {
        commands->Register(kSyncWord, 5, "sync [pos min] [pos max] [speed min] [speed max] [dir]");
        // Remembers that this object registered the word: the destructor unregisters it only then,
        // and OnSync ignores the word otherwise.
        m_bSyncWord = true;
    }
}

CNetworkDecorator::~CNetworkDecorator()
{
    m_pInner.reset();
    if (m_bSyncWord) {
        if (ICommandFilter* commands = DecoratorCommands())
            commands->Unregister(kSyncWord);
    }
}

std::uint32_t CNetworkDecorator::GetId()
{
    IActorInfo* info = m_pInner->GetInfo();
    return info != nullptr ? info->GetId() : 0;
}

void CNetworkDecorator::SetMode(Mode mode, float speed)
{
    m_nMode = mode;
    m_fSpeed = speed;
}

void CNetworkDecorator::OnAction(const Packet::ActionRecord& record)
{
    m_pInner->OnAction(record);
    switch (record.GetType()) {
    case Packet::ActionType::STAND:
        SetMode(kStanding, 0.0f);
        break;
    case Packet::ActionType::MOVE:
        SetMode(kMoving, RecordSpeed(record));
        break;
    // Other records reach the inner actor only. Mode, doll fields and the last report keep their
    // values.
    default:
        return;
    }
    const RecordPlace place = PlaceOf(record);
    m_dwLastTime = ServerNow();
    // Taken over silently, so that being placed in another sector by a record does not itself
    // cause a sector packet on the next tick.
    m_wSector = SectorAt(place.position);
    m_LastPosition = place.position;
    m_LastFacing = place.direction;
    m_fLastSpeed = m_fSpeed;
    m_DollPosition = place.position;
    m_DollFacing = place.direction;
    // Stands in for the doll's velocity until its next report. Without it a MOVE could be taken
    // for standing on the next tick.
    m_DollVelocity = place.direction * m_fSpeed;
}

void CNetworkDecorator::OnDollEvent(const CNotifyDollEventMsg& event)
{
    if (event.m_dwID != GetId())
        return;
    RemoteDoll::CRemoteDoll* doll = m_pInner->GetRemoteDoll();
    RemoteDoll::CRemoteController* controller = doll != nullptr ? doll->GetController() : nullptr;
    // An event whose serial is not the controller's current one is ignored, so a late notice
    // cannot stop a newer movement.
    if (controller == nullptr || event.m_dwSerial != controller->GetSerial())
        return;
    IActorState* state = m_pInner->GetState();
    const ICommand* current = state != nullptr ? state->Front() : nullptr;
    // While the front command is DEAD the mode stays as it is, so the end of an animation does not
    // lead to a STAND report.
    if (current != nullptr && current->GetType() == ICommand::DEAD)
        return;
    // Relies on the numeric order of the kinds: each one up to kBlocked stops the player, and
    // higher ones do not.
    if (event.m_dwKind <= CNotifyDollEventMsg::kBlocked)
        SetMode(kStanding, 0.0f);
}

bool CNetworkDecorator::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    const std::uint32_t type = message->GetType();
    // Runs before the inner actor sees the message, so that the serial and the front command are
    // checked before its handling can change them.
    if (type == CNotifyDollEventMsg::kType)
        OnDollEvent(*static_cast<const CNotifyDollEventMsg*>(message));
    bool taken = m_pInner->OnMessage(message);
    switch (type) {
    case CTimeMsg::kType:
        Synchronise(static_cast<const CTimeMsg*>(message)->m_dwServerTime);
        break;
    case CConsoleCommandMsg::kType:
        // A handled "sync" is the only case here that changes the answer; otherwise the inner
        // actor's result is returned.
        if (OnSync(*static_cast<const CConsoleCommandMsg*>(message)))
            taken = true;
        break;
    case CNotifyDollInfoMsg::kType: {
        const auto& info = *static_cast<const CNotifyDollInfoMsg*>(message);
        if (info.m_dwID == GetId()) {
            m_DollPosition = info.m_Position;
            m_DollFacing = info.m_Direction;
            m_DollVelocity = info.m_Velocity;
        }
        break;
    }
    case CActorMoveDestMsg::kType: {
        const auto& move = *static_cast<const CActorMoveDestMsg*>(message);
        if (move.m_dwActor == GetId())
            SetMode(kMoving, move.m_fSpeed);
        break;
    }
    case ::Model::Message::Actor::Action::kType: {
        const auto& action = *static_cast<const ::Model::Message::Actor::Action*>(message);
        if (action.m_dwActor != GetId())
            break;
        // Actions other than STAND and MOVE set kOther, in which Synchronise sends neither and
        // only watches the sector.
        if (action.m_Record.GetType() == Packet::ActionType::STAND)
            SetMode(kStanding, 0.0f);
        else if (action.m_Record.GetType() == Packet::ActionType::MOVE)
            SetMode(kMoving, RecordSpeed(action.m_Record));
        else
            SetMode(kOther, 0.0f);
        break;
    }
    default:
        break;
    }
    return taken;
}

bool CNetworkDecorator::OnSync(const CConsoleCommandMsg& command)
{
    if (command.word != kSyncWord || !m_bSyncWord)
        return false;
    m_Thresholds.positionMinimum = Util::ToFloat(command.GetArg(0));
    m_Thresholds.positionMaximum = Util::ToFloat(command.GetArg(1));
    m_Thresholds.speedMinimum = Util::ToFloat(command.GetArg(2));
    m_Thresholds.speedMaximum = Util::ToFloat(command.GetArg(3));
    m_Thresholds.direction = Util::ToFloat(command.GetArg(4));
    return true;
}

void CNetworkDecorator::Synchronise(std::uint32_t now)
{
    IActorInfo* info = m_pInner->GetInfo();
    const std::uint8_t style = info != nullptr ? info->GetStyle() : 0;
    // Both conditions are needed. If the mode is moving at speed 3.0 but the doll's velocity is
    // zero, the player is compared and reported as standing with speed 0.
    const bool moving = m_nMode == kMoving && Platform::Vec2Length(m_DollVelocity) > kStillVelocity;
    if (moving) {
        if (NeedsSync(m_DollPosition, m_DollFacing, m_fSpeed))
            Send(Queue::MakeMove(now, m_DollPosition, m_DollFacing, style, Framework::GameHandler::LocalRunMode(), m_fSpeed),
                 now, m_fSpeed);
    } else if (m_nMode != kOther) {
        if (NeedsSync(m_DollPosition, m_DollFacing, 0.0f))
            Send(Queue::MakeStand(now, m_DollPosition, m_DollFacing, style), now, 0.0f);
    }
    // Checked in every mode, apart from the drift tests, so a sector change is reported even
    // during other actions.
    const std::uint16_t sector = SectorAt(m_DollPosition);
    if (sector != m_wSector) {
        m_wSector = sector;
        Network::PacketBuffer* packet = Network::PacketHeader::Make(kSectorOpcode, 20, now);
        Network::PutU16(*packet, 16, sector);
        CSenderSelector::SendThroughInstance(packet);
    }
}

bool CNetworkDecorator::NeedsSync(const Platform::Vector2& position, const Platform::Vector2& facing, float speed) const
{
    // "Now before the last send" is a negative difference, so the test survives the clock's wrap.
    const std::int32_t ahead = TimeAhead(ServerNow(), m_dwLastTime);
    // Milliseconds become seconds, so 500 gives 0.5. A clock behind the last report counts as no
    // time passed.
    const float elapsed = ahead < 0 ? 0.0f : static_cast<float>(ahead) * 0.001f;
    // The server is assumed to carry the player straight on: facing (1, 0) at speed 2.0 for 0.5
    // seconds puts him one unit further along x.
    const Platform::Vector2 predicted = m_LastPosition + m_LastFacing * (m_fLastSpeed * elapsed);
    // The tolerance shrinks with time, so small errors are let pass at first and corrected later.
    // With the defaults it is 2.0 right after a report, 1.5 after half a second, and stays at 0.5
    // from 1.5 seconds on.
    if (Platform::Vec2Length(position - predicted) >
        std::max(m_Thresholds.positionMinimum, m_Thresholds.positionMaximum - elapsed))
        return true;
    // The same scheme for speed: by default a difference of up to 1.0 passes at first, and up to
    // 0.5 from half a second on.
    if (std::abs(m_fLastSpeed - speed) > std::max(m_Thresholds.speedMinimum, m_Thresholds.speedMaximum - elapsed))
        return true;
    // For facings of length 1 the dot product is the cosine of the turn, and its limit rises with
    // time. Right after a report only a turn beyond 90 degrees counts, after 0.5 seconds one
    // beyond 60, and from 0.8 seconds on the default limit stays at 0.8, about 37 degrees.
    return std::min(elapsed, m_Thresholds.direction) > Platform::Vec2Dot(m_LastFacing, facing);
}

void CNetworkDecorator::Send(const Packet::ActionRecord& record, std::uint32_t now, float speed)
{
    CSenderSelector::SendThroughInstance(Packet::Action::Make(GetId(), record, now));
    m_dwLastTime = now;
    // Taken from the doll fields and not from the record, so the record passed in must have been
    // built from these same values, as Synchronise does.
    m_LastPosition = m_DollPosition;
    m_LastFacing = m_DollFacing;
    m_fLastSpeed = speed;
}

} // namespace Framework::ModelCenter::Model2::Actor
