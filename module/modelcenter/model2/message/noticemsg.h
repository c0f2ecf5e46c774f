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
