#pragma once
// Notices of the game model.

#include <cstdint>

#include "module/system/message/message.h"

// A skill effect the server announced: placed on the ground (target 0) or on an actor.
class CNotifySkillEffect final : public Framework::System::Message::Pooled<CNotifySkillEffect, 0x30060110> {
public:
    std::uint16_t m_wEffect = 0;
    std::uint16_t m_wSkill = 0;
    std::uint32_t m_dwStart = 0;  // server milliseconds
    std::uint32_t m_dwEnd = 0;
    float m_fPosition[3] = {};    // x, height, y
    float m_fDirection[2] = {};   // a unit vector on the ground
    std::uint32_t m_dwTarget = 0; // actor id, 0 for a placed effect
};

// A monster's or servant's new point value and maximum.
class CUpdateMonsterPointMsg final : public Framework::System::Message::Pooled<CUpdateMonsterPointMsg, 0x30060031> {
public:
    CUpdateMonsterPointMsg(std::uint32_t actor, std::uint32_t value, std::uint32_t maximum)
        : m_dwActor(actor), m_dwValue(value), m_dwMaximum(maximum)
    {
    }
    std::uint32_t m_dwActor;
    std::uint32_t m_dwValue;
    std::uint32_t m_dwMaximum;
};

// The attacker struck the monster (the target) for the damage.
class CMonsterHitmanMsg final : public Framework::System::Message::Pooled<CMonsterHitmanMsg, 0x30060032> {
public:
    CMonsterHitmanMsg(std::uint32_t target, std::uint32_t attacker, std::uint32_t damage)
        : m_dwTarget(target), m_dwAttacker(attacker), m_dwDamage(damage)
    {
    }
    std::uint32_t m_dwTarget;
    std::uint32_t m_dwAttacker;
    std::uint32_t m_dwDamage;
};
