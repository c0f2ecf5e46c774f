/*
 * Turns the messages given to one actor into changes of its command queue, its state, its doll and
 * the server's view of it. An action record can go two ways: OnAction hands it to the logic object
 * and also builds commands from it, while OnNewAction only rebuilds the queue. Every tick the
 * queue is advanced, and the logic object is asked separately what the actor is doing now; death,
 * leaving and footsteps follow that answer. The doll reports back its place and the end or
 * blocking of its orders, which updates the state and, for controlled actors, is passed on to the
 * server.
 */
#include "module/modelcenter/model2/actor/pc/pc.h"

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/modelcenter/effect/ieffect.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/model2/actor/decodedaction.h"
#include "module/modelcenter/model2/actor/attack/itarget.h"
#include "module/modelcenter/model2/actor/attack/target.h"
#include "module/modelcenter/model2/actor/command/queue.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/actor/state/states.h"
#include "module/modelcenter/model2/message/actormsg.h"
#include "module/modelcenter/model2/remotedoll/remotecontroller.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/console/commandmsg.h"
#include "share/collision/facade.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/icreature.h"
#include "share/packet/actionpacket.h"
#include "share/packet/position.h"

namespace Framework::ModelCenter::Model2::Actor::PC {

namespace {

using Packet::ActionRecord;
using Packet::ActionType;

// How long after its death a controlled actor fades and is reported removed, ms.
constexpr std::int32_t kDeathFadeAfter = 4500;
constexpr std::int32_t kRemovalAfter = 6001;
constexpr std::uint32_t kDeathFade = 1000;
// Body updates (regeneration) every this many ms.
constexpr std::uint32_t kBodyUpdate = 500;
// The effect id a leaving monster shows.
constexpr std::uint32_t kLeaveEffect = 51;
// The ground kind of water.
constexpr std::uint32_t kWaterGround = 3;

// Null when the actor has no logic creature or the creature has no action article. The callers
// cope with both: they skip the step or take the actor as standing.
Framework::Article::IAction* ActionArticleOf(IActorInfo& info)
{
    Framework::ICreature* creature = info.GetLogicCreature();
    auto* article = creature != nullptr ? creature->GetArticleOf<Framework::Article::IAction::IManager>() : nullptr;
    return article != nullptr ? article->GetAction() : nullptr;
}

} // namespace

// The action controller and the effect player are built on m_Body, so its parts are filled in
// first. m_Body.effects is only a borrowed pointer; m_pEffects owns the player.
PC::PC(IActorInfo* info, IActorState* state)
{
    m_Body.state.reset(state);
    m_Body.info.reset(info);
    m_Body.doll = std::make_unique<RemoteDoll::CRemoteDoll>();
    m_Body.owner = this;
    m_pAction = std::make_unique<Action>(m_Body);
    m_pEffects = std::make_unique<EffectPlayer>(m_Body);
    m_Body.effects = m_pEffects.get();
}

// The id is read while the body is still whole, because the two repositories find their entries by
// it. The resets are written out since the members' own order would be the reverse: the effect
// player and the action controller would go before the body's parts.
PC::~PC()
{
    const std::uint32_t id = m_Body.GetId();
    if (Attack::ITarget::IRepository* targets = Attack::ITarget::IRepository::ms_pInstance)
        targets->Remove(id);
    if (IEffect::IReference* effects = IEffect::IReference::ms_pInstance)
        effects->RemoveDoll(id);
    m_Body.ai.reset();
    m_Body.state.reset();
    m_Body.info.reset();
    m_Body.doll.reset();
    m_pAction.reset();
    // Cleared before the player is deleted, so that the body never holds a pointer to a deleted
    // player.
    m_Body.effects = nullptr;
    m_pEffects.reset();
}

void PC::OnAction(const ActionRecord& record)
{
    if (Framework::Article::IAction* action = ActionArticleOf(*m_Body.info))
        action->SetAction(record);
    const Packet::Position place = Packet::DecodePosition(record.GetPosition());
    ICommand::List commands;
    // Without a builder the list stays empty, and the queue is still replaced with it below.
    if (ICommand::IBuilder* builder = ICommand::IBuilder::GetInstance())
        builder->Build(commands, *m_pAction, {place.fX, place.fY}, record);
    m_Body.state->SetSector(SectorOf(record.GetPosition()));
    Queue::Replace(*m_Body.state, commands);
    if (Attack::ITarget::IRepository* targets = Attack::ITarget::IRepository::ms_pInstance)
        targets->Add(new Attack::Target::Provider(this));
}

void PC::SetAI(IAI* ai) { m_Body.ai.reset(ai); }

bool PC::IsAlive()
{
    // A monster's life hangs on the flag that the Dead battle result clears, not on its logic
    // action, so it counts as dead as soon as that result is handled. A monster whose state is not
    // a CMonsterState counts as dead too.
    if (GetKind() == AT_MONSTER) {
        const auto* monster = dynamic_cast<const State::CMonsterState*>(m_Body.state.get());
        return monster != nullptr && monster->IsAlive();
    }
    const int type = GetActionType();
    return type != static_cast<int>(ActionType::DEAD) && type != static_cast<int>(ActionType::REVIVE);
}

int PC::GetActionType()
{
    const Framework::Article::IAction* action = ActionArticleOf(*m_Body.info);
    return static_cast<int>(action != nullptr ? action->GetType() : ActionType::STAND);
}

void PC::SetControlled(bool controlled)
{
    if (GetKind() == AT_MONSTER)
        m_Body.state->SetControlled(controlled ? 1 : 0);
}

// Not a plain query: the article is first brought to the given time, and the pointer then refers
// to the record inside the article. Use it at once and do not keep it, since a later call with
// another time can change what it shows.
const ActionRecord* PC::LogicActionAt(std::uint32_t time)
{
    Framework::Article::IAction* action = ActionArticleOf(*m_Body.info);
    if (action == nullptr)
        return nullptr;
    action->Update(time);
    return &action->GetActionRecord();
}

bool PC::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (m_Body.info->OnMessage(message, {m_Body.state.get(), m_Body.info.get(), m_Body.doll.get()}))
        return true;
    if (m_Body.ai != nullptr && m_Body.ai->OnMessage(message))
        return true;
    if (message->GetType() == CConsoleCommandMsg::kType)
        return OnConsole(*static_cast<CConsoleCommandMsg*>(message));
    return OnOwnMessage(message);
}

