#pragma once
// A skill window logic that is never shown and holds on the cursor the skill a test gives.

#include "module/gamehandler/skill/iskill.h"

class SkillUIStub final : public Framework::GameHandler::ISkill::IUIHandler {
public:
    SkillUIStub() { Register(this); }
    ~SkillUIStub() override { Unregister(); }
    bool IsShown() const override { return false; }
    void Show() override {}
    void Hide() override {}
    const Framework::Article::ISkill::IFlyweight* GetHeldSkill() const override { return held; }

    const Framework::Article::ISkill::IFlyweight* held = nullptr;
};
