/*
 * Declares a skill use facade that makes itself reachable through its interface for exactly as
 * long as the object exists. The calls take the creature, skill or action record they work on as
 * arguments, and the class declares no data of its own.
 */
#pragma once
// The skill use facade.

#include <cstdint>

#include "share/logicobject/article/skill/iusefacade.h"

namespace Framework::Article::Skill::UseFacade {

// The constructor passes its own address to Register, so the object has to stay in place until its
// destructor has run.
class Provider final : public ISkill::IUseFacade {
public:
    // Registers the instance.
    Provider() { Register(this); }
    // Clears the instance.
    ~Provider() override { Unregister(); }

    std::uint32_t CheckUse(Framework::ICreature* creature, const ISkill* skill, std::uint32_t time) override;
    std::uint32_t CheckLearn(Framework::ICreature* creature, std::uint16_t index) override;
    std::uint32_t CheckLevelUp(Framework::ICreature* creature, std::uint16_t index) override;
    bool IsLearnable(Framework::ICreature* creature, std::uint16_t index) override;
    bool Learn(Framework::ICreature* creature, std::uint16_t index) override;
    bool LevelUp(Framework::ICreature* creature, std::uint16_t index) override;
    bool IsFree(const ISkill* skill) const override;
    bool IsStageBusy(const Packet::ActionRecord& record) override;
    const ISkill::IState::Timing* GetStageTiming(const Packet::ActionRecord& record) override;
    bool IsStageActing(const Packet::ActionRecord& record) override;
    const ISkill::IState::Combo* GetStageStep(const Packet::ActionRecord& record) override;
    std::uint32_t GetStageDuration(const ISkill* skill) const override;
    float GetProgress(const ISkill* skill) const override;
    // Takes the skill as non-const, unlike the other calls that are given one, so this is the call
    // that can change it.
    bool PayCosts(ISkill* skill, std::uint32_t time) override;
};

} // namespace Framework::Article::Skill::UseFacade
