#include "module/modelcenter/model2/gameuser/command/commands.h"

#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/operation.h"
#include "module/modelcenter/model2/actor/command/queue.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/pc/body.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/gameuser/command/icommand.h"
#include "module/modelcenter/model2/gameuser/dataholder.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/model2/gameuser/userdirector.h"
#include "module/modelcenter/model2/message/actormsg.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/creature/ipc.h"

namespace Framework::ModelCenter::Model2::GameUser::Command {

namespace {

// Follow and reach distances.
constexpr float kFollowDistance = 1.0f;
// Closer than this a destination has no direction of its own.
constexpr float kNoDistance = 0.000001f;

// What the movement commands read of the local player.
struct Mover {
    explicit Mover(IUserDirector* director)
        : player(director != nullptr ? director->GetPlayer() : nullptr), self(player != nullptr ? player->GetActor() : nullptr)
    {
        Framework::Creature::IPC* pc = player != nullptr ? player->GetPC() : nullptr;
        auto* actions = pc != nullptr ? pc->GetArticleOf<Framework::Article::IAction::IManager>() : nullptr;
        action = actions != nullptr ? actions->GetAction() : nullptr;
    }
    bool Ready() const { return self != nullptr && action != nullptr; }
    std::uint32_t Id() const { return player->GetId(); }
    Platform::Vector2 Position() const { return self->GetPosition(); }
    static std::uint8_t Style()
    {
        return IDataHolder::ms_pInstance != nullptr ? IDataHolder::ms_pInstance->GetStyle() : 0;
    }
    // The live actor of the id, or null.
    static IActor* Find(std::uint32_t id)
    {
        return IActor::IRepository::ms_pInstance != nullptr ? IActor::IRepository::ms_pInstance->Find(id) : nullptr;
    }
    float DistanceTo(const Platform::Vector2& point) const { return Platform::Vec2Length(point - Position()); }

    // The MOVE record toward the destination, at the run flag's speed.
    Packet::ActionRecord MoveToward(const Platform::Vector2& to, std::uint32_t now, std::uint8_t& run, float& speed) const
    {
        const Platform::Vector2 from = Position();
        const Platform::Vector2 way = to - from;
        const Platform::Vector2 direction = Platform::Vec2Length(way) < kNoDistance ? self->GetDirection() : Platform::Vec2Normalize(way);
        return MoveAlong(direction, now, run, speed);
    }
    Packet::ActionRecord MoveAlong(const Platform::Vector2& direction, std::uint32_t now, std::uint8_t& run, float& speed) const
    {
        run = Framework::GameHandler::LocalRunMode() != 0 ? 1 : 0;
        speed = Framework::GameHandler::LocalWalkSpeed() * (run != 0 ? 2.0f : 1.0f);
        return Actor::Queue::MakeMove(now, Position(), direction, Style(), run, speed);
    }
    bool CanMoveToward(const Platform::Vector2& to) const
    {
        std::uint8_t run = 0;
        float speed = 0.0f;
        return Ready() && action->CanChangeTo(MoveToward(to, Actor::ServerNow(), run, speed));
    }
    // The walk to the point when the move may start.
    void MoveTo(const Platform::Vector2& to, std::uint8_t passOn) const
    {
        if (!Ready())
            return;
        const std::uint32_t now = Actor::ServerNow();
        std::uint8_t run = 0;
        float speed = 0.0f;
        const Packet::ActionRecord move = MoveToward(to, now, run, speed);
        if (!action->CanChangeTo(move))
            return;
        action->SetAction(move);
        auto* walk = new CActorMoveDestMsg(Id());
        walk->m_From = Position();
        walk->m_To = to;
        walk->m_fSpeed = speed;
        walk->m_dwStyle = Style();
        walk->m_dwStart = now;
        walk->m_byRun = run;
        walk->m_byPassOn = passOn;
        Actor::PC::Post(walk);
    }

