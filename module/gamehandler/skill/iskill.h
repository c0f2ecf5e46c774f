#pragma once
// The skill game handler as the game model sees it: the lookup of a skill's table row by its
// number, whether the local player is casting, the selected skill and the use of a skill, with the
// skill window's show and hide. A process-wide singleton while the game handlers exist.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/windowtoggle.h"
#include "share/logicobject/article/skill/iflyweight.h"
#include "share/packet/actionrecord.h"

namespace Framework::GameHandler {

class ISkill {
public:
    class IHandler;
    class IUIHandler;
    class INetHandler;
};

// The skill packets and the skill console words.
class ISkill::INetHandler : public Common::MessageEntry<ISkill::INetHandler> {};

// The skill window.
class ISkill::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<ISkill::IUIHandler> {
public:
    // The skill the skill window carries on the cursor, or null. Default: null.
    virtual const Framework::Article::ISkill::IFlyweight* GetHeldSkill() const { return nullptr; }
    // Shows the text as a notice line (type 6) of the chat window; an empty text is ignored.
    // Default: nothing.
    virtual void ShowNotice(const std::string& text) { (void)text; }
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
    // The skill carried on the cursor, or null. Default: null.
    virtual const Framework::Article::ISkill::IFlyweight* GetHeldSkill() const { return nullptr; }
    // The level byte of the local player's learned skill of the number (the level in its low four
    // bits); 0 for a skill not learned. Default: 0.
    virtual std::uint8_t GetLearnedLevel(std::uint16_t number) const { return (void)number, 0; }

    // A skill the handler released: the fields of the local player's SKILL action (skill number,
    // level value, stage mode, combo value) and the time of the use.
    struct SkillUse {
        std::uint16_t skill = 0;
        std::uint8_t value = 0;
        std::uint32_t mode = 0;
        std::uint8_t second = 0;
        std::uint32_t time = 0;
    };
    // The hit a released skill will deliver, as the handler reports it to the server.
    struct SkillHit {
        std::uint32_t attacker = 0; // the local player's id
        std::uint32_t hitTime = 0;  // server time the hit lands
        std::uint16_t skill = 0;
        std::uint8_t value = 0;
        std::uint32_t mode = 0;
        std::uint8_t second = 0;
        std::uint8_t style = 0;     // the weapon style
        std::uint32_t weaponKind = 0;
        Packet::WirePosition position; // the player's, facing the target point
        std::uint8_t rowA = 0;      // the two bytes of the skill's action-table row (mode 2)
        std::uint8_t rowB = 0;
    };
    // Whether the mode is the one whose refused use is still reported. Default: mode 3.
    virtual bool IsReportedMode(std::uint32_t mode) const { return mode == 3; }
    // The use begins at the time. Default: nothing.
    virtual void BeginUse(std::uint32_t time) { (void)time; }
    // The unit vector (x, z) the player aims along, and the point (x, z) he aims at. Default: 0.
    virtual void GetAim(float (&direction)[2]) const { direction[0] = direction[1] = 0.0f; }
    virtual void GetTargetPoint(float (&point)[2]) const { point[0] = point[1] = 0.0f; }
    // Sends the skill-use packet with the time and the SKILL record. Default: nothing.
    virtual void SendUse(std::uint32_t time, const Packet::ActionRecord& record) { (void)time, (void)record; }
    // Reports the skill's hit at the time. Default: nothing.
    virtual void SendHit(std::uint32_t time, const SkillHit& hit) { (void)time, (void)hit; }
};

} // namespace Framework::GameHandler
