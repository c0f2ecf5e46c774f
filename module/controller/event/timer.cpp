/*
 * Produces one tick per poll by updating the shared frame clock and measuring its game time
 * against the previous tick. Init has to run before the first Poll, as it sets the starting point;
 * otherwise the first tick would report the whole game time as elapsed.
 */
#include "module/controller/event/timer.h"

#include "framework/common/check.h"
#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/logmanager.h"
#include "module/driverkernel/manager/timemanager.h"
#include "module/system/time/time.h"
#include "module/system/util/util.h"

using Framework::System::ITime;

void CTimerEventQueue::Init()
{
    if (ITime::ms_pInstance != nullptr) {
        ITime::ms_pInstance->Update();
        m_dwPreviousTime = ITime::ms_pInstance->GetGameTime();
    }
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->GetLogManager()->Log(0, "> Timer Controller Initialized");
}

void CTimerEventQueue::Poll()
{
    ITime* clock = ITime::ms_pInstance;
    if (clock == nullptr) {
        // The kernel keeps a clock for the whole life of the queue.
        REPORT_CHECK();
        return;
    }
    clock->Update();
    const std::uint32_t gameTime = clock->GetGameTime();
    const std::uint32_t serverTime = clock->GetServerTime();
    // Unsigned subtraction stays right when the game time wraps: from 0xFFFFFFF0 to 0x10 gives
    // 0x20, that is 32 ms.
    const std::uint32_t elapsed = gameTime - m_dwPreviousTime;
    m_dwPreviousTime = gameTime;
    m_Ticks.Push(new CTimeMsg(elapsed, gameTime, serverTime));

    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    // The tick is already queued; only the display below needs the kernel.
    if (kernel == nullptr)
        return;
    const ITimeManager* times = kernel->GetTimeManager();
    // Each pair shows the time manager's value first, the frame clock's second.
    kernel->SetSystemInfo("[Server\t Time]", Util::Format("%u - %u", times->GetServerTime(), clock->GetServerTime()));
    kernel->SetSystemInfo("[Client\t Time]", Util::Format("%u - %u", times->GetGameTime(), clock->GetGameTime()));
    kernel->SetSystemInfo("[Machine Time]", Util::Format("%u - %u", times->GetRawTime(), clock->GetRawTime()));
}

Framework::System::IMessage* CTimerEventQueue::Dequeue() { return m_Ticks.Pop(); }

bool CTimerEventQueue::OnMessage(Framework::System::IMessage*) { return false; }
