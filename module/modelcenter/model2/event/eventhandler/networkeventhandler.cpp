/*
 * Routes ticks, received packets and console lines to the network side of the scene. Live packets
 * and queued ones that have come due go through the same Dispatch, so both meet the handlers in
 * the same order. The battle handlers share two pieces of state with this class: m_Held, where
 * they can leave messages for later, and m_nTraceMode, which the console changes. HeldMessages
 * keeps those messages until a tick's server time reaches them.
 */
#include "module/modelcenter/model2/event/eventhandler/networkeventhandler.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/info/creatureinfo.h"
#include "module/modelcenter/model2/actor/localplayer.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/event/eventhandler/battlepackets.h"
#include "module/modelcenter/model2/event/eventhandler/worldpackets.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/model2/message/actormsg.h"
#include "module/modelcenter/model2/message/usermsg.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "share/packet/actionrecord.h"
#include "share/packet/position.h"
#include "share/sequence/director/operations.h"
#include "share/sequence/iactor.h"

namespace Framework::ModelCenter::Model2::Event::EventHandler {

namespace {

constexpr const char* kSetPositionWord = "setposition";
constexpr const char* kTraceWord = "settracealone";
// The reason of a cast cancelled because the server gave the player another action.
constexpr std::uint32_t kCancelByServer = 3;

ICommandFilter* NetworkCommands()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

// Drops the unsent hit of a monster or servant; false when it has none (or it was sent).
bool ClearUnsentHit(Actor::IActorInfo* info)
{
    // A null info fails both casts, so it ends in false like an info of another class.
    if (auto* monster = dynamic_cast<Actor::Info::CMonsterInfo*>(info))
        return monster->ClearHit();
    if (auto* servant = dynamic_cast<Actor::Info::CServantInfo*>(info))
        return servant->ClearHit();
    return false;
}

} // namespace

HeldMessages::~HeldMessages() = default;

void HeldMessages::Hold(std::uint32_t release, Framework::System::IMessage* message)
{
    // A null message is dropped here, so Release never has one to post.
    if (message != nullptr)
        m_Held.push_back({release, std::unique_ptr<Framework::System::IMessage>(message)});
}

void HeldMessages::HoldUntil(std::uint32_t time, std::uint32_t now, Framework::System::IMessage* message)
{
    // The signed distance from now to time. With now 1000, a time of 990 gives -10 and is posted
    // at once, 1200 is held until 1200, and 1500 is 500 ahead and is cut to 1300. A time equal to
    // now is still held and goes out with the next Release.
    const std::int32_t ahead = Actor::TimeAhead(time, now);
    if (ahead < 0)
        PostMessageToKernel(message);
    else
        Hold(static_cast<std::uint32_t>(ahead) >= kHoldLimit ? now + kHoldLimit : time, message);
}

void HeldMessages::Release(std::uint32_t now)
{
    // Only a release time after now keeps waiting; one equal to now gives 0 and is due. The stable
    // partition leaves the waiting messages in arrival order, and the due ones too.
    const auto waiting = [now](const Held& held) { return Actor::TimeAhead(now, held.release) < 0; };
    const auto due = std::stable_partition(m_Held.begin(), m_Held.end(), waiting);
    if (due == m_Held.end())
        return;
    // The due messages move to a vector of their own and leave m_Held before the first is posted,
    // so the posting loop does not depend on m_Held staying unchanged.
    std::vector<Held> released(std::make_move_iterator(due), std::make_move_iterator(m_Held.end()));
    m_Held.erase(due, m_Held.end());
    // Compares distances to now, not raw times, which would go wrong across the clock's wrap: with
    // now 5, a release of 0xFFFFFFFE lies 7 back and one of 3 lies 2 back, so the first is posted
    // first although its number is larger.
    std::stable_sort(released.begin(), released.end(), [now](const Held& a, const Held& b) {
        return Actor::TimeAhead(a.release, now) < Actor::TimeAhead(b.release, now);
    });
    // The pointer is released to the kernel; left in its unique_ptr, the message would be deleted
    // here as well.
    for (Held& held : released)
        PostMessageToKernel(held.message.release());
}

CNetworkEventHandler::CNetworkEventHandler()
    : m_pFuturePackets(std::make_unique<CFuturePacketQueue>()),
      m_pEnterQueue(std::make_unique<EnterQueue>(WorldPackets::EnterPC))
{
    const Model::IConnect* connect = Model::IConnect::ms_pInstance;
    // Asked once and remembered, so that OnConsole and the destructor go by what was registered
    // here, even if the connection's answer changes later.
    m_bPositionWord = connect != nullptr && connect->HasDeveloperWords();
    if (ICommandFilter* commands = NetworkCommands()) {
        if (m_bPositionWord)
            commands->Register(kSetPositionWord, 2);
        commands->Register(kTraceWord, 1);
    }
    using Framework::DriverKernel::Table::IOptionTable;
    const std::int32_t trace = IOptionTable::ms_pInstance != nullptr ? IOptionTable::ms_pInstance->GetCurrent().trace : 0;
    // Set directly as well as by the console line below, so the mode is right even without a
    // kernel to run that line. The line comes after the registration because it uses the word
    // registered there.
    m_nTraceMode = trace;
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->ExecuteConsole(Util::Format("%s %d", kTraceWord, trace));
}

CNetworkEventHandler::~CNetworkEventHandler()
{
    if (ICommandFilter* commands = NetworkCommands()) {
        if (m_bPositionWord)
            commands->Unregister(kSetPositionWord);
        commands->Unregister(kTraceWord);
    }
}

bool CNetworkEventHandler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    switch (message->GetType()) {
    case CTimeMsg::kType:
        OnTick(static_cast<const CTimeMsg*>(message)->m_dwServerTime);
        return false;
    case CReceivePacketMsg::kType:
        return Dispatch(*static_cast<CReceivePacketMsg*>(message));
    case CConsoleCommandMsg::kType:
        OnConsole(*static_cast<const CConsoleCommandMsg*>(message));
        return false;
    default:
        return false;
    }
}

