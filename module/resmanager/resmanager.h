#pragma once
// Start and stop of the resource manager: its singletons are made by the main loop's
// initialisation and taken down by its teardown.

namespace Framework::ResManager {

// Creates the resource manager's singletons, each only when absent.
void Initialize();
// Deletes the resource manager's singletons that exist.
void Finalize();

} // namespace Framework::ResManager
