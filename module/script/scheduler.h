#pragma once
// The client-script scheduler: runs the client scripts as threads and hands their commands, one
// at a time, to the main loop through the message queue's script source.

namespace Framework::System {
class IMessage;
}

class IScriptScheduler {
public:
    // Deletes the threads.
    virtual ~IScriptScheduler() = default;
    // Starts the scheduler; only the first call does anything.
    virtual void Start() = 0;
    // Destroys the threads whose destruction was asked for since the last call.
    virtual void FlushDestroyed() = 0;
    // True when the scheduler took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // The next command of the running scripts, owned by the caller; null when none is due.
    virtual Framework::System::IMessage* Step() = 0;
};

// Runs no scripts yet: it takes no message and issues no command.
class CScriptScheduler final : public IScriptScheduler {
public:
    void Start() override;
    void FlushDestroyed() override;
    bool OnMessage(Framework::System::IMessage* message) override;
    Framework::System::IMessage* Step() override;

private:
    bool m_bStarted = false;
};
