#pragma once
// The action states, one class per action type that has one. Each works on the article it is
// given and keeps no data; the container owns one object of each.

#include <cstdint>

#include "share/logicobject/article/action/istate.h"

namespace Framework::Article::Action::State {

// What every state does unless it says otherwise: no update, the record's own position, no end
// time, and a shift of the start time alone. Timed states (a non-zero end time offset) also move
// their end time when shifted.
class Base : public IState {
public:
    // endAt: the offset of the record's end time, or 0 when the type carries none.
    Base(bool inPlay, std::uint32_t endAt) : m_bInPlay(inPlay), m_dwEndAt(endAt) {}

    void Update(std::uint32_t, IAction&) override {}
    Packet::WirePosition GetPosition(std::uint32_t time, IAction& action) const override;
    bool IsInPlay() const override { return m_bInPlay; }
    bool GetEndTime(const Packet::ActionRecord&, std::uint32_t&) const override { return false; }
    std::int32_t ShiftTime(Packet::ActionRecord& record, std::uint32_t time) const override;

protected:
    // The record's end time (0 for a type without one).
    std::uint32_t EndOf(const Packet::ActionRecord& record) const;
    // Whether the article's record ends before the time.
    bool EndsBefore(const IAction& action, std::uint32_t time) const;
    // Replaces the article's record by a STAND record at the time, at this state's position then.
    void FallBack(std::uint32_t time, IAction& action) const;

private:
    bool m_bInPlay;
    std::uint32_t m_dwEndAt;
};

// A timed state that falls back to STAND once its end time lies before the time.
class Timed : public Base {
public:
    using Base::Base;

    void Update(std::uint32_t time, IAction& action) override;
};

// ENTER: the creature appears; a later record replaces it only after its end.
class Enter final : public Timed {
public:
    Enter() : Timed(false, Packet::ActionRecord::kTimedEndAt) {}
    bool CanChangeTo(const Packet::ActionRecord& record, const IAction& action) const override;
    bool GetEndTime(const Packet::ActionRecord& record, std::uint32_t& endTime) const override;
};

class Stand final : public Base {
public:
    Stand() : Base(true, 0) {}
    bool CanChangeTo(const Packet::ActionRecord&, const IAction&) const override { return true; }
};

// MOVE: walks from the record's position along its move direction at its speed, cell by cell,
// up to the first cell that cannot be walked on, for at most 30 seconds.
class Move final : public Base {
public:
    Move() : Base(true, 0) {}
    bool CanChangeTo(const Packet::ActionRecord&, const IAction&) const override { return true; }
    Packet::WirePosition GetPosition(std::uint32_t time, IAction& action) const override;
};

// FLY, HOMING, TRAP and TIMER accept nothing until SetAction replaces them.
class Fixed : public Base {
public:
    Fixed() : Base(true, 0) {}
    bool CanChangeTo(const Packet::ActionRecord&, const IAction&) const override { return false; }
};
class Fly final : public Fixed {};
class Homing final : public Fixed {};
class Trap final : public Fixed {};
class Timer final : public Fixed {};

// ATTACK: cut by a later ATTACK or SKILL once the share of its duration passed is above the
// cancel ratio of its entry in the creature's action table.
class Attack final : public Timed {
public:
    Attack() : Timed(true, Packet::ActionRecord::kAttackEndAt) {}
    bool CanChangeTo(const Packet::ActionRecord& record, const IAction& action) const override;
    bool GetEndTime(const Packet::ActionRecord& record, std::uint32_t& endTime) const override;
};

// DEFEAT: pushed back until its end.
class Defeat final : public Timed {
public:
    Defeat() : Timed(true, Packet::ActionRecord::kDefeatEndAt) {}
    bool CanChangeTo(const Packet::ActionRecord& record, const IAction& action) const override;
    Packet::WirePosition GetPosition(std::uint32_t time, IAction& action) const override;
};

class Dead final : public Base {
public:
    Dead() : Base(false, 0) {}
    bool CanChangeTo(const Packet::ActionRecord& record, const IAction&) const override;
};

class Leave final : public Base {
public:
    Leave() : Base(false, Packet::ActionRecord::kTimedEndAt) {}
    bool CanChangeTo(const Packet::ActionRecord& record, const IAction& action) const override;
};

// SKILL: runs until the skill action is done: for a creature with a skill article, while its
// skill of the record's index is casting or acting; for others, for the duration of the record's
// stage as the skill use facade reads it.
class Skill final : public Base {
public:
    Skill() : Base(true, 0) {}
    void Update(std::uint32_t time, IAction& action) override;
    bool CanChangeTo(const Packet::ActionRecord& record, const IAction& action) const override;
};

class Revive final : public Timed {
public:
    Revive() : Timed(true, Packet::ActionRecord::kTimedEndAt) {}
    bool CanChangeTo(const Packet::ActionRecord& record, const IAction& action) const override;
};

// BLOCKING, BLOCKED and GUARDING: replaced after their end, by DEAD at once, and by a later
// DEFEAT, BLOCKING, BLOCKED or GUARDING.
class Guard : public Timed {
public:
    Guard() : Timed(true, Packet::ActionRecord::kPushEndAt) {}
    bool CanChangeTo(const Packet::ActionRecord& record, const IAction& action) const override;
};
class Blocking final : public Guard {};
class Blocked final : public Guard {};
// GUARDING is also pushed back until its end.
class Guarding final : public Guard {
public:
    Packet::WirePosition GetPosition(std::uint32_t time, IAction& action) const override;
};

class Motion final : public Base {
public:
    Motion() : Base(true, 0) {}
    bool CanChangeTo(const Packet::ActionRecord&, const IAction&) const override { return true; }
};

class OpenMarket final : public Base {
public:
    OpenMarket() : Base(true, 0) {}
    bool CanChangeTo(const Packet::ActionRecord& record, const IAction&) const override;
};

class CloseMarket final : public Base {
public:
    CloseMarket() : Base(true, 0) {}
    bool CanChangeTo(const Packet::ActionRecord&, const IAction&) const override { return true; }
};

} // namespace Framework::Article::Action::State
