/*
 * Fills the articles that several creature kinds need at their opening. Each step fetches an
 * article from the creature, checks it and its value, and writes the starting values; a missing
 * one is logged, reported with its line and answered with false. Nothing is undone on failure, so
 * what was set before it stays and the caller has to drop its own opened flag.
 */
#include "share/logicobject/creature/open.h"

#include "framework/common/check.h"
#include "module/system/runtime.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/isize.h"
#include "share/logicobject/article/istate.h"

namespace Framework::Creature::Opening {

namespace {

// Writes the line with a report naming this file; false.
bool Fail(const char* line, int at)
{
    System::DebugOutput(line);
    // The line is passed in by the caller, because one taken here would be the same for each
    // failure.
    Framework::Common::ReportCheck(__FILE__, at);
    return false;
}

} // namespace

bool SetUpAction(Framework::ICreature& creature, CreatureKind kind, std::uint16_t index)
{
    auto* action = creature.GetArticleOf<Framework::Article::IAction::IManager>();
    if (action == nullptr)
        return Fail(">>> ERROR <<< NULL action manager\n", __LINE__);
    Framework::Article::Action::Category category;
    // The kind is stored as its number, so renumbering CreatureKind changes the keys the action
    // rows are searched by.
    category.nKind = static_cast<std::int32_t>(kind);
    category.wIndex = index;
    action->SetUp(category);
    return true;
}

bool SetUpStanding(Framework::ICreature& creature, CreatureKind kind, std::uint16_t index)
{
    if (!SetUpAction(creature, kind, index))
        return false;
    // The manager needs no second check, since SetUpAction has just found it.
    Framework::Article::IAction* value = creature.GetArticleOf<Framework::Article::IAction::IManager>()->GetAction();
    if (value == nullptr)
        return Fail(">>> ERROR <<< NULL action article\n", __LINE__);
    Packet::ActionRecord standing{};
    standing.SetType(Packet::ActionType::STAND);
    return value->SetAction(standing);
}

bool OpenPoints(Framework::ICreature& creature, float maxHP, bool shield)
{
    auto* points = creature.GetArticleOf<Framework::Article::IPoint::IManager>();
    if (points == nullptr)
        return Fail("/// EXCEPTION /// NULL point manager\n", __LINE__);
    Framework::Article::IPoint* point = points->GetValue();
    if (point == nullptr)
        return Fail("/// EXCEPTION /// NULL point article\n", __LINE__);
    Framework::Article::PointRecord record;
    record.fMaxHP = maxHP;
    record.fHP = maxHP;
    point->SetAll(record);
    auto* states = creature.GetArticleOf<Framework::Article::IState::IManager>();
    if (states == nullptr)
        return Fail("/// EXCEPTION /// NULL state manager\n", __LINE__);
    Framework::Article::IState* state = states->GetState(10);
    if (state == nullptr)
        return Fail("/// EXCEPTION /// NULL state article\n", __LINE__);
    state->SetHP(maxHP);
    // The state's own record is read back, so the point shows what the state holds after SetHP,
    // which is why the state has to be set first.
    point->SetHP(state->GetRecord()->fHP);
    point->SetMaxHP(state->GetRecord()->fMaxHP);
    if (shield) {
        // These zeros come after the HP has been copied, so they are the last values written here;
        // without the shield flag the rates and shields are left alone.
        point->SetHPRate(0.0f);
        state->SetShield(0.0f);
        point->SetShield(0.0f);
        point->SetShieldRate(0.0f);
        point->SetMaxShield(0.0f);
    }
    return true;
}

bool OpenSize(Framework::ICreature& creature, std::int32_t size)
{
    auto* sizes = creature.GetArticleOf<Framework::Article::ISize::IManager>();
    if (sizes == nullptr)
        return Fail("/// EXCEPTION /// NULL state manager\n", __LINE__);
    Framework::Article::ISize* value = sizes->GetValue();
    if (value == nullptr)
        return Fail("/// EXCEPTION /// NULL state article\n", __LINE__);
    // A size of 300 is stored as 44, and -1 as 255.
    value->SetSize(static_cast<std::uint8_t>(size));
    return true;
}

} // namespace Framework::Creature::Opening
