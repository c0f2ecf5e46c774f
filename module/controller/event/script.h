#pragma once
// The message queue's client-script source: the client-script scheduler's commands as messages.

#include <memory>

#include "module/controller/msgqueue.h"

class IScriptScheduler;

class CScriptEventQueue final : public Framework::Controller::MsgQueue::IEvent {
public:
    CScriptEventQueue();
    // Deletes the scheduler.
    ~CScriptEventQueue() override;

    // Creates and starts the scheduler; only the first call does anything.
    void Init();
    // The scheduler destroys the threads whose end was asked for.
    void Poll() override;
    // The scheduler's next command, null when none is due.
    Framework::System::IMessage* Dequeue() override;
    // True when the scheduler took the message.
    bool OnMessage(Framework::System::IMessage* message) override;

private:
    bool m_bInit = false;
    std::unique_ptr<IScriptScheduler> m_pScheduler;
};
