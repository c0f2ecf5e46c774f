#pragma once
// The client-script scheduler: runs the client scripts as threads and hands their commands, one
// at a time, to the main loop through the message queue's script source.

#include <cstdint>
#include <vector>

#include "module/script/threadregistry.h"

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

// Runs the threads in cycles: each running thread (list 1) issues up to three commands in a row
// before the next one gets its turn, unless it opened a "block begin"; then each waiting thread
// (list 2) evaluates its wait once. Its console words: "set_property", "load_script",
// "create_script" and "destroy_script".
class CScriptScheduler final : public IScriptScheduler {
public:
    // The most thread steps between two polls; then Step answers null until the next poll, so
    // that the main loop's pass ends whatever the scripts do.
    static constexpr std::uint32_t kStepBound = 1000;
    static constexpr std::int32_t kRunning = 1;
    static constexpr std::int32_t kWaiting = 2;

    // Unregisters the console words when started.
    ~CScriptScheduler() override;

    // Adds the two lists and registers the console words.
    void Start() override;
    void FlushDestroyed() override;
    bool OnMessage(Framework::System::IMessage* message) override;
    Framework::System::IMessage* Step() override;

    const IScriptProperty& GetThreads() const { return m_Threads; }

private:
    void ResetCycle();
    // Closes a cycle once every thread of it was served: the running threads' cycle goes on with
    // the waiting ones, theirs ends the scheduler's turn. True when stepping goes on.
    bool EndOfCycle();
    // Begins a cycle over the current list when none is in progress and there is a thread to run.
    void Prepare();

    bool m_bStarted = false;
    bool m_bReady = false;
    std::int32_t m_nBlock = 0;
    std::int32_t m_nCurrentList = kRunning;
    std::uint32_t m_dwRunLength = 0;
    std::uint32_t m_dwServed = 0;
    std::uint32_t m_dwCycleSize = 0;
    std::int32_t m_nCurrentThread = -1;
    CScriptProperty m_Threads;
    std::vector<std::int32_t> m_DestroyQueue;
    std::uint32_t m_dwStepsSincePoll = 0;
};
