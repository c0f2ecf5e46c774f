/*
 * Carries out the numbered commands that the input modes choose, reading what was picked through a
 * pointer to the mode's own pick data. Bind must come before Run; while unbound, or while a yes/no
 * question is open, Run answers false and touches nothing. The callers chain on the answer: false
 * lets a mode try its next command or pass the message on, so several cases check their condition
 * before any side effect. Attacks and store visits go as command objects to the player's
 * controller, while walking, talking, picking up and casting call the player directly.
 */
#include "module/modelcenter/model2/gameuser/inputmode.h"

#include "module/dollstage/message/mousemsg.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/modal.h"
#include "module/gamehandler/servant.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/gamehandler/target.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/pc/body.h"
#include "module/modelcenter/model2/gameuser/command/commands.h"
#include "module/modelcenter/model2/gameuser/gameuser.h"
#include "share/packet/actionrecord.h"

namespace Framework::ModelCenter::Model2::GameUser::EventHandler::Command {

namespace {

// Whether a yes/no question waits for the player's answer.
bool QuestionPending()
{
    const Framework::GameHandler::IModal::IReference* modal = Framework::GameHandler::IModal::IReference::ms_pInstance;
    return modal != nullptr && modal->IsBoxOpen();
}

} // namespace

void Provider::Bind(CGameUser* player, IUserDirector* director, const PickData* pick)
{
    m_pPlayer = player;
    m_pDirector = director;
    m_pPick = pick;
    m_bBound = true;
}

void Provider::Unbind()
{
    m_bBound = false;
    m_pPlayer = nullptr;
    m_pDirector = nullptr;
    m_pPick = nullptr;
}

bool Provider::RefreshTarget() const
{
    // A kind other than an actor or the ground, such as the initial 0 before a first click, leaves
    // here with nothing posted.
    std::uint32_t mode = 0;
    if (m_pPick->kind == PickData::kActor)
        mode = 1;
    else if (m_pPick->kind != PickData::kGround)
        return false;
    Actor::PC::Post(new Framework::GameHandler::Message::Target::RefreshTarget(mode, 0, m_pPick->picked, m_pPick->point.x,
                                                                               m_pPick->point.y));
    return true;
}

bool Provider::Execute(ICommand* command) const
{
    // Ownership of the command came in with the call, so it must be deleted here when no
    // controller can take it.
    if (m_pPlayer->GetController() == nullptr) {
        delete command;
        return false;
    }
    m_pPlayer->Execute(command);
    return true;
}

bool Provider::CanRun() const { return m_bBound && m_pPlayer != nullptr && !QuestionPending(); }

bool Provider::Run(int number)
{
    if (!CanRun())
        return false;
    const PickData& pick = *m_pPick;
    namespace Commands = GameUser::Command;
    switch (number) {
    case kServantTarget:
        // False outside servant targeting lets the caller go on to its ordinary action; inside it,
        // one click uses the targeting up, even without a servant handler.
        if (!m_pPlayer->IsServantTargeting())
            return false;
        if (Framework::GameHandler::IServant::IUIHandler::ms_pInstance != nullptr)
            Framework::GameHandler::IServant::IUIHandler::ms_pInstance->OrderAttack(pick.picked);
        m_pPlayer->SetServantTargeting(false);
        return true;
    case kSelect:
        RefreshTarget();
        return false;
    case kAttack:
        // No target refresh is needed: ActOnActor chooses this command only for the actor that is
        // the target already.
        return Execute(Commands::CNormalAttack::Create(m_pDirector, 0, pick.picked));
    case kAttackToward:
        return Execute(Commands::DirectionAttack::Create(m_pDirector, pick.point, 0xFFFFFFFFu, 0));
    case kCastSkill:
        RefreshTarget();
        if (pick.kind == PickData::kActor)
            return m_pPlayer->CastSkillOnTarget(pick.picked, 0);
        if (pick.kind == PickData::kGround)
            return m_pPlayer->CastSkillAtPosition(pick.point, 0);
        return false;
    case kHeldSkill: {
        const Framework::GameHandler::ISkill::IUIHandler* skills = Framework::GameHandler::ISkill::IUIHandler::ms_pInstance;
        if (pick.kind == PickData::kOther || skills == nullptr || skills->GetHeldSkill() == nullptr)
            return false;
        Actor::PC::Post(new Framework::GameHandler::Message::Skill::RefreshRegistry(0));
        return true;
    }
    case kVisitStore: {
        IActor* actor = IActor::IRepository::FindRegistered(pick.picked);
        // Checked before the refresh, so a player who is not selling leaves the target alone and
        // ActOnActor goes on to kSelect.
        if (actor == nullptr || actor->GetActionType() != static_cast<int>(Packet::ActionType::OPENMARKET))
            return false;
        RefreshTarget();
        // Execute's answer is dropped: without a controller the visit still counts as taken, so no
        // kSelect follows.
        Execute(Commands::OpenMarket::Create(m_pDirector, pick.picked));
        return true;
    }
    case kDropItem:
        if (!m_pPlayer->TryDropCursorItem(pick.point))
            return false;
        // The drop has ended the stage's drag already; this ends the one the press began.
        Actor::PC::Post(new CForceDragCancelMsgInDS());
        return true;
    case kWalk:
        RefreshTarget();
        m_pPlayer->MoveToPosition(pick.point, 1);
        return true;
    case kPickUp:
        m_pPlayer->PickItem(pick.picked);
        return true;
    case kTalk:
        RefreshTarget();
        m_pPlayer->TalkNPC(pick.picked);
        return true;
    case kSelectOnly:
        return RefreshTarget();
    default:
        return false;
    }
}

} // namespace Framework::ModelCenter::Model2::GameUser::EventHandler::Command
