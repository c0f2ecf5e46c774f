/*
 * Runs a standing NPC: dresses its doll, keeps it in the stand pose and shows its quest icon.
 * RefreshDoll sends the meshes and starts the pose, and OnMessage starts it again when the doll
 * reports the animation's end. The doll's place reports flow back into the state, from which
 * PlayStand and the position getters read. The icon makes a round trip: ticks drive the request,
 * and the answer packet comes in through OnMessage and plays an effect.
 */
#include "module/modelcenter/model2/actor/simple/npc.h"

#include <string>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/effect/ieffect.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/model2/actor/factory/actorfactory.h"
#include "module/modelcenter/model2/actor/info/creaturebody.h"
#include "module/modelcenter/model2/actor/simple/npcinfo.h"
#include "module/modelcenter/model2/actor/state/states.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/model2/message/noticemsg.h"
#include "module/modelcenter/model2/remotedoll/remotebody/remotebody.h"
#include "module/modelcenter/model2/remotedoll/remotecontroller.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/action/iflyweight.h"
#include "share/logicobject/creature/inpc.h"
#include "share/packet/actionrecord.h"

namespace Framework::ModelCenter::Model2::Actor {

namespace {

// The icon answer: the NPC's actor id, then the icon number.
constexpr std::uint32_t kIconNpcAt = 16;
constexpr std::uint32_t kIconAt = 20;
// One past the icon byte at 20, so an answer of this length covers both the id and the icon.
constexpr std::uint32_t kIconEnd = 21;
// The quest-icon effect event kind.
constexpr std::int32_t kQuestIconEvent = 18;

// The seconds of the STAND entry of the doll's category, 1 without one.
float StandSeconds(const DollCategory& category)
{
    using Framework::Article::Action::IFlyweight;
    // Kind and type find the category's row, then the key {0, STAND, 0} finds the entry in it, the
    // same key PlayStand sends as the motion. A missing table, row or entry is passed on as null
    // and ends in 1 second.
    IFlyweight::IContainer* table = IFlyweight::IContainer::GetInstance();
    const IFlyweight* row = table != nullptr ? table->Find({static_cast<std::int32_t>(category.kind), category.type}) : nullptr;
    const IFlyweight::Action* stand =
        row != nullptr ? row->Find({0, static_cast<std::int32_t>(Packet::ActionType::STAND), 0}) : nullptr;
    return stand != nullptr ? stand->fValue6 : 1.0f;
}

} // namespace

CNPC::CNPC(std::uint32_t id, Framework::Creature::INPC* npc)
    : m_pInfo(std::make_unique<Info::CNPCInfo>(id, npc)), m_pState(std::make_unique<State::CNPCState>()),
      m_pDoll(std::make_unique<RemoteDoll::CRemoteDoll>())
{
}

CNPC::~CNPC()
{
    // GetId reads m_pInfo, which still exists in this body and is destroyed after it.
    if (IEffect::IReference* effects = IEffect::IReference::ms_pInstance)
        effects->RemoveDoll(GetId());
}

IActorState* CNPC::GetState() { return m_pState.get(); }

IActorInfo* CNPC::GetInfo() { return m_pInfo.get(); }

Platform::Vector2 CNPC::GetPosition() { return m_pState->GetPosition(); }

Platform::Vector2 CNPC::GetDirection() { return m_pState->GetDirection(); }

float CNPC::GetHeight() { return m_pState->GetHeight(); }

float CNPC::GetLabelHeight() { return m_pState->GetLabelHeight(); }

std::uint32_t CNPC::GetId() const { return m_pInfo->GetId(); }

void CNPC::RefreshDoll()
{
    // The checks up to EndBatch skip work instead of returning, so an opened batch is closed on
    // every path. Keep it so when adding steps.
    m_pDoll->BeginBatch();
    // Without a table row the list stays empty and is still sent, which gives the main body no
    // meshes.
    std::vector<MeshPartDesc> parts;
    if (const Framework::Creature::NPC::IFlyweight* row = m_pInfo->GetRow())
        parts = Info::LoadBodyParts(row->Get()->szBody.c_str());
    if (RemoteDoll::CRemoteBodyMgr* bodies = m_pDoll->GetBodyMgr()) {
        if (RemoteDoll::CRemoteBody* main = bodies->FindMainBody())
            main->SetMeshes(parts);
    }
    m_pDoll->EndBatch();
    PlayStand();
}

// Runs after each refresh and again at each animation end. Place, facing and placement value are
// read anew from the state, so a report that came in since the last pose is used. Without a
// controller nothing is sent.
void CNPC::PlayStand()
{
    RemoteDoll::CRemoteController* controller = m_pDoll->GetController();
    if (controller == nullptr)
        return;
    const Platform::Vector2 facing = m_pState->GetDirection();
    controller->SetPosition(m_pState->GetPosition(), facing, m_pState->GetPlacementValue());
    controller->MoveDirection({0, static_cast<std::uint32_t>(Packet::ActionType::STAND), 0}, facing,
                              StandSeconds(m_pDoll->GetCategory()), 0, 0.0f);
}

bool CNPC::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    switch (message->GetType()) {
    case CTimeMsg::kType: {
        // Looked up on each tick because the local player may have no actor yet; the request then
        // stays due and a later tick sends it.
        const bool playerPresent = IGameUser::ms_pInstance != nullptr && IGameUser::ms_pInstance->GetActor() != nullptr;
        m_Icon.OnTick(static_cast<const CTimeMsg*>(message)->m_dwServerTime, playerPresent, GetId());
        return false;
    }
    case CReceivePacketMsg::kType:
        return OnIconAnswer(*static_cast<const CReceivePacketMsg*>(message));
    case CNotifyDollInfoMsg::kType: {
        const auto& info = *static_cast<const CNotifyDollInfoMsg*>(message);
        if (info.m_dwID != GetId())
            return false;
        // CNPCState stores all four values as given, so GetHeight returns the reported height and
        // does not work it out from the ground as CGroundState does.
        m_pState->SetPosition(info.m_Position);
        m_pState->SetDirection(info.m_Direction);
        m_pState->SetPlacementValue(info.m_fPlacement);
        m_pState->SetHeight(info.m_fHeight);
        return true;
    }
    case CNotifyDollEventMsg::kType: {
        const auto& event = *static_cast<const CNotifyDollEventMsg*>(message);
        if (event.m_dwID != GetId())
            return false;
        // Other event kinds for this NPC are taken as well, without any effect here.
        if (event.m_dwKind == CNotifyDollEventMsg::kAnimationEnd)
            PlayStand();
        return true;
    }
    case CNotifyNPCIconMsg::kType:
        // Not taken, because the notice is not checked against an id and other NPCs may need it to
        // renew their icons too.
        m_Icon.OnNotify();
        return false;
    default:
        return false;
    }
}

