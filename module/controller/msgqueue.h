#pragma once
// The program's message queue: the posted messages and the event sources that turn input, packets,
// client-script events and the per-pass tick into messages. The main loop polls it once per pass
// and then takes messages out of it until it is empty; its posting face (an IEventListener) is the
// kernel's message sink. It also owns the console words "debug_network", "networkanalysis" and
// "networkanalysis_save".

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "module/system/message/eventlistener.h"

namespace Framework::System {
class IMessage;
}
class CConsoleCommandMsg;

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

// A first-in first-out queue of owned messages; what is left in it at destruction is deleted.
class Queue {
public:
    Queue() = default;
    ~Queue() { Clear(); }
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    // Appends the message and takes ownership of it; null is ignored.
    void Push(Framework::System::IMessage* message);
    // The oldest message, owned by the caller from now on; null when empty.
    Framework::System::IMessage* Pop();
    bool IsEmpty() const { return m_Messages.empty(); }
    std::size_t Size() const { return m_Messages.size(); }
    // Exchanges the contents of the two queues.
    void Swap(Queue& other) { m_Messages.swap(other.m_Messages); }
    // Deletes every message.
    void Clear();

private:
    std::deque<Framework::System::IMessage*> m_Messages;
};

class Provider final : public IMsgQueue, public IEventListener {
public:
    // Runs Init.
    Provider();
    // Runs Shutdown.
    ~Provider() override;

    // Creates the input, network, client-script and timer sources in this order, makes the posting
    // face the kernel's message sink and registers the console words. Only the first call does
    // anything until Shutdown.
    void Init() override;
    // Removes the console words and the message sink, deletes the sources and every posted message.
    void Shutdown() override;
    // Polls the input source, the network source, the client-script source and the timer source.
    void Poll() override;
    // Takes the command messages of the queue's own words; offers anything else to the input, the
    // network, the client-script and the timer source, in this order.
    bool OnMessage(Framework::System::IMessage* message) override;
    // A posted message if any; otherwise the first message of the input, network, client-script and
    // timer sources, in this order.
    Framework::System::IMessage* Dequeue() override;
    // Appends the message to the posted messages and takes ownership of it.
    void Post(Framework::System::IMessage* message) override;

private:
    bool OnConsoleWord(const CConsoleCommandMsg& command);
    // Calls visit with the input and the network source (singletons), then with the listed ones,
    // until it returns true; returns whether it did.
    template <typename Visit>
    bool ForEachSource(Visit visit) const;

    bool m_bInit = false;
    Queue m_Posted;
    std::vector<std::unique_ptr<IEvent>> m_vecEvents;  // the client-script source, then the timer source
};

} // namespace Framework::Controller::MsgQueue
