/*
 * Pairs a skill instance with a separately pooled memento that stores what changes during use. The
 * instance itself holds pointers to its row, memento, state and tree. The create facade joins the
 * parts and takes them apart again, and is reached through its registered instance. Instances and
 * mementos come from fixed block pools, so they must go back through their factories and not
 * through delete.
 */
#pragma once
// Skill instances and their mementos, the pools they come from and the create facade that builds
// them.

#include <cstdint>

#include "framework/common/factory/segment.h"
#include "share/logicobject/article/iskill.h"

namespace Framework::Article::Skill {

namespace Memento {

class Provider final : public ISkill::IMemento {
public:
    bool Init(std::uint16_t word) override;
    void ReleaseTarget() override;
    std::uint16_t GetWord() const override { return m_wWord; }
    const Values& GetValues() const override { return m_Values; }
    Framework::Support::ITarget* GetTarget() const override { return m_pTarget; }
    void SetTarget(Framework::Support::ITarget* target) override;
    void SetFlag(std::uint8_t flag) override { m_Values.byFlag = flag; }
    // Repacks the word with its own index, so a skill 7 going from level 1 to 2 stays skill 7.
    void SetLevel(std::uint8_t level) override { m_wWord = ISkill::Word(ISkill::IndexOf(m_wWord), level); }
    void SetState(std::uint32_t code) override { m_Values.dwState = code; }
    void SetUseStart(std::uint32_t time) override { m_Values.dwUseStart = time; }
    void SetStageStart(std::uint32_t time) override { m_Values.dwStageStart = time; }
    void SetLastUpdate(std::uint32_t time) override
    {
        m_Values.dwLastUpdate = time;
        // A last update of 0 could be a real time, so this flag is what tells Idle::Update that
        // there is a time to compare with.
        m_Values.bUpdated = true;
    }
    void SetHits(std::uint8_t hits) override { m_Values.byHits = hits; }
    void SetCombo(std::uint8_t combo) override { m_Values.byCombo = combo; }
    void SetCoolEnd(std::uint32_t time) override { m_Values.dwCoolEnd = time; }
    void SetPrevState(std::uint32_t code) override { m_Values.dwPrevState = code; }

private:
    std::uint16_t m_wWord = 0;
    // Init puts these back to their defaults, which clears the times and the update flag of a
    // reused memento.
    Values m_Values;
    // Init leaves this alone; ReleaseTarget clears it before the memento goes back to the pool.
    Framework::Support::ITarget* m_pTarget = nullptr;
};

// The pool of mementos, blocks of 4096.
class Factory final : public ISkill::IMemento::IFactory {
public:
    // Registers the instance.
    Factory() { Register(this); }
    // Clears the instance.
    ~Factory() override { Unregister(); }

    ISkill::IMemento* Create(std::uint16_t word) override;
    // The memento must come from this factory: it is cast to Provider without a check and returned
    // to this pool.
    void Release(ISkill::IMemento* memento) override;

private:
    Framework::Common::Factory::Segment<4096, Provider> m_Pool;
};

} // namespace Memento

// The skill instance.
class Provider final : public ISkill {
public:
    void ReleaseMemento() override;
    const IFlyweight* GetFlyweight() const override { return m_pRow; }
    void SetFlyweight(const IFlyweight* row) override { m_pRow = row; }
    IMemento* GetMemento() const override { return m_pMemento; }
    // Overwrites the pointer without releasing the former memento, so call ReleaseMemento first
    // when one is attached.
    void SetMemento(IMemento* memento) override { m_pMemento = memento; }
    IState* GetState() const override { return m_pState; }
    // The time becomes the start of the new stage, and stage durations are measured from it.
    void SetState(IState* state, std::uint32_t time) override;
    ITree* GetTree() const override { return m_pTree; }
    void SetTree(ITree* tree) override { m_pTree = tree; }
    bool Use(std::uint32_t time, Framework::Support::ITarget* target) override;
    bool Update(std::uint32_t time) override;
    bool Cancel(std::uint32_t time) override;

private:
    // Tells the observers when a state changed since they last heard; true.
    bool Told();

    // Points at a row of the container; the skill does not release it.
    const IFlyweight* m_pRow = nullptr;
    IMemento* m_pMemento = nullptr;
    // Shared between skills. The state objects keep no data of their own and work on the skill
    // passed to them.
    IState* m_pState = nullptr;
    // PayCosts reaches the owner through this pointer, so a skill outside a tree cannot pay.
    ITree* m_pTree = nullptr;
    // Set by SetState and cleared by Told, so several changes within one call lead to one notice
    // carrying the latest values.
    bool m_bChanged = false;
};

namespace Factory {

// The pool of instances, blocks of 4096.
class Provider final : public ISkill::IFactory {
public:
    ISkill* Create() override { return m_Pool.Create(1, nullptr); }
    bool Release(ISkill* skill) override;

    std::uint32_t Capacity() const { return m_Pool.Capacity(); }
    std::uint32_t Count() const { return m_Pool.Count(); }

private:
    // The namespace Factory has a Provider of its own, so the skill instance needs the qualified
    // name here.
    Framework::Common::Factory::Segment<4096, Skill::Provider> m_Pool;
};

} // namespace Factory

namespace CreateFacade {

// Owns the pool of instances.
class Provider final : public ISkill::ICreateFacade {
public:
    // Registers the instance.
    Provider() { Register(this); }
    // Clears the instance.
    ~Provider() override { Unregister(); }

    ISkill* Create(std::uint16_t word) override;
    bool Release(ISkill* skill) override;

private:
    // Destroyed after the destructor's body has unregistered the facade, so nobody can find the
    // facade while its pool goes away.
    Factory::Provider m_Factory;
};

} // namespace CreateFacade

} // namespace Framework::Article::Skill
