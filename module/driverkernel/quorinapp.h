#pragma once
// The application object: owns the two roots of the running program, the driver kernel and the
// main loop, and the crash handling around them.

#include "module/driverkernel/driverkernel.h"
#include "platform/crash.h"
#include "platform/window.h"

namespace Framework::Controller {
class IProcess;
}

class CQuorinApp {
public:
    using ProcessMaker = Framework::Controller::IProcess* (*)();

    // The parts and the process maker are not owned; null means the program's own.
    explicit CQuorinApp(CDriverKernel::Parts* parts = nullptr, ProcessMaker makeProcess = nullptr);
    virtual ~CQuorinApp();

    // Creates and starts the kernel, then creates and initialises the main loop. False when the
    // kernel could not start (the fatal error has been shown); the loop is then not made.
    bool Init(Platform::InstanceHandle instance);
    // Runs the main loop until the quit message has been read.
    void Run();
    // Deletes the main loop, then the kernel.
    void Shutdown();

    // The crash filter: gamma restore, dump beside the executable, the reporter unless shutting
    // down. Returns 1. Async-signal-safe.
    static int UnhandledExceptionFilter(bool shuttingDown, int code, const Platform::CrashReport& report);
    // Starts the crash reporter with the faulting instruction address as its one argument.
    static void LaunchCrashReporter(const Platform::CrashReport& report);

private:
    CDriverKernel::Parts* m_pParts;
    ProcessMaker m_makeProcess;
    CDriverKernel* m_pKernel = nullptr;
    Framework::Controller::IProcess* m_pProcess = nullptr;
};

// Installs the crash handling for the executable at its current place: the dump goes to the
// executable's folder, the reporter is started from the folder above.
void InstallCrashGuard();

// Marks that the main loop has returned: a crash from now on starts no reporter.
void SetShuttingDown();

// The life of the application object. Returns the process exit code: 0, or 1 when the start-up
// failed.
int RunApplication(Platform::InstanceHandle instance, CDriverKernel::Parts* parts = nullptr,
                   CQuorinApp::ProcessMaker makeProcess = nullptr);

// The program's life on the native back ends: installs SDL's window and audio back ends and the
// native sockets, the close signals and the crash guard, runs the application with the loop maker
// (null: the program's own) and takes the back ends down again. Returns the process exit code: that
// of RunApplication, or 1 (with a line on standard error) when SDL has no display.
int RunProgram(CQuorinApp::ProcessMaker makeProcess = nullptr);
