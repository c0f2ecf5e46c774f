/*
 * Runs the program from installing the platform back ends to taking them down, and handles crashes
 * on the way. RunProgram prepares the back ends and the crash guard, RunApplication owns the
 * application object, and Init, Run and Shutdown lead the kernel and the main loop through their
 * lives. The crash path depends on no object: it reads two paths prepared by InstallCrashGuard and
 * a flag that is set once the loop has returned.
 */
#include "module/driverkernel/quorinapp.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

#include "module/controller/process.h"
#include "module/renderer/gamma.h"
#include "module/system/util/util.h"
#include "platform/audio_backend.h"
#include "platform/backend.h"
#include "platform/debug.h"
#include "platform/process.h"
#include "platform/socket_backend.h"

namespace {

constexpr std::size_t kPathCapacity = 1100;

// Written by normal code and read in the crash handler, hence the type the language provides for
// access from signal handlers.
volatile std::sig_atomic_t g_shuttingDown = 0;
// Prepared before anything can crash, so that the handler needs no allocation.
char g_dumpPath[kPathCapacity];
char g_reporterPath[kPathCapacity];

Framework::Controller::IProcess* MakeProcess() { return new Framework::Controller::Process::Provider(); }

void OnCrash(const Platform::CrashReport& report)
{
    CQuorinApp::UnhandledExceptionFilter(g_shuttingDown != 0, report.signal, report);
}

void CopyPath(char* destination, const std::string& path)
{
    // The destination must hold kPathCapacity bytes; a longer path is cut to 1099 characters so
    // that the terminator fits.
    const std::size_t length = path.size() < kPathCapacity - 1 ? path.size() : kPathCapacity - 1;
    std::memcpy(destination, path.data(), length);
    destination[length] = '\0';
}

// Appends the decimal value to a terminated text, within the capacity.
void AppendNumber(char* text, std::size_t capacity, unsigned value)
{
    char digits[12];
    int count = 0;
    // Digits come out lowest first and are copied back in reverse: 193 is stored as 3, 9, 1 and
    // appended as "193". The loop runs at least once, so 0 gives "0".
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    std::size_t length = std::strlen(text);
    while (count > 0 && length + 1 < capacity)
        text[length++] = digits[--count];
    text[length] = '\0';
}

} // namespace

CQuorinApp::CQuorinApp(CDriverKernel::Parts* parts, ProcessMaker makeProcess)
    : m_pParts(parts), m_makeProcess(makeProcess != nullptr ? makeProcess : MakeProcess)
{
}

CQuorinApp::~CQuorinApp() = default;

bool CQuorinApp::Init(Platform::InstanceHandle instance)
{
    m_pKernel = new CDriverKernel(m_pParts);
    m_pKernel->StartUp(instance);
    // A kernel that failed to start stays in m_pKernel, so Shutdown is still needed to delete it.
    if (!m_pKernel->IsStarted())
        return false;
    m_pProcess = m_makeProcess();
    m_pProcess->Init();
    return true;
}

void CQuorinApp::Run()
{
    if (m_pProcess != nullptr)
        m_pProcess->Run();
}

void CQuorinApp::Shutdown()
{
    // The reverse of the order in Init: the loop goes while the kernel still exists. The cleared
    // pointers make a second call do nothing.
    delete m_pProcess;
    m_pProcess = nullptr;
    delete m_pKernel;
    m_pKernel = nullptr;
}

int CQuorinApp::UnhandledExceptionFilter(bool shuttingDown, int, const Platform::CrashReport& report)
{
    // Done before the early return below, so the gamma is restored even when no dump can be
    // written.
    Framework::Renderer::Gamma::RestoreGammaRamp();
    // The path is empty until InstallCrashGuard has filled it. Without a written dump no reporter
    // is started.
    if (g_dumpPath[0] == '\0' || !Platform::WriteCrashDump(g_dumpPath, report))
        return 1;
    if (!shuttingDown)
        LaunchCrashReporter(report);
    return 1;
}

void CQuorinApp::LaunchCrashReporter(const Platform::CrashReport& report)
{
    char argument[19];
    Platform::FormatAddress(argument, report.instructionAddress);
    const char* const argv[] = {"CrashReporter.exe", argument, nullptr};
    int error = 0;
    if (Platform::SpawnProgram(g_reporterPath, argv, &error))
        return;
    char text[64] = "Create Process Fail. error code: ";
    AppendNumber(text, sizeof(text), static_cast<unsigned>(error));
    Util::NullLog(text);
}

void InstallCrashGuard()
{
    const std::string folder = Util::DirectoryOf(Util::ModulePath());
    // Both paths are complete before the filter is installed, so the handler cannot meet a
    // half-written one.
    CopyPath(g_dumpPath, folder + "userdump.dmp");
    CopyPath(g_reporterPath, Util::ParentDirectoryOf(folder) + "CrashReporter.exe");
    g_shuttingDown = 0;
    Platform::InstallCrashFilter(OnCrash);
}

void SetShuttingDown() { g_shuttingDown = 1; }

int RunApplication(Platform::InstanceHandle instance, CDriverKernel::Parts* parts, CQuorinApp::ProcessMaker makeProcess)
{
    auto* app = new CQuorinApp(parts, makeProcess);
    const bool started = app->Init(instance);
    if (started)
        app->Run();
    // Set before the teardown, so a crash while the loop or the kernel is deleted still writes a
    // dump but starts no reporter.
    SetShuttingDown();
    app->Shutdown();
    delete app;
    return started ? 0 : 1;
}

int RunProgram(CQuorinApp::ProcessMaker makeProcess)
{
    // Created before anything is installed, so the early return has nothing to take down.
    auto backend = Platform::CreateSdlBackend();
    if (!backend) {
        std::fputs("Talmire needs a display to run.\n", stderr);
        return 1;
    }
    Platform::InstallBackend(std::move(backend));
    Platform::InstallSocketBackend(Platform::CreateNativeSocketBackend());
    Platform::InstallAudioBackend(Platform::CreateSdlAudioBackend());
    Platform::InstallCloseSignals();
    InstallCrashGuard();
    const int code = RunApplication(0, nullptr, makeProcess);
    // The back ends go in the reverse order of their installation, the window one last, after the
    // leak check.
    Platform::InstallAudioBackend(nullptr);
    Platform::InstallSocketBackend(nullptr);
    Platform::CheckLeaksWhileLibrariesAreLoaded();
    Platform::InstallBackend(nullptr);
    return code;
}
