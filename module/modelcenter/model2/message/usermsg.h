#pragma once
// Messages to the local player.

#include <cstdint>

#include "module/system/message/message.h"
#include "share/packet/actionrecord.h"

namespace Model::Message::User {

// The movement keys held: forward state × 3 + strafe state, each state 0 (W or A held), 1 (neither)
// or 2 (S or D held); 4 means no movement.
class Move final : public Framework::System::Message::Pooled<Move, 0x50030002> {
public:
    explicit Move(std::int32_t keys) : m_nKeys(keys) {}

    std::int32_t m_nKeys;
};

// The server's word on the local player's own action, which replaces what the player predicted.
// Only the record's type's length of bytes is copied; the rest stays zero.
class Interrupt final : public Framework::System::Message::Pooled<Interrupt, 0x50030003> {
public:
    explicit Interrupt(const Packet::ActionRecord& record)
    {
        const std::uint32_t length = record.GetLength();
        for (std::uint32_t i = 0; i < length; ++i)
            m_Record.byData[i] = record.byData[i];
    }

    Packet::ActionRecord m_Record;
};

// The local player gained experience.
class ExpUp final : public Framework::System::Message::Pooled<ExpUp, 0x50030000> {
public:
    explicit ExpUp(std::uint32_t experience) : m_dwExperience(experience) {}

    std::uint32_t m_dwExperience;
};

} // namespace Model::Message::User
