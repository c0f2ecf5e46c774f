#pragma once
// The skill game handler as the game model sees it: the lookup of a skill's table row by its
// number, whether the local player is casting, the selected skill and the use of a skill. A process-wide singleton while the game handlers exist.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "share/logicobject/article/skill/iflyweight.h"

namespace Framework::GameHandler {

class ISkill {
public:
    class IHandler;
    // The skill windows' handler (module/gamehandler/windows.h).
    class IUIHandler;
    class INetHandler;
};

// The skill packets and the skill console words.
class ISkill::INetHandler : public Common::MessageEntry<ISkill::INetHandler> {};

class ISkill::IHandler : public Framework::Common::Singleton<ISkill::IHandler> {
public:
    virtual ~IHandler() = default;
    // The row of the skill number, or null.
    virtual const Framework::Article::ISkill::IFlyweight* FindSkill(std::uint16_t number) = 0;
    // True while the local player casts a skill.
    virtual bool IsCasting() const = 0;
    // Forgets every use in progress (a new local player begins). Default: nothing.
    virtual void Reset() {}

    // The use states that CheckUse answers; 1, 2, 3 and 7 are refusals the handler reports itself.
    enum UseState : std::uint32_t { kUsable = 0, kNotYet = 5, kNoSkill = 11 };
    // What a use request aims at.
    enum UseTarget : std::uint8_t { kAtActor = 0, kAtPoint = 1 };
    // The selected skill as a cast reads it: its range and its target flags (0 the caster
    // himself; bit 0 an actor; bit 1 a ground point).
    struct Selected {
        static constexpr std::uint8_t kActorTarget = 1;
        static constexpr std::uint8_t kPointTarget = 2;
        std::uint16_t number = 0;
        float range = 0.0f;
        std::uint8_t targets = 0;
    };
    // A request to use the selected skill.
    struct UseRequest {
        std::uint8_t targetKind = kAtActor;
        std::uint32_t target = 0;
        std::uint8_t argument = 0;
        float point[2] = {0.0f, 0.0f};     // x and z
        float direction[2] = {0.0f, 0.0f}; // unit vector toward the target
    };
    // Whether the selected skill can be used now (a UseState). Default: kNoSkill.
    virtual std::uint32_t CheckUse() { return kNoSkill; }
    // The selected skill, or null. Default: null.
    virtual const Selected* GetSelected() const { return nullptr; }
    // Begins the use of the selected skill. Default: nothing.
    virtual void Use(const UseRequest& request) { (void)request; }
    // The chain's entry: the cast cancel while the local player exists; looks at the tick.
    // Default: takes nothing.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/) { return false; }
};

} // namespace Framework::GameHandler
