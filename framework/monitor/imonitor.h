#pragma once
// The monitor service: a factory of counting semaphores, mutexes and conditions for the logic code
// shared with the server. This program runs on one thread and never calls it.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework {

class IMonitor : public Framework::Common::Single<IMonitor> {
public:
    class ICount;
    class IMutex;
    class IWatch;

    virtual ~IMonitor() = default;
    // A new semaphore with a count of 0, owned by the caller until DestroyCount; null when memory
    // runs out.
    virtual ICount* CreateCount() = 0;
    // Deletes the object; nothing for null.
    virtual void DestroyCount(ICount* count) = 0;
    // A new mutex, owned by the caller until DestroyMutex; null when memory runs out.
    virtual IMutex* CreateMutex() = 0;
    virtual void DestroyMutex(IMutex* mutex) = 0;
    // A new condition, owned by the caller until DestroyWatch; null when memory runs out.
    virtual IWatch* CreateWatch() = 0;
    virtual void DestroyWatch(IWatch* watch) = 0;
};

class IMonitor::ICount {
public:
    virtual ~ICount() = default;
    // Waits until the count is above 0, then takes one.
    virtual void Wait() = 0;
    // Adds one to the count.
    virtual void Signal() = 0;
    // Takes one when the count is above 0 without waiting; whether it did.
    virtual bool TryWait() = 0;
    // Wait by polling without pause.
    virtual void WaitBusy() = 0;
};

// A mutex seen as a count: Wait enters, Signal leaves, TryWait never enters.
class IMonitor::IMutex : public IMonitor::ICount {};

// What a condition's operations take: the caller's lock and a count of wake-ups.
struct WatchRequest {
    IMonitor::ICount* pLock = nullptr;
    std::uint32_t dwCount = 0;
};

class IMonitor::IWatch {
public:
    virtual ~IWatch() = default;
    // Called with the lock held: releases it, waits for the request's count of notifications and
    // takes the lock back. A count of 0 returns at once.
    virtual void Wait(const WatchRequest* request) = 0;
    // Called with the lock held: wakes up to the request's count of waiters and returns with the
    // lock released.
    virtual void Notify(const WatchRequest* request) = 0;
};

} // namespace Framework
