#pragma once
// The actor commands. Each holds its actor's action controller (not owned) and its data, calls one
// controller operation when executed, and ends as its row says:
//
//   command          type  Execute calls               runs                       doll events that end it
//   Stand            0     Stand(record)               always                     0
//   MoveDirection    1     MoveDirection(record)       always                     0, 1, 2
//   MoveDestination  2     MoveDestination(...)        always                     0, 1, 2
//   Attack           3     Attack(record)              its record's span          0
//   Defeat           4     Defeat(record)              its record's span          0
//   Dead             5     Dead(record)                always                     none
//   Wait             6     nothing                     until its end              none
//   Position         7     Place(position, direction)  never                      none
//   Revive           8     Revive(record)              its record's span          0
//   Leave            9     Leave(record)               always                     0
//   Blocking         10    Blocking(record)            its record's span          0
//   Blocked          11    Blocked(record)             its record's span          0
//   Guard            12    Guard(record)               its record's span          0
//   Skill            13    SkillCast or SkillAction    always                     see Skill
//   MotionCommand    14    Motion(record)              always                     0
//   OpenMarket       15    OpenMarket(record, false)   always                     none (see OpenMarket)
//   CloseMarket      16    CloseMarket(record)         always                     0
//
// A timed command's span is its record's end time minus its time, counted from the moment it is
// executed on this client (a record whose end lies before its time has no span); the record is
// played unchanged.

#include <cstdint>

#include "module/modelcenter/model2/actor/command/icommand.h"
#include "module/modelcenter/model2/actor/iactioncontroller.h"
#include "share/packet/actionrecord.h"

namespace Framework::ModelCenter::Model2::Actor::Command {

using Record = Packet::ActionRecord;

// A command that plays one action record.
class Recorded : public ICommand {
public:
    Recorded(IActionController& controller, const Record& record) : m_Controller(controller), m_Record(record) {}
    const Record& GetRecord() const { return m_Record; }

protected:
    IActionController& m_Controller;
    Record m_Record;
};

// A record command that runs until a new action replaces it or one of the doll events of the mask
// (bit n for kind n) ends it.
template <int TypeNumber, void (IActionController::*Play)(const Record&), std::uint32_t EventMask>
class Held final : public Recorded {
public:
    using Recorded::Recorded;
    int GetType() const override { return TypeNumber; }
    bool IsRunning() const override { return true; }
    void Execute() override { (m_Controller.*Play)(m_Record); }
    bool OnDollEvent(std::uint32_t kind) override { return kind < 32 && (EventMask >> kind & 1u) != 0; }
};

// A record command that runs for its record's span from its execution, or until doll event 0.
class TimedBase : public Recorded {
public:
    // The span is read at `endAt`, the offset of the record type's end time.
    TimedBase(IActionController& controller, const Record& record, std::uint32_t endAt);
    bool IsRunning() const override;
    bool OnDollEvent(std::uint32_t kind) override { return kind == 0; }

protected:
    // Notes the start.
    void Start();

private:
    std::uint32_t m_dwStart = 0;
    std::uint32_t m_dwSpan = 0;
};

template <int TypeNumber, void (IActionController::*Play)(const Record&), std::uint32_t EndAt>
class Timed final : public TimedBase {
public:
    Timed(IActionController& controller, const Record& record) : TimedBase(controller, record, EndAt) {}
    int GetType() const override { return TypeNumber; }
    void Execute() override
    {
        Start();
        (m_Controller.*Play)(m_Record);
    }
};

constexpr std::uint32_t kEndsOn0 = 1u;
constexpr std::uint32_t kEndsOnMoves = 0b111u; // kinds 0, 1 and 2

using Stand = Held<ICommand::STAND, &IActionController::Stand, kEndsOn0>;
using MoveDirection = Held<ICommand::MOVE_DIRECTION, &IActionController::MoveDirection, kEndsOnMoves>;
using Dead = Held<ICommand::DEAD, &IActionController::Dead, 0u>;
using Leave = Held<ICommand::LEAVE, &IActionController::Leave, kEndsOn0>;
using MotionCommand = Held<ICommand::MOTION, &IActionController::Motion, kEndsOn0>;
using CloseMarket = Held<ICommand::CLOSE_MARKET, &IActionController::CloseMarket, kEndsOn0>;

using Attack = Timed<ICommand::ATTACK, &IActionController::Attack, Record::kAttackEndAt>;
using Defeat = Timed<ICommand::DEFEAT, &IActionController::Defeat, Record::kDefeatEndAt>;
using Revive = Timed<ICommand::REVIVE, &IActionController::Revive, Record::kTimedEndAt>;
using Blocking = Timed<ICommand::BLOCKING, &IActionController::Blocking, Record::kPushEndAt>;
using Blocked = Timed<ICommand::BLOCKED, &IActionController::Blocked, Record::kPushEndAt>;
using Guard = Timed<ICommand::GUARD, &IActionController::Guard, Record::kPushEndAt>;

// A skill: stage 1 (casting) plays the cast, any other stage the skill's action. Doll event 0
// ends an acting skill; a casting skill plays the second part of its cast and stays unless the
// controller answers that the cast is over.
class Skill final : public Recorded {
public:
    // The stage of the record (1 casting, 2 acting).
    static constexpr std::uint32_t kCasting = 1;

