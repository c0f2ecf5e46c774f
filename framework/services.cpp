/*
 * Starts and stops the framework's singletons as one group; an instance that already exists is
 * kept on creation, and a missing one is skipped on destruction.
 */
#include "framework/services.h"

#include "framework/console/iconsole.h"
#include "framework/filelog/ifilelog.h"
#include "framework/monitor/monitor.h"
#include "framework/section/section.h"
#include "framework/storage/storage.h"

namespace Framework {

namespace {

using Framework::Common::CreateIfAbsent;
using Framework::Common::DestroyIfPresent;

} // namespace

void CreateServices()
{
    CreateIfAbsent<ISection, Section::Provider>();
    CreateIfAbsent<IStorage, Storage::Provider>();
    CreateIfAbsent<IMonitor, Monitor::Provider>();
    CreateIfAbsent<IConsole, Console::Provider>();
    CreateIfAbsent<IFileLog, FileLog::Provider>();
}

void DestroyServices()
{
    // The file log and console go first, while section, storage and monitor still exist.
    DestroyIfPresent<IFileLog>();
    DestroyIfPresent<IConsole>();
    DestroyIfPresent<ISection>();
    DestroyIfPresent<IStorage>();
    DestroyIfPresent<IMonitor>();
}

} // namespace Framework
