#pragma once
// Process-wide facilities of the platform layer: clocks, the executable's path, the locale,
// the program's own random sequence, close signals and the font registry.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform {

// Monotonic clock of the current back end: milliseconds wrapping at 2^32, and nanoseconds.
std::uint32_t Milliseconds();
std::uint64_t Nanoseconds();
// Processor time the calling thread has used, in nanoseconds: always the real reading, in every
// back end, for limits on how long a piece of work may run.
std::uint64_t ThreadCpuNanoseconds();

// A wall-clock date and time.
struct LocalTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;      // 1 to 12
    std::uint16_t dayOfWeek = 0;  // 0 Sunday to 6
    std::uint16_t day = 0;        // 1 to 31
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};
// The current back end's local date and time.
LocalTime GetLocalTime();
// Blocks the thread for the time; the in-memory back end advances its clock instead.
void Sleep(std::uint32_t milliseconds);

// Full path of the running executable (at most 1023 characters).
std::string ModulePath();

// Sets the process locale for all categories; texts are UTF-8 (C.UTF-8).
void SetProcessLocale();

// The program's own C-library-style generator, which tables shared with the server depend
// on: state = state * 214013 + 2531011, result = (state >> 16) & 0x7FFF. Never glibc's rand.
constexpr int RAND_MAX_VALUE = 32767;
void Srand(std::uint32_t seed);
int Rand();

// SIGINT and SIGTERM become a close request (WM_CLOSE) to the main window, delivered by the
// message queue. Safe to call more than once.
void InstallCloseSignals();
// Runs a modal wait, such as a message box waiting for its button, that no close request can reach
// while it lasts: a close signal (above) during it ends the program at once, by that signal, and
// the processes the waiting thread started (the box's own) with it.
void WaitEndingOnCloseSignal(const std::function<void()>& wait);

// A child process started by StartChild: its id, 0 for none.
using ChildProcess = std::int32_t;

// How a child stands.
enum class ChildState {
    Running,    // it still runs
    Exited,     // it ended by itself; code is its exit status
    Signalled,  // a signal ended it; code is the signal's number
    Unknown,    // no child of this process has the id (or it was reaped already)
};
struct ChildStatus {
    ChildState state = ChildState::Unknown;
    int code = 0;
};

// Starts a program as a child with an argument vector (argv[0] first, null-terminated), never
// through a shell, with the crash reporter's starter (crash.h), and does not wait for it. The
// child's id, or 0 with the system error code in *errorCode.
ChildProcess StartChild(const char* path, const char* const* argv, int* errorCode = nullptr);
// Looks, without waiting, whether the child has ended; an ended child is reaped, so its end is
// told once and later looks answer Unknown.
ChildStatus PollChild(ChildProcess child);
// Asks the child to end (SIGTERM) or, with kill, ends it at once (SIGKILL); false when the
// signal could not be sent (no process has the id). Only for a child not yet reaped by PollChild.
bool SignalChild(ChildProcess child, bool kill = false);

// For a process without a window: SIGINT and SIGTERM are counted (instead of ending the process)
// from the first call on, and StopSignalCount tells how many came. Either signal cuts a
// WaitForSockets (socket.h) short. Safe to call more than once.
void CountStopSignals();
int StopSignalCount();

// Font files registered for the text layer. Adding a file that does not exist registers nothing
// and returns 0; otherwise returns the number of fonts added (1).
int AddFontResource(const char* path);
bool RemoveFontResource(const char* path);
std::vector<std::string> RegisteredFonts();

} // namespace Platform
