#pragma once
// The message queue's event source for the network: turns what the network manager received into
// messages, and outgoing packets and connection requests into packets for the network manager.

#include "framework/common/singleton.h"
#include "module/controller/msgqueue.h"

namespace Framework::Controller::MsgQueue::Event {

class INetwork : public IEvent, public Framework::Common::Singleton<INetwork> {
public:
    // Moves what the network manager received since into the messages that the next Poll makes
    // readable.
    virtual void Collect() = 0;
    // True when no session is current and no message waits.
    virtual bool IsIdle() const = 0;
};

} // namespace Framework::Controller::MsgQueue::Event
