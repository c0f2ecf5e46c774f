#pragma once
// The action record: one action of an actor as the action packets carry it (standing, moving,
// attacking, being pushed, dying, using a skill and the rest). A little-endian record of 12 to 28
// bytes whose byte 11 names its type; every type shares the first 12 bytes and lays its own
// fields after them, unaligned. Fields are read and written one at a time at their offsets.

#include <cstddef>
#include <cstdint>

#include "share/packet/bytes.h"
#include "share/packet/position.h"

namespace Packet {

// The type of an action record and of an action table entry; the action files name each by its
// enumerator's name.
enum class ActionType : std::uint8_t {
    ENTER,
    STAND,
    MOVE,
    MOVETO,
    FLY,
    HOMING,
    ATTACK,
    DEFEAT,
    DEAD,
    LEAVE,
    SKILL,
    REVIVE,
    BLOCKING,
    BLOCKED,
    GUARDING,
    MOTION,
    AIR,
    OPENMARKET,
    CLOSEMARKET,
    TRAP,
    TIMER,
    MAX // the first type byte that names no type
};

struct ActionRecord {
    // The longest record (FLY), and the part every record has.
    static constexpr std::uint32_t kMaxLength = 28;
    static constexpr std::uint32_t kCommonLength = 12;

    // The fields every record holds: the start time (server milliseconds), the position (x at 4,
    // y at 6, the direction byte at 8 and the byte after it), the argument (the actor's weapon
    // style) and the type.
    static constexpr std::uint32_t kTimeAt = 0;
    static constexpr std::uint32_t kPositionAt = 4;
    static constexpr std::uint32_t kDirectionAt = 8;
    static constexpr std::uint32_t kArgumentAt = 10;
    static constexpr std::uint32_t kTypeAt = 11;
    // MOVE: the direction of travel (a direction byte), running (1) or walking (0) and the speed
    // (units per second × 128).
    static constexpr std::uint32_t kMoveDirectionAt = 12;
    static constexpr std::uint32_t kMoveRunningAt = 13;
    static constexpr std::uint32_t kMoveSpeedAt = 14;
    // ATTACK: the distance the attacker moves (u16, units × 128), the attack step (u8) and the end
    // time (u32).
    static constexpr std::uint32_t kAttackDistanceAt = 12;
    static constexpr std::uint32_t kAttackStepAt = 14;
    static constexpr std::uint32_t kAttackEndAt = 15;
    // BLOCKING, BLOCKED, GUARDING: the push kind (u8), the push distance (u16, units × 128) and the
    // end time (u32).
    static constexpr std::uint32_t kPushKindAt = 12;
    static constexpr std::uint32_t kPushDistanceAt = 13;
    static constexpr std::uint32_t kPushEndAt = 15;
    // DEFEAT: the push kind at kPushKindAt, a value (u8), the push direction (a direction byte),
    // the push distance (u16) and the end time (u32).
    static constexpr std::uint32_t kDefeatValueAt = 13;
    static constexpr std::uint32_t kDefeatDirectionAt = 14;
    static constexpr std::uint32_t kDefeatDistanceAt = 15;
    static constexpr std::uint32_t kDefeatEndAt = 17;
    // DEAD: a value (u32), two values (u8) and the death style (u8; above 2 the body may split).
    static constexpr std::uint32_t kDeadValueAt = 12;
    static constexpr std::uint32_t kDeadSplitAAt = 16;
    static constexpr std::uint32_t kDeadSplitBAt = 17;
    static constexpr std::uint32_t kDeadStyleAt = 18;
    // MOTION: the motion number (u8).
    static constexpr std::uint32_t kMotionAt = 12;
    // FLY: the destination (a 5-byte wire position), its height above the ground and the speed in
    // units per second (u16 each, × 128); bytes 12, 13, 19 and 24 to 27 travel as they come.
    static constexpr std::uint32_t kFlyDestinationAt = 14;
    static constexpr std::uint32_t kFlyHeightAt = 20;
    static constexpr std::uint32_t kFlySpeedAt = 22;
    // HOMING: the source and target actor ids (u32) and the speed (u16, units per second × 128).
    static constexpr std::uint32_t kHomingSourceAt = 12;
    static constexpr std::uint32_t kHomingTargetAt = 16;
    static constexpr std::uint32_t kHomingSpeedAt = 20;
    // TIMER: the target actor id (u32) and the placement (u8: 1 on an actor, 2 on the ground).
    static constexpr std::uint32_t kTimerTargetAt = 12;
    static constexpr std::uint32_t kTimerPlacementAt = 16;
    // ENTER, LEAVE, REVIVE: a flag (u8) and the end time (u32).
    static constexpr std::uint32_t kTimedFlagAt = 12;
    static constexpr std::uint32_t kTimedEndAt = 13;
    // SKILL: the skill index (u16), the skill level (u8), the skill stage (u32, a skill state code
    // 0 to 3) and the combo step (u8).
    static constexpr std::uint32_t kSkillIndexAt = 12;
    static constexpr std::uint32_t kSkillLevelAt = 14;
    static constexpr std::uint32_t kSkillStageAt = 15;
    static constexpr std::uint32_t kSkillComboAt = 19;