// The groups are tried in a fixed order, and a later one sees the packet only when the earlier
// ones declined it. For a battle packet, being handled is not enough: the result is true only if
// the handler also set the answer, which starts as false.
bool CNetworkEventHandler::Dispatch(CReceivePacketMsg& message)
{
    if (m_pEnterQueue->Take(message) || WorldPackets::Handle(message))
        return true;
    bool answer = false;
    return BattlePackets::Handle(message, {m_Held, m_nTraceMode}, answer) && answer;
}

void CNetworkEventHandler::OnTick(std::uint32_t now)
{
    // Takes queued packets until none is due. The opcode is read back from each packet's header to
    // rebuild the message that Dispatch expects; its result is not needed here.
    while (Network::PacketBuffer* packet = m_pFuturePackets->PopDue(now)) {
        CReceivePacketMsg due(Network::PacketHeader::GetOpcode(*packet), packet);
        Dispatch(due);
    }
    // Comes after the packets, so a message that one of them holds for a time already reached
    // still goes out in this tick.
    m_Held.Release(now);
}

// A known word with the wrong number of arguments is ignored. Text that is no number reads as 0,
// which for the trace word means kTraceNone.
void CNetworkEventHandler::OnConsole(const CConsoleCommandMsg& command)
{
    if (command.word == kTraceWord && command.GetArgCount() == 1) {
        m_nTraceMode = std::atoi(command.GetArg(0).c_str());
    } else if (command.word == kSetPositionWord && m_bPositionWord && command.GetArgCount() == 2) {
        SetPosition(std::strtof(command.GetArg(0).c_str(), nullptr), std::strtof(command.GetArg(1).c_str(), nullptr));
    }
}

// Puts the local player at a point as if the server had given it a stand action. One time serves
// both the stand record and the cancel notice. The running skill is cancelled first, then the
// prediction is interrupted through ApplyActorRule, and the position message comes last. An id of
// 0 means there is no local player, and nothing is posted.
void CNetworkEventHandler::SetPosition(float x, float y)
{
    const std::uint32_t id = Actor::LocalPlayerId();
    if (id == 0)
        return;
    PostMessageToKernel(new ::Model::Message::Effect::SkillCancel(id));
    const std::uint32_t now = Actor::ServerNow();
    Packet::ActionRecord stand;
    Packet::ActionRecord::InitStand(stand, now, 0);
    stand.SetPosition(Packet::EncodePosition(x, y, 0.0f));
    SendSkillCancelNotice(now);
    ApplyActorRule(id, stand);
    PostMessageToKernel(new ::Model::Message::Actor::Position(id, stand));
}

void CNetworkEventHandler::ApplyActorRule(std::uint32_t actor, const Packet::ActionRecord& record)
{
    if (Actor::IsLocalPlayer(actor)) {
        PostMessageToKernel(new ::Model::Message::User::Interrupt(record));
        return;
    }
    IActor* found = IActor::IRepository::FindRegistered(actor);
    IActor::IAI* ai = found != nullptr ? found->GetAI() : nullptr;
    // ClearUnsentHit stands last because it changes the actor's info: it must run only for an
    // actor with a controlled AI. When it had nothing to drop, the AI's mode is left running.
    if (ai == nullptr || !ai->IsControlled() || !ClearUnsentHit(found->GetInfo()))
        return;
    // The dropped attack's mode starts again at the record's time.
    if (Framework::Sequence::IActor* aiActor = Framework::Sequence::Director::FindKnown(actor))
        aiActor->SetMode(aiActor->GetMode(), record.GetTime(), 0);
}

void CNetworkEventHandler::SendSkillCancelNotice(std::uint32_t time)
{
    const Framework::GameHandler::ISkill::IHandler* skills = Framework::GameHandler::ISkill::IHandler::ms_pInstance;
    if (skills != nullptr && skills->IsCasting())
        PostMessageToKernel(new Framework::GameHandler::Message::Skill::Cancel(kCancelByServer, time));
}

} // namespace Framework::ModelCenter::Model2::Event::EventHandler
