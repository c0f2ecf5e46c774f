/*
 * Builds a counting semaphore, a re-entrant mutex and a condition from standard mutexes and
 * condition variables, and hands them out through a registered factory. Counts and mutexes protect
 * their state with their own guard. A watch relies on the caller's lock for its waiter number and
 * sleeps on an inner count.
 */
#include "framework/monitor/monitor.h"

#include <chrono>
#include <new>

#include "framework/common/check.h"

namespace Framework::Monitor {

namespace {

constexpr std::uint32_t kMaximumCount = 65535;
constexpr int kLineSignalFailed = 68;
constexpr auto kWaitSlice = std::chrono::milliseconds(1000);

} // namespace

void Count::Wait()
{
    std::unique_lock<std::mutex> lock(m_Guard);
    // A slice that times out starts another, so the decrement below runs only with the count above
    // 0.
    while (!m_Raised.wait_for(lock, kWaitSlice, [this] { return m_dwCount != 0; })) {
    }
    --m_dwCount;
}

void Count::Signal()
{
    {
        std::lock_guard<std::mutex> lock(m_Guard);
        if (m_dwCount == kMaximumCount) {
            Framework::Common::ReportCheck(__FILE__, kLineSignalFailed);
            return;
        }
        ++m_dwCount;
    }
    m_Raised.notify_one();
}

bool Count::TryWait()
{
    std::lock_guard<std::mutex> lock(m_Guard);
    if (m_dwCount == 0)
        return false;
    --m_dwCount;
    return true;
}

void Count::WaitBusy()
{
    while (!TryWait()) {
    }
}

void Mutex::Wait()
{
    std::unique_lock<std::mutex> lock(m_Guard);
    const std::thread::id self = std::this_thread::get_id();
    // The owner goes one level deeper instead of waiting for itself; after two entries only the
    // second Signal frees the mutex.
    if (m_dwDepth != 0 && m_Owner == self) {
        ++m_dwDepth;
        return;
    }
    m_Left.wait(lock, [this] { return m_dwDepth == 0; });
    m_Owner = self;
    m_dwDepth = 1;
}

void Mutex::Signal()
{
    {
        std::lock_guard<std::mutex> lock(m_Guard);
        if (m_dwDepth == 0 || m_Owner != std::this_thread::get_id()) {
            REPORT_CHECK();
            return;
        }
        if (--m_dwDepth != 0)
            return;
        m_Owner = std::thread::id();
    }
    m_Left.notify_one();
}

void Watch::Wait(const WatchRequest* request)
{
    if (request == nullptr || request->pLock == nullptr || request->dwCount == 0)
        return;
    // Added before the lock is released, so the next notifier sees it; signals that come before
    // the waits below stay in the count.
    m_dwWaiters += request->dwCount;
    request->pLock->Signal();
    for (std::uint32_t i = 0; i < request->dwCount; ++i)
        m_Count.Wait();
    request->pLock->Wait();
}

void Watch::Notify(const WatchRequest* request)
{
    if (request == nullptr || request->pLock == nullptr)
        return;
    if (request->dwCount == 0 || m_dwWaiters == 0) {
        request->pLock->Signal();
        return;
    }
    // With 3 outstanding and 5 requested, 3 are signalled; a surplus would stay in the count and
    // end a later Wait early.
    const std::uint32_t woken = request->dwCount < m_dwWaiters ? request->dwCount : m_dwWaiters;
    m_dwWaiters -= woken;
    request->pLock->Signal();
    for (std::uint32_t i = 0; i < woken; ++i)
        m_Count.Signal();
}

Provider::Provider() { Register(this); }

Provider::~Provider() { Unregister(); }

IMonitor::ICount* Provider::CreateCount() { return new (std::nothrow) Count(); }

void Provider::DestroyCount(ICount* count) { delete count; }

IMonitor::IMutex* Provider::CreateMutex() { return new (std::nothrow) Mutex(); }

void Provider::DestroyMutex(IMutex* mutex) { delete mutex; }

IMonitor::IWatch* Provider::CreateWatch() { return new (std::nothrow) Watch(); }

void Provider::DestroyWatch(IWatch* watch) { delete watch; }

} // namespace Framework::Monitor