bool PC::OnConsole(const CConsoleCommandMsg& command)
{
    ReadTestSkill(command, m_Body.testSkill);
    return false;
}

bool PC::OnOwnMessage(Framework::System::IMessage* message)
{
    const std::uint32_t id = m_Body.GetId();
    // The type value is what makes each cast below valid. A message for another actor returns
    // false, so that it stays open for its real receiver.
    switch (message->GetType()) {
    case CTimeMsg::kType:
        OnTick(*static_cast<CTimeMsg*>(message));
        return false;
    case CNotifyDollInfoMsg::kType: {
        const auto* info = static_cast<CNotifyDollInfoMsg*>(message);
        if (info->m_dwID != id)
            return false;
        OnDollInfo(*info);
        return true;
    }
    case CNotifyDollEventMsg::kType: {
        const auto* event = static_cast<CNotifyDollEventMsg*>(message);
        if (event->m_dwID != id)
            return false;
        OnDollEvent(*event);
        return true;
    }
    case CActorMoveDestMsg::kType: {
        const auto* walk = static_cast<CActorMoveDestMsg*>(message);
        if (walk->m_dwActor != id)
            return false;
        ICommand::List commands;
        if (ICommand::IBuilder* builder = ICommand::IBuilder::GetInstance())
            builder->BuildMoveDestination(commands, *m_pAction, m_Body.state->GetPosition(), walk->m_To, walk->m_dwStyle, walk->m_byRun,
                                          walk->m_fSpeed, GetKind() != AT_PC ? 1 : 0, walk->m_byPassOn);
        Queue::Replace(*m_Body.state, commands);
        // Walking off ends a weapon trace that an earlier attack or skill switched on.
        Trace(false);
        return true;
    }
    case Model::Message::Actor::Action::kType: {
        const auto* action = static_cast<Model::Message::Actor::Action*>(message);
        if (action->m_dwActor != id)
            return false;
        OnNewAction(action->m_Record, false);
        return true;
    }
    case Model::Message::Actor::Position::kType: {
        const auto* action = static_cast<Model::Message::Actor::Position*>(message);
        if (action->m_dwActor != id)
            return false;
        OnNewAction(action->m_Record, true);
        return true;
    }
    // There is no actor check here: whichever actor gets the reset first clears the effect
    // reference and takes the message.
    case Framework::DollStage::Message::Effect::Reset::kType:
        if (IEffect::IReference* effects = IEffect::IReference::ms_pInstance)
            effects->Clear();
        return true;
    case Framework::DollStage::Message::Effect::NotifyEnd::kType: {
        const auto* notice = static_cast<Framework::DollStage::Message::Effect::NotifyEnd*>(message);
        if (notice->m_dwActor != id)
            return false;
        if (IEffect::IHandler* effects = IEffect::IHandler::ms_pInstance)
            effects->OnNotifyEnd(*notice);
        return true;
    }
    default: return OnEffectMessage(message);
    }
}