    // The length of a record of the type: 12 for STAND, OPENMARKET, CLOSEMARKET and TRAP; 13
    // MOTION; 16 MOVE; 17 ENTER, LEAVE, REVIVE and TIMER; 19 ATTACK, DEAD, BLOCKING, BLOCKED and
    // GUARDING; 20 SKILL and AIR; 21 MOVETO and DEFEAT; 22 HOMING; 28 FLY; 0 for a byte that names
    // no type (21 to 255).
    static std::uint32_t GetLength(ActionType type);
    // Starts a record of the type: clears its type's length of bytes (the position, byte 9 and
    // every field of the type among them) and sets the time, the argument and the type; the bytes
    // past that length stay as they are. False, and nothing changes, for a type that has no length.
    // The position is filled afterwards (SetPosition with EncodePosition).
    static bool Init(ActionRecord& record, ActionType type, std::uint32_t time, std::uint8_t argument);
    // Init with the type of the name.
    static bool InitEnter(ActionRecord& r, std::uint32_t t, std::uint8_t a) { return Init(r, ActionType::ENTER, t, a); }
    static bool InitStand(ActionRecord& r, std::uint32_t t, std::uint8_t a) { return Init(r, ActionType::STAND, t, a); }
    static bool InitMove(ActionRecord& r, std::uint32_t t, std::uint8_t a) { return Init(r, ActionType::MOVE, t, a); }
    static bool InitFly(ActionRecord& r, std::uint32_t t, std::uint8_t a) { return Init(r, ActionType::FLY, t, a); }
    static bool InitAttack(ActionRecord& r, std::uint32_t t, std::uint8_t a) { return Init(r, ActionType::ATTACK, t, a); }
    static bool InitDefeat(ActionRecord& r, std::uint32_t t, std::uint8_t a) { return Init(r, ActionType::DEFEAT, t, a); }
    static bool InitDead(ActionRecord& r, std::uint32_t t, std::uint8_t a) { return Init(r, ActionType::DEAD, t, a); }
    static bool InitLeave(ActionRecord& r, std::uint32_t t, std::uint8_t a) { return Init(r, ActionType::LEAVE, t, a); }
    static bool InitSkill(ActionRecord& r, std::uint32_t t, std::uint8_t a) { return Init(r, ActionType::SKILL, t, a); }
    static bool InitRevive(ActionRecord& r, std::uint32_t t, std::uint8_t a) { return Init(r, ActionType::REVIVE, t, a); }
    static bool InitBlocking(ActionRecord& r, std::uint32_t t, std::uint8_t a) { return Init(r, ActionType::BLOCKING, t, a); }
    static bool InitBlocked(ActionRecord& r, std::uint32_t t, std::uint8_t a) { return Init(r, ActionType::BLOCKED, t, a); }
    static bool InitGuarding(ActionRecord& r, std::uint32_t t, std::uint8_t a) { return Init(r, ActionType::GUARDING, t, a); }
    static bool InitMotion(ActionRecord& r, std::uint32_t t, std::uint8_t a) { return Init(r, ActionType::MOTION, t, a); }

    // The length of this record by its type byte.
    std::uint32_t GetLength() const { return GetLength(GetType()); }
    // Copies a record from the bytes received: false, and nothing changes, when there are fewer
    // than 12 bytes, the type byte names no type or the bytes are fewer than the type's length.
    // Otherwise the type's length is copied, the rest of the record is cleared, and true.
    bool Read(const std::uint8_t* bytes, std::size_t size);

    // A field at a byte offset; the field lies inside the record (checked when compiled).
    template <std::uint32_t At>
    std::uint8_t U8() const
    {
        static_assert(At < kMaxLength);
        return byData[At];
    }
    template <std::uint32_t At>
    std::uint16_t U16() const
    {
        static_assert(At + 2 <= kMaxLength);
        return GetU16(byData + At);
    }
    template <std::uint32_t At>
    std::uint32_t U32() const
    {
        static_assert(At + 4 <= kMaxLength);
        return GetU32(byData + At);
    }
    template <std::uint32_t At>
    void SetU8(std::uint8_t value)
    {
        static_assert(At < kMaxLength);
        byData[At] = value;
    }
    template <std::uint32_t At>
    void SetU16(std::uint16_t value)
    {
        static_assert(At + 2 <= kMaxLength);
        PutU16(byData + At, value);
    }
    template <std::uint32_t At>
    void SetU32(std::uint32_t value)
    {
        static_assert(At + 4 <= kMaxLength);
        PutU32(byData + At, value);
    }

    std::uint32_t GetTime() const { return U32<kTimeAt>(); }
    void SetTime(std::uint32_t time) { SetU32<kTimeAt>(time); }
    ActionType GetType() const { return static_cast<ActionType>(byData[kTypeAt]); }
    void SetType(ActionType type) { byData[kTypeAt] = static_cast<std::uint8_t>(type); }
    std::uint8_t GetArgument() const { return byData[kArgumentAt]; }
    void SetArgument(std::uint8_t argument) { byData[kArgumentAt] = argument; }
    // Bytes 4 to 9: x, y and the direction word (the direction byte and the byte after it).
    WirePosition GetPosition() const
    {
        return WirePosition{U16<kPositionAt>(), U16<kPositionAt + 2>(), U16<kDirectionAt>()};
    }
    void SetPosition(const WirePosition& position)
    {
        SetU16<kPositionAt>(position.wX);
        SetU16<kPositionAt + 2>(position.wY);
        SetU16<kDirectionAt>(position.wDirection);
    }

    std::uint8_t byData[kMaxLength] = {};
};

} // namespace Packet
