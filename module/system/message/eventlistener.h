#pragma once
// The posting face of the message queue: the kernel's message sink.

namespace Framework::System {
class IMessage;
}

class IEventListener {
public:
    virtual ~IEventListener() = default;
    // Appends a message to the posted messages; the queue takes ownership.
    virtual void Post(Framework::System::IMessage* message) = 0;
};
