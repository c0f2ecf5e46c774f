#pragma once
// The program's message queue: the posted messages and the event sources that turn input, packets,
// client-script events and the per-pass tick into messages. The main loop polls it once per pass
// and then takes messages out of it until it is empty; its posting face (an IEventListener) is the
// kernel's message sink.

namespace Framework::System {
class IMessage;
}

namespace Framework::Controller {

class IMsgQueue {
public:
    // Deletes every message still queued.
    virtual ~IMsgQueue() = default;
    // Creates the event sources, registers the posting face with the kernel and the console words.
    virtual void Init() = 0;
    // Undoes Init and deletes every message still queued.
    virtual void Shutdown() = 0;
    // Every event source turns what it collected into queued messages.
    virtual void Poll() = 0;
    // The queue's own console words and its event sources; true when one of them took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // The next message (posted messages first), owned by the caller from now on; null when empty.
    virtual Framework::System::IMessage* Dequeue() = 0;
};

} // namespace Framework::Controller

namespace Framework::Controller::MsgQueue {

// An event source of the message queue.
class IEvent {
public:
    // Deletes every message the source still holds.
    virtual ~IEvent() = default;
    // Makes what the source collected readable.
    virtual void Poll() = 0;
    // The next readable message, owned by the caller from now on; null when none.
    virtual Framework::System::IMessage* Dequeue() = 0;
    // True when the source took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

} // namespace Framework::Controller::MsgQueue