// Unlike OnAction, this leaves the logic object's action, the sector and the attack target alone.
// An ATTACK switches the trace on in its plain form and a SKILL in its skill form; any other type,
// such as a MOVE, switches it off.
void PC::OnNewAction(const ActionRecord& record, bool withPosition)
{
    Queue::NewAction(*m_pAction, record, withPosition);
    const ActionType type = record.GetType();
    if (type == ActionType::ATTACK || type == ActionType::SKILL)
        Trace(true, type == ActionType::SKILL);
    else
        Trace(false);
    if (type == ActionType::STAND)
        m_Body.info->PlayIdleSound();
    else if (type == ActionType::LEAVE && GetKind() == AT_MONSTER)
        m_pEffects->PlayEffectById(kLeaveEffect);
}

void PC::Trace(bool on, bool skill)
{
    if (GetKind() != AT_PC)
        return;
    auto* trace = new CBloodTraceEffectMsg(m_Body.GetId());
    trace->m_fLength = 0.0f;
    trace->m_byBloodKind = 255;
    trace->m_byExtra = 0;
    trace->m_byOn = on ? 1 : 0;
    trace->m_bySkill = skill ? 1 : 0;
    trace->m_fScale = skill ? 1.1f : 1.0f;
    Post(trace);
}

// The AI goes first, so whatever it puts in the queue is already there when the queue advances in
// the same tick. The end check runs only until the removal flag is set, which keeps the report
// from being sent again on later ticks.
void PC::OnTick(const CTimeMsg& tick)
{
    if (m_Body.ai != nullptr)
        m_Body.ai->Tick();
    if (m_Body.state->IsControlled() && !m_Body.state->IsRemovalSent())
        CheckControlledEnd(tick.m_dwServerTime);
    Queue::Advance(*m_pAction);
    if (const ActionRecord* action = LogicActionAt(tick.m_dwServerTime)) {
        if (action->GetType() == ActionType::MOVE || action->GetType() == ActionType::MOVETO)
            CheckFootsteps(*action, tick.m_dwElapsed);
    }
    m_Handled.elapsed += tick.m_dwElapsed;
    // The rest above the limit is dropped, so the gap is at least 500 ms. With ticks of 33 ms the
    // update comes on the 16th tick, at 528 ms, and the count starts again from 0.
    if (m_Handled.elapsed >= kBodyUpdate) {
        // A state that is not a creature's updates the body with a regeneration of 0.
        const auto* creature = dynamic_cast<const State::CCreatureState*>(m_Body.state.get());
        m_Body.info->UpdateBody(creature != nullptr ? creature->GetRegeneration() : 0.0f);
        m_Handled.elapsed = 0;
    }
}

// Times the end of a controlled actor by the age of its logic action. For DEAD, nothing happens at
// 4500 ms, the fade starts from 4501 ms and the removal is reported from 6001 ms. The two steps
// are tested separately, so a first look at 7000 ms does both in one tick.
void PC::CheckControlledEnd(std::uint32_t now)
{
    const ActionRecord* action = LogicActionAt(now);
    if (action == nullptr)
        return;
    const std::uint32_t id = m_Body.GetId();
    if (action->GetType() == ActionType::DEAD) {
        const std::int32_t dead = TimeAhead(now, action->GetTime());
        // deathShown keeps the fade to one showing, as this branch is reached on every tick until
        // the removal is sent.
        if (dead > kDeathFadeAfter && !m_Handled.deathShown) {
            Post(new CDeathEffectMsg(id, kDeathFade));
            PlayEventEffect(21, 4, 0, 0, id);
            m_Handled.deathShown = true;
        }
        if (dead >= kRemovalAfter) {
            if (IEffect::IReference* effects = IEffect::IReference::ms_pInstance)
                effects->RemoveDoll(id);
            // The 20 bytes are 16 of header and the actor's id behind them.
            Network::PacketBuffer* packet = Network::PacketHeader::Make(kRemovalOpcode, 20, now);
            Network::PutU32(*packet, 16, id);
            CSenderSelector::SendThroughInstance(packet);
            m_Body.state->SetRemovalSent(1);
        }
    } else if (action->GetType() == ActionType::LEAVE) {
        // A LEAVE that has passed its end time sends nothing; setting the flag only stops further
        // checks.
        if (TimeAhead(now, action->U32<ActionRecord::kTimedEndAt>()) > 0)
            m_Body.state->SetRemovalSent(1);
    }
}

