/*
 * Serves the process-wide calls in two layers: the Native functions ask the operating system
 * directly, while Milliseconds, Nanoseconds, GetLocalTime, Sleep and ModulePath forward to
 * Backend(), so a back end can put its own clock or path in place. Children are handled by id
 * alone: StartChild yields it, PollChild reaps the child once it has ended, and SignalChild
 * belongs before that. The random state, stop-signal count and font list are shared by the whole
 * process.
 */
#include "platform/process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <ctime>

#include "platform/backend.h"
#include "platform/crash.h"
#include "platform/native_clock.h"

namespace Platform {

namespace {

std::uint32_t g_randomState = 1;
volatile sig_atomic_t g_stopSignals = 0;

void CountStopSignal(int) { g_stopSignals = g_stopSignals + 1; }

std::vector<std::string>& Fonts()
{
    static std::vector<std::string> fonts;
    return fonts;
}

} // namespace

std::uint64_t NativeNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

std::string NativeModulePath()
{
    char buffer[1024];
    // readlink writes no terminator, so the string is built from the returned length; a failure
    // returns -1 and gives an empty path.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return std::string();
    return std::string(buffer, static_cast<std::size_t>(length));
}

LocalTime NativeLocalTime()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm parts{};
    localtime_r(&now.tv_sec, &parts);
    LocalTime local;
    local.year = static_cast<std::uint16_t>(parts.tm_year + 1900);
    local.month = static_cast<std::uint16_t>(parts.tm_mon + 1);
    local.dayOfWeek = static_cast<std::uint16_t>(parts.tm_wday);
    local.day = static_cast<std::uint16_t>(parts.tm_mday);
    local.hour = static_cast<std::uint16_t>(parts.tm_hour);
    local.minute = static_cast<std::uint16_t>(parts.tm_min);
    local.second = static_cast<std::uint16_t>(parts.tm_sec);
    local.milliseconds = static_cast<std::uint16_t>(now.tv_nsec / 1000000);
    return local;
}

void NativeSleep(std::uint32_t milliseconds)
{
    // The nanosecond part must stay below one second, hence the split: 2500 becomes 2 s and
    // 500000000 ns.
    timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // A signal cuts nanosleep short and leaves the remaining time in wait, so the loop sleeps only
    // the rest.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

std::uint32_t Milliseconds() { return Backend().Milliseconds(); }

LocalTime GetLocalTime() { return Backend().GetLocalTime(); }

void Sleep(std::uint32_t milliseconds) { Backend().Sleep(milliseconds); }

std::uint64_t Nanoseconds() { return Backend().Nanoseconds(); }

std::uint64_t ThreadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

std::string ModulePath() { return Backend().ModulePath(); }

void SetProcessLocale() { std::setlocale(LC_ALL, "C.UTF-8"); }

void Srand(std::uint32_t seed) { g_randomState = seed; }

int Rand()
{
    // The state wraps at 2^32 by unsigned arithmetic. From the initial state 1 the first step
    // gives 2745024, whose upper half returns 41.
    g_randomState = g_randomState * 214013u + 2531011u;
    return static_cast<int>((g_randomState >> 16) & 0x7FFFu);
}

ChildProcess StartChild(const char* path, const char* const* argv, int* errorCode)
{
    ChildProcess child = 0;
    if (path == nullptr || argv == nullptr || argv[0] == nullptr) {
        if (errorCode != nullptr)
            *errorCode = EINVAL;
        return 0;
    }
    SpawnProgram(path, argv, errorCode, &child);
    return child;
}

ChildStatus PollChild(ChildProcess child)
{
    ChildStatus status;
    // waitpid takes 0 and negative ids as a process group or any child, and could reap one the
    // caller did not ask about.
    if (child <= 0)
        return status;
    int raw = 0;
    const pid_t ended = waitpid(child, &raw, WNOHANG);
    if (ended == 0) {
        status.state = ChildState::Running;
    } else if (ended == child && WIFEXITED(raw)) {
        status.state = ChildState::Exited;
        status.code = WEXITSTATUS(raw);
    } else if (ended == child && WIFSIGNALED(raw)) {
        status.state = ChildState::Signalled;
        status.code = WTERMSIG(raw);
    }
    // When waitpid fails, as for a child already reaped, no branch has matched and the state is
    // still Unknown.
    return status;
}

bool SignalChild(ChildProcess child, bool kill)
{
    // For 0 or a negative id kill would signal whole groups of processes. The :: is needed because
    // the parameter hides the function.
    return child > 0 && ::kill(child, kill ? SIGKILL : SIGTERM) == 0;
}

void CountStopSignals()
{
    struct sigaction action {};
    action.sa_handler = CountStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a wait in progress ends at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignalCount() { return g_stopSignals; }

int AddFontResource(const char* path)
{
    if (path == nullptr || access(path, R_OK) != 0)
        return 0;
    Fonts().emplace_back(path);
    return 1;
}

bool RemoveFontResource(const char* path)
{
    if (path == nullptr)
        return false;
    auto& fonts = Fonts();
    // Finds the first exact match only, so a path added twice needs two removals.
    auto it = std::find(fonts.begin(), fonts.end(), path);
    if (it == fonts.end())
        return false;
    fonts.erase(it);
    return true;
}

std::vector<std::string> RegisteredFonts() { return Fonts(); }

} // namespace Platform
