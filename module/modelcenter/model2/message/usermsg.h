#pragma once
// Messages to the local player.

#include <cstdint>

#include "module/system/message/message.h"

namespace Model::Message::User {

// The movement keys held: forward state × 3 + strafe state, each state 0 (W or A held), 1 (neither)
// or 2 (S or D held); 4 means no movement.
class Move final : public Framework::System::Message::Pooled<Move, 0x50030002> {
public:
    explicit Move(std::int32_t keys) : m_nKeys(keys) {}

    std::int32_t m_nKeys;
};

} // namespace Model::Message::User
