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

// The local player gained experience.
class ExpUp final : public Framework::System::Message::Pooled<ExpUp, 0x50030000> {
public:
    explicit ExpUp(std::uint32_t gain) : m_dwGain(gain) {}

    std::uint32_t m_dwGain;
};

// The local player's level changed by the amount.
class LevelUp final : public Framework::System::Message::Pooled<LevelUp, 0x50030001> {
public:
    explicit LevelUp(std::uint8_t amount) : m_byAmount(amount) {}

    std::uint8_t m_byAmount;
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

// The local player is to follow the actor.
class Follow final : public Framework::System::Message::Pooled<Follow, 0x50030004> {
public:
    explicit Follow(std::uint32_t actor) : m_dwActor(actor) {}

    std::uint32_t m_dwActor;
};

} // namespace Model::Message::User

// The local player died.
class CUserPCDeadMsg final : public Framework::System::Message::Pooled<CUserPCDeadMsg, 0x30060080> {
public:
    explicit CUserPCDeadMsg(std::uint32_t actor) : m_dwActor(actor) {}

    std::uint32_t m_dwActor;
};
