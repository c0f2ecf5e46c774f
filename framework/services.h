#pragma once
// The base services of the framework layer: section and storage streams, the monitor, the console
// and the file log. Each is a singleton reached through its interface's instance pointer.

namespace Framework {

// Creates each service that does not exist yet: section, storage, monitor, console, file log.
void CreateServices();
// Deletes each service that exists: file log, console, section, storage, monitor.
void DestroyServices();

} // namespace Framework
