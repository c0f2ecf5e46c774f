#pragma once
// The monitor service's objects.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "framework/monitor/imonitor.h"

namespace Framework::Monitor {

// A counting semaphore of at most 65535.
class Count final : public IMonitor::ICount {
public:
    void Wait() override;
    // At the maximum a check is reported and the count stays.
    void Signal() override;
    bool TryWait() override;
    void WaitBusy() override;

private:
    std::mutex m_Guard;
    std::condition_variable m_Raised;
    std::uint32_t m_dwCount = 0;
};

// A mutex that its owner may enter again; leaving it without owning it is reported and ignored.
class Mutex final : public IMonitor::IMutex {
public:
    void Wait() override;
    void Signal() override;
    bool TryWait() override { return false; }
    void WaitBusy() override { Wait(); }

private:
    std::mutex m_Guard;
    std::condition_variable m_Left;
    std::thread::id m_Owner;
    std::uint32_t m_dwDepth = 0;
};

// A condition over the caller's lock, with a semaphore of its own.
class Watch final : public IMonitor::IWatch {
public:
    void Wait(const WatchRequest* request) override;
    void Notify(const WatchRequest* request) override;

private:
    Count m_Count;
    std::uint32_t m_dwWaiters = 0;
};

class Provider final : public IMonitor {
public:
    // Registers the instance.
    Provider();
    // Clears the instance.
    ~Provider() override;

    ICount* CreateCount() override;
    void DestroyCount(ICount* count) override;
    IMutex* CreateMutex() override;
    void DestroyMutex(IMutex* mutex) override;
    IWatch* CreateWatch() override;
    void DestroyWatch(IWatch* watch) override;
};

} // namespace Framework::Monitor