    IGameUser* player;
    IActor* self;
    Framework::Article::IAction* action = nullptr;
};

using SkillHandler = Framework::GameHandler::ISkill::IHandler;

std::uint32_t UseState()
{
    return SkillHandler::ms_pInstance != nullptr ? SkillHandler::ms_pInstance->CheckUse() : SkillHandler::kNoSkill;
}

// The use request toward the point, with the unit vector from the player to it.
SkillHandler::UseRequest UseToward(const Mover& mover, const Platform::Vector2& point, std::uint8_t kind, std::uint32_t target,
                                   std::uint8_t argument)
{
    SkillHandler::UseRequest request;
    request.targetKind = kind;
    request.target = target;
    request.argument = argument;
    if (kind == SkillHandler::kAtPoint) {
        request.point[0] = point.x;
        request.point[1] = point.y;
    }
    const Platform::Vector2 way = point - mover.Position();
    if (Platform::Vec2Length(way) >= kNoDistance) {
        const Platform::Vector2 direction = Platform::Vec2Normalize(way);
        request.direction[0] = direction.x;
        request.direction[1] = direction.y;
    }
    return request;
}

void Queue(IUserDirector* director, ICommand* command)
{
    if (IActionController* controller = director != nullptr ? director->GetActionController() : nullptr)
        controller->Push(command);
    else
        delete command;
}

} // namespace

bool CChaseTarget::IsReady()
{
    const Mover mover(m_pDirector);
    IActor* target = Mover::Find(m_dwTarget);
    return target != nullptr && target->IsAlive() && mover.CanMoveToward(target->GetPosition());
}

void CChaseTarget::Start()
{
    if (IActor* target = Mover::Find(m_dwTarget))
        Mover(m_pDirector).MoveTo(target->GetPosition(), 1);
}

bool CChaseTarget::Update(std::uint32_t)
{
    IActor* target = Mover::Find(m_dwTarget);
    if (target == nullptr || !target->IsAlive())
        return false;
    Mover(m_pDirector).MoveTo(target->GetPosition(), 1);
    return true;
}

bool FollowTarget::IsReady()
{
    const Mover mover(m_pDirector);
    IActor* target = Mover::Find(m_dwTarget);
    return target != nullptr && mover.self != nullptr && mover.DistanceTo(target->GetPosition()) > kFollowDistance;
}

void FollowTarget::Start()
{
    m_byStarted = 1;
    if (IActor* target = Mover::Find(m_dwTarget))
        Mover(m_pDirector).MoveTo(target->GetPosition(), 1);
}

bool FollowTarget::Update(std::uint32_t)
{
    IActor* target = Mover::Find(m_dwTarget);
    if (target == nullptr)
        return false;
    const Mover mover(m_pDirector);
    if (mover.self != nullptr && mover.DistanceTo(target->GetPosition()) > kFollowDistance)
        mover.MoveTo(target->GetPosition(), 1);
    return true;
}

void CMovePosition::Start()
{
    const Mover mover(m_pDirector);
    if (mover.CanMoveToward(m_Point))
        mover.MoveTo(m_Point, m_byPassOn);
    else if (m_byRetry != 0)
        Queue(m_pDirector, Create(m_pDirector, m_Point, 1, 0));
}

void MoveDir::Start()
{
    const Mover mover(m_pDirector);
    const std::uint32_t now = Actor::ServerNow();
    Packet::ActionRecord probe;
    Packet::ActionRecord::InitMove(probe, now, Mover::Style());
    if (!mover.Ready() || !mover.action->CanChangeTo(probe)) {
        Queue(m_pDirector, Create(m_pDirector, m_Direction));
        return;
    }
    std::uint8_t run = 0;
    float speed = 0.0f;
    const Packet::ActionRecord move = mover.MoveAlong(m_Direction, now, run, speed);
    mover.action->SetAction(move);
    Actor::PC::Post(new ::Model::Message::Actor::Action(mover.Id(), move));
}

void Stand::Start()
{
    const Mover mover(m_pDirector);
    const std::uint32_t now = Actor::ServerNow();
    Packet::ActionRecord probe;
    Packet::ActionRecord::InitStand(probe, now, Mover::Style());
    if (!mover.Ready() || !mover.action->CanChangeTo(probe) || mover.action->GetType() == Packet::ActionType::STAND) {
        Queue(m_pDirector, Create(m_pDirector));
        return;
    }
    const Packet::ActionRecord stand = Actor::Queue::MakeStand(now, mover.Position(), mover.self->GetDirection(), Mover::Style());
    mover.action->SetAction(stand);
    Actor::PC::Post(new ::Model::Message::Actor::Action(mover.Id(), stand));
}

} // namespace Framework::ModelCenter::Model2::GameUser::Command

namespace Framework::ModelCenter::Model2::GameUser::Command {

bool CCastSkillToTarget::IsReady()
{
    const Mover mover(m_pDirector);
    IActor* target = Mover::Find(m_dwTarget);
    return UseState() == SkillHandler::kUsable && target != nullptr && target->IsAlive() && mover.self != nullptr &&
           m_Skill.range > mover.DistanceTo(target->GetPosition());
}

void CCastSkillToTarget::Start()
{
    const std::uint32_t state = UseState();
    if (state != SkillHandler::kUsable && state != SkillHandler::kNotYet)
        return;
    const Mover mover(m_pDirector);
    IActor* target = Mover::Find(m_dwTarget);
    if (target == nullptr || !target->IsAlive() || mover.self == nullptr)
        return;
    const bool inRange = m_Skill.range > mover.DistanceTo(target->GetPosition());
    if (state == SkillHandler::kUsable && inRange) {
        SkillHandler::ms_pInstance->Use(UseToward(mover, target->GetPosition(), SkillHandler::kAtActor, m_dwTarget, m_byArgument));
        return;
    }
    if (!inRange)
        Queue(m_pDirector, CChaseTarget::Create(m_pDirector, m_dwTarget));
    Queue(m_pDirector, Create(m_pDirector, m_byArgument, m_Skill, m_dwTarget));
}

bool CCastSkillToPosition::IsReady()
{
    const Mover mover(m_pDirector);
    return UseState() == SkillHandler::kUsable && mover.self != nullptr && m_Skill.range > mover.DistanceTo(m_Point);
}

void CCastSkillToPosition::Start()
{
    const std::uint32_t state = UseState();
    if (state != SkillHandler::kUsable && state != SkillHandler::kNotYet)
        return;
    const Mover mover(m_pDirector);
    if (mover.self == nullptr)
        return;
    const bool inRange = m_Skill.range > mover.DistanceTo(m_Point);
    if (state == SkillHandler::kUsable && inRange) {
        SkillHandler::ms_pInstance->Use(UseToward(mover, m_Point, SkillHandler::kAtPoint, 0, m_byArgument));
        return;
    }
    if (!inRange)
        Queue(m_pDirector, CMovePosition::Create(m_pDirector, m_Point, 0, 1));
    Queue(m_pDirector, Create(m_pDirector, m_byArgument, m_Point, m_Skill));
}

} // namespace Framework::ModelCenter::Model2::GameUser::Command
