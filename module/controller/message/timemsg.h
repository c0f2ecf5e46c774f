#pragma once
// The per-pass tick: made once per main-loop pass by the message queue's timer source.

#include <cstdint>

#include "module/system/message/message.h"

class CTimeMsg final : public Framework::System::Message::Pooled<CTimeMsg, 0x40001> {
public:
    CTimeMsg(std::uint32_t elapsed, std::uint32_t gameTime, std::uint32_t serverTime)
        : m_dwElapsed(elapsed), m_dwGameTime(gameTime), m_dwServerTime(serverTime)
    {
    }

    std::uint32_t m_dwElapsed;    // milliseconds of game time since the previous tick
    std::uint32_t m_dwGameTime;   // the frame clock's game time
    std::uint32_t m_dwServerTime; // the frame clock's server time
};