// Called only during MOVE and MOVETO. A missing collision facade or a place without a ground kind
// counts as ground 0.
void PC::CheckFootsteps(const ActionRecord& action, std::uint32_t elapsed)
{
    const bool walking = action.U8<ActionRecord::kMoveRunningAt>() == 0;
    std::uint32_t ground = 0;
    if (Framework::Collision::IFacade* facade = Framework::Collision::IFacade::GetInstance()) {
        const Platform::Vector2 position = m_Body.state->GetPosition();
        if (!facade->GetGroundKind({position.x, position.y}, ground))
            ground = 0;
    }
    m_Body.info->PlayFootstep(walking, ground, elapsed);
    // Only a change is posted: grounds 3, 3, 1 give one message for entering the water and one for
    // leaving it. An actor that stops in the water keeps the flag until it moves again.
    const bool inWater = ground == kWaterGround;
    if (inWater != m_Handled.inWater) {
        Post(new Framework::DollStage::Message::Effect::Water(m_Body.GetId(), inWater));
        m_Handled.inWater = inWater;
    }
}

void PC::OnDollInfo(const CNotifyDollInfoMsg& info)
{
    const std::uint16_t sector = SectorAt(info.m_Position);
    // Compared before SetSector overwrites the old value; afterwards no change could be seen and a
    // controlled actor would never report its new sector.
    const bool changed = sector != m_Body.state->GetSector();
    m_Body.state->SetSector(sector);
    if (m_Body.state->IsControlled() && changed) {
        Network::PacketBuffer* packet = Network::PacketHeader::Make(kSectorOpcode, 24, ServerNow());
        Network::PutU32(*packet, 16, m_Body.GetId());
        Network::PutU16(*packet, 20, sector);
        CSenderSelector::SendThroughInstance(packet);
    }
    m_Body.state->SetPosition(info.m_Position);
    m_Body.state->SetDirection(info.m_Direction);
    m_Body.state->SetPlacementValue(info.m_fPlacement);
    m_Body.state->SetHeight(info.m_fHeight);
    // A height of 0 or less means the report brings none, and the last known label height stays.
    if (info.m_fLabelHeight > 0.0f)
        m_Body.state->SetLabelHeight(info.m_fLabelHeight);
}

void PC::OnDollEvent(const CNotifyDollEventMsg& event)
{
    // The serial ties a report to the controller's current order. A late report of an earlier
    // order would otherwise advance or stop commands it has nothing to do with.
    const RemoteDoll::CRemoteController* controller = m_Body.doll->GetController();
    if (controller == nullptr || event.m_dwSerial != controller->GetSerial())
        return;
    if (event.m_dwKind != CNotifyDollEventMsg::kBlocked) {
        Queue::OnDollEvent(*m_pAction, event.m_dwKind);
        return;
    }
    // An AI-controlled actor asks the server to let it stand and leaves its own queue as it is;
    // any other actor is stopped locally at once.
    if (m_Body.ai != nullptr && m_Body.ai->IsControlled())
        SendStandRequest();
    else
        Queue::StandInPlace(*m_pAction);
}

// One time value serves both the record and the packet, so the STAND starts exactly at the
// packet's time.
void PC::SendStandRequest()
{
    const std::uint32_t now = ServerNow();
    const ActionRecord stand = Queue::MakeStand(now, GetPosition(), m_Body.state->GetDirection(), m_Body.info->GetStyle());
    CSenderSelector::SendThroughInstance(Packet::Action::Make(m_Body.GetId(), stand, now));
}

} // namespace Framework::ModelCenter::Model2::Actor::PC
