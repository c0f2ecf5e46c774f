#pragma once
// The actor states: CPCState for player characters, CMonsterState for monsters, CServantState for
// servants (each with its own command queue), and Remote2 for remote attacks, CNPCState for NPCs
// and CMoneyState and CItemState (both a CGroundState) for money and items on the ground, which
// queue nothing.
//
//                        CPCState  CMonsterState  CServantState  Remote2    CNPCState  CGroundState
//   label height         2.0       1.5            2.0            2.0        2.3        1.5
//   flag                 0         1              1              always 0   1          always 0
//   controlled           never     0              1              never      never      never
//   removal sent         never     0              0              never      never      never
//   placement value      kept      kept           kept           always 0   kept       kept
//
// Everything else starts at 0. Destroying a state deletes the commands still queued in it.

#include <cstdint>
#include <deque>
#include <memory>
#include <span>

#include "module/modelcenter/model2/actor/command/icommand.h"
#include "module/modelcenter/model2/actor/iactorstate.h"

namespace Framework::ModelCenter::Model2::Actor::State {

// The place, heights and values every state keeps.
class Values : public IActorState {
public:
    Platform::Vector2 GetPosition() const override { return m_Position; }
    void SetPosition(const Platform::Vector2& position) override { m_Position = position; }
    std::uint16_t GetSector() const override { return m_wSector; }
    void SetSector(std::uint16_t sector) override { m_wSector = sector; }
    Platform::Vector2 GetDirection() const override { return m_Direction; }
    void SetDirection(const Platform::Vector2& direction) override { m_Direction = direction; }
    float GetHeight() const override { return m_fHeight; }
    void SetHeight(float height) override { m_fHeight = height; }
    float GetLabelHeight() const override { return m_fLabelHeight; }
    void SetLabelHeight(float height) override { m_fLabelHeight = height; }
    float GetTableValue() const override { return m_fTableValue; }
    void SetTableValue(float value) override { m_fTableValue = value; }
    float GetPlacementValue() const override { return m_fPlacementValue; }
    void SetPlacementValue(float value) override { m_fPlacementValue = value; }
    float GetAuxValue() const override { return m_fAuxValue; }
    void SetAuxValue(float value) override { m_fAuxValue = value; }
    std::uint8_t GetFlag() const override { return m_byFlag; }
    void SetFlag(std::uint8_t flag) override { m_byFlag = flag; }

protected:
    Values(float labelHeight, std::uint8_t flag) : m_fLabelHeight(labelHeight), m_byFlag(flag) {}

private:
    Platform::Vector2 m_Position;
    std::uint16_t m_wSector = 0;
    Platform::Vector2 m_Direction;
    float m_fHeight = 0.0f;
    float m_fLabelHeight;
    float m_fTableValue = 0.0f;
    float m_fPlacementValue = 0.0f;
    float m_fAuxValue = 0.0f;
    std::uint8_t m_byFlag;
};

// A state with a command queue.
class Queued : public Values {
public:
    void ExecuteFront() override;
    bool IsFrontRunning() const override;
    void PushBack(ICommand* command) override;
    ICommand* Front() const override;
    bool PopFront() override;
    void Clear() override { m_Commands.clear(); }
    void Append(std::span<ICommand* const> commands) override;

protected:
    using Values::Values;

private:
    std::deque<std::unique_ptr<ICommand>> m_Commands;
};

class CPCState final : public Queued {
public:
    CPCState() : Queued(2.0f, 0) {}
};

// What monsters and servants keep besides a player character's state.
class CCreatureState : public Queued {
public:
    void SetControlled(std::uint8_t controlled) override { m_byControlled = controlled; }
    bool IsControlled() const override { return m_byControlled != 0; }
    void SetRemovalSent(std::uint8_t sent) override { m_byRemovalSent = sent; }
    bool IsRemovalSent() const override { return m_byRemovalSent != 0; }

    // Points regained per second (set by the enter packets).
    float GetRegeneration() const { return m_fRegeneration; }
    void SetRegeneration(float rate) { m_fRegeneration = rate; }
    // Percentages of the attack and move speeds (set by the control packet), 100 at first.
    std::int32_t GetAttackSpeed() const { return m_nAttackSpeed; }
    void SetAttackSpeed(std::int32_t percent) { m_nAttackSpeed = percent; }
    std::int32_t GetMoveSpeed() const { return m_nMoveSpeed; }
    void SetMoveSpeed(std::int32_t percent) { m_nMoveSpeed = percent; }

protected:
    CCreatureState(float labelHeight, std::uint8_t controlled) : Queued(labelHeight, 1), m_byControlled(controlled) {}

private:
    std::uint8_t m_byControlled;
    std::uint8_t m_byRemovalSent = 0;
    float m_fRegeneration = 0.0f;
    std::int32_t m_nAttackSpeed = 100;
    std::int32_t m_nMoveSpeed = 100;
};

class CMonsterState final : public CCreatureState {
public:
    CMonsterState() : CCreatureState(1.5f, 0) {}
    bool IsAlive() const { return m_byAlive != 0; }
    void SetAlive(std::uint8_t alive) { m_byAlive = alive; }

private:
    std::uint8_t m_byAlive = 1;
};

class CServantState final : public CCreatureState {
public:
    CServantState() : CCreatureState(2.0f, 1) {}
};

// A state without a queue: executing, popping and clearing do nothing, pushed and appended commands
// are deleted, the front is null and counts as running.
class Unqueued : public Values {
public:
    void ExecuteFront() override {}
    bool IsFrontRunning() const override { return true; }
    void PushBack(ICommand* command) override { delete command; }
    ICommand* Front() const override { return nullptr; }
    bool PopFront() override { return false; }
    void Clear() override {}
    void Append(std::span<ICommand* const> commands) override;

protected:
    using Values::Values;
};

// A remote attack's state: placement value and flag always 0.
class Remote2 final : public Unqueued {
public:
    Remote2() : Unqueued(2.0f, 0) {}
    float GetPlacementValue() const override { return 0.0f; }
    void SetPlacementValue(float) override {}
    std::uint8_t GetFlag() const override { return 0; }
    void SetFlag(std::uint8_t) override {}
};

// An NPC's state: every value stored.
class CNPCState final : public Unqueued {
public:
    CNPCState() : Unqueued(2.3f, 1) {}
};

// The state of money or an item on the ground. It faces (0, 1) until told otherwise; its sector
// follows its position and cannot be set; its height is the ground's height at its position (0
// without a collision facade) plus its placement value, and a height set is kept but not read;
// the aux value and the flag are always 0.
class CGroundState : public Unqueued {
public:
    CGroundState();
    std::uint16_t GetSector() const override;
    void SetSector(std::uint16_t) override {}
    float GetHeight() const override;
    float GetAuxValue() const override { return 0.0f; }
    void SetAuxValue(float) override {}
    std::uint8_t GetFlag() const override { return 0; }
    void SetFlag(std::uint8_t) override {}
};

// The state of money on the ground.
class CMoneyState final : public CGroundState {};

// The state of an item on the ground.
class CItemState final : public CGroundState {};

} // namespace Framework::ModelCenter::Model2::Actor::State
