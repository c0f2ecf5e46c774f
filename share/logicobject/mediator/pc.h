#pragma once
// The player character's mediator: the option values of its equipment, skills and statuses kept
// apart, refilled as the change flags require, and the state recomputed with integer per-cent
// arithmetic.

#include <cstdint>

#include "framework/common/array.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/optiontotals.h"
#include "share/logicobject/mediator/imediator.h"

namespace Framework::Mediator {

class PC final : public Framework::IMediator {
public:
    // The change flags, by number.
    enum Flag : std::uint8_t { LEVEL, STATS, STATUS, SKILLS, EQUIPMENT, RECOMPUTE, REGENERATE, FLAGS };

    // Flags and option sums clear, time 0, no target.
    explicit PC(Framework::ICreature* creature) : m_pCreature(creature) {}

    Framework::ICreature* GetCreature() const override { return m_pCreature; }
    bool OnLevelChanged() override { return Raise(LEVEL); }
    bool OnStatsChanged() override { return Raise(STATS); }
    bool OnStatusChanged() override { return Raise(STATUS); }
    bool OnSkillsChanged() override { return Raise(SKILLS); }
    bool OnEquipmentChanged() override { return Raise(EQUIPMENT); }
    bool OnRecompute() override { return Raise(RECOMPUTE); }
    bool OnRegenerate() override { return Raise(REGENERATE); }
    void Attach(std::uint32_t time) override;
    void Reset() override;
    void Update(std::uint32_t now) override;
    void SetTime(std::uint32_t time) override { m_dwTime = time; }

    // Whether the change is flagged for the next Update.
    bool IsFlagged(Flag flag) const { return m_byFlag[flag] != 0; }
    // The sums of the last refill: the equipment's, the skills', the statuses' and their total.
    const Framework::Article::OptionTotals& GetTotal() const { return m_Total; }

private:
    // Sets the change flag; taken.
    bool Raise(Flag flag)
    {
        m_byFlag[flag] = 1;
        return true;
    }
    void Clear();
    // The state from the class row, the level, the stats, the equipment and the total.
    void Recompute();
    // HP, MP and shield moved on by their net rates since the last regeneration step.
    void Regenerate(std::uint32_t now);

    Framework::Article::OptionTotals m_Equipment;
    Framework::Article::OptionTotals m_Skills;
    Framework::Article::OptionTotals m_Status;
    Framework::Article::OptionTotals m_Total;
    Framework::ICreature* m_pCreature;
    Framework::Article::IState* m_pTarget = nullptr;
    std::uint32_t m_dwTime = 0;
    Framework::Basis::Array<FLAGS, std::uint8_t> m_byFlag;
};

} // namespace Framework::Mediator
