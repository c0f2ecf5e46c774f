#pragma once
// A sink for the kernel's posted messages where no message queue runs: what code under test posts
// (a unit's deletion notice, a window's panel message ...) is deleted at once instead of being
// reported as posted before the queue exists.

#include "module/driverkernel/idriverkernel.h"
#include "module/system/message/eventlistener.h"
#include "module/system/message/message.h"

// Takes the kernel's posted messages while it lives; the kernel must outlive it.
class MessageDrain final : public IEventListener {
public:
    MessageDrain() { IDriverKernel::ms_pInstance->SetMsgSink(this); }
    ~MessageDrain() override { IDriverKernel::ms_pInstance->SetMsgSink(nullptr); }
    MessageDrain(const MessageDrain&) = delete;
    MessageDrain& operator=(const MessageDrain&) = delete;
    void Post(Framework::System::IMessage* message) override { delete message; }
};
