/*
 * Brings a state value up to date on demand, gathers status options and decides whether a creature
 * is dead. GetState calls the virtual UpdateState just for a time later than the last one, so
 * repeated reads at one timestamp reuse the value. AddStatusOptions adds to the totals, so a
 * computation has to clear them first.
 */
#include "share/logicobject/article/state/manager.h"

#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/gametime.h"
#include "share/logicobject/icreature.h"

namespace Framework::Article::State {

IState* Manager::GetState(std::uint32_t now)
{
    if (Framework::GameTime::IsBefore(m_dwLastUpdate, now))
        UpdateState(now);
    return &m_Value;
}

bool Manager::UpdateState(std::uint32_t now)
{
    if (Framework::GameTime::IsBefore(now, m_dwLastUpdate))
        return false;
    m_dwLastUpdate = now;
    return true;
}

void Manager::AddStatusOptions(IStatus::IBuffer* statuses)
{
    if (statuses == nullptr)
        return;
    statuses->SumOptions(m_Scratch);
    m_Totals.Add(m_Scratch);
}

void PC::Manager::Close()
{
    m_dwLastUpdate = 0;
    m_Scratch = OptionTotals();
    m_Totals = OptionTotals();
}

bool IsDead(const Framework::ICreature& creature)
{
    if (const IAction::IManager* action = creature.GetArticleOf<IAction::IManager>()) {
        const Packet::ActionType type = action->GetAction()->GetType();
        if (type == Packet::ActionType::DEAD || type == Packet::ActionType::LEAVE)
            return true;
    }
    const IPoint::IManager* point = creature.GetArticleOf<IPoint::IManager>();
    // Exactly 0 counts as dead; a creature without a point article counts as alive.
    return point != nullptr && point->GetValue()->GetPoints()->fHP == 0.0f;
}

} // namespace Framework::Article::State