    using Recorded::Recorded;
    int GetType() const override { return SKILL; }
    bool IsRunning() const override { return true; }
    void Execute() override;
    bool OnDollEvent(std::uint32_t kind) override;
    std::uint32_t GetStage() const { return m_Record.U32<Record::kSkillStageAt>(); }
};

// A personal store opening; at doll event 0 the store pose plays again. No doll event ends it.
class OpenMarket final : public Recorded {
public:
    using Recorded::Recorded;
    int GetType() const override { return OPEN_MARKET; }
    bool IsRunning() const override { return true; }
    void Execute() override { m_Controller.OpenMarket(m_Record, false); }
    bool OnDollEvent(std::uint32_t kind) override;
};

// A walk from one point to another at a speed in world units per second, started at the server
// time of its execution.
class MoveDestination final : public ICommand {
public:
    struct Walk {
        Platform::Vector2 from;
        Platform::Vector2 to;
        std::uint32_t style = 0;
        std::uint8_t flagA = 0;
        float speed = 0.0f;
        std::uint8_t flagB = 0;
        std::uint8_t flagC = 0;
    };

    MoveDestination(IActionController& controller, const Walk& walk) : m_Controller(controller), m_Walk(walk) {}
    int GetType() const override { return MOVE_DESTINATION; }
    bool IsRunning() const override { return true; }
    void Execute() override;
    bool OnDollEvent(std::uint32_t kind) override { return kind <= 2; }
    const Walk& GetWalk() const { return m_Walk; }

private:
    IActionController& m_Controller;
    Walk m_Walk;
};

// Holds the queue until its end (server time); plays nothing and no doll event ends it.
class Wait final : public ICommand {
public:
    // Waits from now until `end`.
    explicit Wait(std::uint32_t end);
    int GetType() const override { return WAIT; }
    bool IsRunning() const override;
    void Execute() override {}
    bool OnDollEvent(std::uint32_t) override { return false; }
    std::uint32_t GetEnd() const { return m_dwEnd; }

private:
    std::uint32_t m_dwFrom;
    std::uint32_t m_dwEnd;
};

// Places the actor at once; it has ended as soon as it ran.
class Position final : public ICommand {
public:
    Position(IActionController& controller, const Platform::Vector2& position, const Platform::Vector2& direction)
        : m_Controller(controller), m_Position(position), m_Direction(direction)
    {
    }
    int GetType() const override { return POSITION; }
    bool IsRunning() const override { return false; }
    void Execute() override { m_Controller.Place(m_Position, m_Direction); }
    bool OnDollEvent(std::uint32_t) override { return false; }
    const Platform::Vector2& GetPosition() const { return m_Position; }
    const Platform::Vector2& GetDirection() const { return m_Direction; }

private:
    IActionController& m_Controller;
    Platform::Vector2 m_Position;
    Platform::Vector2 m_Direction;
};

} // namespace Framework::ModelCenter::Model2::Actor::Command
