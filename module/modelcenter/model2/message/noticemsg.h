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

// An actor that the server says left the view was not known here.
class CCreatureLeaveMsg final : public Framework::System::Message::Pooled<CCreatureLeaveMsg, 0x30060100> {
public:
    explicit CCreatureLeaveMsg(std::uint32_t actor) : m_dwActor(actor) {}
    std::uint32_t m_dwActor;
};

// One of the local player's points changed: its value and maximum, and the point kind (-1 for a
// battle result).
class CUpdateUserPCPointMsg final : public Framework::System::Message::Pooled<CUpdateUserPCPointMsg, 0x30060023> {
public:
    CUpdateUserPCPointMsg(std::uint32_t value, std::uint32_t maximum, std::int32_t kind)
        : m_dwValue(value), m_dwMaximum(maximum), m_nKind(kind)
    {
    }
    std::uint32_t m_dwValue;
    std::uint32_t m_dwMaximum;
    std::int32_t m_nKind;
};

// The NPCs' quest icons changed: every NPC asks for its own again.
class CNotifyNPCIconMsg final : public Framework::System::Message::Pooled<CNotifyNPCIconMsg, 0x30060120> {};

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
