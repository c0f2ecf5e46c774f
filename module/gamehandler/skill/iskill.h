#pragma once
// The skill game handler as the game model sees it: the lookup of a skill's table row by its
// number and whether the local player is casting. A process-wide singleton while the game handlers exist.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/logicobject/article/skill/iflyweight.h"

namespace Framework::GameHandler {

class ISkill {
public:
    class IHandler;
    // The skill windows' handler (module/gamehandler/windows.h).
    class IUIHandler;
};

class ISkill::IHandler : public Framework::Common::Singleton<ISkill::IHandler> {
public:
    virtual ~IHandler() = default;
    // The row of the skill number, or null.
    virtual const Framework::Article::ISkill::IFlyweight* FindSkill(std::uint16_t number) = 0;
    // True while the local player casts a skill.
    virtual bool IsCasting() const = 0;
    // Forgets every use in progress (a new local player begins). Default: nothing.
    virtual void Reset() {}
};

} // namespace Framework::GameHandler
