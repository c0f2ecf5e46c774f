#pragma once
// The game model's messages to its actors: a new action for an actor (with or without a jump to the
// record's place), the battle results and effects that an actor shows, and the local player's
// click-to-move. Each carries the id of the actor it is for; the actor with that id takes it.

#include <cstddef>
#include <cstdint>

#include "module/system/message/message.h"
#include "platform/math/math3d.h"
#include "share/packet/actionrecord.h"

namespace Model::Message::Actor {

// A new action of the actor: its commands replace the actor's queue.
class Action final : public Framework::System::Message::Pooled<Action, 0x50020001> {
public:
    Action(std::uint32_t actor, const Packet::ActionRecord& record) : m_dwActor(actor), m_Record(record) {}
    std::uint32_t m_dwActor;
    Packet::ActionRecord m_Record;
};

// A new action after which the actor stands at the record's place and facing.
class Position final : public Framework::System::Message::Pooled<Position, 0x50020002> {
public:
    Position(std::uint32_t actor, const Packet::ActionRecord& record) : m_dwActor(actor), m_Record(record) {}
    std::uint32_t m_dwActor;
    Packet::ActionRecord m_Record;
};

// Another player's character changed its look (and name): the character's information takes it.
class ChangeShape final : public Framework::System::Message::Pooled<ChangeShape, 0x50070001> {
public:
    // The longest name carried, in bytes.
    static constexpr std::size_t kNameRoom = 31;

    explicit ChangeShape(std::uint32_t actor) : m_dwActor(actor) {}
    std::uint32_t m_dwActor;
    std::uint8_t m_byAppearance[32] = {};
    std::uint16_t m_wValue = 0;   // the appearance's last value
    std::uint8_t m_byClass = 0;   // the class byte
    std::uint8_t m_byValue = 0;   // the look's last byte
    std::uint16_t m_wValueA = 0;
    std::uint16_t m_wValueB = 0;
    char m_szName[kNameRoom + 1] = {};
};

} // namespace Model::Message::Actor

namespace Model::Message::Effect {

// The actor blocked a blow.
class Blocking final : public Framework::System::Message::Pooled<Blocking, 0x50040001> {
public:
    explicit Blocking(std::uint32_t target, std::uint8_t value = 0) : m_dwTarget(target), m_byValue(value) {}
    std::uint32_t m_dwTarget;
    std::uint8_t m_byValue;
};

// The actor took damage.
class Defeat final : public Framework::System::Message::Pooled<Defeat, 0x50040002> {
public:
    explicit Defeat(std::uint32_t target) : m_dwTarget(target) {}
    std::uint32_t m_dwTarget;
    std::uint8_t m_byFirstStyle = 0;
    std::uint8_t m_bySecondStyle = 0;
    std::uint32_t m_dwDamage = 0;
};

// The actor guarded against a blow and took the damage.
class Guard final : public Framework::System::Message::Pooled<Guard, 0x50040003> {
public:
    explicit Guard(std::uint32_t target) : m_dwTarget(target) {}
    std::uint32_t m_dwTarget;
    std::uint8_t m_byStyle = 0;
    std::uint32_t m_dwDamage = 0;
};

// The actor died of the blow.
class Dead final : public Framework::System::Message::Pooled<Dead, 0x50040004> {
public:
    explicit Dead(std::uint32_t target) : m_dwTarget(target) {}
    std::uint32_t m_dwTarget;
    std::uint8_t m_byDirection = 0;
    std::uint32_t m_dwActionTime = 0;
    std::uint8_t m_byArgument = 0;
    std::uint8_t m_byValue = 0;
    std::uint32_t m_dwDamage = 0;
    std::uint8_t m_byValueA = 0;
    std::uint8_t m_byValueB = 0;
    std::uint8_t m_byDeathStyle = 0;
};

// A blow missed the actor.
class Miss final : public Framework::System::Message::Pooled<Miss, 0x50040005> {
public:
    explicit Miss(std::uint32_t target) : m_dwTarget(target) {}
    std::uint32_t m_dwTarget;
};

// The blow pushed the actor along a direction.
class Slide final : public Framework::System::Message::Pooled<Slide, 0x50040006> {
public:
    explicit Slide(std::uint32_t target) : m_dwTarget(target) {}
    std::uint32_t m_dwTarget;
    std::uint8_t m_byDirection = 0;
    // The push length, world units × 128.
    std::uint8_t m_byValue = 0;
    std::uint32_t m_dwDamage = 0;
    std::uint8_t m_byStyleA = 0;
    std::uint8_t m_byStyleB = 0;
};

// The actor's skill was cancelled.
class SkillCancel final : public Framework::System::Message::Pooled<SkillCancel, 0x50040008> {
public:
    explicit SkillCancel(std::uint32_t actor) : m_dwActor(actor) {}
    std::uint32_t m_dwActor;
};

// The actor's skill went up a level.
class SkillLevelup final : public Framework::System::Message::Pooled<SkillLevelup, 0x50040009> {
public:
    explicit SkillLevelup(std::uint32_t actor) : m_dwActor(actor) {}
    std::uint32_t m_dwActor;
};

} // namespace Model::Message::Effect

// The local player's walk to a point, for its own actor.
class CActorMoveDestMsg final : public Framework::System::Message::Pooled<CActorMoveDestMsg, 0x30060003> {
public:
    explicit CActorMoveDestMsg(std::uint32_t actor) : m_dwActor(actor) {}
    std::uint32_t m_dwActor;
    Platform::Vector2 m_From;
    Platform::Vector2 m_To;
    // World units per second.
    float m_fSpeed = 0.0f;
    // The player's weapon style.
    std::uint32_t m_dwStyle = 0;
    // Server time.
    std::uint32_t m_dwStart = 0;
    std::uint8_t m_byRun = 0;
    std::uint8_t m_byPassOn = 0;
};

// The actor went up a level.
class CActorLevelUpMsg final : public Framework::System::Message::Pooled<CActorLevelUpMsg, 0x30060018> {
public:
    explicit CActorLevelUpMsg(std::uint32_t actor) : m_dwActor(actor) {}
    std::uint32_t m_dwActor;
};

// One of the actor's points changed.
class CChangePointMsg final : public Framework::System::Message::Pooled<CChangePointMsg, 0x30060022> {
public:
    CChangePointMsg(std::uint32_t actor, std::uint8_t kind, std::uint32_t value, std::uint32_t maximum)
        : m_dwActor(actor), m_byKind(kind), m_dwValue(value), m_dwMaximum(maximum)
    {
    }
    std::uint32_t m_dwActor;
    // 1 and 2 show an effect.
    std::uint8_t m_byKind;
    std::uint32_t m_dwValue;
    std::uint32_t m_dwMaximum;
};
