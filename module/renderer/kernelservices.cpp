/*
 * Wraps the kernel's singletons in free functions that test each pointer before following it, so a
 * caller needs no checks of its own before asking. The integer property is read through the text
 * property, and both time functions go through one shared lookup of the time manager.
 */
#include "module/renderer/kernelservices.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/driverkernel/manager/timemanager.h"
#include "module/system/runtime.h"
#include "module/system/time/time.h"

namespace Framework::Renderer::Kernel {

void Print(const std::string& line)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->PrintConsole(line);
}

void SetInfo(const std::string& key, const std::string& value)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->SetSystemInfo(key, value);
}

std::string Property(const std::string& key)
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    if (kernel == nullptr || kernel->GetPropertyManager() == nullptr)
        return std::string();
    return kernel->GetPropertyManager()->GetValue(key);
}

std::int32_t IntProperty(const std::string& key)
{
    return ::System::ToInt(Property(key).c_str());
}

namespace {

// The kernel's time manager while it has a clock to read; null otherwise.
ITimeManager* Clock()
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    // The time singleton is only tested here, not used: until it exists the time manager is
    // withheld, and both time functions answer 0.
    if (kernel == nullptr || Framework::System::ITime::ms_pInstance == nullptr)
        return nullptr;
    return kernel->GetTimeManager();
}

} // namespace

std::uint32_t Now()
{
    ITimeManager* clock = Clock();
    // A caller cannot tell a missing clock from a time of 0.
    return clock != nullptr ? clock->GetTime() : 0;
}

std::uint32_t ServerNow()
{
    ITimeManager* clock = Clock();
    return clock != nullptr ? clock->GetServerTime() : 0;
}

ICommandFilter* Commands()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

Framework::DriverKernel::Table::OptionRecord Options()
{
    using Framework::DriverKernel::Table::IOptionTable;
    // The option table is a singleton of its own, so this answer depends on the table and not on
    // the kernel.
    return IOptionTable::ms_pInstance != nullptr ? IOptionTable::ms_pInstance->GetCurrent()
                                                 : Framework::DriverKernel::Table::OptionRecord{};
}

} // namespace Framework::Renderer::Kernel
