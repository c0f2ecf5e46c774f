/*
 * Serves the local player's speeds, his visible look and the guild marks of actors. Speeds are
 * read from the player's state at the current server time. The look is copied from the player's
 * full character to the mini character that his actor carries, after which the actor's doll is
 * refreshed. Guild marks have two sources: the guild reference for the own actor and the mini
 * character for the rest. Each chain of lookups ends quietly at the first null, with a default
 * value or no action.
 */
#include "module/gamehandler/operation/provider.h"

#include <cstddef>
#include <cstring>

#include "module/gamehandler/guild.h"
#include "module/gamehandler/operation/player.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/ishape.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/istyle.h"
#include "share/logicobject/creature/iminipc.h"

namespace Framework::GameHandler::Operation {

namespace {

// The walk speed answered while there is no player state to read.
constexpr float kWalkWithoutPlayer = 2.0f;
constexpr float kMillisecondsPerSecond = 1000.0f;

// The local player's derived values now; null without a player or his state.
const Framework::Article::StateRecord* PlayerState()
{
    // The state is asked for at the server's time on each call, so callers read it anew and do not
    // keep the pointer.
    Framework::Creature::IPC* pc = Player::Character();
    auto* states = pc != nullptr ? pc->GetArticleOf<Framework::Article::IState::IManager>() : nullptr;
    Framework::Article::IState* state = states != nullptr ? states->GetState(Clock::ServerTime()) : nullptr;
    return state != nullptr ? state->GetRecord() : nullptr;
}

using Framework::ModelCenter::Model2::IActor;
using Framework::ModelCenter::Model2::IGameUser;

// The actor of the id in the actor registry, or null.
IActor* FindActor(std::uint32_t id)
{
    return IActor::IRepository::ms_pInstance != nullptr ? IActor::IRepository::ms_pInstance->Find(id) : nullptr;
}

// The actor's creature when it is another player's mini character, or null.
Framework::Creature::IMiniPC* MiniCharacter(IActor* actor)
{
    Framework::ModelCenter::Model2::Actor::IActorInfo* info = actor != nullptr ? actor->GetInfo() : nullptr;
    Framework::ICreature* creature = info != nullptr ? info->GetLogicCreature() : nullptr;
    // The kind must be tested before the static cast, which checks nothing itself. Nothing here
    // excludes the local player: RefreshAppearance uses this for his own actor.
    if (creature == nullptr || creature->GetCreatureKind() != Framework::CreatureKind::MINIPC)
        return nullptr;
    return static_cast<Framework::Creature::IMiniPC*>(creature);
}

// Without a game user no actor counts as the own one, and GetGuildMark then looks for a mini
// character instead.
bool IsOwnActor(std::uint32_t actor)
{
    return IGameUser::ms_pInstance != nullptr && actor == IGameUser::ms_pInstance->GetId();
}

} // namespace

PCFunc::PCFunc() { Register(this); }

PCFunc::~PCFunc() { Unregister(); }

float PCFunc::GetWalkSpeed() const
{
    const Framework::Article::StateRecord* state = PlayerState();
    return state != nullptr ? state->stSpeeds.fMoveSpeed : kWalkWithoutPlayer;
}

// Scales the state's value by 1000, so 1.2 gives 1200. Without a state the result is 1000, the
// same as for a value of 1.
float PCFunc::GetAttackDelay() const
{
    const Framework::Article::StateRecord* state = PlayerState();
    return state != nullptr ? state->stSpeeds.fAttackSpeed * kMillisecondsPerSecond : kMillisecondsPerSecond;
}

// Shape and style are copied independently: when one is absent, the mini character keeps what it
// had for it and the other is still applied.
void PCFunc::RefreshAppearance()
{
    if (IGameUser::ms_pInstance == nullptr)
        return;
    IActor* actor = FindActor(IGameUser::ms_pInstance->GetId());
    Framework::Creature::IMiniPC* mini = MiniCharacter(actor);
    Framework::Creature::IPC* pc = Player::Character();
    if (mini == nullptr || pc == nullptr)
        return;
    auto* shapes = pc->GetArticleOf<Framework::Article::IShape::IManager>();
    const Framework::Article::IShape* shape = shapes != nullptr ? shapes->GetValue() : nullptr;
    if (shape != nullptr && shape->GetShape() != nullptr) {
        // The first 32 bytes and the class byte of the shape are the look another player sees.
        const Framework::Article::ShapeRecord& record = *shape->GetShape();
        // Ties the copy length to the record's layout: the bytes copied must end exactly where
        // byClass begins. A change to either structure that breaks this stops the build instead of
        // shifting the look.
        static_assert(sizeof(Framework::Creature::IMiniPC::Look::byShape) == offsetof(Framework::Article::ShapeRecord, byClass));
        Framework::Creature::IMiniPC::Look look;
        std::memcpy(look.byShape, &record, sizeof look.byShape);
        look.byClass = record.byClass;
        look.byValue = record.bySpare;
        mini->SetLook(look);
    }
    auto* styles = pc->GetArticleOf<Framework::Article::IStyle::IManager>();
    const Framework::Article::IStyle* style = styles != nullptr ? styles->GetValue() : nullptr;
    if (style != nullptr && style->GetStyle() != nullptr) {
        const Framework::Article::IStyle::Style& record = *style->GetStyle();
        // Only the low byte of the code is passed on, so 0x0123 arrives as 0x23.
        mini->SetStyleValue(static_cast<std::uint8_t>(record.dwCode & 0xFF));
        mini->SetValueB(record.dwEnabled);
    }
    // Comes last so that the refresh follows the new look and style. The actor needs no test of
    // its own, because a mini character is found only through a non-null actor.
    actor->RefreshDoll();
}

GuildMarkRecord PCFunc::GetGuildMark(std::uint32_t actor) const
{
    GuildMarkRecord record;
    if (IsOwnActor(actor)) {
        if (IGuild::IReference::ms_pInstance == nullptr)
            return record;
        const IGuild::GuildRecord guild = IGuild::IReference::ms_pInstance->GetRecord();
        // The strict comparison leaves room for the terminator, which the + 1 copies along. A name
        // that does not fit is left out whole, not cut, and the marks are still filled in.
        if (guild.strName.size() < sizeof record.name)
            std::memcpy(record.name, guild.strName.c_str(), guild.strName.size() + 1);
        record.mark1 = guild.wMark;
        record.mark2 = guild.wMarkBackground;
        return record;
    }
    const Framework::Creature::IMiniPC* mini = MiniCharacter(FindActor(actor));
    if (mini == nullptr)
        return record;
    const Framework::Creature::IMiniPC::GuildMark& mark = mini->GetGuildMark();
    // The length is that of the target here, and SetGuildMark likewise copies by the size of
    // szName, so the two name fields must stay equal in size for both copies to remain within
    // their source.
    std::memcpy(record.name, mark.szName, sizeof record.name);
    record.name[sizeof record.name - 1] = '\0';
    record.mark1 = mark.wMark;
    record.mark2 = mark.wBackground;
    return record;
}

// Writes to the mini character only. For the own actor GetGuildMark reads the guild reference, so
// a mark set here does not show up in its answer.
void PCFunc::SetGuildMark(std::uint32_t actor, const GuildMarkRecord& record)
{
    Framework::Creature::IMiniPC* mini = MiniCharacter(FindActor(actor));
    if (mini == nullptr)
        return;
    Framework::Creature::IMiniPC::GuildMark mark;
    std::memcpy(mark.szName, record.name, sizeof mark.szName);
    mark.wMark = record.mark1;
    mark.wBackground = record.mark2;
    mini->SetGuildMark(mark);
}

} // namespace Framework::GameHandler::Operation