bool CNPC::OnIconAnswer(const CReceivePacketMsg& answer)
{
    if (answer.m_dwOpcode != QuestIconRequest::kAnswerOpcode || answer.m_pPacket == nullptr)
        return false;
    // The length is checked before any field is read, so the id and the icon are only fetched from
    // an answer that holds them.
    const Event::PacketView view(answer, kIconEnd);
    // A malformed answer is reported once and taken by the first NPC that sees it.
    if (!view)
        return true;
    // An answer for another NPC is left untaken, so that the NPC it names can still receive it.
    if (view.U32(kIconNpcAt) != GetId())
        return false;
    const std::uint8_t icon = view.U8(kIconAt);
    PlayEventEffect(kQuestIconEvent, icon, 0, 0, GetId());
    // The console line is optional: the effect has already been played, and without a kernel only
    // the text is dropped.
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->PrintConsole(Util::Format("Receive NPC Icon %u(%s)", icon, GetConsoleName().c_str()));
    return true;
}

std::string CNPC::GetConsoleName() const
{
    if (const Framework::Creature::NPC::IFlyweight* row = m_pInfo->GetRow())
        return row->Get()->szName.c_str();
    return Util::Format("%s(%d) : Invalie NPC Index", Util::FileNameOf(__FILE__).c_str(), __LINE__);
}

} // namespace Framework::ModelCenter::Model2::Actor

namespace Framework::ModelCenter::Model2::ActorFactory {

IActor* MakeNPC(std::uint32_t id, Framework::Creature::INPC* npc) { return new Actor::CNPC(id, npc); }

} // namespace Framework::ModelCenter::Model2::ActorFactory
