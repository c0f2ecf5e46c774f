/*
 * Passes a skill's state change on to the registered observers as one flat record copied from the
 * skill's memento. Skill instances find the list through its registered instance. Clear, which the
 * destructor also runs, drops the shared cursor before it releases the nodes.
 */
#include "share/logicobject/article/skill/observer/list.h"

namespace Framework::Article::Skill::Observer {

List::~List()
{
    // Unregistering first keeps skills from finding the list while its observers are being
    // deleted.
    Unregister();
    Clear();
}

bool List::Add(ISkill::IObserver* observer)
{
    m_Observers.Append(observer);
    return true;
}

bool List::Remove(ISkill::IObserver* observer)
{
    auto* found = m_Observers.Find(observer);
    if (found == nullptr)
        return false;
    // Next would otherwise step from a released node; with null it returns null and the walk ends.
    if (found == m_pCursor)
        m_pCursor = nullptr;
    m_Observers.EraseAndRelease(found);
    return true;
}

void List::Notify(const ISkill& skill)
{
    const ISkill::IMemento* memento = skill.GetMemento();
    if (memento == nullptr)
        return;
    const ISkill::IMemento::Values& values = memento->GetValues();
    ISkill::IObserver::Change change;
    change.wIndex = ISkill::IndexOf(memento->GetWord());
    change.byLevel = ISkill::LevelOf(memento->GetWord());
    change.dwState = values.dwState;
    change.byCombo = values.byCombo;
    change.dwUseStart = values.dwUseStart;
    change.dwStageStart = values.dwStageStart;
    change.dwPrevState = values.dwPrevState;
    // The next node is read after the observer returns, so an observer has to stay in the list
    // during its own call.
    for (auto* n = m_Observers.First(); n != nullptr; n = m_Observers.Next(n))
        n->m_pData->Notify(change);
}

void List::Clear()
{
    m_pCursor = nullptr;
    m_Observers.ClearAndRelease();
}

ISkill::IObserver* List::First()
{
    m_pCursor = m_Observers.First();
    return m_pCursor != nullptr ? m_pCursor->m_pData : nullptr;
}

ISkill::IObserver* List::Next()
{
    if (m_pCursor != nullptr)
        m_pCursor = m_Observers.Next(m_pCursor);
    return m_pCursor != nullptr ? m_pCursor->m_pData : nullptr;
}

} // namespace Framework::Article::Skill::Observer
