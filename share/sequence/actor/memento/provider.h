/*
 * Keeps an AI actor's state as plain values, with no checks or side effects in the setters. The
 * single-value setters write into the same structs that GetIds, GetStatus and GetCombat expose, so
 * a pointer taken earlier shows later changes and lives as long as the provider. Target, pursuit
 * values, last summon and PK flag lie outside those structs and are untouched by SetStatus.
 */
#pragma once
// The memento of an AI actor.

#include "share/sequence/actor/imemento.h"

namespace Framework::Sequence::Actor::Memento {

class Provider final : public IMemento {
public:
    const AIIds* GetIds() const override { return &m_Ids; }
    const AIStatus* GetStatus() const override { return &m_Status; }
    const AICombat* GetCombat() const override { return &m_Combat; }
    void SetIds(const AIIds& ids) override { m_Ids = ids; }
    // Overwrites the whole struct and then puts four fields back, so a field added to AIStatus is
    // copied unless it is restored here too. Scratch3 is not among the four and takes the incoming
    // value.
    void SetStatus(const AIStatus& status) override
    {
        // Must be taken before the assignment, which overwrites the home point and both scratch
        // values.
        const AIStatus kept = m_Status;
        m_Status = status;
        m_Status.HomeX = kept.HomeX;
        m_Status.HomeY = kept.HomeY;
        m_Status.Scratch1 = kept.Scratch1;
        m_Status.Scratch2 = kept.Scratch2;
    }
    void SetCombat(const AICombat& combat) override { m_Combat = combat; }
    void SetSelfId(std::uint32_t id) override { m_Ids.SelfId = id; }
    void SetServantId(std::uint32_t id) override { m_Ids.ServantId = id; }
    void SetMasterId(std::uint32_t id) override { m_Ids.MasterId = id; }
    void SetSide(std::int32_t side) override { m_Status.Side = side; }
    void SetHP(std::int32_t hp) override { m_Status.HP = hp; }
    void SetMaxHP(std::int32_t hp) override { m_Status.MaxHP = hp; }
    void SetStatus4(std::int32_t value) override { m_Status.Status4 = value; }
    void SetStatus5(std::int32_t value) override { m_Status.Status5 = value; }
    void SetKind(std::int16_t kind) override { m_Status.Kind = kind; }
    void SetPos(float x, float y) override { m_Status.PosX = x, m_Status.PosY = y; }
    // The one way to move the home point, since SetStatus preserves it.
    void SetHome(float x, float y) override { m_Status.HomeX = x, m_Status.HomeY = y; }
    void SetEngaged(std::uint8_t engaged) override { m_Status.Engaged = engaged; }
    void SetControlled(std::uint8_t controlled) override { m_Status.Controlled = controlled; }
    void SetTarget(std::uint32_t id) override { m_TargetId = id; }
    std::uint32_t GetTarget() const override { return m_TargetId; }
    void SetScratch1(std::int32_t value) override { m_Status.Scratch1 = value; }
    void SetScratch2(std::int32_t value) override { m_Status.Scratch2 = value; }
    void SetPersuitRange(std::int32_t range) override { m_PersuitRange = range; }
    std::int32_t GetPersuitRange() const override { return m_PersuitRange; }
    void SetPersuitSince(std::uint32_t time) override { m_PersuitSince = time; }
    std::uint32_t GetPersuitSince() const override { return m_PersuitSince; }
    void SetLastSummon(std::uint32_t time) override { m_LastSummon = time; }
    std::uint32_t GetLastSummon() const override { return m_LastSummon; }
    void SetPKFlag(std::uint8_t flag) override { m_PKFlag = flag; }
    std::uint8_t GetPKFlag() const override { return m_PKFlag; }

private:
    AIIds m_Ids;
    AIStatus m_Status;
    AICombat m_Combat;
    std::uint32_t m_TargetId = 0;
    // A working copy for this actor; the modes refill it from the kind's record.
    std::int32_t m_PersuitRange = 0;
    std::uint32_t m_PersuitSince = 0;
    // Stays 0 until a first summon.
    std::uint32_t m_LastSummon = 0;
    std::uint8_t m_PKFlag = 0;
};

} // namespace Framework::Sequence::Actor::Memento
