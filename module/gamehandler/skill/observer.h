#pragma once
// The skill observer: hands every state change of a learned skill to the game user. The skill
// observer list owns it; the skill handler makes it when the game user starts and detaches it
// through the list when the handler goes.

#include "share/logicobject/article/skill/iusefacade.h"

namespace Framework::GameHandler::Skill::Observer {

class Provider final : public Framework::Article::ISkill::IObserver {
public:
    // Sets the singleton and adds itself to the observer list.
    Provider();
    // Clears the singleton (the list deletes it).
    ~Provider() override;

    // With the skill handler and a game user: the game user's OnSkillUsed of the change.
    void Notify(const Change& change) override;

    // Makes the observer when there is none.
    static void AttachIfNone();
    // Removes the observer from the list, which deletes it; nothing when there is none.
    static void DetachIfAny();

private:
    static inline Provider* ms_pInstance = nullptr;
};

} // namespace Framework::GameHandler::Skill::Observer
