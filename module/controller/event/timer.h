#pragma once
// The message queue's timer source: makes the per-pass tick, one CTimeMsg per poll.

#include <cstdint>

#include "module/controller/msgqueue.h"

class CTimerEventQueue final : public Framework::Controller::MsgQueue::IEvent {
public:
    // Updates the frame clock and takes its game time as the time of the previous tick.
    void Init();
    // Updates the frame clock and queues a CTimeMsg {game time elapsed since the previous tick,
    // game time, server time}; sets the system information "[Server\t Time]", "[Client\t Time]" and
    // "[Machine Time]".
    void Poll() override;
    // The queued ticks, oldest first.
    Framework::System::IMessage* Dequeue() override;
    // Refuses everything.
    bool OnMessage(Framework::System::IMessage* message) override;

private:
    std::uint32_t m_dwPreviousTime = 0;
    Framework::Controller::MsgQueue::Queue m_Ticks;
};
