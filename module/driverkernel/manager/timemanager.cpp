/*
 * Forwards each query to the ITime instance, which must exist before the first call; GetTime and
 * GetGameTime read the same clock.
 */
#include "module/driverkernel/manager/timemanager.h"

#include "module/system/time/time.h"

using Framework::System::ITime;

std::uint32_t CTimeManager::GetTime() const { return ITime::ms_pInstance->GetGameTime(); }

std::uint32_t CTimeManager::GetGameTime() const { return ITime::ms_pInstance->GetGameTime(); }

std::uint32_t CTimeManager::GetRawTime() const { return ITime::ms_pInstance->GetRawTime(); }

std::uint32_t CTimeManager::GetServerTime() const { return ITime::ms_pInstance->GetServerTime(); }
