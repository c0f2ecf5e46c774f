/*
 * Builds skill instances from a packed word, moves them between states and gives them back to
 * their pools. Use, Update and Cancel delegate to the current state object, which may call back
 * into SetState; after a successful call Told passes a pending change to the observers. The
 * memento carries the changing values and the target, so it must be attached before a state is set
 * and released before the instance is.
 */
#include "share/logicobject/article/skill/provider.h"

#include "share/logicobject/article/skill/iflyweight.h"
#include "share/logicobject/article/skill/istate.h"
#include "share/logicobject/article/skill/iusefacade.h"
#include "share/logicobject/support/itarget.h"

namespace Framework::Article {

// The word packs index and level together. Without a memento the index is 0, which the
// prerequisite check treats as no skill.
std::uint16_t ISkill::GetIndex() const
{
    const IMemento* memento = GetMemento();
    return memento != nullptr ? IndexOf(memento->GetWord()) : 0;
}

std::uint8_t ISkill::GetLevel() const
{
    const IMemento* memento = GetMemento();
    return memento != nullptr ? LevelOf(memento->GetWord()) : 0;
}

std::uint32_t ISkill::GetStateCode() const
{
    const IMemento* memento = GetMemento();
    return memento != nullptr ? memento->GetValues().dwState : IDLE;
}

} // namespace Framework::Article

namespace Framework::Article::Skill {

namespace Memento {

bool Provider::Init(std::uint16_t word)
{
    m_wWord = word;
    m_Values = Values();
    return true;
}

void Provider::ReleaseTarget()
{
    if (m_pTarget == nullptr)
        return;
    // With no target factory registered the pointer is simply dropped.
    if (auto* targets = Framework::Support::ITarget::IFactory::ms_pInstance)
        targets->Release(m_pTarget);
    m_pTarget = nullptr;
}

void Provider::SetTarget(Framework::Support::ITarget* target)
{
    // The memento holds one target at a time, so the former one is given back before it is
    // overwritten.
    ReleaseTarget();
    m_pTarget = target;
}

ISkill::IMemento* Factory::Create(std::uint16_t word)
{
    Provider* memento = m_Pool.Create(1, nullptr);
    memento->Init(word);
    return memento;
}

void Factory::Release(ISkill::IMemento* memento)
{
    if (memento == nullptr)
        return;
    // This must come before the memento returns to the pool, because Init does not touch the
    // target.
    memento->ReleaseTarget();
    m_Pool.Release(1, static_cast<Provider*>(memento));
}

} // namespace Memento

void Provider::ReleaseMemento()
{
    if (m_pMemento == nullptr)
        return;
    if (auto* mementos = IMemento::IFactory::ms_pInstance)
        mementos->Release(m_pMemento);
    m_pMemento = nullptr;
}

void Provider::SetState(IState* state, std::uint32_t time)
{
    if (m_pMemento != nullptr) {
        // The previous code is read from m_pState, so this has to happen before m_pState is
        // replaced below.
        m_pMemento->SetPrevState(m_pState != nullptr ? m_pState->GetCode() : IDLE);
        m_pMemento->SetState(state != nullptr ? state->GetCode() : IDLE);
        m_pMemento->SetStageStart(time);
    }
    m_pState = state;
    // Set even when the same state is entered again, so each new combo step counts as a change.
    m_bChanged = true;
}

bool Provider::Use(std::uint32_t time, Framework::Support::ITarget* target)
{
    if (m_pState == nullptr || !m_pState->Start(*this, time))
        return false;
    // Reached after a successful start, so a refused use leaves the former target in place and
    // does not take the new one.
    m_pMemento->SetTarget(target);
    return Told();
}

bool Provider::Update(std::uint32_t time)
{
    return m_pState != nullptr && m_pState->Update(*this, time) && Told();
}

bool Provider::Cancel(std::uint32_t time)
{
    return m_pState != nullptr && m_pState->Cancel(*this, time) && Told();
}

bool Provider::Told()
{
    // The flag survives a call that returned false, so such a change is told after the next call
    // that succeeds. It is cleared before Notify, so a nested call does not tell the same change
    // twice.
    if (m_bChanged) {
        m_bChanged = false;
        if (auto* observers = IObserver::IList::ms_pInstance)
            observers->Notify(*this);
    }
    return true;
}

namespace Factory {

bool Provider::Release(ISkill* skill)
{
    if (skill != nullptr)
        m_Pool.Release(1, static_cast<Skill::Provider*>(skill));
    return true;
}

} // namespace Factory

namespace CreateFacade {

ISkill* Provider::Create(std::uint16_t word)
{
    auto* rows = ISkill::IFlyweight::IContainer::ms_pInstance;
    auto* mementos = ISkill::IMemento::IFactory::ms_pInstance;
    auto* states = ISkill::IState::IFactory::ms_pInstance;
    const ISkill::IFlyweight* row = rows != nullptr ? rows->Find(ISkill::IndexOf(word)) : nullptr;
    // Everything is looked up before an instance is taken, so a failure leaves nothing to give
    // back. The level in the word is not checked against the row.
    if (row == nullptr || mementos == nullptr || states == nullptr)
        return nullptr;
    ISkill* skill = m_Factory.Create();
    skill->SetMemento(mementos->Create(word));
    skill->SetFlyweight(row);
    skill->SetTree(nullptr);
    // Dropping a state left in a reused instance makes the next call record IDLE as the previous
    // code. The change flag ends up set, so the first successful update tells the observers about
    // the new skill.
    skill->SetState(nullptr, 0);
    skill->SetState(states->Get(ISkill::IDLE), 0);
    return skill;
}

bool Provider::Release(ISkill* skill)
{
    if (skill == nullptr)
        return true;
    // The instance must not be touched once the pool has it, so its memento goes first.
    skill->ReleaseMemento();
    return m_Factory.Release(skill);
}

} // namespace CreateFacade

} // namespace Framework::Article::Skill
