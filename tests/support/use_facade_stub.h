#pragma once
// A skill use facade that publishes itself while it lives and answers every question neutrally:
// nothing may be used, learned or raised, every stage is idle and no cool-down has passed. Tests
// override the answers they need.

#include <cstdint>

#include "share/logicobject/article/skill/iusefacade.h"

namespace TestSupport {

class UseFacadeStub : public Framework::Article::ISkill::IUseFacade {
public:
    UseFacadeStub() { Register(this); }
    ~UseFacadeStub() override { Unregister(); }
    UseFacadeStub(const UseFacadeStub&) = delete;
    UseFacadeStub& operator=(const UseFacadeStub&) = delete;

    std::uint32_t CheckUse(Framework::ICreature*, const Framework::Article::ISkill*, std::uint32_t) override { return 0; }
    std::uint32_t CheckLearn(Framework::ICreature*, std::uint16_t) override { return 0; }
    std::uint32_t CheckLevelUp(Framework::ICreature*, std::uint16_t) override { return 0; }
    bool IsLearnable(Framework::ICreature*, std::uint16_t) override { return false; }
    bool Learn(Framework::ICreature*, std::uint16_t) override { return false; }
    bool LevelUp(Framework::ICreature*, std::uint16_t) override { return false; }
    bool IsFree(const Framework::Article::ISkill*) const override { return true; }
    bool IsStageBusy(const Packet::ActionRecord&) override { return false; }
    const Framework::Article::ISkill::IState::Timing* GetStageTiming(const Packet::ActionRecord&) override { return nullptr; }
    bool IsStageActing(const Packet::ActionRecord&) override { return false; }
    const Framework::Article::ISkill::IState::Combo* GetStageStep(const Packet::ActionRecord&) override { return nullptr; }
    std::uint32_t GetStageDuration(const Framework::Article::ISkill*) const override { return 0; }
    float GetProgress(const Framework::Article::ISkill*) const override { return 0.0f; }
    bool PayCosts(Framework::Article::ISkill*, std::uint32_t) override { return false; }
};

} // namespace TestSupport
