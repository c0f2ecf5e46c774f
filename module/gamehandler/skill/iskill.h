#pragma once
// The skill game handler as the game model sees it: the lookup of a skill's table row by its
// number, whether the local player is casting, the selected skill and the use of a skill, with the
// skill window's show and hide. A process-wide singleton while the game handlers exist.

#include <array>
#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/windowtoggle.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/skill/iflyweight.h"
#include "share/packet/actionrecord.h"

namespace Framework::Support {
class ITarget;
}

namespace Framework::GameHandler {

class ISkill {
public:
    class IHandler;
    class IUIHandler;
    class INetHandler;
    class IReference;

    // What the player is about to use a skill on: kind 0 a creature, 1 a point, 2 no new target;
    // the creature, a detail word (its low byte goes to the server), the target point and the unit
    // vector from the player towards it.
    struct UseRecord {
        std::uint32_t kind = 2;
        std::uint32_t creature = 0;
        std::uint32_t detail = 0;
        float target[2] = {0.0f, 0.0f};
        float direction[2] = {0.0f, 0.0f};
    };
    // The hit of the cast as it goes to the server, by byte: 0 the player's id, 4 the fire time,
    // 8 the skill index, 10 the level, 12 the stage mode, 16 to 21 the detail bytes (16 the combo
    // step, 17 and 18 the action row's bytes, 19 the weapon style, 20 the weapon kind), 22 the wire
    // position and 26 its direction word.
    using FireRecord = std::array<std::uint8_t, 28>;
};

// The skill data: the use record, the fire record, the selected skill and its target.
class ISkill::IReference : public Framework::Common::Singleton<ISkill::IReference> {
public:
    virtual ~IReference() = default;
    // The current skill of the player's quick slots, or null.
    virtual Framework::Article::ISkill* GetCurrentSkill() const = 0;
    // Selects the skill when the selected one is idle; answers whether it was.
    virtual bool SelectSkill(Framework::Article::ISkill* skill) = 0;
    virtual Framework::Article::ISkill* GetSelectedSkill() const = 0;
    // The selected skill becomes the current skill.
    virtual void ResetSelectedSkill() = 0;
    // A creature or point record makes the new target (any other kind keeps it), then
    // SetUseRecord.
    virtual void SetTarget(const UseRecord& record) = 0;
    // The target (owned by the reference), or null.
    virtual Framework::Support::ITarget* GetTarget() const = 0;
    virtual void SetFireRecord(const FireRecord& record) = 0;
    virtual const FireRecord& GetFireRecord() const = 0;
    // Kind 2 changes nothing; otherwise the record is kept, a creature's point taken from its
    // actor when it is found, and the direction recomputed from the player (his facing when the
    // target lies closer than 1e-6).
    virtual void SetUseRecord(const UseRecord& record) = 0;
    virtual const UseRecord& GetUseRecord() const = 0;
    // Nothing selected, or the selected skill is neither casting nor acting.
    virtual bool IsIdle() const = 0;
    // The selected skill's state code; 0 when none is selected.
    virtual std::uint32_t GetState() const = 0;
    // The player's free skill points; 0 without them.
    virtual std::uint16_t GetSkillPoints() const = 0;
    // The selected skill's index and level; 0 when none is selected.
    virtual std::uint16_t GetSelectedIndex() const = 0;
    virtual std::uint8_t GetSelectedLevel() const = 0;
    // The player's learned skills, or null.
    virtual Framework::Article::ISkill::ITree* GetSkillList() const = 0;
};

// The skill packets and the skill console words.
class ISkill::INetHandler : public Common::MessageEntry<ISkill::INetHandler> {
public:
    // Asks the server to reset the player's skills (the reset window). Default: nothing.
    virtual void SendReset() {}
    // Asks the server to learn or raise the skill of the index (the skill tree). Default: nothing.
    virtual void SendLevelUp(std::uint16_t index) { (void)index; }
};

// The skill window.
class ISkill::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<ISkill::IUIHandler> {
public:
    // The skill the skill window carries on the cursor, or null. Default: null.
    virtual const Framework::Article::ISkill::IFlyweight* GetHeldSkill() const { return nullptr; }
    // Shows the text as a notice line (type 6) of the chat window; an empty text is ignored.
    // Default: nothing.
    virtual void ShowNotice(const std::string& text) { (void)text; }
    // Posts the skill windows' RefreshAll. Default: nothing.
    virtual void RefreshAll() {}
    // The cursor skill becomes none. Default: nothing.
    virtual void ClearCursor() {}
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
    // Makes the skill observer that hands skill changes to the game user, when there is none
    // (the game user starts). Default: nothing.
    virtual void AttachObserver() {}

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
