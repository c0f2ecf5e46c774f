#pragma once
// The AI state of one creature: its ids, status, attacks, target and pursuit values.

#include <cstdint>

namespace Framework::Sequence {

struct AIIds {
    std::uint32_t SelfId = 0;
    // A servant's master, else 0.
    std::uint32_t MasterId = 0;
    // A player character's servant, else 0.
    std::uint32_t ServantId = 0;
};

struct AIStatus {
    std::int16_t Kind = 0;
    // 1 for monsters, 0 for player characters and servants.
    std::int32_t Side = 0;
    std::int32_t HP = 0;
    std::int32_t MaxHP = 0;
    std::int32_t Status4 = 0;
    std::int32_t Status5 = 0;
    float PosX = 0.0f;
    float PosY = 0.0f;
    // The point ComeBack returns to.
    float HomeX = 0.0f;
    float HomeY = 0.0f;
    // 1 while fighting or avoiding a target.
    std::uint8_t Engaged = 0;
    // 1 while this client controls the creature.
    std::uint8_t Controlled = 0;
    std::int32_t Scratch1 = 0;
    std::int32_t Scratch2 = 0;
    std::int32_t Scratch3 = 0;
};

// One attack: its range in cells (0: the attack does not exist) and its delay.
struct AIAttack {
    std::int32_t Range = 0;
    std::int32_t Delay = 0;
};

// The attacks: 0 normal melee, 1 first special melee, 2 second special melee, 3 normal range, 4
// first special range, 5 second special range; 6 and 7 are carried only.
struct AICombat {
    AIAttack Attack[8];
};

} // namespace Framework::Sequence

namespace Framework::Sequence::Actor {

class IMemento {
public:
    virtual ~IMemento() = default;
    virtual const AIIds* GetIds() const = 0;
    virtual const AIStatus* GetStatus() const = 0;
    virtual const AICombat* GetCombat() const = 0;
    virtual void SetIds(const AIIds& ids) = 0;
    // Copies all of the status but the home point, Scratch1 and Scratch2.
    virtual void SetStatus(const AIStatus& status) = 0;
    virtual void SetCombat(const AICombat& combat) = 0;
    virtual void SetSelfId(std::uint32_t id) = 0;
    virtual void SetServantId(std::uint32_t id) = 0;
    virtual void SetMasterId(std::uint32_t id) = 0;
    virtual void SetSide(std::int32_t side) = 0;
    virtual void SetHP(std::int32_t hp) = 0;
    virtual void SetMaxHP(std::int32_t hp) = 0;
    virtual void SetStatus4(std::int32_t value) = 0;
    virtual void SetStatus5(std::int32_t value) = 0;
    virtual void SetKind(std::int16_t kind) = 0;
    virtual void SetPos(float x, float y) = 0;
    virtual void SetHome(float x, float y) = 0;
    virtual void SetEngaged(std::uint8_t engaged) = 0;
    virtual void SetControlled(std::uint8_t controlled) = 0;
    virtual void SetTarget(std::uint32_t id) = 0;
    virtual std::uint32_t GetTarget() const = 0;
    virtual void SetScratch1(std::int32_t value) = 0;
    virtual void SetScratch2(std::int32_t value) = 0;
    virtual void SetPersuitRange(std::int32_t range) = 0;
    virtual std::int32_t GetPersuitRange() const = 0;
    virtual void SetPersuitSince(std::uint32_t time) = 0;
    virtual std::uint32_t GetPersuitSince() const = 0;
    virtual void SetLastSummon(std::uint32_t time) = 0;
    virtual std::uint32_t GetLastSummon() const = 0;
    virtual void SetPKFlag(std::uint8_t flag) = 0;
    virtual std::uint8_t GetPKFlag() const = 0;
};

} // namespace Framework::Sequence::Actor
