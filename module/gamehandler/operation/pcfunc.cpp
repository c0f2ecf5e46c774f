#include "module/gamehandler/operation/provider.h"

#include <cstring>

#include "module/gamehandler/operation/player.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/istate.h"

namespace Framework::GameHandler::Operation {

namespace {

constexpr float kWalkWithoutPlayer = 2.0f;
constexpr float kMillisecondsPerSecond = 1000.0f;

// The local player's derived values now; null without a player or his state.
const Framework::Article::StateRecord* PlayerState()
{
    Framework::Creature::IPC* pc = Player::Character();
    auto* states = pc != nullptr ? pc->GetArticleOf<Framework::Article::IState::IManager>() : nullptr;
    Framework::Article::IState* state = states != nullptr ? states->GetState(Clock::ServerTime()) : nullptr;
    return state != nullptr ? state->GetRecord() : nullptr;
}

} // namespace

PCFunc::PCFunc() { Register(this); }

PCFunc::~PCFunc() { Unregister(); }

float PCFunc::GetWalkSpeed() const
{
    const Framework::Article::StateRecord* state = PlayerState();
    return state != nullptr ? state->fMoveSpeed : kWalkWithoutPlayer;
}

float PCFunc::GetAttackDelay() const
{
    const Framework::Article::StateRecord* state = PlayerState();
    return state != nullptr ? state->fAttackSpeed * kMillisecondsPerSecond : kMillisecondsPerSecond;
}

GuildMarkRecord PCFunc::GetGuildMark(std::uint32_t actor) const
{
    GuildMarkRecord record;
    using Framework::ModelCenter::Model2::IGameUser;
    const IGuildMarks* guild = IGuildMarks::ms_pInstance;
    if (IGameUser::ms_pInstance == nullptr || actor != IGameUser::ms_pInstance->GetId() || guild == nullptr)
        return record;
    const std::string name = guild->GetGuildName();
    if (name.size() < sizeof record.name)
        std::memcpy(record.name, name.c_str(), name.size() + 1);
    record.mark1 = guild->GetMark1();
    record.mark2 = guild->GetMark2();
    return record;
}

} // namespace Framework::GameHandler::Operation
