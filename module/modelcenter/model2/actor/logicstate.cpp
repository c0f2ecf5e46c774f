/*
 * Looks up the point, state and action articles of a logic object, and answers 0 or null, or does
 * nothing, when the creature or article is missing. HP has two sources here: the state record for
 * a given server time, and the point article, which the setters write.
 */
#include "module/modelcenter/model2/actor/logicstate.h"

#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/icreature.h"

namespace Framework::ModelCenter::Model2::Actor {

namespace {

Framework::Article::IPoint* PointsOf(const Framework::ICreature* creature)
{
    auto* article = creature != nullptr ? creature->GetArticleOf<Framework::Article::IPoint::IManager>() : nullptr;
    return article != nullptr ? article->GetValue() : nullptr;
}

} // namespace

const Framework::Article::StateRecord* StateRecordAt(Framework::ICreature* creature, std::uint32_t now)
{
    auto* article = creature != nullptr ? creature->GetArticleOf<Framework::Article::IState::IManager>() : nullptr;
    const Framework::Article::IState* state = article != nullptr ? article->GetState(now) : nullptr;
    return state != nullptr ? state->GetRecord() : nullptr;
}

float PointValueAt(Framework::ICreature* creature, std::uint32_t now)
{
    // A result of 0 can mean an HP of 0 or a missing state; callers who must tell them apart need
    // StateRecordAt.
    const Framework::Article::StateRecord* record = StateRecordAt(creature, now);
    return record != nullptr ? record->fHP : 0.0f;
}

float PointValue(const Framework::ICreature* creature)
{
    const Framework::Article::IPoint* points = PointsOf(creature);
    return points != nullptr && points->GetPoints() != nullptr ? points->GetPoints()->fHP : 0.0f;
}

void SetPointValue(Framework::ICreature* creature, float value)
{
    if (Framework::Article::IPoint* points = PointsOf(creature))
        points->SetHP(value);
}

void SetPointValue(Framework::ICreature* creature, float value, float maximum)
{
    if (Framework::Article::IPoint* points = PointsOf(creature)) {
        // The maximum goes first, so that the new value is set when the new maximum already holds.
        points->SetMaxHP(maximum);
        points->SetHP(value);
    }
}

const Packet::ActionRecord* ActionAt(Framework::ICreature* creature, std::uint32_t now)
{
    auto* article = creature != nullptr ? creature->GetArticleOf<Framework::Article::IAction::IManager>() : nullptr;
    Framework::Article::IAction* action = article != nullptr ? article->GetAction() : nullptr;
    if (action == nullptr)
        return nullptr;
    // The update must precede the read, or the record would be that of an earlier time. The
    // pointer returned refers to the action's own record, so it must not outlive the action.
    action->Update(now);
    return &action->GetActionRecord();
}

} // namespace Framework::ModelCenter::Model2::Actor
