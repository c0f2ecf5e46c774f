#pragma once
// The modal wait that runs now (WaitEndingOnCloseSignal in process.h), as the signal handlers see
// it (internal to the platform layer). Both calls are async-signal-safe.

namespace Platform {

// Whether a modal wait runs in this process.
bool InModalWait();

// Ends every child process of the thread that runs the modal wait (a message box's process, for
// one) by SIGKILL and reaps it, so that none outlives the program when a signal ends it during the
// wait. Nothing when no modal wait runs.
void EndModalWaitChildren();

} // namespace Platform
