/*
 * Describes how a skill behaves in each stage, with one shared object per stage. The state classes
 * have no data members, so one object can serve any number of skills. The factory owns the four
 * objects and finds them by code. A skill's calls go to its current state, whose Start, Update or
 * Cancel may switch the skill to another one.
 */
#pragma once
// The four skill states and the factory that holds them.

#include <cstdint>

#include "share/logicobject/article/skill/istate.h"

namespace Framework::Article::Skill::State {

// The one state whose Start can succeed. Its stage has no length, so progress reads as 0.
class Idle final : public ISkill::IState {
public:
    std::uint32_t GetCode() const override { return ISkill::IDLE; }
    bool IsBusy() const override { return false; }
    const Timing* GetTiming(const ISkill::IFlyweight& row, const Packet::ActionRecord& record) const override;
    bool IsActing() const override { return false; }
    const Combo* GetStep(const ISkill::IFlyweight& row, const Packet::ActionRecord& record) const override;
    std::uint32_t GetStageDuration(const ISkill&) const override { return 0; }
    bool Start(ISkill& skill, std::uint32_t time) override;
    bool Update(ISkill& skill, std::uint32_t time) override;
    // Nothing to stop, but true lets the skill pass on a change that is still pending.
    bool Cancel(ISkill&, std::uint32_t) override { return true; }
};

// Busy but not yet acting: the stage runs for the cast time of the skill's level, and Update then
// moves on to the action.
class Cast final : public ISkill::IState {
public:
    std::uint32_t GetCode() const override { return ISkill::CAST; }
    bool IsBusy() const override { return true; }
    const Timing* GetTiming(const ISkill::IFlyweight& row, const Packet::ActionRecord& record) const override;
    bool IsActing() const override { return false; }
    const Combo* GetStep(const ISkill::IFlyweight& row, const Packet::ActionRecord& record) const override;
    std::uint32_t GetStageDuration(const ISkill& skill) const override;
    // A running use refuses a second start, and the skill then keeps its present target.
    bool Start(ISkill&, std::uint32_t) override { return false; }
    bool Update(ISkill& skill, std::uint32_t time) override;
    bool Cancel(ISkill& skill, std::uint32_t time) override;
};

// The one state that counts as acting. Its stage is a single combo step, so its duration changes
// with the step held in the memento.
class Action final : public ISkill::IState {
public:
    std::uint32_t GetCode() const override { return ISkill::ACTION; }
    bool IsBusy() const override { return true; }
    const Timing* GetTiming(const ISkill::IFlyweight& row, const Packet::ActionRecord& record) const override;
    bool IsActing() const override { return true; }
    const Combo* GetStep(const ISkill::IFlyweight& row, const Packet::ActionRecord& record) const override;
    std::uint32_t GetStageDuration(const ISkill& skill) const override;
    bool Start(ISkill&, std::uint32_t) override { return false; }
    bool Update(ISkill& skill, std::uint32_t time) override;
    bool Cancel(ISkill& skill, std::uint32_t time) override;
};

class Cooling final : public ISkill::IState {
public:
    std::uint32_t GetCode() const override { return ISkill::COOLING; }
    // A cooling skill does not count as busy, so IsFree accepts it, yet Start refuses it and
    // CheckUse answers USE_BUSY because its code is not IDLE.
    bool IsBusy() const override { return false; }
    const Timing* GetTiming(const ISkill::IFlyweight& row, const Packet::ActionRecord& record) const override;
    bool IsActing() const override { return false; }
    const Combo* GetStep(const ISkill::IFlyweight& row, const Packet::ActionRecord& record) const override;
    std::uint32_t GetStageDuration(const ISkill& skill) const override;
    bool Start(ISkill&, std::uint32_t) override { return false; }
    bool Update(ISkill& skill, std::uint32_t time) override;
    // Succeeds without a change, so cancelling does not shorten the cooling.
    bool Cancel(ISkill&, std::uint32_t) override { return true; }
};

class Factory final : public ISkill::IState::IFactory {
public:
    // Registers the instance.
    Factory() { Register(this); }
    // Clears the instance.
    ~Factory() override { Unregister(); }

    ISkill::IState* Get(std::uint32_t code) const override;

private:
    // Declared before the table below, which stores their addresses.
    Idle m_Idle;
    Cast m_Cast;
    Action m_Action;
    Cooling m_Cooling;
    // Get uses the code as the position, so each object has to stand at the value its GetCode
    // returns. A new code needs an entry here as well, or its slot would be null.
    ISkill::IState* const m_pStates[ISkill::kStateCodes] = {&m_Idle, &m_Cast, &m_Action, &m_Cooling};
};

} // namespace Framework::Article::Skill::State
